#include "AnimationPose.h"

#include <algorithm>

#include "GroupMatrix.h"

namespace sim {

namespace {

// Where a state lies within a component's range, 0..1.
double RangeFraction(double state, double state0, double state1) {
    if (state1 == state0) return state >= state0 ? 1.0 : 0.0;
    return std::clamp((state - state0) / (state1 - state0), 0.0, 1.0);
}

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
            const double at = 1 + (f - 1) * now, base = 1 + (f - 1) * modelled;
            return base != 0 ? at / base : at;
        };
        return ScaleMatrix(s->ref, {factor(s->scale.x), factor(s->scale.y), factor(s->scale.z)});
    }
    case MGROUP_TRANSFORM::NULLTRANSFORM:
        break;
    }
    return IdentityMatrix();
}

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
    for (int depth = 0; parent != 0 && depth < 64; ++depth) {
        const Animation* owner = nullptr;
        const AnimationComponent* p = FindComponent(v, parent, &owner);
        if (p == nullptr || p->transform == nullptr) break;
        m = Multiply(ComponentMatrix(*p, owner->state, owner->defaultState), m);
        parent = p->parent;
    }
    return m;
}

}  // namespace

void ApplyAnimationPose(World& world, Vessel& vessel) {
    if (vessel.visuals.empty()) return;
    // Called every frame while arms travel: the scratch list keeps its
    // storage, and the visual's map only grows the first time a group moves.
    std::vector<GroupPose>& pose = world.poseScratch;
    pose.clear();
    for (const auto& a : vessel.animations) {
        if (!a.alive) continue;
        for (const auto& c : a.components) {
            if (c.transform == nullptr) continue;
            const GroupMatrix m = FullMatrix(vessel, c, a);
            for (UINT g = 0; g < c.transform->ngrp && c.transform->grp != nullptr; ++g) {
                const std::pair<int, int> key{static_cast<int>(c.transform->mesh), static_cast<int>(c.transform->grp[g])};
                auto it = std::find_if(pose.begin(), pose.end(), [&](const GroupPose& p) { return p.group == key; });
                if (it == pose.end()) it = pose.insert(pose.end(), GroupPose{key, IdentityMatrix()});
                it->matrix = Multiply(m, it->matrix);
            }
        }
    }
    for (auto& visual : vessel.visuals) {
        for (const auto& p : pose) visual.groupTransforms[p.group] = p.matrix;
    }
}

}  // namespace sim
