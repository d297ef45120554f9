/*
 * Checks the arm rules on hand-built records, without a simulator: travel, toggling, withdrawal
 * under a firing engine, the vent level and the light level. AdvanceArm returns whether the
 * position moved, so a frame that only changes the status returns false. In an ArmSet, slots 0 to
 * 3 form the Viz group and the slots from 4 on the Mach group. Withdrawal is decided for each
 * group by its first arm, while a toggle treats each arm by its own status.
 */
#include "arms/ArmSequencing.h"

#include <gtest/gtest.h>

#include <string>

namespace talvane {
namespace {

ArmRecord Arm(std::int32_t status, double position) {
    ArmRecord arm;
    arm.status = status;
    arm.position = position;
    return arm;
}

// Frames of dt until the arm rests, counting the frame that moves it onto
// its limit and the one in which it takes its rest status.
struct TravelCase {
    // Used as the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    std::string name;
    std::int32_t from;
    double rate;
    double dt;
    // Counts the moving frames, including the one that arrives, but not the resting frame after
    // it.
    int framesToLimit;
    double limit;
    std::int32_t rest;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the struct's raw bytes.
void PrintTo(const TravelCase& c, std::ostream* out) { *out << c.name; }

class ArmTravel : public testing::TestWithParam<TravelCase> {};

TEST_P(ArmTravel, ReachesItsLimitThenRestsOneFrameLater) {
    const TravelCase& c = GetParam();
    // Each case travels the full stroke: a retracting arm starts at 1, an engaging one at 0.
    ArmRecord arm = Arm(c.from, c.from == Retracting ? 1.0 : 0.0);
    // Covers the frames before arrival. With framesToLimit 2 it runs once: 1.0 - 0.7 leaves 0.3,
    // and the next frame would reach -0.4 but is held at 0.
    for (int frame = 1; frame < c.framesToLimit; ++frame) {
        ASSERT_TRUE(AdvanceArm(arm, c.rate, c.dt));
        ASSERT_NE(arm.position, c.limit) << "arrived early, frame " << frame;
    }
    ASSERT_TRUE(AdvanceArm(arm, c.rate, c.dt));
    EXPECT_EQ(arm.position, c.limit);
    // Arrival does not change the status; the arm takes its rest status only in the following
    // frame.
    EXPECT_EQ(arm.status, c.from);

    EXPECT_FALSE(AdvanceArm(arm, c.rate, c.dt)) << "the resting frame moves nothing, so nothing is set";
    EXPECT_EQ(arm.status, c.rest);
    EXPECT_EQ(arm.position, c.limit);

    EXPECT_FALSE(AdvanceArm(arm, c.rate, c.dt)) << "an arm at rest is left alone";
}

// The frame counts follow from rate times dt. Viz arms cover 1 per second, so 0.02 s frames need
// 50. Mach arms cover 4 per second, so a frame of 1/64 s moves 1/16 and 16 frames are needed.
INSTANTIATE_TEST_SUITE_P(
    Rates, ArmTravel,
    testing::Values(TravelCase{"VizRetractsInOneSecond", Retracting, VizTravelRate, 0.02, 50, 0.0, Retracted},
                    TravelCase{"VizEngagesInOneSecond", Engaging, VizTravelRate, 0.02, 50, 1.0, Engaged},
                    TravelCase{"MachRetractsInAQuarterSecond", Retracting, MachTravelRate, 1.0 / 64, 16, 0.0,
                               Retracted},
                    TravelCase{"MachEngagesInAQuarterSecond", Engaging, MachTravelRate, 1.0 / 64, 16, 1.0, Engaged},
                    // A long frame overshoots; the position is held at the limit.
                    TravelCase{"LongFrameStopsAtTheLimit", Retracting, VizTravelRate, 0.7, 2, 0.0, Retracted}),
    [](const testing::TestParamInfo<TravelCase>& testCase) { return testCase.param.name; });

// Taking the rest status depends on the position alone, not on elapsed time, so a zero step is
// enough for an arm already at its limit.
TEST(ArmTravel, ZeroStepMovesNothingButALimitStillTakesItsRest) {
    ArmRecord moving = Arm(Retracting, 0.4);
    EXPECT_FALSE(AdvanceArm(moving, VizTravelRate, 0.0));
    EXPECT_EQ(moving.position, 0.4);
    EXPECT_EQ(moving.status, Retracting);

    ArmRecord atLimit = Arm(Engaging, 1.0);
    EXPECT_FALSE(AdvanceArm(atLimit, VizTravelRate, 0.0));
    EXPECT_EQ(atLimit.status, Engaged);
}

// A position past the limit counts as arrived: the arm rests at once and 1.5 is not pulled back to
// 1. Clamping applies only to a step that moves the arm.
TEST(ArmTravel, PositionBeyondTheLimitIsKeptAsLoaded) {
    ArmRecord arm = Arm(Engaging, 1.5);
    EXPECT_FALSE(AdvanceArm(arm, VizTravelRate, 0.02));
    EXPECT_EQ(arm.status, Engaged);
    EXPECT_EQ(arm.position, 1.5);
}

// Values outside the four known statuses must neither move the arm nor be rewritten to a known
// one.
TEST(ArmTravel, UnknownStatusRestsWhereItIs) {
    for (std::int32_t status : {-1, 4, 1000}) {
        ArmRecord arm = Arm(status, 0.3);
        EXPECT_FALSE(AdvanceArm(arm, VizTravelRate, 0.02));
        EXPECT_EQ(arm.status, status);
        EXPECT_EQ(arm.position, 0.3);
    }
}

// Retracted and Retracting turn to Engaging; every other value tried, including the unknown 7 and
// -2, turns to Retracting. The position stays, so a reversal causes no jump.
TEST(ArmToggle, ReversesTravelFromWhereTheArmIs) {
    struct Case {
        std::int32_t from;
        std::int32_t to;
    };
    for (const Case c : {Case{Retracted, Engaging}, Case{Retracting, Engaging}, Case{Engaging, Retracting},
                         Case{Engaged, Retracting}, Case{7, Retracting}, Case{-2, Retracting}}) {
        ArmRecord arm = Arm(c.from, 0.37);
        ToggleArm(arm);
        EXPECT_EQ(arm.status, c.to) << "from " << c.from;
        EXPECT_EQ(arm.position, 0.37);
    }
}

// The step 0.03125 is 1/32, which binary floating point holds exactly, so the results can be
// compared without tolerance: 1 - 10/32 = 0.6875, and one step back gives 0.71875.
TEST(ArmToggle, ReversalMidTravelReturnsAlongTheSamePath) {
    ArmRecord arm = Arm(Retracting, 1.0);
    for (int i = 0; i < 10; ++i) AdvanceArm(arm, VizTravelRate, 0.03125);
    EXPECT_EQ(arm.position, 0.6875);
    ToggleArm(arm);
    AdvanceArm(arm, VizTravelRate, 0.03125);
    EXPECT_EQ(arm.status, Engaging);
    EXPECT_EQ(arm.position, 0.71875);
}

// Toggling does not bring a group into line: four arms with different statuses each reverse on
// their own.
TEST(ArmToggle, MixedGroupSplitsAndLeavesTheOtherGroupAlone) {
    ArmSet arms{};
    arms[0] = Arm(Engaged, 1.0);
    arms[1] = Arm(Retracted, 0.0);
    arms[2] = Arm(Retracting, 0.5);
    arms[3] = Arm(Engaging, 0.5);
    ToggleGroup(arms, ArmGroup::Viz);
    EXPECT_EQ(arms[0].status, Retracting);
    EXPECT_EQ(arms[1].status, Engaging);
    EXPECT_EQ(arms[2].status, Engaging);
    EXPECT_EQ(arms[3].status, Retracting);
    for (int i = 4; i < ArmCount; ++i) EXPECT_EQ(arms[i].status, Engaged);
}

struct WithdrawalCase {
    std::string name;
    double level;
    std::int32_t viz1;
    std::int32_t mach1;
    std::int32_t expectedViz1;
    std::int32_t expectedMach1;
};

void PrintTo(const WithdrawalCase& c, std::ostream* out) { *out << c.name; }

class Withdrawal : public testing::TestWithParam<WithdrawalCase> {};

TEST_P(Withdrawal, TogglesOnlyGroupsWhoseFirstArmIsEngaged) {
    const WithdrawalCase& c = GetParam();
    // A fresh set has every arm Engaged, so only the first arm of each group needs setting for a
    // case.
    ArmSet arms{};
    arms[0].status = c.viz1;
    arms[4].status = c.mach1;
    WithdrawIfFiring(arms, c.level);
    EXPECT_EQ(arms[0].status, c.expectedViz1);
    EXPECT_EQ(arms[4].status, c.expectedMach1);
    // The group follows its first arm: the second arm was Engaged too.
    EXPECT_EQ(arms[1].status, c.expectedViz1 == c.viz1 ? Engaged : Retracting);
    EXPECT_EQ(arms[5].status, c.expectedMach1 == c.mach1 ? Engaged : Retracting);
}

// The threshold is strict: 0.51 withdraws and 0.5 does not. The last two cases show the groups
// decided separately, one withdrawing while the other is left alone.
INSTANTIATE_TEST_SUITE_P(
    EngineLevels, Withdrawal,
    testing::Values(WithdrawalCase{"AboveHalfWithdrawsBoth", 0.51, Engaged, Engaged, Retracting, Retracting},
                    WithdrawalCase{"ExactlyHalfDoesNothing", 0.5, Engaged, Engaged, Engaged, Engaged},
                    WithdrawalCase{"RetroThrustDoesNothing", -1.0, Engaged, Engaged, Engaged, Engaged},
                    WithdrawalCase{"TravellingGroupIsNotReversed", 1.0, Engaging, Engaged, Engaging, Retracting},
                    WithdrawalCase{"RetractedGroupStaysRetracted", 1.0, Engaged, Retracted, Retracting, Retracted}),
    [](const testing::TestParamInfo<WithdrawalCase>& testCase) { return testCase.param.name; });

// Only slot 0 is advanced, since the first arm decides for the group. 0.99 + 0.02 is held at 1,
// but the arm is still Engaging there, so the first withdrawal check does nothing. The next frame
// makes it Engaged, and the second check turns it back.
TEST(Withdrawal, GroupReengagedUnderAFiringEngineWithdrawsAsSoonAsItArrives) {
    ArmSet arms{};
    for (ArmRecord& arm : arms) arm = Arm(Engaging, 0.99);
    AdvanceArm(arms[0], VizTravelRate, 0.02);  // reaches 1
    WithdrawIfFiring(arms, 0.9);
    EXPECT_EQ(arms[0].status, Engaging);
    AdvanceArm(arms[0], VizTravelRate, 0.02);  // rests
    EXPECT_EQ(arms[0].status, Engaged);
    WithdrawIfFiring(arms, 0.9);
    EXPECT_EQ(arms[0].status, Retracting);
}

// The tower asks for the focus vessel's engine only while withdrawal is
// armed: unarmed, a firing engine must change nothing.
TEST(Withdrawal, IsArmedExactlyWhenAFiringEngineWouldWithdrawAGroup) {
    // All 36 pairs are tried, unknown statuses included, so the two functions cannot drift apart
    // unnoticed.
    const std::int32_t statuses[] = {Retracted, Retracting, Engaging, Engaged, 7, -1};
    for (const std::int32_t viz1 : statuses) {
        for (const std::int32_t mach1 : statuses) {
            ArmSet arms{};
            arms[0].status = viz1;
            arms[4].status = mach1;
            // Must be read before WithdrawIfFiring, which changes the statuses it depends on.
            const bool armed = WithdrawalArmed(arms);
            WithdrawIfFiring(arms, 1.0);
            const bool withdrew = arms[0].status != viz1 || arms[4].status != mach1;
            EXPECT_EQ(armed, withdrew) << "viz1 " << viz1 << " mach1 " << mach1;
        }
    }
}

// The vent level is 0.3 only with Viz1 Engaged and the altitude below 20: 19.99 runs it, 20.0 does
// not. Viz2 has no say.
TEST(Vent, RunsOnlyWhileViz1IsEngagedAndTheFocusVesselIsLow) {
    struct Case {
        std::int32_t viz1;
        std::int32_t viz2;
        double altitude;
        double level;
    };
    for (const Case c :
         {Case{Engaged, Engaged, 0.0, 0.3}, Case{Engaged, Retracted, 19.99, 0.3}, Case{Engaged, Engaged, 20.0, 0.0},
          Case{Retracting, Engaged, 0.0, 0.0}, Case{Retracted, Engaged, -5.0, 0.0}, Case{Engaged, Engaged, 4e5, 0.0}}) {
        ArmSet arms{};
        arms[0].status = c.viz1;
        arms[1].status = c.viz2;
        EXPECT_EQ(VentLevel(arms, c.altitude), c.level) << "viz1 " << c.viz1 << " altitude " << c.altitude;
        // The tower asks for the altitude only when it can decide the vent.
        if (!VentMayRun(arms)) {
            // An altitude of -1e9 is far below the bound, so a zero here can only come from the
            // arms.
            EXPECT_EQ(VentLevel(arms, -1e9), 0.0) << "viz1 " << c.viz1;
        }
    }
}

// A negative sunY asks for level 1, a positive one for level 0, and exactly 0 keeps the present
// level, even 0.4. The function returns true only when the level has to change.
TEST(Lights, FollowTheSunAcrossTheTowersHorizon) {
    struct Case {
        double level;
        double sunY;
        bool changes;
        double newLevel;
    };
    for (const Case c : {Case{0.0, -1e-9, true, 1.0}, Case{1.0, -3.0, false, 0}, Case{1.0, 2.0, true, 0.0},
                         Case{0.0, 2.0, false, 0}, Case{0.0, 0.0, false, 0}, Case{1.0, 0.0, false, 0},
                         Case{0.4, -1.0, true, 1.0}, Case{0.4, 1.0, true, 0.0}, Case{0.4, 0.0, false, 0}}) {
        // No case expects -7, so a true result that leaves the output unwritten is caught.
        double level = -7;
        EXPECT_EQ(NextLightLevel(c.level, c.sunY, level), c.changes) << "level " << c.level << " sun y " << c.sunY;
        if (c.changes) {
            EXPECT_EQ(level, c.newLevel);
        }
    }
}

}  // namespace
}  // namespace talvane
