#pragma once
// Navigation mode 1, stop rotation: the host fires the attitude groups
// (THGROUP_ATT_PITCHUP to THGROUP_ATT_BANKRIGHT) against the vessel's
// rotation, frame by frame, until it is below kKillRotationLimit, then sets
// them to 0 and switches the mode off. A vessel whose attitude groups cannot
// turn it (none declared, or their tanks empty) keeps the mode on.

#include "World.h"

namespace sim::physics {

constexpr double kKillRotationLimit = 0.001;  // rad/s

// Before the frame: switches the mode off when the rotation is already
// below the limit, otherwise sets the group levels for a frame of dt.
void KillRotationBeforeFrame(Vessel& vessel, double pressure, double dt);
// After the frame: switches the mode off once the rotation is below the limit.
void KillRotationAfterFrame(Vessel& vessel);

}  // namespace sim::physics
