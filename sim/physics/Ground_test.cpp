#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Atmosphere.h"
#include "FlightTestWorld.h"
#include "GroundContact.h"
#include "Linear.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

double VerticalSpeedOf(const Event* e) {
    double speed = -1;
    if (e) std::sscanf(e->detail.c_str(), "vertical speed %lf", &speed);
    return speed;
}

VECTOR3 EarthFixed(const World& world, const VECTOR3& inertial) {
    return MulTransposed(EarthToInertial(EarthAngle(world, world.simTime)), inertial);
}

// A landed vessel over a whole day: within 1 cm of its place on the
// turning ground, and reported there.
TEST(Landed, StaysInPlaceForADay) {
    FlightTestWorld w;
    w.world.mjdStart = 60000.25;
    Vessel& v = w.AddVessel("pad");
    PlaceLanded(w.world, v, -80.6 * kDegree, 28.5 * kDegree, 30 * kDegree);
    const VECTOR3 start = EarthFixed(w.world, v.state.position);
    double farthest = 0;
    for (int i = 0; i < 24 * 60; ++i) {
        w.Run(60, 0.1);
        farthest = std::fmax(farthest, Norm(EarthFixed(w.world, v.state.position) - start));
    }
    EXPECT_LT(farthest, 0.01);
    EXPECT_EQ(v.state.status, FlightStatus::Landed);
    const VESSEL q = w.Query(v);
    double lon, lat, radius;
    ASSERT_TRUE(q.GetEquPos(lon, lat, radius));
    EXPECT_NEAR(lon, -80.6 * kDegree, 1e-9);
    EXPECT_NEAR(lat, 28.5 * kDegree, 1e-9);
    EXPECT_NEAR(q.GetAltitude(), 1.0, 1e-6);  // the default points lie 1 m below the centre
    EXPECT_TRUE(q.GroundContact());
    VECTOR3 air;
    q.GetHorizonAirspeedVector(air);
    EXPECT_LT(Norm(air), 1e-6);
    EXPECT_EQ(w.Count(EventKind::Liftoff), 0);
}

// A landed vessel moved on the ground between frames (a new place or
// heading, as a scenario line or a host call gives it, or new touchdown
// points) stands at the new place in the next frame, exactly as one placed
// there from the start, and stays there.
TEST(Landed, MovedBetweenFramesStandsWhereItWasPut) {
    const struct {
        const char* name;
        double longitude, latitude, heading;  // deg
        double pointHeight;                   // m, of the touchdown points below the centre
    } cases[] = {
        {"new place", -80.0, 28.0, 30, 1},
        {"new heading", -80.6, 28.5, 120, 1},
        {"new touchdown points", -80.6, 28.5, 30, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("pad");
        PlaceLanded(w.world, v, -80.6 * kDegree, 28.5 * kDegree, 30 * kDegree);
        w.Run(1);
        v.state.landedLongitude = c.longitude * kDegree;
        v.state.landedLatitude = c.latitude * kDegree;
        v.state.landedHeading = c.heading * kDegree;
        v.touchdownPoints = {VECTOR3{0, -c.pointHeight, 1}, {-1, -c.pointHeight, -1}, {1, -c.pointHeight, -1}};
        for (int frame = 0; frame < 3; ++frame) {
            w.RunFrame(0.02);
            Vessel placed = v;
            RestOnGround(w.world, placed, w.world.simTime);
            EXPECT_LT(Norm(v.state.position - placed.state.position), 1e-6) << "frame " << frame;
            EXPECT_LT(Norm(Column(v.state.rotation, 2) - Column(placed.state.rotation, 2)), 1e-9) << "frame " << frame;
        }
        EXPECT_EQ(v.state.status, FlightStatus::Landed);
    }
}

// Thrust against weight on the pad: below it the vessel stays, exactly in
// place; above it, it lifts off (one liftoff event) and climbs.
TEST(Landed, LiftsOffOnlyWhenThrustExceedsWeight) {
    const struct {
        const char* name;
        std::array<VECTOR3, 3> points;
        VECTOR3 up;  // vessel frame: the points' normal
        double thrustOverWeight;
        bool lifts;
    } cases[] = {
        {"aircraft-like, 0.98 of weight", {VECTOR3{0, -1, 2}, {-1, -1, -1}, {1, -1, -1}}, {0, 1, 0}, 0.98, false},
        {"aircraft-like, 1.02 of weight", {VECTOR3{0, -1, 2}, {-1, -1, -1}, {1, -1, -1}}, {0, 1, 0}, 1.02, true},
        {"launcher on its tail, 0.98", {VECTOR3{0, 10, -20}, {10, 0, -20}, {-10, 0, -20}}, {0, 0, 1}, 0.98, false},
        {"launcher on its tail, 1.02", {VECTOR3{0, 10, -20}, {10, 0, -20}, {-10, 0, -20}}, {0, 0, 1}, 1.02, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddVessel("v", 10000);
        v.touchdownPoints = c.points;
        const double g = kEarthGM / (kEarthRadius * kEarthRadius);
        const std::uint64_t tank = w.AddTank(v, 1e-6);  // fuel enough, mass negligible
        w.AddThruster(v, {0, 0, 0}, c.up, c.thrustOverWeight * 10000 * g, 1e12, tank).level = 1;
        PlaceLanded(w.world, v, 0.2, 0.1, 1.0);
        const VECTOR3 start = EarthFixed(w.world, v.state.position);
        const double altitude = w.Query(v).GetAltitude();
        w.Run(2.0);
        if (c.lifts) {
            EXPECT_EQ(v.state.status, FlightStatus::Flying);
            EXPECT_EQ(w.Count(EventKind::Liftoff), 1);
            EXPECT_GT(w.Query(v).GetAltitude(), altitude + 0.1);
        } else {
            EXPECT_EQ(v.state.status, FlightStatus::Landed);
            EXPECT_EQ(w.Count(EventKind::Liftoff), 0);
            EXPECT_LT(Norm(EarthFixed(w.world, v.state.position) - start), 1e-6);
        }
    }
}

// A lamp (a thruster of zero thrust at full level, as the tower's lights
// are) does not make a landed vessel fire: it stands exactly, to the bit,
// as the same vessel without it.
TEST(Landed, ZeroThrustThrusterLeavesTheVesselStandingAsWithout) {
    FlightTestWorld w;
    Vessel& lit = w.AddVessel("lit");
    Vessel& dark = w.AddVessel("dark");
    w.AddThruster(lit, {0, 0, 0}, {0, 1, 0}, 0, 3000, w.AddTank(lit, 10)).level = 1;
    PlaceLanded(w.world, lit, 0.3, 0.4, 1.0);
    PlaceLanded(w.world, dark, 0.3, 0.4, 1.0);
    w.Run(10.0);
    for (const Vessel* v : {&lit, &dark}) EXPECT_EQ(v->state.status, FlightStatus::Landed);
    EXPECT_EQ(std::memcmp(&lit.state.position, &dark.state.position, sizeof(VECTOR3)), 0);
    EXPECT_EQ(std::memcmp(&lit.state.rotation, &dark.state.rotation, sizeof(MATRIX3)), 0);
    EXPECT_EQ(std::memcmp(&lit.state.velocity, &dark.state.velocity, sizeof(VECTOR3)), 0);
    EXPECT_EQ(w.Count(EventKind::Liftoff), 0);
}

// From 1000 m in vacuum (no cross sections), at the pole so that Earth's
// turn plays no part: the lowest point meets the ground at √(2gh) within
// 0.5 %, far above the crash speed; the wreck is flown no more.
TEST(Fall, InVacuumMeetsTheGroundAtFreeFallSpeedAndCrashes) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("stone", 100);
    v.crossSections = VECTOR3{0, 0, 0};
    w.Fly(v, 0, 90 * kDegree, 1000);
    w.RunUntil(30, 0.02, [&] { return v.state.status == FlightStatus::Crashed; });
    ASSERT_EQ(v.state.status, FlightStatus::Crashed);
    ASSERT_EQ(w.Count(EventKind::Crashed), 1);
    const double h = 1000 - 1;  // the points lie 1 m below the centre
    const double expected = std::sqrt(2 * kEarthGM / (kEarthRadius * kEarthRadius) * h);
    EXPECT_NEAR(VerticalSpeedOf(w.Last(EventKind::Crashed)), expected, 0.005 * expected);
    EXPECT_EQ(w.Count(EventKind::Touchdown), 0);
    const VECTOR3 where = EarthFixed(w.world, v.state.position);
    w.Run(10);
    EXPECT_LT(Norm(EarthFixed(w.world, v.state.position) - where), 1e-6);
    EXPECT_EQ(w.Count(EventKind::Crashed), 1);
}

// Falling flat (y up) through the air over the equator, where the
// turning air's own acceleration is vertical: at 1000 m the descent is the
// terminal speed √(2mg / (ρ cwY Sy)) of the local density within 0.5 %, g
// less the centripetal share; it then touches down gently and comes to
// rest, landed.
TEST(Fall, InAirSettlesAtTerminalSpeedAndLandsGently) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("leaf", 50);
    v.cwX = v.cwY = v.cwZPositive = v.cwZNegative = 1.0;
    v.crossSections = VECTOR3{20, 20, 20};
    w.Fly(v, 0.5, 0, 3000);
    const VESSEL q = w.Query(v);
    w.RunUntil(2000, 0.02, [&] { return q.GetAltitude() < 1000; });
    VECTOR3 air;
    q.GetHorizonAirspeedVector(air);
    const double r = kEarthRadius + q.GetAltitude();
    const double g = kEarthGM / (r * r) - kEarthRotationRate * kEarthRotationRate * r;
    const double terminal = std::sqrt(2 * 50 * g / (StandardAtmosphere(q.GetAltitude()).density * 20));
    EXPECT_NEAR(-air.y, terminal, 0.005 * terminal);
    EXPECT_LT(std::hypot(air.x, air.z), 0.1);  // the air carries it round with the ground

    w.RunUntil(2000, 0.02, [&] { return v.state.status != FlightStatus::Flying; });
    EXPECT_EQ(v.state.status, FlightStatus::Landed);
    EXPECT_EQ(w.Count(EventKind::Touchdown), 1);
    EXPECT_EQ(w.Count(EventKind::Crashed), 0);
    const double seaLevelTerminal = std::sqrt(2 * 50 * 9.82 / (1.225 * 20));
    EXPECT_NEAR(VerticalSpeedOf(w.Last(EventKind::Touchdown)), seaLevelTerminal, 0.05 * seaLevelTerminal);
}

// Meeting the ground with the points at a vertical speed just under and
// just over the crash speed.
TEST(Touchdown, CrashSpeedDividesTouchdownFromCrash) {
    const struct {
        double speed;
        bool crashes;
    } cases[] = {{kCrashSpeed - 1.5, false}, {kCrashSpeed + 1.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        FlightTestWorld w;
        Vessel& v = w.AddAirlessBody("v", 2000, VECTOR3{2, 2, 1});
        w.Fly(v, 0, 0, 1.2, VECTOR3{0, -c.speed, 0});
        w.Run(5);
        EXPECT_EQ(v.state.status == FlightStatus::Crashed, c.crashes);
        EXPECT_EQ(w.Count(EventKind::Touchdown), c.crashes ? 0 : 1);
        EXPECT_EQ(w.Count(EventKind::Crashed), c.crashes ? 1 : 0);
    }
}

// Flies frames of dt until a point of v reaches the ground (or v stops
// flying), at most frames of them: that frame must have recorded a touchdown
// or a crash.
void ExpectSeenMeetingTheGround(FlightTestWorld& w, const Vessel& v, double dt, int frames) {
    bool down = false;
    for (int frame = 0; frame < frames && !down; ++frame) {
        w.RunFrame(dt);
        down = LowestPointOf(v).altitude < 0 || v.state.status != FlightStatus::Flying;
    }
    ASSERT_TRUE(down);
    EXPECT_GE(w.Count(EventKind::Touchdown) + w.Count(EventKind::Crashed), 1)
        << "the frame in which a point first reached the ground recorded no touchdown or crash";
}

// Bodies coming down onto the ground, from just above it and from higher
// up, turning slowly and fast, in short and long frames: a point must not
// pass below the ground unseen (the contact substeps must start in time,
// whatever gravity and the turn add within a frame): the frame in which the
// lowest point first reaches the ground records a touchdown or a crash (a
// body turning on long frames may record both, one point touching down and
// another crashing).
TEST(Touchdown, AFallingOrTumblingBodyIsSeenMeetingTheGround) {
    const struct {
        const char* name;
        double height;   // m, of the lowest point at the start
        double descent;  // m/s
        double spin;     // rad/s about the vessel's x axis
        double frame;    // s
    } cases[] = {
        {"dropped from 10 cm, short frames", 0.1, 0, 0, 0.02},
        {"dropped from 10 cm, long frames", 0.1, 0, 0, 0.2},
        {"dropped from 3 mm, short frames", 0.003, 0, 0, 0.02},
        {"slow turn from 5 m, short frames", 5, 0.5, 0.5, 0.02},
        {"fast turn from 5 m, short frames", 5, 0.5, 3.0, 0.02},
        {"slow turn from 10 cm, long frames", 0.1, 0, 0.5, 0.2},
        {"fast turn from 5 m, long frames", 5, 2.0, 3.0, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddAirlessBody("tumbler", 2000, VECTOR3{4, 4, 1});
        v.touchdownPoints = {VECTOR3{0, 1, -4}, {1, -1, -4}, {-1, -1, -4}};
        w.Fly(v, 0, 0, 10.0, VECTOR3{0, -c.descent, 0});
        v.state.angularVelocity += VECTOR3{c.spin, 0, 0};
        v.state.position += Unit(v.state.position) * (c.height - LowestPointOf(v).altitude);
        ExpectSeenMeetingTheGround(w, v, c.frame, 2000);
    }
}

// A body spinning fast in long frames, at rest above the ground and started
// at every twentieth of a turn: in some the lowest point starts at the crest
// of its circle about the centre of mass, not yet descending, and the turn
// itself brings it down within the frame. Each must still record the
// frame in which a point first reaches the ground.
TEST(Touchdown, ASpinningBodyIsSeenMeetingTheGroundAtEveryPhaseOfItsTurn) {
    for (int phase = 0; phase < 20; ++phase) {
        SCOPED_TRACE(phase);
        FlightTestWorld w;
        Vessel& v = w.AddAirlessBody("spinner", 2000, VECTOR3{4, 4, 1});
        v.touchdownPoints = {VECTOR3{0, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
        Attitude attitude;
        attitude.pitch = 2 * kPi * phase / 20;
        w.Fly(v, 0, 0, 10.0, VECTOR3{}, attitude);
        v.state.angularVelocity += VECTOR3{8.0, 0, 0};
        v.state.position += Unit(v.state.position) * (0.02 - LowestPointOf(v).altitude);
        ExpectSeenMeetingTheGround(w, v, 0.2, 200);
    }
}

// An aircraft meeting the runway: rolling along its nose it slows at about
// the rolling friction (0.05 g), sliding sideways at about the sideways
// friction (0.8 g); either way it ends at rest, landed, nose where it
// pointed.
TEST(Touchdown, AircraftRollsOutAndComesToRest) {
    const struct {
        const char* name;
        VECTOR3 velocity;  // east, up, north; the nose points north
        double deceleration;
    } cases[] = {
        {"rolling", {0, -1, 60}, kRollingFriction * 9.81},
        {"sliding sideways", {20, -1, 0}, kSidewaysFriction * 9.81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        Vessel& v = w.AddAirlessBody("plane", 10000, VECTOR3{12, 14, 4});
        v.touchdownPoints = {VECTOR3{0, -2, 5}, {-3, -2, -2}, {3, -2, -2}};
        w.Fly(v, 0.3, 0.2, 2.05, c.velocity);
        const VESSEL q = w.Query(v);
        w.Run(2.0);
        VECTOR3 air;
        q.GetHorizonAirspeedVector(air);
        const double start = std::hypot(c.velocity.x, c.velocity.z);
        const double expected = start - 2.0 * c.deceleration;
        EXPECT_NEAR(std::hypot(air.x, air.z), expected, 0.1 * start) << "after 2 s";
        w.RunUntil(300, 0.02, [&] { return v.state.status == FlightStatus::Landed; });
        EXPECT_EQ(v.state.status, FlightStatus::Landed);
        EXPECT_EQ(w.Count(EventKind::Touchdown), 1);
        EXPECT_EQ(w.Count(EventKind::Crashed), 0);
        EXPECT_NEAR(std::remainder(v.state.landedHeading, 2 * kPi), 0, 5 * kDegree);
    }
}

// The touchdown plane: up is (p3 - p1) × (p2 - p1), the height the
// plane's distance from the reference point, on whichever side it lies.
TEST(TouchdownPlane, NormalForwardAndHeightOfThePoints) {
    const struct {
        const char* name;
        std::array<VECTOR3, 3> points;
        VECTOR3 up, forward;
        double height;
    } cases[] = {
        {"aircraft", {VECTOR3{0, -2, 5}, {-3, -2, -2}, {3, -2, -2}}, {0, 1, 0}, {0, 0, 1}, 2},
        {"launcher", {VECTOR3{0, 10, -12}, {10, 0, -12}, {-10, 0, -12}}, {0, 0, 1}, {0, 1, 0}, 12},
        {"aircraft, p2 and p3 swapped", {VECTOR3{0, -2, 5}, {3, -2, -2}, {-3, -2, -2}}, {0, -1, 0}, {0, 0, 1}, 2},
        {"tower, plane above the centre",
         {VECTOR3{1, 23.65, -1}, {1, 23.65, 1}, {-1, 23.65, 1}},
         {0, 1, 0},
         {1 / std::sqrt(5.0), 0, -2 / std::sqrt(5.0)},
         23.65},
        {"collinear", {VECTOR3{0, -1, 1}, {0, -1, 0}, {0, -1, -1}}, {0, 1, 0}, {0, 0, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vessel v;
        v.touchdownPoints = c.points;
        const TouchdownPlane plane = TouchdownPlaneOf(v);
        EXPECT_NEAR(Norm(plane.up - c.up), 0, 1e-12);
        EXPECT_NEAR(Norm(plane.forward - c.forward), 0, 1e-12);
        EXPECT_NEAR(plane.height, c.height, 1e-12);
    }
}

}  // namespace
}  // namespace sim::physics
