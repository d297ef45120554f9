#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "FlightTestWorld.h"
#include "GroundContact.h"
#include "Linear.h"
#include "Orbit.h"

namespace sim::physics {
namespace {

using flight_world::FlightTestWorld;
using flight_world::kDegree;

double Distance(const VECTOR3& a, const VECTOR3& b) { return Norm(a - b); }

// Every number of a flight state as its bits, in one list: two states are the
// same flight when these lists are equal (the struct's padding is no part of it).
std::vector<std::uint64_t> StateBits(const FlightState& s) {
    static_assert(sizeof(FlightState) == sizeof(double) + 21 * sizeof(double),
                  "a field added to FlightState belongs in this list too");
    const MATRIX3& r = s.rotation;
    const double numbers[] = {s.position.x,
                              s.position.y,
                              s.position.z,
                              s.velocity.x,
                              s.velocity.y,
                              s.velocity.z,
                              r.m11,
                              r.m12,
                              r.m13,
                              r.m21,
                              r.m22,
                              r.m23,
                              r.m31,
                              r.m32,
                              r.m33,
                              s.angularVelocity.x,
                              s.angularVelocity.y,
                              s.angularVelocity.z,
                              s.landedLongitude,
                              s.landedLatitude,
                              s.landedHeading};
    std::vector<std::uint64_t> bits{static_cast<std::uint64_t>(s.status)};
    for (double n : numbers) bits.push_back(std::bit_cast<std::uint64_t>(n));
    return bits;
}

// The frame conversions of one vessel agree with each other and with its
// state: vessel frame to Earth-relative (Local2Rel, GlobalRot), to the
// Sun-centred global frame and back (within 1 mm at 1 AU), and relative
// to Earth (null) or to another vessel.
TEST(Frames, ConversionsAgree) {
    FlightTestWorld w;
    Vessel& a = w.AddVessel("a");
    Vessel& b = w.AddVessel("b");
    w.Fly(a, 0.7, -0.4, 250e3, {7000, 10, 900}, {20 * kDegree, 130 * kDegree, -40 * kDegree});
    w.Fly(b, 0.71, -0.4, 250e3);
    const VESSEL q = w.Query(a);
    const VECTOR3 p{3, -2, 7};
    VECTOR3 rel, rot, global, back, pos, vel, earthRel;
    q.Local2Rel(p, rel);
    q.GlobalRot(p, rot);
    EXPECT_LT(Distance(rel, a.state.position + rot), 1e-9);
    EXPECT_NEAR(Norm(rot), Norm(p), 1e-12);
    q.Local2Global(p, global);
    q.Global2Local(global, back);
    EXPECT_LT(Distance(back, p), 1e-3);
    q.GetGlobalPos(pos);
    EXPECT_LT(Distance(pos, EarthHeliocentricPosition(w.world.mjd()) + a.state.position), 1e-3);
    q.GetGlobalVel(vel);
    EXPECT_LT(Distance(vel, EarthHeliocentricVelocity(w.world.mjd()) + a.state.velocity), 1e-9);
    EXPECT_NEAR(Norm(EarthHeliocentricVelocity(w.world.mjd())), 2 * kPi * kAstronomicalUnit / (365.2422 * 86400), 1.0);
    q.GetRelativePos(nullptr, earthRel);
    EXPECT_LT(Distance(earthRel, a.state.position), 1e-9);
    q.GetRelativePos(HandleOf(w.world, b), earthRel);
    EXPECT_LT(Distance(earthRel, a.state.position - b.state.position), 1e-9);
    VECTOR3 earthRelVel;
    q.GetRelativeVel(nullptr, earthRelVel);
    EXPECT_LT(Distance(earthRelVel, a.state.velocity), 1e-12);
    q.GetRelativeVel(HandleOf(w.world, b), earthRelVel);
    EXPECT_LT(Distance(earthRelVel, a.state.velocity - b.state.velocity), 1e-12);
    double lon, lat, radius;
    ASSERT_TRUE(q.GetEquPos(lon, lat, radius));
    EXPECT_NEAR(lon, 0.7, 1e-12);
    EXPECT_NEAR(lat, -0.4, 1e-12);
    EXPECT_NEAR(radius, kEarthRadius + 250e3, 1e-6);
}

// Day and night from the date and the longitude: the Sun's side of an
// upright tower's horizontal plane, as the tower asks it (Global2Local of
// -GetGlobalPos), at noon and midnight of Greenwich and the antimeridian,
// and at the June solstice's midnight in the Arctic and Antarctic.
TEST(Frames, SunGivesDayAndNightByDateAndPlace) {
    const struct {
        const char* name;
        double mjd, longitude, latitude;
        bool day;
    } cases[] = {
        {"J2000 noon, Greenwich", 51544.5, 0, 0.9, true},
        {"J2000 noon, antimeridian", 51544.5, kPi, 0.9, false},
        {"J2000 midnight, Greenwich", 51544.0, 0, 0.9, false},
        {"J2000 midnight, antimeridian", 51544.0, kPi, 0.2, true},
        {"June solstice midnight, 80° north", 51716.0, 0, 80 * kDegree, true},
        {"June solstice midnight, 80° south", 51716.0, 0, -80 * kDegree, false},
        {"June solstice noon, 80° south", 51716.5, 0, -80 * kDegree, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTestWorld w;
        w.world.mjdStart = c.mjd;
        Vessel& tower = w.AddVessel("tower");
        PlaceLanded(w.world, tower, c.longitude, c.latitude, 0);
        const VESSEL q = w.Query(tower);
        VECTOR3 p, l;
        q.GetGlobalPos(p);
        q.Global2Local(-p, l);
        EXPECT_EQ(l.y > 0, c.day) << l.y;
    }
}

// VESSELSTATUS and back: a flying vessel's state (within 1e-9), a landed
// one's place (vdata[0] = longitude, latitude, heading).
TEST(Status, StateSurvivesTheRoundTrip) {
    FlightTestWorld w;
    Vessel& flying = w.AddVessel("flying");
    w.Fly(flying, 1.2, 0.3, 500e3, {7600, 5, -100}, {10 * kDegree, 70 * kDegree, 25 * kDegree});
    flying.state.angularVelocity = VECTOR3{0.01, -0.02, 0.03};
    VESSELSTATUS s{};
    w.Query(flying).GetStatus(s);
    EXPECT_EQ(s.status, 0);
    Vessel& copy = w.AddVessel("copy");
    StatusToState(w.world, copy, s);
    EXPECT_LT(Distance(copy.state.position, flying.state.position), 1e-9);
    EXPECT_LT(Distance(copy.state.velocity, flying.state.velocity), 1e-9);
    EXPECT_LT(Distance(copy.state.angularVelocity, flying.state.angularVelocity), 1e-15);
    for (int c = 0; c < 3; ++c)
        EXPECT_LT(Distance(Column(copy.state.rotation, c), Column(flying.state.rotation, c)), 1e-12);

    Vessel& landed = w.AddVessel("landed");
    PlaceLanded(w.world, landed, -0.5, 0.6, 3.0);
    w.Query(landed).GetStatus(s);
    EXPECT_EQ(s.status, 1);
    EXPECT_NEAR(s.vdata[0].x, -0.5, 1e-15);
    EXPECT_NEAR(s.vdata[0].y, 0.6, 1e-15);
    EXPECT_NEAR(s.vdata[0].z, 3.0, 1e-15);
    Vessel& again = w.AddVessel("again");
    StatusToState(w.world, again, s);
    EXPECT_EQ(again.state.status, FlightStatus::Landed);
    EXPECT_LT(Distance(again.state.position, landed.state.position), 1e-9);
}

// AROT angles and orientations: inverse of each other, proper rotations,
// and AROT (0,0,0) laying the vessel's axes along the inertial ones.
TEST(Status, ArotAnglesAndOrientationsAreInverse) {
    const VECTOR3 cases[] = {{0, 0, 0}, {0.3, -0.2, 1.1}, {-2.5, 1.2, -0.4}, {3.0, -1.5, 2.0}, {0.1, 0.0, -3.1}};
    for (const VECTOR3& arot : cases) {
        SCOPED_TRACE(std::to_string(arot.x) + " " + std::to_string(arot.y) + " " + std::to_string(arot.z));
        const MATRIX3 r = ArotToRotation(arot);
        EXPECT_NEAR(Determinant(r), 1, 1e-12);
        const MATRIX3 back = ArotToRotation(RotationToArot(r));
        for (int c = 0; c < 3; ++c) EXPECT_LT(Distance(Column(back, c), Column(r, c)), 1e-12);
    }
    const MATRIX3 zero = ArotToRotation(VECTOR3{0, 0, 0});
    EXPECT_LT(Distance(Column(zero, 0), VECTOR3{1, 0, 0}), 1e-15);
    EXPECT_LT(Distance(Column(zero, 1), VECTOR3{0, 1, 0}), 1e-15);
    EXPECT_LT(Distance(Column(zero, 2), VECTOR3{0, 0, 1}), 1e-15);
}

// A landed vessel turns with Earth: its reported angular velocity is the
// rate at which its orientation changes (within 1e-9 rad/s), its velocity
// that of the ground.
TEST(Landed, TurnsWithEarth) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("v");
    v.touchdownPoints = {VECTOR3{0, 10, -10}, {10, 0, -10}, {-10, 0, -10}};
    PlaceLanded(w.world, v, 1.0, 0.5, 0.2);
    const MATRIX3 before = v.state.rotation;
    const VECTOR3 rate = v.state.angularVelocity;
    const double dt = 10.0;
    w.RunFrame(dt);
    const MATRIX3 turn = Mul(Transposed(before), v.state.rotation);  // exp([ω dt]x)
    const VECTOR3 measured = AxialVector(turn) / dt;
    EXPECT_LT(Distance(measured, rate), 1e-9);
    EXPECT_NEAR(Norm(rate), kEarthRotationRate, 1e-15);
    EXPECT_LT(Distance(v.state.velocity, CorotatingVelocity(v.state.position)), 1e-9);
}

// The same world flown twice gives the same state to the bit: burn,
// rotation, air, touchdown and rest included.
TEST(Determinism, SameInputsSameFlight) {
    auto fly = [](FlightState& out, double& fuel, std::size_t& events) {
        FlightTestWorld w;
        Vessel& v = w.AddVessel("hopper", 800);
        v.pmi = VECTOR3{2, 2, 1};
        const std::uint64_t tank = w.AddTank(v, 200);
        w.AddThruster(v, {0.1, 0, -1}, {0, 1, 0.2}, 15000, 2500, tank).level = 1;
        PlaceLanded(w.world, v, 0.1, 0.2, 0.3);
        w.Run(6.0);
        v.thrusters[0].level = 0;
        w.Run(60.0);
        out = v.state;
        fuel = v.propellants[0].mass;
        events = w.world.events.size();
    };
    FlightState a, b;
    double fuelA, fuelB;
    std::size_t eventsA, eventsB;
    fly(a, fuelA, eventsA);
    fly(b, fuelB, eventsB);
    EXPECT_EQ(StateBits(a), StateBits(b));
    EXPECT_EQ(fuelA, fuelB);
    EXPECT_EQ(eventsA, eventsB);
    EXPECT_GE(eventsA, 2u);  // it did lift off and come down
}

// Shifting the centre of mass moves the reference point, not the vessel:
// a point fixed on the vessel stays where it is in space.
TEST(Frames, ShiftCentreOfMassKeepsTheVesselInPlace) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("stack");
    w.Fly(v, 0.2, 0.3, 100e3, {2000, 300, 0}, {60 * kDegree, 90 * kDegree, 0});
    v.state.angularVelocity = VECTOR3{0.02, 0, 0};
    VESSEL q = w.Query(v);
    const VECTOR3 shift{0, 0, 15}, point{1, 2, 20};
    VECTOR3 before, after, pointVelocityBefore;
    q.Local2Rel(point, before);
    pointVelocityBefore = v.state.velocity + Mul(v.state.rotation, crossp(v.state.angularVelocity, point));
    q.ShiftCentreOfMass(shift);
    q.Local2Rel(point - shift, after);
    EXPECT_LT(Distance(before, after), 1e-6);
    const VECTOR3 pointVelocityAfter =
        v.state.velocity + Mul(v.state.rotation, crossp(v.state.angularVelocity, point - shift));
    EXPECT_LT(Distance(pointVelocityBefore, pointVelocityAfter), 1e-9);
}

// Maximum thrust at the vessel's air pressure, and a handle that names no
// thruster of the vessel: 0 and a warning.
TEST(Frames, ThrusterMaximumFollowsAmbientPressure) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("v");
    const std::uint64_t tank = w.AddTank(v, 100);
    Thruster& t = w.AddThruster(v, {0, 0, 0}, {0, 0, 1}, 1000, 3000, tank);
    t.ispRef = 2400;
    t.pRef = 101325;
    const THRUSTER_HANDLE handle = sim::ToHandle<THRUSTER_HANDLE>(w.world, t.id);
    PlaceLanded(w.world, v, 0, 0, 0);
    EXPECT_NEAR(w.Query(v).GetThrusterMax(handle), 800, 0.05);  // 1 m up: 12 Pa short of sea level
    w.Fly(v, 0, 0, 200e3);
    EXPECT_NEAR(w.Query(v).GetThrusterMax(handle), 1000, 1e-3);
    EXPECT_EQ(w.Query(v).GetThrusterMax(sim::ToHandle<THRUSTER_HANDLE>(w.world, 9999)), 0);
    ASSERT_EQ(w.world.warnings.size(), 1u);
    EXPECT_NE(w.world.warnings[0].find("GetThrusterMax"), std::string::npos);
    w.world.warnings.clear();
}

// The focus queries: false and the output untouched without a focus, the
// focus vessel's values with one.
TEST(Frames, FocusHeadingAndAltitude) {
    FlightTestWorld w;
    Vessel& v = w.AddVessel("v");
    w.Fly(v, 0, 0.5, 1234, {}, {0, 75 * kDegree, 0});
    double heading = -1, altitude = -1;
    EXPECT_FALSE(oapiGetFocusHeading(&heading));
    EXPECT_FALSE(oapiGetFocusAltitude(&altitude));
    EXPECT_EQ(heading, -1);
    EXPECT_EQ(altitude, -1);
    w.world.focus = v.id;
    ASSERT_TRUE(oapiGetFocusHeading(&heading));
    ASSERT_TRUE(oapiGetFocusAltitude(&altitude));
    EXPECT_NEAR(heading, 75 * kDegree, 1e-9);
    EXPECT_NEAR(altitude, 1234, 1e-6);
}

// GetElements: the osculating elements now, dated now.
TEST(Frames, ElementsOfTheVessel) {
    FlightTestWorld w;
    w.world.mjdStart = 60123.5;
    w.world.simTime = 3600;
    Vessel& v = w.AddVessel("v");
    const ELEMENTS e{7.2e6, 0.01, 0.9, 1.0, 2.0, 3.0};
    StateOf(e, v.state.position, v.state.velocity);
    ELEMENTS got{};
    double mjd = 0;
    ASSERT_TRUE(w.Query(v).GetElements(got, mjd));
    EXPECT_NEAR(got.a, e.a, 1e-3);
    EXPECT_NEAR(got.e, e.e, 1e-12);
    EXPECT_NEAR(got.i, e.i, 1e-12);
    EXPECT_NEAR(mjd, 60123.5 + 3600 / 86400.0, 1e-12);
}

}  // namespace
}  // namespace sim::physics
