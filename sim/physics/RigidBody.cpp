#include "RigidBody.h"

#include <algorithm>
#include <cmath>

#include "Aerodynamics.h"
#include "Earth.h"
#include "Linear.h"

namespace sim::physics {

namespace {

// Rounding leaves a product of two rotations orthonormal to a few parts in
// 1e16, and over many substeps that builds up (some 6e-13 after 1e5 of
// them, 5e-12 after 4e6): Gram-Schmidt every this many turns keeps an
// attitude orthonormal within about 5e-15, for a sixtieth of its cost.
constexpr int kTurnsBetweenOrthonormalizing = 64;

void TurnAttitude(Vessel& vessel, const MATRIX3& turn) {
    FlightState& s = vessel.state;
    s.rotation = Mul(s.rotation, turn);
    if (++vessel.turnsSinceOrthonormalized >= kTurnsBetweenOrthonormalizing) {
        s.rotation = Orthonormalized(s.rotation);
        vessel.turnsSinceOrthonormalized = 0;
    }
}

// The Earth's turn in vessel components, Rᵀ (0, -Ω, 0) (GroundContact.h),
// without the products by zero.
VECTOR3 EarthRotationIn(const MATRIX3& r) {
    return {r.m21 * -kEarthRotationRate, r.m22 * -kEarthRotationRate, r.m23 * -kEarthRotationRate};
}

// Below this the decay factor of a substep rounds to 1: the drag has
// nothing to take, and the step leaves the rates as they are.
constexpr double kNoDecay = 0x1p-54;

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
        TurnAttitude(vessel, RotationOfVector(s.angularVelocity * h));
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
    const VECTOR3 decay = RotationalDampingRates(vessel, airspeed, density, inverse) * h;
    if (decay.x >= kNoDecay || decay.y >= kNoDecay || decay.z >= kNoDecay) {
        const VECTOR3 air = EarthRotationIn(s.rotation);
        const VECTOR3 relative = w1 - air;
        w1 = air +
             VECTOR3{relative.x * DecayOver(decay.x), relative.y * DecayOver(decay.y), relative.z * DecayOver(decay.z)};
    }
    TurnAttitude(vessel, turn);
    s.angularVelocity = w1;
}

}  // namespace sim::physics
