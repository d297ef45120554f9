#include "Orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
        // Mean longitudes past the periapsis longitude (outbound) and short
        // of it (inbound).
        {"hyperbola outbound", {-2e7, 1.5, 30 * kDegree, 60 * kDegree, 90 * kDegree, 90 * kDegree + 0.8}},
        {"hyperbola inbound", {-1.2e7, 2.5, 100 * kDegree, 200 * kDegree, 10 * kDegree, 10 * kDegree - 2.0}},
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
        // The size and shape alone are the same bits: the report judges the
        // launcher's cut-off on them as the autopilot does on these.
        const ELEMENTS shape = SizeAndShapeOf(r, v);
        EXPECT_EQ(shape.a, e.a);
        EXPECT_EQ(shape.e, e.e);
    }
    EXPECT_EQ(SizeAndShapeOf(VECTOR3{0, 0, 0}, VECTOR3{1, 2, 3}).a, 0) << "no orbit at the centre";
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

// A hyperbola's state at its periapsis time, worked out by hand: r = a (1 - e),
// speed √(GM (e + 1) / r), square to the radius.
TEST(OrbitElements, HyperbolaAtPeriapsis) {
    const ELEMENTS el{-2e7, 1.5, 0, 0, 0, 0};
    VECTOR3 r, v;
    StateOf(el, r, v);
    const double rp = el.a * (1 - el.e);
    EXPECT_NEAR(Norm(r), rp, 1e-6);
    EXPECT_NEAR(Norm(v), std::sqrt(kEarthGM * (el.e + 1) / rp), 1e-9);
    EXPECT_NEAR(dotp(r, v), 0, 1e-3);
}

// Apsides against values worked out by hand, in the inertial frame of the
// engine (x equinox, y north, z 90° east). At periapsis at radius rp with
// eccentricity e the speed is √(GM (1 + e) / rp) and the apoapsis radius
// rp (1 + e) / (1 - e); a radial orbit of speed v at radius r reaches
// 2 / (2 / r - v² / GM), its major axis.
struct ApsidesCase {
    const char* name;
    VECTOR3 position;  // m
    VECTOR3 velocity;  // m/s
    bool bound;
    double periapsisAltitude;  // m
    double apoapsisAltitude;   // m, +infinity when open
    double apoapsisTolerance;  // relative
};

ApsidesCase AtPeriapsis(const char* name, double rp, double e) {
    const double apoapsis = e < 1 ? rp * (1 + e) / (1 - e) - kEarthRadius : std::numeric_limits<double>::infinity();
    return {name, {rp, 0, 0}, {0, 0, std::sqrt(kEarthGM * (1 + e) / rp)}, e < 1, rp - kEarthRadius, apoapsis, 1e-2};
}

ApsidesCase Radial(const char* name, double r, double speed) {
    return {name, {r, 0, 0}, {speed, 0, 0}, true, -kEarthRadius, 2 / (2 / r - speed * speed / kEarthGM) - kEarthRadius,
            1e-12};
}

class OrbitApsidesCases : public ::testing::TestWithParam<ApsidesCase> {};

TEST_P(OrbitApsidesCases, MatchHandValues) {
    const ApsidesCase& c = GetParam();
    const Apsides a = ApsidesOf(c.position, c.velocity);
    EXPECT_EQ(a.bound, c.bound);
    EXPECT_NEAR(a.periapsisAltitude, c.periapsisAltitude, 1e-3);
    if (std::isinf(c.apoapsisAltitude)) {
        EXPECT_TRUE(std::isinf(a.apoapsisAltitude));
    } else {
        EXPECT_NEAR(a.apoapsisAltitude, c.apoapsisAltitude, c.apoapsisTolerance * std::fabs(c.apoapsisAltitude));
    }
}

INSTANTIATE_TEST_SUITE_P(Orbits, OrbitApsidesCases,
                         ::testing::Values(AtPeriapsis("ellipse_e_0_5", 7e6, 0.5),
                                           AtPeriapsis("near_parabola_1e_12_short_of_1", 7e6, 1 - 1e-12),
                                           AtPeriapsis("near_parabola_1e_13_short_of_1", 7e6, 1 - 1e-13),
                                           AtPeriapsis("near_parabola_1e_12_past_1", 7e6, 1 + 1e-12),
                                           Radial("at_rest", 7e6, 0), Radial("rising_straight_up", 7e6, 5000),
                                           Radial("falling_straight_down", 7e6, -5000)),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Angles come out in [0, 2π): a vessel a hair short of the equinox on a
// circular equatorial orbit has a mean longitude just below 0, which must
// wrap to 0 rather than to 2π itself.
TEST(OrbitElements, AnglesWrapBelowTwoPi) {
    const double r = 7e6;
    const ELEMENTS e = ElementsOf(VECTOR3{r, 0, -r * 1e-17}, VECTOR3{0, 0, std::sqrt(kEarthGM / r)});
    for (const double angle : {e.theta, e.omegab, e.L}) {
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 2 * kPi);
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
