#pragma once
// Levels of a vessel's thruster groups, as the engine itself reads and sets
// them (scripted throttle, snapshot, focus engine status).

#include "World.h"

namespace sim {

// Sets every thruster of the group (clamped to 0..1).
void SetGroupLevel(Vessel& vessel, int groupType, double level);
// The mean level of the group's thrusters; 0 for an empty group.
double GroupLevel(const Vessel& vessel, int groupType);
// The summed vacuum thrust of the group's thrusters, N.
double GroupMaxThrust(const Vessel& vessel, int groupType);

}  // namespace sim
