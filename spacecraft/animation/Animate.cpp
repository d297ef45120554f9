#include "animation/Animate.h"

#include <bit>
#include <cstdint>

#include "animation/ComponentValue.h"

namespace spacecraft {
namespace {

constexpr int kMainMesh = 0;

// A transform of the main mesh's groups, its parameters still to be set.
MESHGROUP_TRANSFORM OnMainMesh(decltype(MESHGROUP_TRANSFORM::transform) kind) {
    MESHGROUP_TRANSFORM t{};
    t.nmesh = kMainMesh;
    t.transform = kind;
    return t;
}

// Bit for bit: a value computed again from the same position is the same.
bool SameValue(const VECTOR3& a, const VECTOR3& b) {
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
           std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
}

// Calls visit with each group of the component, as far as its entries lie
// in the filled part of the pool.
template <class Visit>
void ForEachPoolGroup(const AnimationSet& animation, const AnimComponent& c, Visit&& visit) {
    for (int i = 0; i < c.groupCount; ++i) {
        const int poolIndex = c.firstGroup + i;
        if (poolIndex < 0 || poolIndex >= animation.groupPoolFill) return;
        visit(animation.groupPool[poolIndex]);
    }
}

bool ShareAGroup(const AnimationSet& animation, const AnimComponent& a, const AnimComponent& b) {
    bool shared = false;
    ForEachPoolGroup(animation, a, [&](int groupA) {
        ForEachPoolGroup(animation, b, [&](int groupB) { shared = shared || groupA == groupB; });
    });
    return shared;
}

struct GroupTransformer {
    const VESSEL& host;
    VISHANDLE visual;
    const AnimationSet& animation;

    void Translate(const AnimComponent& c, const VECTOR3& shift) const {
        MESHGROUP_TRANSFORM t = OnMainMesh(MESHGROUP_TRANSFORM::TRANSLATE);
        t.P.transparam.shift = shift;
        ForEachGroup(c, t);
    }
    void Rotate(const AnimComponent& c, double angleRad) const {
        MESHGROUP_TRANSFORM t = OnMainMesh(MESHGROUP_TRANSFORM::ROTATE);
        t.P.rotparam.ref = c.b;
        t.P.rotparam.axis = c.a;
        t.P.rotparam.angle = static_cast<float>(angleRad);
        ForEachGroup(c, t);
    }
    void Scale(const AnimComponent& c, const VECTOR3& factors) const {
        MESHGROUP_TRANSFORM t = OnMainMesh(MESHGROUP_TRANSFORM::SCALE);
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
        ForEachPoolGroup(animation, c, [&](int group) {
            t.ngrp = group;
            host.MeshgroupTransform(visual, t);
        });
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
    const int count = animation.componentCount;
    VECTOR3 next[kComponentLimit];
    bool redo[kComponentLimit];
    bool anyChanged = false;
    for (int i = 0; i < count; ++i) {
        const AnimComponent& c = animation.components[i];
        const bool driven = c.sequence >= 0 && c.sequence < animation.sequenceCount;
        next[i] = ComponentValue(c, driven ? animation.sequences[c.sequence].position : 0.0);
        redo[i] = !SameValue(next[i], c.applied);
        anyChanged = anyChanged || redo[i];
    }
    if (!anyChanged) return;
    // A group carries its components' transforms in index order, so one
    // that stays must still come off and go back on when an earlier one on
    // a group of its own changes underneath it.
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < i && !redo[i]; ++j) {
            redo[i] = redo[j] && ShareAGroup(animation, animation.components[i], animation.components[j]);
        }
    }
    const GroupTransformer transformer{host, visual, animation};
    for (int i = count - 1; i >= 0; --i) {
        if (redo[i]) transformer.Revert(animation.components[i]);
    }
    for (int i = 0; i < count; ++i) {
        if (!redo[i]) continue;
        AnimComponent& c = animation.components[i];
        c.applied = next[i];
        transformer.Apply(c, c.applied);
    }
}

void ApplyRememberedValues(const VESSEL& host, VISHANDLE visual, const AnimationSet& animation) {
    if (visual == nullptr) return;
    const GroupTransformer transformer{host, visual, animation};
    for (int i = 0; i < animation.componentCount; ++i) {
        const AnimComponent& c = animation.components[i];
        transformer.Apply(c, c.applied);
    }
}

}  // namespace spacecraft
