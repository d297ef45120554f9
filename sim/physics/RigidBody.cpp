#include "RigidBody.h"

#include <algorithm>
#include <cmath>

#include "Aerodynamics.h"
#include "GroundContact.h"
#include "Linear.h"

namespace sim::physics {

namespace {

// exp(-x) for x >= 0. The rotational drag of one substep is a small
// fraction of the rotation (x below 1/64 in any flight through air so far):
// there the series to the x⁷ term is exact to the last bit (the next term is
// below 1e-19) and costs no call to exp.
double DecayOver(double x) {
    if (x < 0.015625) {
        return 1 - x * (1 - x / 2 * (1 - x / 3 * (1 - x / 4 * (1 - x / 5 * (1 - x / 6 * (1 - x / 7))))));
    }
    return std::exp(-x);
}

}  // namespace

VECTOR3 Inertia(const Vessel& vessel, double mass) {
    // Moments of zero or less would give no finite rotation; a small floor
    // keeps such a vessel turning, as little as its thrusters allow.
    constexpr double kSmallest = 1e-3;  // m²
    return {mass * std::max(vessel.pmi.x, kSmallest), mass * std::max(vessel.pmi.y, kSmallest),
            mass * std::max(vessel.pmi.z, kSmallest)};
}

// One substep of the rotation. The angular momentum is carried in vessel
// components, which turn against the vessel's own turn: with no torque its
// size is kept exactly, however fast the spin and long the substep, and
// together with the attitude it stays the same in space.
void Turn(Vessel& vessel, const VECTOR3& torque, double mass, double airspeed, double density, double h) {
    FlightState& s = vessel.state;
    const bool still = s.angularVelocity.x == 0 && s.angularVelocity.y == 0 && s.angularVelocity.z == 0;
    if (still && torque.x == 0 && torque.y == 0 && torque.z == 0) return;
    if (!(mass > 0)) {
        // Without mass nothing can change the rotation; it goes on as it is.
        s.rotation = Orthonormalized(Mul(s.rotation, RotationOfVector(s.angularVelocity * h)));
        return;
    }
    const VECTOR3 inertia = Inertia(vessel, mass);
    // Three divisions, not six: the rates come from the momentum twice.
    const VECTOR3 inverse{1 / inertia.x, 1 / inertia.y, 1 / inertia.z};
    auto rateOf = [&](const VECTOR3& m) { return VECTOR3{m.x * inverse.x, m.y * inverse.y, m.z * inverse.z}; };
    const VECTOR3 w0 = s.angularVelocity;
    const VECTOR3 momentum{inertia.x * w0.x, inertia.y * w0.y, inertia.z * w0.z};
    // The rate of the substep's middle, then the whole substep with it.
    const VECTOR3 middle = Rotated(momentum, w0 * (-0.5 * h)) + torque * (0.5 * h);
    const MATRIX3 turn = RotationOfVector(rateOf(middle) * h);
    VECTOR3 w1 = rateOf(MulTransposed(turn, momentum) + torque * h);
    // The air turns with Earth: rotational drag damps the rotation
    // relative to it.
    const VECTOR3 rates = RotationalDampingRates(vessel, airspeed, density, inertia);
    if (rates.x > 0 || rates.y > 0 || rates.z > 0) {
        const VECTOR3 air = EarthRotationInVessel(s.rotation);
        const VECTOR3 relative = w1 - air;
        w1 = air + VECTOR3{relative.x * DecayOver(rates.x * h), relative.y * DecayOver(rates.y * h),
                           relative.z * DecayOver(rates.z * h)};
    }
    s.rotation = Orthonormalized(Mul(s.rotation, turn));
    s.angularVelocity = w1;
}

}  // namespace sim::physics
