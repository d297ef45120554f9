/*
 * Moves mesh groups by sending the host one relative transform per group. A sequence position goes
 * through ComponentValue into the component's applied field, and GroupTransformer turns that value
 * into host calls. Animate both reads and rewrites applied, while ApplyRememberedValues only reads
 * it. Before the first Animate, applied must hold the component's resting value, because Revert
 * undoes whatever is stored there.
 */
#include "animation/Animate.h"

#include "animation/ComponentValue.h"

namespace spacecraft {
namespace {

constexpr int kMainMesh = 0;

// Holds references only and is built afresh in each call, so it must not outlive the vessel or the
// animation set.
struct GroupTransformer {
    const VESSEL& host;
    VISHANDLE visual;
    const AnimationSet& animation;

    void Translate(const AnimComponent& c, const VECTOR3& shift) const {
        MESHGROUP_TRANSFORM t{};
        t.nmesh = kMainMesh;
        t.transform = MESHGROUP_TRANSFORM::TRANSLATE;
        t.P.transparam.shift = shift;
        ForEachGroup(c, t);
    }
    void Rotate(const AnimComponent& c, double angleRad) const {
        MESHGROUP_TRANSFORM t{};
        t.nmesh = kMainMesh;
        t.transform = MESHGROUP_TRANSFORM::ROTATE;
        t.P.rotparam.ref = c.b;
        t.P.rotparam.axis = c.a;
        t.P.rotparam.angle = static_cast<float>(angleRad);
        ForEachGroup(c, t);
    }
    void Scale(const AnimComponent& c, const VECTOR3& factors) const {
        MESHGROUP_TRANSFORM t{};
        t.nmesh = kMainMesh;
        t.transform = MESHGROUP_TRANSFORM::SCALE;
        t.P.scaleparam.scale = factors;
        ForEachGroup(c, t);
    }
    // Scaling about the component's centre: every group is moved to the
    // centre before any is scaled, and back after all are.
    void ScaleAboutCentre(const AnimComponent& c, const VECTOR3& factors) const {
        Translate(c, -c.r);
        Scale(c, factors);
        Translate(c, c.r);
    }
    void ForEachGroup(const AnimComponent& c, MESHGROUP_TRANSFORM& t) const {
        for (int i = 0; i < c.groupCount; ++i) {
            const int poolIndex = c.firstGroup + i;
            // Pool indices rise, so past the fill mark no later one can be valid. With firstGroup
            // 3, groupCount 4 and a fill of 5, entries 3 and 4 are transformed and the loop ends
            // at 5.
            if (poolIndex < 0 || poolIndex >= animation.groupPoolFill) return;
            t.ngrp = animation.groupPool[poolIndex];
            host.MeshgroupTransform(visual, t);
        }
    }

    void Apply(const AnimComponent& c, const VECTOR3& value) const {
        switch (c.kind) {
            case Translation: Translate(c, value); return;
            case Rotation: Rotate(c, value.x); return;
            case Scaling: ScaleAboutCentre(c, value); return;
        }
    }
    void Revert(const AnimComponent& c) const {
        const VECTOR3& v = c.applied;
        switch (c.kind) {
            case Translation: Translate(c, -v); return;
            case Rotation: Rotate(c, -v.x); return;
            // The inverse of a factor is its reciprocal: 2 is undone by 0.5. Each factor must be
            // non-zero, so a scaling component has to start at (1,1,1), not at the record's zeros.
            case Scaling: ScaleAboutCentre(c, VECTOR3{1.0 / v.x, 1.0 / v.y, 1.0 / v.z}); return;
        }
    }
};

}  // namespace

void Animate(const VESSEL& host, VISHANDLE visual, AnimationSet& animation) {
    if (visual == nullptr) return;
    const GroupTransformer transformer{host, visual, animation};
    // All components are reverted before any is applied. If a group was shifted by 2 m and then
    // turned by 0.5 rad, it is turned by -0.5 first and then shifted by -2 m; the other order
    // would leave it displaced.
    for (int i = animation.componentCount - 1; i >= 0; --i) transformer.Revert(animation.components[i]);
    for (int i = 0; i < animation.componentCount; ++i) {
        AnimComponent& c = animation.components[i];
        // An index outside the configured sequences is not used for the lookup; such a component
        // is valued at position 0.
        const bool driven = c.sequence >= 0 && c.sequence < animation.sequenceCount;
        // The new value is stored as it is applied, since the next Revert has to undo exactly this
        // one.
        c.applied = ComponentValue(c, driven ? animation.sequences[c.sequence].position : 0.0);
        transformer.Apply(c, c.applied);
    }
}

void ApplyRememberedValues(const VESSEL& host, VISHANDLE visual, const AnimationSet& animation) {
    if (visual == nullptr) return;
    const GroupTransformer transformer{host, visual, animation};
    for (int i = 0; i < animation.componentCount; ++i) {
        const AnimComponent& c = animation.components[i];
        const VECTOR3 rest = RestingValue(c.kind);
        // The comparison is exact, so a value merely close to rest is still applied.
        if (c.applied.x == rest.x && c.applied.y == rest.y && c.applied.z == rest.z) continue;
        transformer.Apply(c, c.applied);
    }
}

}  // namespace spacecraft
