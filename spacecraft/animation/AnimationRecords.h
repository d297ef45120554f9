#pragma once
// Animation sequences and their components, as read from the configuration
// and run by the time step and Animate.

#include <cstdint>

#include "OrbiterTypes.h"

namespace spacecraft {

constexpr int kSequenceLimit = 8;
constexpr int kComponentLimit = 128;
constexpr int kGroupPoolLimit = 1024;

// Stopped states remember, for a repeating sequence, the direction in which
// it resumes: doubling a running state pauses it, halving resumes it.
enum SeqState : std::int32_t {
    StoppedDown = -2,
    RunningDown = -1,
    RunningUp = 1,
    StoppedUp = 2,
};

constexpr int kNoKey = -1;

struct AnimSequence {
    std::int32_t key = kNoKey;  // scan code that toggles the sequence, kNoKey for none
    double durationS = 10;      // seconds for a full run between 0 and 1
    SeqState state = StoppedDown;
    double startTimeS = 0;    // sim time at which a run from the far end would have begun
    double position = 0;      // 0..1
    std::int32_t repeat = 0;  // 0 single run, 2 back and forth, other non-zero: loop one way
};

// Values equal the host's MESHGROUP_TRANSFORM kinds.
enum ComponentKind : std::int32_t {
    Translation = 0,
    Rotation = 1,
    Scaling = 2,
};

// Vessel frame, m. Translation: a = offset at range start, b = offset at
// range end. Rotation: a = axis, b = point on the axis, r.x/r.y = start and
// end angle (rad). Scaling: a = factors at range start, b = factors at range
// end, r = centre (m). applied: offset (m), angle in x (rad) or factors that
// the visual's groups carry now.
struct AnimComponent {
    std::int32_t sequence = 0;  // index of the driving sequence, always a configured one
    double rangeStart = 0;      // sequence position at which the motion begins
    double rangeEnd = 1;        // and ends
    ComponentKind kind = Rotation;
    VECTOR3 a{};
    VECTOR3 b{};
    VECTOR3 r{};
    VECTOR3 applied{};
    std::int32_t firstGroup = 0;  // index of its first entry in the group pool
    std::int32_t groupCount = 0;
};

struct AnimationSet {
    std::int32_t sequenceCount = 0;   // 0..kSequenceLimit
    std::int32_t componentCount = 0;  // 0..kComponentLimit
    std::int32_t groupPoolFill = 0;   // used entries of groupPool
    AnimSequence sequences[kSequenceLimit];
    AnimComponent components[kComponentLimit];
    std::int32_t groupPool[kGroupPoolLimit] = {};  // group indices of mesh 0
};

// What the applied value of a component is before anything moved it.
VECTOR3 RestingValue(ComponentKind kind);

}  // namespace spacecraft
