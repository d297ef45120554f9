// Old-style engine declarations: the implicit thrusters behind SetMaxThrust,
// flown by the spacecraft module and declared by hand on a plain vessel.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineLevels.h"
#include "Simulation.h"
#include "VesselAPI.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::TestHost;

// The example satellite (MAIN_THRUST 400 N, ATTITUDE_THRUST 20 N, ISP 2900
// m/s, FUEL_MASS 300 kg) in its 500 km orbit, as the example scenario has it.
struct Satellite {
    Satellite() { loaded = simulation.LoadExample("Satellite.scn"); }
    Vessel& vessel() { return *FindVesselByName(simulation.world(), "DemoSat"); }
    double fuel() {
        double mass = 0;
        for (const Propellant& p : vessel().propellants) mass += p.mass;
        return mass;
    }

    test_support::CheckedSimulation simulation;
    bool loaded = false;
};

VECTOR3 Forward(const FlightState& s) { return VECTOR3{s.rotation.m13, s.rotation.m23, s.rotation.m33}; }
double Dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const VECTOR3& a) { return std::sqrt(Dot(a, a)); }

// A pilot's full throttle for 20 s: the satellite gains the rocket
// equation's speed along its own +z, over a twin left coasting, and burns
// F / isp kilograms a second from its one tank.
TEST(LegacySpacecraftEngines, FullThrottlePushesAlongTheNoseAndBurnsThrustOverIsp) {
    Satellite burning, coasting;
    ASSERT_TRUE(burning.loaded && coasting.loaded);
    EXPECT_EQ(burning.vessel().groups[THGROUP_MAIN].thrusters.size(), 1u);
    const double fuel0 = burning.fuel();
    // Two worlds live here: the module's object asks its own.
    const double mass0 = [&] {
        ActiveWorldScope active(burning.simulation.world());
        return burning.vessel().object->GetMass();
    }();
    const VECTOR3 nose = Forward(burning.vessel().state);
    burning.simulation.ScheduleThrottle({0.0, 1.0});
    burning.simulation.ScheduleThrottle({20.0, 0.0});
    burning.simulation.RunUntil(20.0, 0.02);
    coasting.simulation.RunUntil(20.0, 0.02);

    const double burnt = fuel0 - burning.fuel();
    EXPECT_NEAR(burnt, 400.0 / 2900.0 * 20.0, 1e-6);  // kg
    const VECTOR3 gain = burning.vessel().state.velocity - coasting.vessel().state.velocity;
    const double expected = 2900.0 * std::log(mass0 / (mass0 - burnt));  // m/s
    EXPECT_NEAR(Length(gain), expected, expected * 1e-3);
    EXPECT_GT(Dot(gain, nose) / Length(gain), 0.9999);
    // The declared figures stay what the module declared.
    EXPECT_EQ(burning.vessel().maxThrust[ENGINE_MAIN], 400);
    EXPECT_EQ(burning.vessel().maxThrust[ENGINE_ATTITUDE], 20);
}

// The attitude set turns the satellite as the attitude levels promise: a
// positive pitch level raises the pitch, a negative yaw level the heading, a
// negative bank level the bank, and the opposite levels lower them; a full
// second of it draws 2 F / isp.
TEST(LegacySpacecraftEngines, AttitudeLevelsTurnTheSpacecraftTheirWay) {
    enum class Angle { Pitch, Heading, Bank };
    const struct {
        const char* name;
        int axis;
        double level;
        Angle angle;
        int sign;  // of the angle's change
    } cases[] = {
        {"pitch up", AXIS_PITCH, +1, Angle::Pitch, +1},
        {"pitch down", AXIS_PITCH, -1, Angle::Pitch, -1},
        {"yaw to raise the heading", AXIS_YAW, -1, Angle::Heading, +1},
        {"yaw to lower the heading", AXIS_YAW, +1, Angle::Heading, -1},
        {"bank to raise the bank", AXIS_BANK, -1, Angle::Bank, +1},
        {"bank to lower the bank", AXIS_BANK, +1, Angle::Bank, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Satellite sat;
        ASSERT_TRUE(sat.loaded);
        VESSEL& q = *sat.vessel().object;
        auto measure = [&] {
            double heading = 0;
            switch (c.angle) {
                case Angle::Pitch: return q.GetPitch();
                case Angle::Bank: return q.GetBank();
                case Angle::Heading: EXPECT_TRUE(oapiGetFocusHeading(&heading)); return heading;
            }
            return 0.0;
        };
        const double before = measure();
        const double fuel0 = sat.fuel();
        q.SetAttitudeRotLevel(c.axis, c.level);
        sat.simulation.RunUntil(1.0, 0.02);
        q.SetAttitudeRotLevel(c.axis, 0);
        sat.simulation.RunUntil(2.0, 0.02);
        const double change = std::remainder(measure() - before, 2 * std::acos(-1.0));
        EXPECT_GT(change * c.sign, 0.1 * std::acos(-1.0) / 180);
        EXPECT_NEAR(fuel0 - sat.fuel(), 2 * 20.0 / 2900.0, 1e-6);
    }
}

// A plain vessel, its engines declared by hand the old way.
struct PlainVessel : ::testing::Test {
    void SetUp() override {
        host.Write("Config/Vessels/Plain.cfg", "Mass = 1000\n");
        ASSERT_TRUE(simulation.Load(
            host.WriteScenario("One.scn",
                               "BEGIN_SHIPS\nShip:Plain\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n"),
            host.root()));
    }
    VESSEL& ship() { return *simulation.world().vessels.at(0)->object; }
    Vessel& record() { return *simulation.world().vessels.at(0); }
    const Thruster& InGroup(int group, std::size_t i = 0) {
        const auto& ids = record().groups[group].thrusters;
        EXPECT_LT(i, ids.size());
        for (const Thruster& t : record().thrusters) {
            if (i < ids.size() && t.id == ids[i]) return t;
        }
        throw std::runtime_error("no thruster");
    }

    TestHost host;
    test_support::CheckedSimulation simulation;
};

TEST_F(PlainVessel, EachEngineTypeGetsItsThrustersWhereAndAsDeclared) {
    ship().SetMaxFuelMass(50);
    ship().SetISP(3000);
    const struct {
        const char* name;
        ENGINETYPE engine;
        int group;
        VECTOR3 pos, dir;  // of the group's first thruster
    } cases[] = {
        {"main", ENGINE_MAIN, THGROUP_MAIN, {0, 0, 0}, {0, 0, 1}},
        {"retro", ENGINE_RETRO, THGROUP_RETRO, {0, 0, 0}, {0, 0, -1}},
        {"hover", ENGINE_HOVER, THGROUP_HOVER, {0, 0, 0}, {0, 1, 0}},
        {"attitude: pitch up", ENGINE_ATTITUDE, THGROUP_ATT_PITCHUP, {0, 0, 1}, {0, 1, 0}},
        {"attitude: yaw right", ENGINE_ATTITUDE, THGROUP_ATT_YAWRIGHT, {0, 0, 1}, {1, 0, 0}},
        {"attitude: bank right", ENGINE_ATTITUDE, THGROUP_ATT_BANKRIGHT, {1, 0, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ship().SetMaxThrust(c.engine, 1200);
        const Thruster& t = InGroup(c.group);
        EXPECT_EQ(t.pos.x, c.pos.x);
        EXPECT_EQ(t.pos.y, c.pos.y);
        EXPECT_EQ(t.pos.z, c.pos.z);
        EXPECT_EQ(t.dir.x, c.dir.x);
        EXPECT_EQ(t.dir.y, c.dir.y);
        EXPECT_EQ(t.dir.z, c.dir.z);
        EXPECT_EQ(t.maxThrust0, 1200);
        EXPECT_EQ(t.isp0, 3000);
        EXPECT_EQ(t.propellant, record().defaultPropellant);
        EXPECT_EQ(ship().GetThrusterGroupHandle(static_cast<THGROUP_TYPE>(c.group)) != nullptr, true);
    }
    // 1 main + 1 retro + 1 hover + 6 pairs.
    EXPECT_EQ(record().thrusters.size(), 15u);
}

TEST_F(PlainVessel, LaterDeclarationsReRateLinkOrRemoveTheSameThrusters) {
    // Thrust declared before any tank or isp: linked once they come.
    ship().SetMaxThrust(ENGINE_MAIN, 500);
    ship().SetMaxThrust(ENGINE_ATTITUDE, 10);
    ASSERT_EQ(record().thrusters.size(), 13u);
    EXPECT_EQ(InGroup(THGROUP_MAIN).propellant, 0u);
    ship().SetMaxFuelMass(80);
    ship().SetISP(2500);
    const std::uint64_t mainId = InGroup(THGROUP_MAIN).id;
    EXPECT_EQ(InGroup(THGROUP_MAIN).propellant, record().defaultPropellant);
    EXPECT_EQ(InGroup(THGROUP_ATT_BANKLEFT, 1).isp0, 2500);

    ship().SetEngineLevel(ENGINE_MAIN, 0.5);
    ship().SetMaxThrust(ENGINE_MAIN, 700);
    EXPECT_EQ(InGroup(THGROUP_MAIN).id, mainId) << "re-rated, not made again";
    EXPECT_EQ(InGroup(THGROUP_MAIN).maxThrust0, 700);
    EXPECT_EQ(InGroup(THGROUP_MAIN).level, 0.5);

    PROPELLANT_HANDLE other = ship().CreatePropellantResource(10);
    ship().SetDefaultPropellantResource(other);
    EXPECT_EQ(InGroup(THGROUP_MAIN).propellant, HandleId(other));

    ship().SetMaxThrust(ENGINE_ATTITUDE, 0);
    ship().SetMaxThrust(ENGINE_MAIN, 0);
    EXPECT_TRUE(record().thrusters.empty());
    EXPECT_EQ(ship().GetThrusterGroupHandle(THGROUP_MAIN), nullptr);
    EXPECT_EQ(record().maxThrust[ENGINE_MAIN], 0);
}

// The launcher and the tower build their own groups; what they build stays
// theirs whatever they declare the old way, and their own group of a type
// replaces the host's implicit thrusters there without a warning.
TEST_F(PlainVessel, AModulesOwnGroupsWin) {
    ship().SetMaxFuelMass(80);
    ship().SetISP(2500);
    PROPELLANT_HANDLE tank = ship().GetDefaultPropellantResource();
    THRUSTER_HANDLE own = ship().CreateThruster({0, 0, -3}, {0, 0, 1}, 9000, tank, 3100);
    THGROUP_HANDLE ownGroup = ship().CreateThrusterGroup(&own, 1, THGROUP_MAIN);
    ship().SetMaxThrust(ENGINE_MAIN, 500);
    ship().SetMaxThrust(ENGINE_RETRO, 0);
    EXPECT_EQ(ship().GetThrusterGroupHandle(THGROUP_MAIN), ownGroup);
    EXPECT_EQ(record().groups[THGROUP_MAIN].thrusters, std::vector<std::uint64_t>{HandleId(own)});
    EXPECT_EQ(ship().GetThrusterMax0(own), 9000);

    ship().SetMaxThrust(ENGINE_HOVER, 300);
    ship().SetMaxThrust(ENGINE_ATTITUDE, 20);
    ASSERT_EQ(record().thrusters.size(), 1u + 1u + 12u);
    THRUSTER_HANDLE lift = ship().CreateThruster({0, -1, 0}, {0, 1, 0}, 800, tank, 3100);
    ship().CreateThrusterGroup(&lift, 1, THGROUP_HOVER);
    THRUSTER_HANDLE pitch[2] = {ship().CreateThruster({0, 0, 2}, {0, 1, 0}, 5, tank, 3100),
                                ship().CreateThruster({0, 0, -2}, {0, -1, 0}, 5, tank, 3100)};
    ship().CreateThrusterGroup(pitch, 2, THGROUP_ATT_PITCHUP);
    // own + lift + two pitch-up + the five implicit attitude pairs left.
    EXPECT_EQ(record().thrusters.size(), 1u + 1u + 2u + 10u);
    EXPECT_EQ(GroupMaxThrust(record(), THGROUP_HOVER), 800);
    EXPECT_EQ(GroupMaxThrust(record(), THGROUP_ATT_PITCHUP), 10);
    EXPECT_EQ(GroupMaxThrust(record(), THGROUP_ATT_PITCHDOWN), 40);
    // A later declaration leaves the module's groups as they are.
    ship().SetMaxThrust(ENGINE_ATTITUDE, 30);
    EXPECT_EQ(GroupMaxThrust(record(), THGROUP_ATT_PITCHUP), 10);
    EXPECT_EQ(GroupMaxThrust(record(), THGROUP_ATT_PITCHDOWN), 60);
    EXPECT_EQ(GroupMaxThrust(record(), THGROUP_HOVER), 800);
}

}  // namespace
}  // namespace sim
