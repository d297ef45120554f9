#pragma once
// One movable arm of the tower and the fixed order in which every loop of
// the module visits the eight arms: Viz1..Viz4, then Mach1..Mach4.

#include <array>
#include <cstdint>
#include <optional>

#include "OrbiterTypes.h"

namespace talvane {

// Stored as a plain 32-bit integer because a scenario may bring any value;
// a value outside these four means "at rest where it is".
enum ArmStatus : std::int32_t {
    Retracted = 0,   // at rest at position 0
    Retracting = 1,  // travelling toward position 0
    Engaging = 2,    // travelling toward position 1
    Engaged = 3,     // at rest at position 1, the pose of the mesh as modelled
};

struct ArmRecord {
    std::int32_t status = Engaged;          // an ArmStatus code, or anything a scenario gave
    double position = 1.0;                  // animation state, 0 (retracted) .. 1 (engaged)
    UINT animation = 0;                     // host animation identifier
    UINT meshGroup = 0;                     // group of mesh 0 that the rotation turns; the
                                            // rotation points at this field, so it must not move
    std::optional<MGROUP_ROTATE> rotation;  // owned; the host animation refers to it
};

constexpr int ArmCount = 8;
constexpr int ArmsPerGroup = 4;

// The arms' names in that order; their scenario lines are named after them.
inline constexpr const char* ArmNames[ArmCount] = {"Viz1", "Viz2", "Viz3", "Viz4", "Mach1", "Mach2", "Mach3", "Mach4"};

enum class ArmGroup { Viz, Mach };

// Index of a group's first arm; it stands for its group in the automatic
// withdrawal.
constexpr int FirstArmOf(ArmGroup group) { return group == ArmGroup::Viz ? 0 : ArmsPerGroup; }

using ArmSet = std::array<ArmRecord, ArmCount>;

}  // namespace talvane
