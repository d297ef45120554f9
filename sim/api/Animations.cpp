// Animations, one-off mesh-group transforms and animation registration.

#include <cmath>

#include "AnimationPose.h"
#include "DeclaredParts.h"
#include "GroupMatrix.h"
#include "MeshLibrary.h"
#include "Trace.h"
#include "VesselAPI.h"

namespace sim {

// Searches only the visuals of this vessel, so a handle to another vessel's visual is refused with
// a warning. The pointer returned points into v.visuals and must not be kept across a change to
// that list.
Visual* FindVisual(Vessel& v, VISHANDLE handle, const char* call) {
    const std::uint64_t id = HandleId(handle);
    for (auto& visual : v.visuals) {
        if (HandleId(visual.handle) == id) return &visual;
    }
    WarnCall(v, call, "unknown visual handle " + HandleText(handle));
    return nullptr;
}

}  // namespace sim

namespace {

// Both tests are needed: the index may lie past the end, or name a deleted animation whose entry
// is still in the list. The pointer returned is good only until the list grows.
sim::Animation* FindAnimation(sim::Vessel& v, UINT id, const char* call) {
    if (id < v.animations.size() && v.animations[id].alive) return &v.animations[id];
    sim::WarnCall(v, call, "unknown animation " + std::to_string(id));
    return nullptr;
}

// Looks through all live animations of the vessel, so a parent component may belong to a different
// animation than its child.
bool HasComponent(const sim::Vessel& v, std::uint64_t id) {
    for (const auto& a : v.animations) {
        for (const auto& c : a.components) {
            if (c.id == id && a.alive) return true;
        }
    }
    return false;
}

}  // namespace

// Animation identifiers are indices from 0 in creation order; a deleted
// animation keeps its index, so an identifier never names another one.
UINT VESSEL::CreateAnimation(double initialState) {
    UINT id = 0;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "CreateAnimation")) {
        sim::Animation a;
        // The size before the append is the new index: with two animations present, deleted ones
        // included, the next gets 2.
        a.id = static_cast<UINT>(v->animations.size());
        a.state = initialState;
        a.defaultState = initialState;
        v->animations.push_back(std::move(a));
        id = v->animations.back().id;
        // Marks the pose as out of date, so the next accepted SetAnimation applies it even if the
        // state it sets is unchanged.
        v->animationPoseCurrent = false;
    }
    return sim::Traced("CreateAnimation", hVessel, id, initialState);
}

bool VESSEL::DelAnimation(UINT animation) {
    bool done = false;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "DelAnimation")) {
        if (sim::Animation* a = FindAnimation(*v, animation, "DelAnimation")) {
            // The entry itself stays, since erasing it would shift the identifiers of all later
            // animations. Clearing the components also means their handles no longer pass as
            // parents.
            a->alive = false;
            a->components.clear();
            v->animationPoseCurrent = false;
            done = true;
        }
    }
    return sim::Traced("DelAnimation", hVessel, done, animation);
}

// The animation is checked first, then the transform, then the parent. The first failure gives the
// only warning, and the result stays null with nothing added.
ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT animation, double state0, double state1,
                                                        MGROUP_TRANSFORM* transform, ANIMATIONCOMPONENT_HANDLE parent) {
    ANIMATIONCOMPONENT_HANDLE result = nullptr;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "AddAnimationComponent")) {
        sim::Animation* a = FindAnimation(*v, animation, "AddAnimationComponent");
        if (a != nullptr && transform == nullptr) {
            sim::WarnCall(*v, "AddAnimationComponent", "null transform");
        } else if (a != nullptr && parent != nullptr && !HasComponent(*v, sim::HandleId(parent))) {
            sim::WarnCall(*v, "AddAnimationComponent", "unknown parent component handle " + sim::HandleText(parent));
        } else if (a != nullptr) {
            sim::AnimationComponent c;
            // Component numbers come from the world's shared counter and not from a position in
            // the list, so HasComponent can find one without knowing its animation.
            c.id = sim::ActiveWorld()->nextId++;
            c.state0 = state0;
            c.state1 = state1;
            // The pointer is stored, not the transform behind it, so the caller's object has to
            // live as long as the component is in use.
            c.transform = transform;
            c.parent = sim::HandleId(parent);
            a->components.push_back(c);
            v->animationPoseCurrent = false;
            result = sim::ToHandle<ANIMATIONCOMPONENT_HANDLE>(c.id);
        }
    }
    return sim::Traced("AddAnimationComponent", hVessel, result, animation, state0, state1, transform, parent);
}

bool VESSEL::SetAnimation(UINT animation, double state) {
    bool done = false;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "SetAnimation")) {
        if (sim::Animation* a = FindAnimation(*v, animation, "SetAnimation")) {
            // Refused before anything is stored, so the old state stays. A NaN equals nothing,
            // itself included, and would count as movement on every call.
            if (std::isnan(state)) {
                sim::WarnCall(*v, "SetAnimation", "state is not a number");
            } else {
                // A state set again as it was moves nothing.
                const bool moved = !(state == a->state && std::signbit(state) == std::signbit(a->state));
                // Stored only after the comparison above, which needs the old state. The sign is
                // compared too because 0.0 == -0.0 holds, yet a change between them counts as
                // movement.
                a->state = state;
                // Setting 0.5 twice applies the pose once, unless something in between, such as a
                // new component or a mesh-group transform, marked the pose as out of date.
                if (moved || !v->animationPoseCurrent) sim::ApplyAnimationPose(*sim::ActiveWorld(), *v, *a);
                done = true;
            }
        }
    }
    return sim::Traced("SetAnimation", hVessel, done, animation, state);
}

double VESSEL::GetAnimation(UINT animation) const {
    double state = 0;
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "GetAnimation")) {
        // An unknown animation gives a warning and the answer 0, which is also a possible state.
        if (const sim::Animation* a = FindAnimation(*v, animation, "GetAnimation")) state = a->state;
    }
    return sim::Traced("GetAnimation", hVessel, state, animation);
}

bool VESSEL::MeshgroupTransform(VISHANDLE visual, const MESHGROUP_TRANSFORM& transform) const {
    bool done = false;
    sim::Vessel* v = sim::VesselOfCall(hVessel, "MeshgroupTransform");
    // Without a vessel there is nothing to search, and the null visual then skips all the work
    // below.
    sim::Visual* vis = v ? sim::FindVisual(*v, visual, "MeshgroupTransform") : nullptr;
    if (vis != nullptr) {
        const int mesh = transform.nmesh, group = transform.ngrp;
        // The index has to be in range before the entry is read, and a mesh marked as not present
        // is refused like one past the end.
        if (mesh < 0 || static_cast<std::size_t>(mesh) >= v->meshes.size() || !v->meshes[mesh].present) {
            sim::WarnCall(*v, "MeshgroupTransform", "no mesh at index " + std::to_string(mesh));
        } else {
            const sim::MeshRecord* record =
                sim::FindMeshRecord(*sim::ActiveWorld(), sim::HandleId(v->meshes[mesh].mesh));
            // A count of -1 means the number of groups is not known. With a count of 3, groups 0
            // to 2 pass; with -1, only negative groups are refused.
            const int groupCount = record ? record->groupCount : -1;
            if (group < 0 || (groupCount >= 0 && group >= groupCount)) {
                sim::WarnCall(*v, "MeshgroupTransform",
                              "mesh " + std::to_string(mesh) + " has no group " + std::to_string(group));
            } else {
                // This is a warning only: the transform is still recorded and the call still
                // answers true.
                if (groupCount < 0) {
                    sim::WarnCall(*v, "MeshgroupTransform",
                                  "mesh " + std::to_string(mesh) + " is not loaded; its groups are not checked");
                }
                // A transform kind that none of the cases below handles leaves the matrix as
                // identity, so the group keeps its place.
                sim::GroupMatrix m = sim::IdentityMatrix();
                switch (transform.transform) {
                    case MESHGROUP_TRANSFORM::TRANSLATE:
                        m = sim::TranslationMatrix(transform.P.transparam.shift);
                        break;
                    case MESHGROUP_TRANSFORM::ROTATE:
                        m = sim::RotationMatrix(transform.P.rotparam.ref, transform.P.rotparam.axis,
                                                static_cast<double>(transform.P.rotparam.angle));
                        break;
                    case MESHGROUP_TRANSFORM::SCALE:
                        m = sim::ScaleMatrix({0, 0, 0}, transform.P.scaleparam.scale);
                        break;
                }
                // The first transform of a mesh and group pair starts from identity, and later
                // ones find what has built up so far in this visual.
                auto [it, inserted] = vis->groupTransforms.try_emplace({mesh, group}, sim::IdentityMatrix());
                // Transforms accumulate: two shifts by 1 along the same axis give a shift by 2.
                // The new matrix is the left factor, and the order matters as soon as rotations
                // and shifts are mixed.
                it->second = sim::Multiply(m, it->second);
                v->animationPoseCurrent = false;
                done = true;
            }
        }
    }
    return sim::Traced("MeshgroupTransform", hVessel, done, visual, transform);
}

void VESSEL::RegisterAnimation() const {
    // Registrations are counted, not flagged, so two of them need two releases before the count is
    // back at 0.
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "RegisterAnimation")) ++v->registeredAnimations;
    sim::TracedVoid("RegisterAnimation", hVessel);
}

// More releases than registrations leave the count at 0.
void VESSEL::UnregisterAnimation() const {
    if (sim::Vessel* v = sim::VesselOfCall(hVessel, "UnregisterAnimation")) {
        if (v->registeredAnimations > 0) --v->registeredAnimations;
    }
    sim::TracedVoid("UnregisterAnimation", hVessel);
}
