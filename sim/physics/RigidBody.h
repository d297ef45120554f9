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
void Turn(Vessel& vessel, const VECTOR3& torque, double mass, double airspeed, double density, double h);

}  // namespace sim::physics
