#pragma once
// The vessel as a rigid body: its moments of inertia and the rotation of
// one substep.

#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// Principal moments (kg m², vessel axes): the declared moments per unit
// mass times the mass.
VECTOR3 Inertia(const Vessel& vessel, double mass);

// Turns the vessel through one substep of h seconds under a torque (vessel
// frame, N m, held over the substep), with the rotational drag of the air
// at that airspeed (m/s) and density (kg/m³).
void TurnTurning(Vessel& vessel, const VECTOR3& torque, double mass, double airspeed, double density, double h);

// A body at rest in rotation with no torque on it stays so: most passive
// bodies of a world, asked without a call.
inline void Turn(Vessel& vessel, const VECTOR3& torque, double mass, double airspeed, double density, double h) {
    const VECTOR3& w = vessel.state.angularVelocity;
    const bool still = w.x == 0 && w.y == 0 && w.z == 0;
    if (still && torque.x == 0 && torque.y == 0 && torque.z == 0) return;
    TurnTurning(vessel, torque, mass, airspeed, density, h);
}

// exp(-x) for x >= 0: the share of a rotation relative to the air that
// survives a substep of rotational drag (x the decay rate times the
// substep). In flight x is mostly far below 1/64, and there the series is
// exact to the last bit and costs no call to exp: below 1e-5 to the x³
// term (the next is below 5e-22), below 1/64 to the x⁷ term (the next is
// below 1e-18). A body falling through dense air takes up to about 1 a
// substep: below 4, exp(-k/16) from a table times the series' exp of the
// rest, within two roundings of exp; beyond, exp itself.
double DecayOver(double x);

}  // namespace sim::physics
