// The arms as the loaded module moves them: keys, travel, the automatic
// withdrawal and loaded states, seen through the host's animations and the
// tower's saved lines.

#include <set>
#include <sstream>

#include "OrbiterKeys.h"
#include "Trace.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

// Indices into ArmKeys and into the tower's animations, which share one order: 0 to 3 are the Viz
// arms, 4 to 7 the Mach arms.
constexpr int Viz1 = 0, Viz2 = 1, Viz3 = 2, Mach1 = 4;

class TowerArms : public TowerWorld {
protected:
    // The tower in focus, so that keys reach it.
    void LoadTowerInFocus(const std::string& towerLines = "") {
        Load(Scenario(TowerShip(towerLines) + LandedProbe(), "Tower"));
    }
};

// One arm group's full withdrawal. frames times dt is the travel time: 50 steps of 0.02 make one
// second for Viz, 16 steps of 1/64 make a quarter second for Mach.
struct GroupTravel {
    std::string name;
    int key;
    double dt;
    int frames;  // to reach position 0
    int first, last;
};

void PrintTo(const GroupTravel& c, std::ostream* out) { *out << c.name; }

class ArmGroupTravel : public TowerArms, public testing::WithParamInterface<GroupTravel> {};

// Position 1 is engaged and 0 withdrawn. In the saved status, 3 is at rest engaged, 1 withdrawing,
// 0 at rest withdrawn and 2 engaging. The test stops one frame short of the end, then at the end,
// then one frame later.
TEST_P(ArmGroupTravel, KeyRetractsTheGroupInItsTravelTimeAndLeavesTheOtherAlone) {
    const GroupTravel& c = GetParam();
    LoadTowerInFocus();
    PressKey(c.key);
    Frames(c.frames - 1, c.dt);
    for (int arm = c.first; arm <= c.last; ++arm) EXPECT_GT(AnimationState(arm), 0.0) << ArmKeys[arm];
    Frames(1, c.dt);
    for (int arm = 0; arm < 8; ++arm) {
        const bool inGroup = arm >= c.first && arm <= c.last;
        EXPECT_EQ(AnimationState(arm), inGroup ? 0.0 : 1.0) << ArmKeys[arm];
        // Arriving and coming to rest take separate frames: the position is already 0 here while
        // the status is still 1, and only the next frame turns it to 0.
        EXPECT_EQ(Status(arm), inGroup ? 1 : 3) << ArmKeys[arm];
    }
    Frames(1, c.dt);
    for (int arm = c.first; arm <= c.last; ++arm) EXPECT_EQ(Status(arm), 0) << ArmKeys[arm];
    ExpectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Groups, ArmGroupTravel,
                         testing::Values(GroupTravel{"O_VizInOneSecond", OAPI_KEY_O, 0.02, 50, 0, 3},
                                         GroupTravel{"I_MachInAQuarterSecond", OAPI_KEY_I, 1.0 / 64, 16, 4, 7}),
                         [](const testing::TestParamInfo<GroupTravel>& testCase) { return testCase.param.name; });

// Steps of 1/64 are exact in binary, so positions can be compared with plain equality: 16 steps
// lead from 1 to 0.75, one step back gives 0.765625, and 15 more end at exactly 1.
TEST_F(TowerArms, SecondKeyPressReversesTheGroupFromWhereItIs) {
    LoadTowerInFocus();
    PressKey(OAPI_KEY_O);
    Frames(16, 1.0 / 64);
    EXPECT_EQ(AnimationState(Viz1), 0.75);
    PressKey(OAPI_KEY_O);
    Frames(1, 1.0 / 64);
    EXPECT_EQ(Status(Viz1), 2);
    EXPECT_EQ(AnimationState(Viz1), 0.765625);
    Frames(15, 1.0 / 64);
    EXPECT_EQ(AnimationState(Viz1), 1.0);
    Frames(1, 1.0 / 64);
    EXPECT_EQ(Status(Viz1), 3);
}

struct KeyEffect {
    std::string name;
    int key;
    std::vector<int> modifiers;
    int viz1Status, mach1Status;  // after one frame
};

void PrintTo(const KeyEffect& c, std::ostream* out) { *out << c.name; }

class ArmKeysOnTheTower : public TowerArms, public testing::WithParamInterface<KeyEffect> {};

// Two frames cover only 0.04 seconds, less than either group's travel time, so a group that obeyed
// the key is still at status 1 and one that ignored it is still at 3.
TEST_P(ArmKeysOnTheTower, OnlyPlainIAndOMoveArms) {
    const KeyEffect& c = GetParam();
    LoadTowerInFocus();
    PressKey(c.key, c.modifiers);
    Frames(2, 0.02);
    EXPECT_EQ(Status(Viz1), c.viz1Status);
    EXPECT_EQ(Status(Mach1), c.mach1Status);
    ExpectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Keys, ArmKeysOnTheTower,
                         testing::Values(KeyEffect{"O", OAPI_KEY_O, {}, 1, 3}, KeyEffect{"I", OAPI_KEY_I, {}, 3, 1},
                                         KeyEffect{"ShiftO", OAPI_KEY_O, {OAPI_KEY_LSHIFT}, 3, 3},
                                         KeyEffect{"ShiftI", OAPI_KEY_I, {OAPI_KEY_RSHIFT}, 3, 3},
                                         KeyEffect{"CtrlO", OAPI_KEY_O, {OAPI_KEY_LCONTROL}, 3, 3},
                                         KeyEffect{"CtrlI", OAPI_KEY_I, {OAPI_KEY_RCONTROL}, 3, 3},
                                         KeyEffect{"ShiftP", OAPI_KEY_P, {OAPI_KEY_LSHIFT}, 3, 3},
                                         KeyEffect{"CtrlSpace", OAPI_KEY_SPACE, {OAPI_KEY_LCONTROL}, 3, 3}),
                         [](const testing::TestParamInfo<KeyEffect>& testCase) { return testCase.param.name; });

struct EngineCase {
    std::string name;
    double level;
    int status;  // of every arm after one frame
};

void PrintTo(const EngineCase& c, std::ostream* out) { *out << c.name; }

class ArmWithdrawal : public TowerArms, public testing::WithParamInterface<EngineCase> {};

// The tower is not put in focus here, because the engine level that counts is that of the focus
// vessel. The threshold is strict: 0.5 leaves the arms engaged, 0.5000001 sends all eight off at
// once.
TEST_P(ArmWithdrawal, BothGroupsWithdrawInTheFrameTheFocusEnginePassesHalf) {
    const EngineCase& c = GetParam();
    Load(Scenario(TowerShip() + LandedProbe()));
    GiveProbeAMainEngine();
    SetProbeMainEngine(c.level);
    Frames(1, 0.02);
    for (int arm = 0; arm < 8; ++arm) EXPECT_EQ(Status(arm), c.status) << ArmKeys[arm];
    ExpectNoWarnings();
}

INSTANTIATE_TEST_SUITE_P(Levels, ArmWithdrawal,
                         testing::Values(EngineCase{"Idle", 0.0, 3}, EngineCase{"ExactlyHalf", 0.5, 3},
                                         EngineCase{"JustAboveHalf", 0.5000001, 1}, EngineCase{"Full", 1.0, 1}),
                         [](const testing::TestParamInfo<EngineCase>& testCase) { return testCase.param.name; });

// Automatic withdrawal acts on engaged arms only, so a group on its way in is not turned round in
// mid-travel but finishes first. The steps are 0.97, 0.99, then 1 with status still 2, then status
// 1 at an unchanged position, then 0.98.
TEST_F(TowerArms, GroupReengagedUnderAFiringEngineWithdrawsAgainOnArrival) {
    // The Viz group is engaging near its end while the probe's engine fires.
    Load(Scenario(TowerShip("  Viz1_STATUS 2\n  Viz1_PROC 0.97\n") + LandedProbe()));
    GiveProbeAMainEngine();
    SetProbeMainEngine(0.9);
    Frames(1, 0.02);  // 0.99; the Mach group, engaged, withdraws
    EXPECT_EQ(Status(Viz1), 2);
    EXPECT_EQ(Status(Mach1), 1);
    Frames(1, 0.02);  // reaches 1
    EXPECT_EQ(AnimationState(Viz1), 1.0);
    EXPECT_EQ(Status(Viz1), 2);
    Frames(1, 0.02);  // engaged and withdrawn in the same frame
    EXPECT_EQ(Status(Viz1), 1);
    // The arm has changed status but not moved yet: within a frame the withdrawal is decided after
    // the movement step, so travel starts one frame later.
    EXPECT_EQ(TowerLine("Viz1_PROC"), "1.00");
    Frames(1, 0.02);
    EXPECT_EQ(AnimationState(Viz1), 0.98);
}

// A toggle is decided arm by arm from each arm's own status, not once for the group: the engaged
// Viz1 withdraws, while the withdrawn Viz2 and the withdrawing Viz3 engage. With a one second
// travel, a step of 0.25 moves each by 0.25.
TEST_F(TowerArms, MixedGroupFromTheScenarioSplitsOnAToggle) {
    LoadTowerInFocus("  Viz2_STATUS 0\n  Viz2_PROC 0\n  Viz3_STATUS 1\n  Viz3_PROC 0.5\n");
    EXPECT_EQ(AnimationState(Viz2), 0.0) << "the loaded position is shown at once";
    EXPECT_EQ(AnimationState(Viz3), 0.5);
    PressKey(OAPI_KEY_O);
    Frames(1, 0.25);
    EXPECT_EQ(Status(Viz1), 1);
    EXPECT_EQ(AnimationState(Viz1), 0.75);
    EXPECT_EQ(Status(Viz2), 2);
    EXPECT_EQ(AnimationState(Viz2), 0.25);
    EXPECT_EQ(Status(Viz3), 2);
    EXPECT_EQ(AnimationState(Viz3), 0.75);
}

// A loaded position is not clamped. At 1.5 the engaging arm already counts as past its limit, so
// the next frame only sets status 3 and leaves the position for saving as it was.
TEST_F(TowerArms, PositionBeyondOneFromTheScenarioIsKeptAndTheArmRests) {
    LoadTowerInFocus("  Viz1_STATUS 2\n  Viz1_PROC 1.5\n");
    EXPECT_EQ(AnimationState(Viz1), 1.5);
    Frames(1, 0.02);
    EXPECT_EQ(Status(Viz1), 3);
    EXPECT_EQ(AnimationState(Viz1), 1.5);
    EXPECT_EQ(TowerLine("Viz1_PROC"), "1.50");
}

// The limit is tested even when no time passes, so Viz1, already at 1, comes to rest, while Viz2
// at 0.4 keeps both status and position.
TEST_F(TowerArms, ZeroTimeStepMovesNothingButRestsAnArmAtItsLimit) {
    LoadTowerInFocus("  Viz1_STATUS 2\n  Viz1_PROC 1\n  Viz2_STATUS 1\n  Viz2_PROC 0.4\n");
    Frames(1, 0.0);
    EXPECT_EQ(Status(Viz1), 3);
    EXPECT_EQ(Status(Viz2), 1);
    EXPECT_EQ(AnimationState(Viz2), 0.4);
}

// A status outside 0 to 3 matches no movement, so the arm stands still at 0.6. The toggle treats
// it like an engaged arm and withdraws it: 0.6 less 0.25 is 0.35, compared with a tolerance for
// rounding.
TEST_F(TowerArms, UnknownStatusRestsUntilAToggleRetractsIt) {
    LoadTowerInFocus("  Viz1_STATUS 7\n  Viz1_PROC 0.6\n");
    Frames(3, 0.02);
    EXPECT_EQ(Status(Viz1), 7);
    EXPECT_EQ(AnimationState(Viz1), 0.6);
    PressKey(OAPI_KEY_O);
    Frames(1, 0.25);
    EXPECT_EQ(Status(Viz1), 1);
    EXPECT_DOUBLE_EQ(AnimationState(Viz1), 0.35);
}

TEST_F(TowerArms, ArmsAtRestMakeNoAnimationCalls) {
    LoadTowerInFocus();
    std::ostringstream trace;
    // Tracing starts after loading so that calls made while the tower is set up stay out of it. It
    // is switched off again before the local stream goes out of scope.
    sim::SetTraceOutput(&trace);
    Frames(3, 0.02);
    sim::SetTraceOutput(nullptr);
    EXPECT_EQ(trace.str().find("\"SetAnimation\""), std::string::npos) << trace.str();
    // Guards the check above, which an empty trace would also pass.
    EXPECT_NE(trace.str().find("\"oapiGetFocusEngineStatus\""), std::string::npos)
        << "the trace is expected to see the tower's calls";
}

TEST_F(TowerArms, OnlyTheArmGroupsOfTheMeshMove) {
    LoadTowerInFocus();
    PressKey(OAPI_KEY_O);
    Frames(1, 0.02);
    PressKey(OAPI_KEY_I);
    // 60 frames of 0.02 are 1.2 seconds, longer than either travel time, so both groups end fully
    // withdrawn and every arm group is well away from its drawn pose.
    Frames(60, 0.02);
    ASSERT_EQ(Tower().visuals.size(), 1u);
    std::set<std::pair<int, int>> moved;
    const sim::GroupMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const auto& [group, matrix] : Tower().visuals[0].groupTransforms) {
        if (matrix != identity) moved.insert(group);
    }
    // Pairs of mesh index and group index; the groups are the same eight that Pivots lists in
    // TowerSetup_test.cpp.
    const std::set<std::pair<int, int>> armGroups{{0, 18}, {0, 19}, {0, 22}, {0, 23},
                                                  {0, 25}, {0, 26}, {0, 27}, {0, 28}};
    EXPECT_EQ(moved, armGroups);
}

}  // namespace
}  // namespace talvane_test
