/*
 * Turns animation states into one matrix per mesh group and writes the result to the vessel's
 * visuals. A component's state becomes a fraction of its range, the fraction a matrix relative to
 * the modelled state, and the ancestors' matrices are then multiplied on. ComposePose gathers
 * these products per group in the world's scratch list, and SetGroupMatrices copies them out. The
 * whole-pose overload sets animationPoseCurrent; the one for a single animation falls back on it
 * while that flag is down.
 */
#include "AnimationPose.h"

#include <algorithm>

#include "GroupMatrix.h"

namespace sim {

namespace {

// Where a state lies within a component's range, 0..1.
double RangeFraction(double state, double state0, double state1) {
    // A range of no width acts as a switch: with both ends at 0.5 the fraction is 0 below 0.5 and
    // 1 from there on. This also keeps a zero out of the division below.
    if (state1 == state0) return state >= state0 ? 1.0 : 0.0;
    return std::clamp((state - state0) / (state1 - state0), 0.0, 1.0);
}

// The mesh already shows the default state, so only the difference from it is applied: a quarter
// turn modelled at state 1 and now at state 0 gives -1 times the angle, a quarter turn back. The
// caller must have checked that c.transform is not null.
GroupMatrix ComponentMatrix(const AnimationComponent& c, double state, double defaultState) {
    const double now = RangeFraction(state, c.state0, c.state1);
    const double modelled = RangeFraction(defaultState, c.state0, c.state1);
    switch (c.transform->Type()) {
        case MGROUP_TRANSFORM::ROTATE: {
            const auto* r = static_cast<const MGROUP_ROTATE*>(c.transform);
            return RotationMatrix(r->ref, r->axis, static_cast<double>(r->angle) * (now - modelled));
        }
        case MGROUP_TRANSFORM::TRANSLATE: {
            const auto* t = static_cast<const MGROUP_TRANSLATE*>(c.transform);
            return TranslationMatrix(t->shift * (now - modelled));
        }
        case MGROUP_TRANSFORM::SCALE: {
            const auto* s = static_cast<const MGROUP_SCALE*>(c.transform);
            auto factor = [&](double f) {
                // Scales combine by ratio, not by difference: with f = 3, modelled at 0.5 and now
                // at 1, the mesh already has factor 2 and needs 3, so it is scaled by 1.5. A base
                // of 0 (f = 0, modelled at 1) has no ratio, and the plain factor is used.
                const double at = 1 + (f - 1) * now, base = 1 + (f - 1) * modelled;
                return base != 0 ? at / base : at;
            };
            return ScaleMatrix(s->ref, {factor(s->scale.x), factor(s->scale.y), factor(s->scale.z)});
        }
        case MGROUP_TRANSFORM::NULLTRANSFORM: break;
    }
    return IdentityMatrix();
}

// Sets owner only when it finds the component. Components of dead animations are passed over, so a
// parent chain ends where its animation has died.
const AnimationComponent* FindComponent(const Vessel& v, std::uint64_t id, const Animation** owner) {
    for (const auto& a : v.animations) {
        if (!a.alive) continue;
        for (const auto& c : a.components) {
            if (c.id == id) {
                *owner = &a;
                return &c;
            }
        }
    }
    return nullptr;
}

// The component's transform followed by those of its ancestors.
GroupMatrix FullMatrix(const Vessel& v, const AnimationComponent& c, const Animation& a) {
    GroupMatrix m = ComponentMatrix(c, a.state, a.defaultState);
    std::uint64_t parent = c.parent;
    // Parent id 0 means no parent. The limit of 64 ends the walk if the ids ever form a ring.
    for (int depth = 0; parent != 0 && depth < 64; ++depth) {
        const Animation* owner = nullptr;
        const AnimationComponent* p = FindComponent(v, parent, &owner);
        if (p == nullptr || p->transform == nullptr) break;
        // The parent goes on the left and so acts after the child: a tip shifted 1 along x by its
        // own component and 2 along z by its parent lands at (1,0,2).
        m = Multiply(ComponentMatrix(*p, owner->state, owner->defaultState), m);
        parent = p->parent;
    }
    return m;
}

// Whether the component, or one of its ancestors, belongs to the animation.
bool MovedBy(const Vessel& v, const AnimationComponent& c, const Animation& a, const Animation& changed) {
    // Animations are compared by address, so changed must be the element in vessel.animations, not
    // a copy.
    if (&a == &changed) return true;
    std::uint64_t parent = c.parent;
    for (int depth = 0; parent != 0 && depth < 64; ++depth) {
        const Animation* owner = nullptr;
        const AnimationComponent* p = FindComponent(v, parent, &owner);
        // The walk stops at the same missing links as FullMatrix, so both agree on which ancestors
        // count.
        if (p == nullptr || p->transform == nullptr) return false;
        if (owner == &changed) return true;
        parent = p->parent;
    }
    return false;
}

using GroupKey = std::pair<int, int>;  // (mesh, group)

template <class Visit>
void ForEachGroup(const AnimationComponent& c, Visit&& visit) {
    for (UINT g = 0; g < c.transform->ngrp && c.transform->grp != nullptr; ++g) {
        visit(GroupKey{static_cast<int>(c.transform->mesh), static_cast<int>(c.transform->grp[g])});
    }
}

// The pose of the groups in pose (all of them when collect is set, which
// adds every group moved): the product of their components' transforms in
// creation order.
void ComposePose(const Vessel& vessel, std::vector<GroupPose>& pose, bool collect) {
    auto find = [&](const GroupKey& key) {
        return std::find_if(pose.begin(), pose.end(), [&](const GroupPose& p) { return p.group == key; });
    };
    for (const auto& a : vessel.animations) {
        if (!a.alive) continue;
        for (const auto& c : a.components) {
            if (c.transform == nullptr) continue;
            bool moves = collect;
            // Without collect, a component that touches no listed group is skipped before its
            // matrix is worked out.
            if (!moves) ForEachGroup(c, [&](const GroupKey& key) { moves = moves || find(key) != pose.end(); });
            if (!moves) continue;
            const GroupMatrix m = FullMatrix(vessel, c, a);
            ForEachGroup(c, [&](const GroupKey& key) {
                auto it = find(key);
                if (it == pose.end()) {
                    // A component may move a listed group together with an unlisted one. The
                    // unlisted one stays out, as its product would lack the components skipped
                    // above.
                    if (!collect) return;
                    it = pose.insert(pose.end(), GroupPose{key, IdentityMatrix()});
                }
                // Later components multiply from the left, so they act on the group as the earlier
                // ones have placed it.
                it->matrix = Multiply(m, it->matrix);
            });
        }
    }
}

void SetGroupMatrices(Vessel& vessel, const std::vector<GroupPose>& pose) {
    for (auto& visual : vessel.visuals) {
        // Assignment replaces whatever matrix the group had, including a one-off transform; groups
        // outside the pose are not touched.
        for (const auto& p : pose) visual.groupTransforms[p.group] = p.matrix;
    }
}

// Called every frame while arms travel: the world's scratch list keeps its
// storage, and the visual's map only grows the first time a group moves.
std::vector<GroupPose>& ScratchPose(World& world) {
    world.poseScratch.clear();
    return world.poseScratch;
}

}  // namespace

void ApplyAnimationPose(World& world, Vessel& vessel) {
    vessel.animationPoseCurrent = true;
    if (vessel.visuals.empty()) return;
    std::vector<GroupPose>& pose = ScratchPose(world);
    ComposePose(vessel, pose, true);
    SetGroupMatrices(vessel, pose);
}

// Works in two passes: first it lists the groups that the change reaches, then it composes them
// from all live components. The second pass can't be limited to the changed animation, because a
// group shared by two animations needs the factors of both.
void ApplyAnimationPose(World& world, Vessel& vessel, const Animation& changed) {
    if (!vessel.animationPoseCurrent) {
        ApplyAnimationPose(world, vessel);
        return;
    }
    if (vessel.visuals.empty()) return;
    std::vector<GroupPose>& pose = ScratchPose(world);
    for (const auto& a : vessel.animations) {
        if (!a.alive) continue;
        for (const auto& c : a.components) {
            if (c.transform == nullptr || !MovedBy(vessel, c, a, changed)) continue;
            ForEachGroup(c, [&](const GroupKey& key) {
                // Each group may be listed only once. ComposePose updates the first match, so a
                // second entry would stay at identity and, written later, overwrite the right
                // matrix.
                const bool listed =
                    std::any_of(pose.begin(), pose.end(), [&](const GroupPose& p) { return p.group == key; });
                if (!listed) pose.push_back(GroupPose{key, IdentityMatrix()});
            });
        }
    }
    ComposePose(vessel, pose, false);
    SetGroupMatrices(vessel, pose);
}

}  // namespace sim
