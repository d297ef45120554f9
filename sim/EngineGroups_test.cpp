// Thruster groups and the engine levels that act on them; mass bookkeeping.

#include <gtest/gtest.h>

#include "EngineLevels.h"
#include "Simulation.h"
#include "VesselAPI.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::TestHost;

const char* const OnePlainShip = "BEGIN_SHIPS\nShip:Plain\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n";

// One passive vessel with one thruster in each of the nine groups.
struct Groups : ::testing::Test {
    // Runs afresh for each test and each parameter case, so no level carries over. With a single
    // thruster per group, a group's mean level is exactly that thruster's level.
    void SetUp() override {
        host.Write("Config/Vessels/Plain.cfg", "Mass = 1000\n");
        ASSERT_TRUE(simulation.Load(host.WriteScenario("One.scn", OnePlainShip), host.root()));
        for (int g = 0; g < THGROUP_COUNT; ++g) {
            THRUSTER_HANDLE th = ship().CreateThruster({0, 0, 0}, {0, 0, 1}, 100);
            ship().CreateThrusterGroup(&th, 1, static_cast<THGROUP_TYPE>(g));
        }
    }
    VESSEL& ship() { return *simulation.world().vessels.at(0)->object; }
    Vessel& record() { return *simulation.world().vessels.at(0); }
    std::array<double, THGROUP_COUNT> Levels() {
        std::array<double, THGROUP_COUNT> levels{};
        for (int g = 0; g < THGROUP_COUNT; ++g) levels[g] = GroupLevel(record(), g);
        return levels;
    }

    TestHost host;
    // Declared after host, so it is destroyed before it.
    test_support::CheckedSimulation simulation;
};

// One call of SetAttitudeRotLevel and the levels all nine groups must show afterwards, indexed by
// THGROUP_TYPE.
struct AttitudeCase {
    const char* name;
    int axis;
    double level;
    std::array<double, THGROUP_COUNT> expected;  // groups 0..8
};

class AttitudeLevels : public Groups, public ::testing::WithParamInterface<AttitudeCase> {};

TEST_P(AttitudeLevels, GoToTheGroupOfTheSignAndClearItsOpposite) {
    const AttitudeCase& c = GetParam();
    // Every attitude group starts at 0.9 so a group left alone shows.
    for (int g = THGROUP_ATT_PITCHUP; g <= THGROUP_ATT_BANKRIGHT; ++g)
        ship().SetThrusterGroupLevel(static_cast<THGROUP_TYPE>(g), 0.9);
    // The sign picks the group and the size sets its level: pitch at -0.7 puts 0.7 in group 4 and
    // 0 in group 3, while yaw and bank keep their 0.9.
    ship().SetAttitudeRotLevel(c.axis, c.level);
    EXPECT_EQ(Levels(), c.expected);
}

// Groups 0 to 2 stay 0 because the test never sets them. A positive level goes to the first group
// of the pair for pitch (3) and yaw (5), but to the second for bank (8), so the bank cases look
// reversed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttitudeLevels,
    ::testing::Values(AttitudeCase{"PitchUp", AXIS_PITCH, 0.5, {0, 0, 0, 0.5, 0, 0.9, 0.9, 0.9, 0.9}},
                      AttitudeCase{"PitchDown", AXIS_PITCH, -0.7, {0, 0, 0, 0, 0.7, 0.9, 0.9, 0.9, 0.9}},
                      AttitudeCase{"YawLeft", AXIS_YAW, 0.25, {0, 0, 0, 0.9, 0.9, 0.25, 0, 0.9, 0.9}},
                      AttitudeCase{"YawRight", AXIS_YAW, -0.25, {0, 0, 0, 0.9, 0.9, 0, 0.25, 0.9, 0.9}},
                      AttitudeCase{"BankRight", AXIS_BANK, 1, {0, 0, 0, 0.9, 0.9, 0.9, 0.9, 0, 1}},
                      AttitudeCase{"BankLeft", AXIS_BANK, -0.2, {0, 0, 0, 0.9, 0.9, 0.9, 0.9, 0.2, 0}},
                      AttitudeCase{"ClampedToOne", AXIS_PITCH, -3, {0, 0, 0, 0, 1, 0.9, 0.9, 0.9, 0.9}},
                      AttitudeCase{"ZeroClearsBoth", AXIS_YAW, 0, {0, 0, 0, 0.9, 0.9, 0, 0, 0.9, 0.9}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The replaced main group held a thruster at 0.8, which must no longer count: the mean of 0.2 and
// 0.6 is 0.4, where all three would give about 0.53. Grouping leaves each thruster's own level
// alone; only the later SetEngineLevel makes them equal.
TEST_F(Groups, EngineLevelIsTheMeanOfTheGroupAndLaterMembersKeepTheirLevel) {
    ship().SetEngineLevel(ENGINE_MAIN, 0.8);
    THRUSTER_HANDLE extra = ship().CreateThruster({0, 0, 0}, {0, 0, 1}, 100);
    ship().SetThrusterLevel(extra, 0.2);
    THRUSTER_HANDLE both[2] = {ship().CreateThruster({0, 0, 0}, {0, 0, 1}, 100), extra};
    ship().SetThrusterLevel(both[0], 0.6);
    // SetUp already made a main group, so creating another one warns.
    simulation.ExpectWarning("replaces the existing group of type 0");
    ship().CreateThrusterGroup(both, 2, THGROUP_MAIN);
    EXPECT_DOUBLE_EQ(ship().GetEngineLevel(ENGINE_MAIN), 0.4);
    EXPECT_DOUBLE_EQ(ship().GetThrusterLevel(extra), 0.2);
    ship().SetEngineLevel(ENGINE_MAIN, 0.7);
    EXPECT_DOUBLE_EQ(ship().GetThrusterLevel(extra), 0.7);
    ship().DelThrusterGroup(THGROUP_HOVER, true);
    // A deleted group reads as level 0, just like an empty one.
    EXPECT_EQ(ship().GetEngineLevel(ENGINE_HOVER), 0.0);
    EXPECT_EQ(ship().GetThrusterGroupHandle(THGROUP_HOVER), nullptr);
}

// Retro thrust counts against main, 0.75 - 0.25 = 0.5, while hover is reported on its own. The
// scenario names no focus, and the status must be that of its only vessel.
TEST_F(Groups, FocusEngineStatusIsMainMinusRetroAndHover) {
    ship().SetEngineLevel(ENGINE_MAIN, 0.75);
    ship().SetEngineLevel(ENGINE_RETRO, 0.25);
    ship().SetEngineLevel(ENGINE_HOVER, 0.5);
    ENGINESTATUS status{};
    oapiGetFocusEngineStatus(&status);
    EXPECT_DOUBLE_EQ(status.main, 0.5);
    EXPECT_DOUBLE_EQ(status.hover, 0.5);
}

TEST_F(Groups, DeletingAThrusterTakesItOutOfItsGroupAndItsFlamesWithIt) {
    // Taken from the vessel's record, since SetUp keeps no handles to the thrusters it makes.
    THRUSTER_HANDLE main = ToHandle<THRUSTER_HANDLE>(record().groups[THGROUP_MAIN].thrusters.at(0));
    ship().AddExhaust(main, 10, 1);
    ship().AddExhaustStream(main, {0, 0, -5});
    ASSERT_TRUE(ship().DelThruster(main));
    // The group had this one thruster, so its count drops to zero, and the flame and the stream
    // added above were the vessel's only ones.
    EXPECT_EQ(ship().GetGroupThrusterCount(THGROUP_MAIN), 0u);
    EXPECT_TRUE(record().exhausts.empty());
    EXPECT_TRUE(record().exhaustStreams.empty());
}

TEST_F(Groups, MassIsEmptyMassPlusEveryTank) {
    PROPELLANT_HANDLE a = ship().CreatePropellantResource(300);
    // The second argument is the fuel in the tank, the first its capacity; mass counts the 50, not
    // the 200.
    ship().CreatePropellantResource(200, 50);
    EXPECT_DOUBLE_EQ(ship().GetMass(), 1000 + 300 + 50);
    EXPECT_EQ(ship().GetDefaultPropellantResource(), a);  // the first one
    ship().SetMaxFuelMass(100);                           // cuts the default tank
    EXPECT_DOUBLE_EQ(ship().GetPropellantMass(a), 100);
    // The default tank was cut from 300 to 100 and the second keeps its 50, so the fuel sums over
    // both tanks.
    EXPECT_DOUBLE_EQ(ship().GetFuelMass(), 150);
    // This removes the default tank as well, so the next call has none to resize and must make
    // one: 1000 + 40 = 1040.
    ship().ClearPropellantResources();
    ship().SetMaxFuelMass(40);  // a default tank is made, full
    EXPECT_DOUBLE_EQ(ship().GetMass(), 1040);
    EXPECT_NE(ship().GetDefaultPropellantResource(), nullptr);
}

}  // namespace
}  // namespace sim
