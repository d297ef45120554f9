#pragma once
// Old-style engine declarations (SetMaxThrust, SetISP, SetMaxFuelMass), as
// the simulator has always honoured them: an engine type declared with a
// thrust gets implicit thrusters of the host's own, in that type's groups,
// drawing from the default propellant resource with the vessel's isp.
//
//   ENGINE_MAIN      one thruster at the origin pushing along +z, THGROUP_MAIN
//   ENGINE_RETRO     one thruster at the origin pushing along -z, THGROUP_RETRO
//   ENGINE_HOVER     one thruster at the origin pushing along +y, THGROUP_HOVER
//   ENGINE_ATTITUDE  a pair of thrusters for each rotation group 3 to 8, each
//                    with the full thrust, pushing in opposite directions at
//                    a lever arm of 1 m: along z for pitch and yaw, along x
//                    for bank. So the torque about an axis is 2 F N m. No
//                    linear groups: attitude thrusters turn the vessel only.
//
// A module's own thrusters win: a group the module created is never filled
// or touched, and a module's CreateThrusterGroup of a type replaces the
// implicit thrusters there.

#include "World.h"

namespace sim {

// SetMaxThrust: thrust > 0 creates the type's implicit thrusters in every
// group of the type that the module has not created, or re-rates the ones
// there; thrust 0 (or below) removes them.
void DeclareLegacyEngine(Vessel& vessel, int engineType, double thrust);

// Links every implicit thruster to the current default resource and the
// vessel's isp; called whenever either may have changed.
void RelinkLegacyEngines(Vessel& vessel);

// Before a module's own group of this type takes the place: deletes the
// implicit thrusters there, except those the module puts into its group.
void ReleaseImplicitGroup(Vessel& vessel, int groupType, const std::vector<std::uint64_t>& keep);

}  // namespace sim
