// The rotation step against rotations worked out here with sin, cos and exp:
// the turn of one vector angle, the share drag leaves, and the free motion
// of a body whose exact attitude is known, for small turns and for the
// largest a substep takes.

#include "RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Earth.h"
#include "Linear.h"

namespace sim::physics {
namespace {

// Rotation by |w| about w / |w| (Rodrigues), from sin and cos directly.
MATRIX3 ExactRotation(const VECTOR3& w) {
    const double a = Norm(w);
    if (a == 0) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const VECTOR3 n = w / a;
    const double s = std::sin(a), c = std::cos(a), t = 1 - c;
    return {t * n.x * n.x + c,       t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y,
            t * n.x * n.y + s * n.z, t * n.y * n.y + c,       t * n.y * n.z - s * n.x,
            t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, t * n.z * n.z + c};
}

double LargestDifference(const MATRIX3& a, const MATRIX3& b) {
    const double d[] = {a.m11 - b.m11, a.m12 - b.m12, a.m13 - b.m13, a.m21 - b.m21, a.m22 - b.m22,
                        a.m23 - b.m23, a.m31 - b.m31, a.m32 - b.m32, a.m33 - b.m33};
    double largest = 0;
    for (const double x : d) largest = std::max(largest, std::fabs(x));
    return largest;
}

// How far Rᵀ R is from the identity, entry by entry.
double OrthonormalityError(const MATRIX3& r) {
    return LargestDifference(Mul(Transposed(r), r), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

// The angle (rad) of the rotation between two attitudes.
double AngleBetween(const MATRIX3& a, const MATRIX3& b) {
    const MATRIX3 d = Mul(Transposed(a), b);
    return std::atan2(Norm(AxialVector(d)), 0.5 * (d.m11 + d.m22 + d.m33 - 1));
}

// The turn of one vector angle on both sides of each series' end and beyond
// the series, about a skew axis: as sin and cos give it, to a few roundings.
TEST(RotationStep, TurnOfAVectorAngleIsTheExactRotation) {
    const struct {
        const char* name;
        double angle;  // rad
    } turns[] = {
        {"tiny", 1e-9},        {"small", 3e-4},           {"below the short series' end", 0.00999},
        {"above it", 0.01001}, {"a substep's most", 0.1}, {"below the long series' end", 0.2499},
        {"above it", 0.2501},  {"a radian", 1.0},         {"nearly half a turn", 3.1},
    };
    const VECTOR3 axis = Unit(VECTOR3{0.3, -0.8, 0.52});
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        const VECTOR3 w = axis * t.angle;
        const MATRIX3 exact = ExactRotation(w);
        EXPECT_LT(LargestDifference(RotationOfVector(w), exact), 4e-16);
        const VECTOR3 v{1.5, -0.25, 2.0};
        const VECTOR3 turned = Rotated(v, w), expected = Mul(exact, v);
        EXPECT_LT(Norm(turned - expected), 1e-15);
    }
}

// The share of a rotation that drag leaves over a substep, exp(-x), on both
// sides of each series' end, through the table's sixteenths and beyond
// them: to a rounding of exp's own where the series alone gives it, to two
// where a sixteenth's decay times the series does.
TEST(RotationStep, DecayIsTheExponential) {
    const struct {
        double x, roundings;
    } cases[] = {{0.0, 1}, {1e-12, 1}, {9.99e-6, 1}, {1.001e-5, 1}, {3e-3, 1}, {0.0156, 1}, {0.0157, 2}, {0.0625, 2},
                 {0.5, 2}, {0.95, 2},  {1.9999, 2},  {3.999, 2},    {4.0, 1},  {7.5, 1},    {40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x));
        const double exact = std::exp(-c.x);
        EXPECT_NEAR(DecayOver(c.x), exact, c.roundings * 2.3e-16 * exact);
    }
}

// Free rotation of a symmetric top (moments A, A, C), whose motion is known
// in closed form: with L the angular momentum in space it turns about L at
// |L| / A and about its own axis at ν = ω_z (1 - C / A),
//   R(t) = exp(t L / A) R(0) exp(t ν z).
// Flown in substeps of 0.02 s: a ball (A = C) exactly, whatever its turn;
// a top to the step's second order, for turns of a few 1e-4 rad a substep
// as a launcher makes and for 0.1 rad, the most a substep takes; a steady
// torque about an axis of the ball turns it by α t² / 2 exactly. Over a
// long flight the attitude stays orthonormal to rounding.
TEST(RotationStep, FreeRotationFollowsTheExactMotion) {
    const struct {
        const char* name;
        VECTOR3 pmi;           // m², A A C
        VECTOR3 rate;          // rad/s, vessel frame, at the start
        VECTOR3 torque;        // N m, vessel frame
        int substeps;          // of 0.02 s
        double attitudeLimit;  // rad
        double rateLimit;      // rad/s
    } cases[] = {
        {"ball, small turns", {2, 2, 2}, {0.01, 0.02, -0.015}, {}, 100000, 1e-12, 1e-16},
        {"ball, a substep's most", {2, 2, 2}, {3, -2, 3.6}, {}, 2000, 1e-12, 1e-14},
        {"top, small turns", {10, 10, 2}, {0.004, -0.003, 0.02}, {}, 100000, 3e-7, 2e-9},
        {"top, a substep's most", {10, 10, 2}, {0.5, 0.3, 4.9}, {}, 2000, 0.035, 0.035},
        {"ball under a steady torque", {2, 2, 2}, {0, 0, 0}, {0, 0, 0.3}, 500, 1e-12, 5e-14},
    };
    constexpr double kMass = 100, h = 0.02;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vessel v;
        v.pmi = c.pmi;
        const MATRIX3 start = ExactRotation(VECTOR3{0.4, 1.1, -0.7});
        v.state.rotation = start;
        v.state.angularVelocity = c.rate;
        for (int i = 0; i < c.substeps; ++i) Turn(v, c.torque * kMass, kMass, 0, 0, h);

        const double t = c.substeps * h;
        const double a = c.pmi.x, cz = c.pmi.z;
        MATRIX3 exact;
        VECTOR3 rate;
        if (c.torque.z != 0) {
            const double alpha = c.torque.z / cz;  // rad/s²
            exact = Mul(start, ExactRotation(VECTOR3{0, 0, 0.5 * alpha * t * t}));
            rate = VECTOR3{0, 0, alpha * t};
        } else {
            const VECTOR3 momentum = Mul(start, VECTOR3{a * c.rate.x, a * c.rate.y, cz * c.rate.z});  // per kg
            const double nu = c.rate.z * (1 - cz / a);
            exact = Mul(Mul(ExactRotation(momentum * (t / a)), start), ExactRotation(VECTOR3{0, 0, nu * t}));
            const VECTOR3 body = MulTransposed(exact, momentum);
            rate = VECTOR3{body.x / a, body.y / a, body.z / cz};
        }
        EXPECT_LT(AngleBetween(v.state.rotation, exact), c.attitudeLimit);
        EXPECT_LT(Norm(v.state.angularVelocity - rate), c.rateLimit);
        EXPECT_LT(OrthonormalityError(v.state.rotation), 1e-14);
    }
}

// Rotational drag on a ball spinning about the Earth's axis, which the air
// turns about too: its spin relative to the air decays as
// exp(-ρ v size⁴ rotDrag t / (2 I)), through each of the decay's ranges,
// from a thin air's months-long decay to a dense air's in seconds, and a
// spin in step with the air stays as it is.
TEST(RotationStep, DragDecaysTheSpinRelativeToTheTurningAir) {
    const struct {
        const char* name;
        double density;  // kg/m³
        double spin;     // rad/s about the vessel's z, the Earth's axis
        int substeps;    // of 0.02 s
    } cases[] = {
        {"thin air", 1e-9, 0.3, 20000},   // 1.7e-9 a substep
        {"denser air", 1e-3, 0.3, 2000},  // 1.7e-3 a substep
        {"dense air", 0.05, 2.0, 200},    // 0.084 a substep
        {"with the air", 1.2, -kEarthRotationRate, 200},
    };
    constexpr double kMass = 50, h = 0.02, airspeed = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vessel v;
        v.pmi = VECTOR3{0.4, 0.4, 0.4};
        v.size = 2;
        v.rotDrag = VECTOR3{0.7, 0.7, 0.7};
        // Vessel z along the inertial y axis, about which the Earth turns
        // at -Ω: the air's turn in vessel axes is (0, 0, -Ω) throughout.
        v.state.rotation = MATRIX3{1, 0, 0, 0, 0, 1, 0, -1, 0};
        v.state.angularVelocity = VECTOR3{0, 0, c.spin};
        for (int i = 0; i < c.substeps; ++i) Turn(v, VECTOR3{0, 0, 0}, kMass, airspeed, c.density, h);
        const double inertia = kMass * 0.4;
        const double rate = 0.5 * c.density * airspeed * 16 * 0.7 / inertia;  // 1/s
        const double relative = (c.spin + kEarthRotationRate) * std::exp(-rate * c.substeps * h);
        EXPECT_NEAR(v.state.angularVelocity.z, -kEarthRotationRate + relative, 1e-12 * std::fabs(c.spin) + 1e-18);
        EXPECT_NEAR(v.state.angularVelocity.x, 0, 1e-15);
        EXPECT_NEAR(v.state.angularVelocity.y, 0, 1e-15);
    }
}

}  // namespace
}  // namespace sim::physics
