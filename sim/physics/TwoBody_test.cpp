// The flight model against a two-body propagator of its own: universal
// variables with Stumpff functions, written from the textbook here and
// sharing nothing with the engine's orbit code (which goes through the
// classical elements), so a fault in either shows as a difference.

#include <gtest/gtest.h>

#include <cmath>

#include "FlightTestWorld.h"
#include "Linear.h"
#include "Orbit.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

double StumpffC(double z) {
    if (z > 1e-8) return (1 - std::cos(std::sqrt(z))) / z;
    if (z < -1e-8) return (std::cosh(std::sqrt(-z)) - 1) / -z;
    return 0.5 - z / 24;
}

double StumpffS(double z) {
    if (z > 1e-8) {
        const double s = std::sqrt(z);
        return (s - std::sin(s)) / (s * s * s);
    }
    if (z < -1e-8) {
        const double s = std::sqrt(-z);
        return (std::sinh(s) - s) / (s * s * s);
    }
    return 1.0 / 6 - z / 120;
}

// The state dt seconds on from (r0, v0) on the Kepler orbit of gm.
void Propagate(const VECTOR3& r0, const VECTOR3& v0, double dt, double gm, VECTOR3& r, VECTOR3& v) {
    const double r0n = Norm(r0);
    const double radialSpeed = dotp(r0, v0) / r0n;
    const double alpha = 2 / r0n - dotp(v0, v0) / gm;  // 1/a
    const double root = std::sqrt(gm);
    double chi = root * std::fabs(alpha) * dt;
    for (int k = 0; k < 100; ++k) {
        const double z = alpha * chi * chi;
        const double c = StumpffC(z), s = StumpffS(z);
        const double f =
            r0n * radialSpeed / root * chi * chi * c + (1 - alpha * r0n) * chi * chi * chi * s + r0n * chi - root * dt;
        const double df = r0n * radialSpeed / root * chi * (1 - z * s) + (1 - alpha * r0n) * chi * chi * c + r0n;
        const double step = f / df;
        chi -= step;
        if (std::fabs(step) < 1e-12 * std::fmax(1.0, std::fabs(chi))) break;
    }
    const double z = alpha * chi * chi;
    const double c = StumpffC(z), s = StumpffS(z);
    const double f = 1 - chi * chi / r0n * c;
    const double g = dt - chi * chi * chi * s / root;
    r = r0 * f + v0 * g;
    const double rn = Norm(r);
    const double fDot = root / (rn * r0n) * (alpha * chi * chi * chi * s - chi);
    const double gDot = 1 - chi * chi / rn * c;
    v = r0 * fDot + v0 * gDot;
}

// Fifty revolutions of a passive body without drag, in one-second frames,
// circular and eccentric, perigee above 200 km: the flown position within
// ten metres of the two-body one, the velocity within 1 cm/s (flown today:
// 2.3, 2.5 and 4.6 m, the leapfrog's phase error building up over some
// 130 000 km of orbit a revolution).
TEST(TwoBody, FiftyRevolutionsStayWithinAFewMetresOfTheKeplerOrbit) {
    const struct {
        const char* name;
        double perigeeAltitude;  // m
        double e;
    } cases[] = {{"circular", 400e3, 0.0}, {"e 0.1", 300e3, 0.1}, {"e 0.3", 250e3, 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("sat");
        v.crossSections = VECTOR3{0, 0, 0};
        const double a = (kEarthRadius + c.perigeeAltitude) / (1 - c.e);
        const ELEMENTS start{a, c.e, 51.6 * kDegree, 30 * kDegree, 75 * kDegree, 75 * kDegree};
        StateOf(start, v.state.position, v.state.velocity);
        const VECTOR3 r0 = v.state.position, v0 = v.state.velocity;
        const double period = 2 * kPi * std::sqrt(a * a * a / kEarthGM);
        const int frames = static_cast<int>(std::ceil(50 * period));
        for (int i = 0; i < frames; ++i) w.RunFrame(1.0);
        VECTOR3 r, vel;
        // Whole revolutions are the same place on an ellipse: only the
        // remainder needs propagating, where the solver keeps its digits.
        Propagate(r0, v0, std::fmod(static_cast<double>(frames), period), kEarthGM, r, vel);
        EXPECT_EQ(v.state.status, FlightStatus::Flying);
        EXPECT_LT(Norm(v.state.position - r), 10.0);
        EXPECT_LT(Norm(v.state.velocity - vel), 1e-2);
    }
}

}  // namespace
}  // namespace sim::physics
