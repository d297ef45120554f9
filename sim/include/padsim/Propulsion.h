#pragma once
// Thrusters and their propellant: mass, pressure-dependent thrust, and the
// burn of one step.

#include <algorithm>

#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// Empty mass plus all propellant, kg. Inline: every body's every frame and
// every thrusting substep asks it.
inline double TotalMass(const Vessel& vessel) {
    double mass = vessel.emptyMass;
    for (const Propellant& p : vessel.propellants) mass += std::max(0.0, p.mass);
    return mass;
}

// The vessel's propellant resource with that id, or null.
Propellant* FindPropellant(Vessel& vessel, std::uint64_t id);
const Propellant* FindPropellant(const Vessel& vessel, std::uint64_t id);

// Isp (m/s) and full thrust (N) at an ambient pressure (Pa). With a
// reference isp the isp falls linearly with pressure, reaching ispRef at
// pRef (never below 0); the mass flow stays that of the vacuum thrust, so
// thrust falls in proportion. Without one (ispRef <= 0) both stay as given.
double IspAt(const Thruster& thruster, double pressure);
double MaxThrustAt(const Thruster& thruster, double pressure);

// Force and torque (vessel frame, about the reference point) of the
// thrusters over a step, and the propellant they use.
struct Thrust {
    VECTOR3 force{};            // N, mean over the step
    VECTOR3 torque{};           // N m
    double propellantUsed = 0;  // kg
};

// Runs the thrusters for h seconds at their levels: each draws
// level × maxThrust0 / (isp0 × efficiency) kg/s from its resource. A
// resource that runs dry within the step gives its thrusters the part of the
// step it lasts; a thruster without a (known, non-empty) resource, or with
// isp0 <= 0, does not push. With draw false the propellant stays untouched
// (what the thrusters would do).
Thrust RunThrusters(Vessel& vessel, double pressure, double h, bool draw);

// Whether any thruster would push in RunThrusters: a level above 0, thrust
// and isp above 0, and propellant left in its resource. A lamp of a
// thruster at zero thrust, or an engine on a dry tank, does not fire.
bool AnyThrusterFires(const Vessel& vessel);

}  // namespace sim::physics
