#include "Orbit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FlightTestWorld.h"
#include "Linear.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

// A passive body without drag (no cross sections) on a circular orbit at
// 400 km, flown at dt 0.02 for ten revolutions: the semi-major axis within
// 10 m, the mean period within 0.1 s of 2π√(a³/GM).
TEST(OrbitFlight, CircularOrbitKeepsItsSizeAndPeriodForTenRevolutions) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("sat");
    v.crossSections = VECTOR3{0, 0, 0};
    const double a = kEarthRadius + 400e3;
    ELEMENTS start{a, 0, 51.6 * kDegree, 0, 0, 0};
    StateOf(start, v.state.position, v.state.velocity);
    const double period = 2 * kPi * std::sqrt(a * a * a / kEarthGM);

    // Count the swept angle about the orbit normal; find the moment the
    // tenth revolution completes by interpolating between frames.
    const VECTOR3 normal = Unit(crossp(v.state.velocity, v.state.position));
    const VECTOR3 first = Unit(v.state.position);
    auto angleNow = [&] {
        const VECTOR3 r = Unit(v.state.position);
        return std::atan2(dotp(crossp(r, first), normal), dotp(r, first));
    };
    double swept = 0, previous = 0, largestError = 0, tenth = -1;
    while (tenth < 0) {
        const double before = swept;
        w.RunFrame(0.02);
        const double now = angleNow();
        swept += std::remainder(now - previous, 2 * kPi);
        previous = now;
        largestError = std::fmax(largestError, std::fabs(ElementsOf(v.state.position, v.state.velocity).a - a));
        if (swept >= 20 * kPi) tenth = w.world.simTime - 0.02 * (swept - 20 * kPi) / (swept - before);
        ASSERT_LT(w.world.simTime, 11 * period);
    }
    EXPECT_LT(largestError, 10.0);
    EXPECT_NEAR(tenth / 10, period, 0.1);
}

struct ElementsCase {
    const char* name;
    ELEMENTS elements;
};

// Elements to a state and back, within 1e-9 rad and 1e-3 m.
TEST(OrbitElements, StateAndElementsAreInverse) {
    const ElementsCase cases[] = {
        {"inclined ellipse", {7.5e6, 0.1, 51.6 * kDegree, 40 * kDegree, 100 * kDegree, 200 * kDegree}},
        {"polar, node past 180°", {8e6, 0.3, 90 * kDegree, 250 * kDegree, 300 * kDegree, 10 * kDegree}},
        {"retrograde", {7e6, 0.05, 120 * kDegree, 10 * kDegree, 70 * kDegree, 330 * kDegree}},
        {"equatorial ellipse", {9e6, 0.2, 0, 0, 60 * kDegree, 80 * kDegree}},
        {"circular inclined", {6.8e6, 0, 28.5 * kDegree, 33 * kDegree, 33 * kDegree, 150 * kDegree}},
    };
    for (const ElementsCase& c : cases) {
        SCOPED_TRACE(c.name);
        VECTOR3 r, v;
        StateOf(c.elements, r, v);
        const ELEMENTS e = ElementsOf(r, v);
        EXPECT_NEAR(e.a, c.elements.a, 1e-3);
        EXPECT_NEAR(e.e, c.elements.e, 1e-12);
        EXPECT_NEAR(e.i, c.elements.i, 1e-9);
        EXPECT_NEAR(std::remainder(e.theta - c.elements.theta, 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(std::remainder(e.omegab - c.elements.omegab, 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(std::remainder(e.L - c.elements.L, 2 * kPi), 0, 1e-9);
    }
}

// Inclination against the equator by direction of motion, from a point of
// the equator at longitude 0 (inertial +x): east is +z, north +y.
TEST(OrbitElements, InclinationFollowsTheDirectionOfMotion) {
    const double r = 7e6, speed = std::sqrt(kEarthGM / r);
    const struct {
        const char* name;
        VECTOR3 direction;
        double inclination;
    } cases[] = {
        {"east", {0, 0, 1}, 0},
        {"north-east", {0, 1, 1}, 45 * kDegree},
        {"north", {0, 1, 0}, 90 * kDegree},
        {"west", {0, 0, -1}, 180 * kDegree},
    };
    for (const auto& c : cases) {
        const ELEMENTS e = ElementsOf(VECTOR3{r, 0, 0}, Unit(c.direction) * speed);
        EXPECT_NEAR(e.i, c.inclination, 1e-12) << c.name;
        EXPECT_NEAR(e.e, 0, 1e-12) << c.name;
    }
}

TEST(OrbitApsides, HeightsOfClosedAndOpenOrbits) {
    VECTOR3 r, v;
    StateOf(ELEMENTS{kEarthRadius + 1000e3, 0.05, 0.3, 0.1, 0.2, 0.4}, r, v);
    const Apsides closed = ApsidesOf(r, v);
    EXPECT_TRUE(closed.bound);
    EXPECT_NEAR(closed.periapsisAltitude, (kEarthRadius + 1000e3) * 0.95 - kEarthRadius, 1e-3);
    EXPECT_NEAR(closed.apoapsisAltitude, (kEarthRadius + 1000e3) * 1.05 - kEarthRadius, 1e-3);

    // Faster than escape at 7000 km, moving sideways: closest approach here.
    const double rn = 7e6;
    const Apsides open = ApsidesOf(VECTOR3{rn, 0, 0}, VECTOR3{0, 0, 1.2 * std::sqrt(2 * kEarthGM / rn)});
    EXPECT_FALSE(open.bound);
    EXPECT_NEAR(open.periapsisAltitude, rn - kEarthRadius, 1e-3);
    EXPECT_TRUE(std::isinf(open.apoapsisAltitude));
}

}  // namespace
}  // namespace sim::physics
