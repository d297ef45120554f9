#include "RigidBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "Aerodynamics.h"
#include "Earth.h"
#include "Linear.h"
#include "ShortSeries.h"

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

// exp(-k/16), k = 0..63.
std::array<double, 64> MakeSixteenthDecays() {
    std::array<double, 64> decays{};
    for (std::size_t k = 0; k < decays.size(); ++k) decays[k] = std::exp(-static_cast<double>(k) / 16);
    return decays;
}

const std::array<double, 64> kSixteenthDecays = MakeSixteenthDecays();

// Below this the decay factor of a substep rounds to 1: the drag has
// nothing to take, and the step leaves the rates as they are.
constexpr double kNoDecay = 0x1p-54;

// DecayOver (RigidBody.h), taken inline by the rotation step: its three
// axes each substep would otherwise be three calls.
[[gnu::always_inline]] inline double ShareLeftOver(double x) {
    constexpr double k3 = 1.0 / 6, k4 = 1.0 / 24, k5 = 1.0 / 120, k6 = 1.0 / 720, k7 = 1.0 / 5040;
    if (x < 1e-5) return 1 - x * (1 - x * (0.5 - x * k3));
    if (x < 0.015625) return 1 - x * (1 - x * (0.5 - x * (k3 - x * (k4 - x * (k5 - x * (k6 - x * k7))))));
    if (x < 4) {
        const std::size_t sixteenths = static_cast<std::size_t>(16 * x);
        return kSixteenthDecays[sixteenths] * ExpNearZero(static_cast<double>(sixteenths) / 16 - x);
    }
    return std::exp(-x);
}

}  // namespace

double DecayOver(double x) { return ShareLeftOver(x); }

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
void TurnTurning(Vessel& vessel, const VECTOR3& torque, double mass, double airspeed, double density, double h) {
    FlightState& s = vessel.state;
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
        w1 = air + VECTOR3{relative.x * ShareLeftOver(decay.x), relative.y * ShareLeftOver(decay.y),
                           relative.z * ShareLeftOver(decay.z)};
    }
    TurnAttitude(vessel, turn);
    s.angularVelocity = w1;
}

}  // namespace sim::physics
