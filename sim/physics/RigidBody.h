#pragma once
// The vessel as a rigid body: its moments of inertia and the rotation of
// one substep.

#include <cmath>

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

// exp(-x) for x >= 0: the share of a rotation relative to the air that
// survives a substep of rotational drag (x the decay rate times the
// substep). In flight x is mostly far below 1/64, and there the series is
// exact to the last bit and costs no call to exp: below 1e-5 to the x³
// term (the next is below 5e-22), below 1/64 to the x⁷ term (the next is
// below 1e-18).
inline double DecayOver(double x) {
    constexpr double k3 = 1.0 / 6, k4 = 1.0 / 24, k5 = 1.0 / 120, k6 = 1.0 / 720, k7 = 1.0 / 5040;
    if (x < 1e-5) return 1 - x * (1 - x * (0.5 - x * k3));
    if (x < 0.015625) return 1 - x * (1 - x * (0.5 - x * (k3 - x * (k4 - x * (k5 - x * (k6 - x * k7))))));
    return std::exp(-x);
}

}  // namespace sim::physics
