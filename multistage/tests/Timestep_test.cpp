/*
 * Flies a whole launcher frame by frame from generated ini text and checks when its staging acts:
 * lift-off, booster delays, the order of the sequencer's states, how long J and F requests are
 * held, and what a load in mid-flight rebuilds. The ini must be written before the LauncherFlight
 * is constructed, because the scenario it loads depends on that file; throttle and key inputs are
 * then queued at simulation times and frames are run. RunUntil(t) runs the frames that start
 * before t, so the frame at t itself still needs a RunFrame. Many checks sit on exactly that
 * boundary, one frame before and one frame after the event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlightTestHost.h"
#include "OrbiterKeys.h"
#include "flight/LauncherFlight.h"

namespace multistage {

namespace {

using enum SequencerState;
using flight_test::BoosterSection;
using flight_test::FairingAndPayload;
using flight_test::InterstageSection;
using flight_test::LauncherFlight;
using flight_test::StageSection;
using flight_test::TestHost;

// Frames of a quarter second keep every time exact in binary.
constexpr double Frame = 0.25;

// The -1 lies outside the range of real levels, so a missing thruster matches neither an expected
// 0.0 nor an expected 1.0.
double ThrusterLevel(MultistageVessel& launcher, THRUSTER_HANDLE thruster) {
    return thruster == nullptr ? -1.0 : launcher.GetThrusterLevel(thruster);
}

struct LiftoffCase {
    const char* name;
    // Main engine level commanded at 1 s, while the launcher stands on the pad.
    double level;
    bool liftsOff;
};

// Two booster groups, the second lit 5 s after the first, below one stage.
class TwoBoosterGroups : public testing::Test {
protected:
    // The last argument of BoosterSection is the ignition delay in seconds, counted from lift-off.
    TwoBoosterGroups() {
        host.Write("Config/Multistage/Test.ini",
                   BoosterSection(1, 100, 0) + BoosterSection(2, 100, 5) + StageSection(1, 500));
    }
    TestHost host;
};

class Liftoff : public TwoBoosterGroups, public testing::WithParamInterface<LiftoffCase> {};

// The threshold is strict: 0.95 stays on the pad and 0.951 leaves it.
TEST_P(Liftoff, NeedsAMainEngineLevelAbove095) {
    const LiftoffCase& c = GetParam();
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Throttle(1.0, c.level);
    flight.RunUntil(1.0 + Frame, Frame);  // the frame at 1 s has run

    EXPECT_EQ(launcher.stack.OnPad(), !c.liftsOff);
    // Lift-off sets the lit group to full thrust whatever the throttle was: the 0.951 case must
    // also read 1.0 here.
    EXPECT_EQ(ThrusterLevel(launcher, launcher.boosters[0].thruster), c.liftsOff ? 1.0 : 0.0);
    EXPECT_EQ(ThrusterLevel(launcher, launcher.boosters[1].thruster), 0.0);  // waits 5 s
    if (c.liftsOff) {
        // The launch time is the simulation time of the lift-off frame; flight time, and with it
        // the booster delays, counts from there.
        EXPECT_DOUBLE_EQ(launcher.launchTime, 1.0);
        EXPECT_EQ(launcher.stack.sequencer(), Burning);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Liftoff,
                         testing::Values(LiftoffCase{"AtThreshold", 0.95, false}, LiftoffCase{"JustAbove", 0.951, true},
                                         LiftoffCase{"Full", 1.0, true}),
                         [](const testing::TestParamInfo<LiftoffCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

class BoosterDelay : public TwoBoosterGroups {};

// Full throttle at 0 s lifts the launcher off in the first frame, so simulation time and flight
// time are equal throughout this test.
TEST_F(BoosterDelay, GroupIgnitesInTheFirstFrameAtItsDelay) {
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Throttle(0.0, 1.0);
    flight.RunUntil(5.0, Frame);  // frames up to flight time 4.75
    EXPECT_EQ(ThrusterLevel(launcher, launcher.boosters[1].thruster), 0.0);
    flight.RunFrame(Frame);  // flight time 5
    EXPECT_EQ(ThrusterLevel(launcher, launcher.boosters[1].thruster), 1.0);
}

// What the staging sequence looks like from the outside after each frame.
struct SequenceStep {
    SequencerState sequencerState;
    int currentBooster;
    int currentStage;
    int interstageIndex;
    // Compares all four fields, both to spot a change from one frame to the next and to match the
    // recorded list against the expected one.
    bool operator==(const SequenceStep&) const = default;
};

// Lets a failed comparison print its steps readably; the state appears as its number.
std::ostream& operator<<(std::ostream& out, const SequenceStep& s) {
    return out << "{state " << static_cast<int>(s.sequencerState) << ", booster " << s.currentBooster << ", stage "
               << s.currentStage << ", piece " << s.interstageIndex << "}";
}

// The delays and burns add up to about 11 s before stage 3 lights (5 + 1 + 0.5 + 3 + 1.5), so the
// 80 frames, 20 s in all, leave ample time to reach the last state. In these sections a stage's
// second argument is ten times its burn time: 50 burns 5 s, 30 burns 3 s.
TEST(StagingSequence, RunsThroughItsStatesInOrder) {
    TestHost host;
    // Boosters burn 2 s; stage 1 5 s, stage 2 3 s; the piece between stages
    // 1 and 2 leaves 1 s after stage 1, stage 2 ignites 0.5 s after that and
    // stage 3, with no piece below it, 1.5 s after stage 2 has gone.
    host.Write("Config/Multistage/Test.ini",
               BoosterSection(1, 10, 0) + StageSection(1, 50) + InterstageSection(1, "SEPARATION_DELAY=1\n") +
                   StageSection(2, 30, "IGNITE_DELAY=0.5\n") + StageSection(3, 30, "IGNITE_DELAY=1.5\n"));
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Throttle(0.0, 1.0);

    std::vector<SequenceStep> steps;
    std::vector<double> times;  // simulation time of the frame that made each step
    double stage2Ignition = -1, stage3Ignition = -1;
    for (int frame = 0; frame < 80; ++frame) {
        // Read before the frame runs, since running it moves the simulation time on; an event is
        // dated by the start of the frame that caused it.
        const double t = flight.world().simTime;
        flight.RunFrame(Frame);
        const SequenceStep step{launcher.stack.sequencer(), launcher.stack.currentBooster(),
                                launcher.stack.currentStage(), launcher.stack.interstageIndex()};
        // Only changes are kept, so the many frames spent burning or waiting collapse into one
        // step each. Frames on the pad are left out.
        if (launcher.stack.configuration() == Configuration::InFlight && (steps.empty() || !(steps.back() == step))) {
            steps.push_back(step);
            times.push_back(t);
        }
        // The negative start value makes this keep the first frame at full thrust only. Stage
        // numbers count from 1 but the array from 0, so stages[1] is stage 2.
        if (stage2Ignition < 0 && ThrusterLevel(launcher, launcher.stages[1].thruster) == 1.0) stage2Ignition = t;
        if (stage3Ignition < 0 && ThrusterLevel(launcher, launcher.stages[2].thruster) == 1.0) stage3Ignition = t;
    }

    const std::vector<SequenceStep> expected{
        {Burning, 1, 1, 1},            // lift-off: boosters and stage 1
        {Burning, 2, 1, 1},            // boosters gone
        {InterstagePending, 2, 2, 1},  // stage 1 gone, piece 1 at the bottom
        {IgnitionPending, 2, 2, 2},    // piece 1 gone
        {Burning, 2, 2, 2},            // stage 2 lit
        {IgnitionPending, 2, 3, 3},    // stage 2 gone, no piece above it
        {Burning, 2, 3, 3},            // stage 3 lit
        {LastStage, 2, 3, 3},
    };
    // Must stop the test on a mismatch: the checks below index times up to 5, which is valid only
    // if every step was recorded.
    ASSERT_EQ(steps, expected);
    EXPECT_EQ(times[0], 0.0);
    // Exact equality holds because all times are multiples of 0.25; a frame length such as 0.1
    // would need a tolerance.
    EXPECT_EQ(times[3] - times[2], 1.0);  // separation delay of the piece
    EXPECT_EQ(stage2Ignition - times[3], 0.5);
    EXPECT_EQ(stage3Ignition - times[5], 1.5);
    // Vessels are listed in order of release. Stage 3 is missing because the last stage is not
    // dropped when it burns out.
    EXPECT_EQ(flight.CreatedVessels(), (std::vector<std::string>{"B_1", "B_2", "S1", "I12", "S2"}));
}

// With no booster section the state at lift-off is still Burning, and stage 1 alone decides when
// the sequence moves on.
TEST(StagingSequence, LauncherWithoutBoostersStartsBurningItsStage) {
    TestHost host;
    host.Write("Config/Multistage/Test.ini", StageSection(1, 20) + StageSection(2, 20, "IGNITE_DELAY=0\n"));
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Throttle(0.0, 1.0);
    flight.RunUntil(1.0, Frame);
    EXPECT_EQ(launcher.stack.sequencer(), Burning);
    EXPECT_EQ(launcher.stack.currentStage(), 1);
    flight.RunUntil(3.0, Frame);  // stage 1 burnt out at 2 s
    EXPECT_EQ(launcher.stack.currentStage(), 2);
    EXPECT_EQ(flight.CreatedVessels(), (std::vector<std::string>{"S1"}));
}

TEST(JettisonRequest, WaitingForIgnitionDropsTheStageRightAfterIt) {
    TestHost host;
    host.Write("Config/Multistage/Test.ini",
               StageSection(1, 10) + StageSection(2, 500, "IGNITE_DELAY=2\n") + StageSection(3, 500));
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Throttle(0.0, 1.0);
    flight.RunUntil(1.5, Frame);  // stage 1 has gone at 1 s
    ASSERT_EQ(launcher.stack.currentStage(), 2);
    ASSERT_EQ(launcher.stack.sequencer(), IgnitionPending);
    // The ignition delay of stage 2 runs from this moment, so ignition is due at separation + 2 s.
    const double separation = launcher.lastSeparationTime;

    flight.Key(1.5, OAPI_KEY_J);
    // Stops one frame short of ignition: the frame starting at separation + 2 has not run yet.
    flight.RunUntil(separation + 2.0, Frame);
    EXPECT_TRUE(launcher.stack.jettisonRequested());  // held while the stage waits
    EXPECT_EQ(launcher.stack.currentStage(), 2);
    flight.RunFrame(Frame);  // ignition
    // The ignition frame leaves the held request alone; it is acted on one frame later, so Burning
    // can be seen in between.
    EXPECT_EQ(launcher.stack.sequencer(), Burning);
    EXPECT_EQ(launcher.stack.currentStage(), 2);
    flight.RunFrame(Frame);  // the request drops the stage, fuel and all
    EXPECT_EQ(launcher.stack.currentStage(), 3);
    // One request drops one stage. If it stayed set, stage 3 would be asked to go as well.
    EXPECT_FALSE(launcher.stack.jettisonRequested());
    EXPECT_EQ(flight.CreatedVessels(), (std::vector<std::string>{"S1", "S2"}));
}

// J is pressed at 1 s and F only at 3 s, so the payload request has to survive two seconds of
// frames without being dropped or carried out.
TEST(JettisonRequest, PayloadWaitsUntilTheFairingHasGone) {
    TestHost host;
    host.Write("Config/Multistage/Test.ini", StageSection(1, 500) + FairingAndPayload());
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Throttle(0.0, 1.0);
    flight.Key(1.0, OAPI_KEY_J);
    flight.RunUntil(3.0, Frame);
    EXPECT_EQ(launcher.stack.sequencer(), LastStage);  // a single stage is the last
    EXPECT_TRUE(launcher.stack.jettisonRequested());
    EXPECT_TRUE(flight.CreatedVessels().empty());

    flight.Key(3.0, OAPI_KEY_F);
    flight.RunUntil(3.5, Frame);  // released in the frame at 3.25
    // The order matters: both fairing pieces come before the payload, although the payload was
    // requested first.
    EXPECT_EQ(flight.CreatedVessels(), (std::vector<std::string>{"F_1", "F_2", "P"}));
    EXPECT_EQ(launcher.stack.currentPayload(), 2);
    EXPECT_FALSE(launcher.stack.jettisonRequested());
}

TEST(FairingRequest, FOnThePadReleasesTheFairingAtLiftoff) {
    TestHost host;
    host.Write("Config/Multistage/Test.ini", StageSection(1, 500) + FairingAndPayload());
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Key(0.0, OAPI_KEY_F);
    flight.Throttle(2.0, 1.0);
    flight.RunUntil(2.0, Frame);
    // Gone is set as soon as F is accepted on the pad, before any piece exists as a vessel, so
    // this state alone does not prove that the pieces were released.
    EXPECT_EQ(launcher.stack.fairing(), FairingState::Gone);
    EXPECT_TRUE(flight.CreatedVessels().empty());
    flight.RunFrame(Frame);  // lift-off
    EXPECT_TRUE(flight.CreatedVessels().empty());
    flight.RunFrame(Frame);  // first frame in flight
    EXPECT_EQ(flight.CreatedVessels(), (std::vector<std::string>{"F_1", "F_2"}));
}

// A launcher loaded in flight: the scenario saves the counters only.
struct ResumeCase {
    const char* name;
    const char* counters;
    SequencerState sequencerState;
    double flightTime;  // at the load, s
    int litStage;       // stage whose thruster the resume lit, 0 none
};

class Resume : public testing::TestWithParam<ResumeCase> {};

// The flight time is taken as the ignition delay of the last group that has gone: with group 1
// gone it is 3 s, with both gone 5 s. The load happens at simulation time 0, so the launch time
// comes out as the negative of that, for example -3.
TEST_P(Resume, DerivesTheFlightFieldsFromTheCounters) {
    const ResumeCase& c = GetParam();
    TestHost host;
    host.Write("Config/Multistage/Test.ini", BoosterSection(1, 100, 3) + BoosterSection(2, 100, 5) +
                                                 StageSection(1, 500) + StageSection(2, 500) + StageSection(3, 500) +
                                                 "[MISC]\nTELEMETRY=0\n");
    LauncherFlight flight(host, host.LauncherScenario(std::string("  CONFIGURATION 1\n") + c.counters));
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    EXPECT_EQ(launcher.stack.sequencer(), c.sequencerState);
    EXPECT_DOUBLE_EQ(-launcher.launchTime, c.flightTime);
    // Starting the telemetry clock at the resumed flight time puts the first line one second after
    // the load.
    EXPECT_DOUBLE_EQ(launcher.lastTelemetryTime, c.flightTime);
    for (int stage = 1; stage <= 3; ++stage) {
        const THRUSTER_HANDLE thruster = launcher.stages[stage - 1].thruster;
        // A stage without a thruster handle has no level to read.
        if (thruster == nullptr) continue;
        EXPECT_EQ(launcher.GetThrusterLevel(thruster), stage == c.litStage ? 1.0 : 0.0) << "stage " << stage;
    }
}

// Only the middle stage comes back lit. Stage 1 and the last stage stay at zero thrust after the
// load, even where the state is Burning.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resume,
    testing::Values(ResumeCase{"NoBoosterGone", "  CURRENT_BOOSTER 1\n  CURRENT_STAGE 1\n", Burning, 0.0, 0},
                    ResumeCase{"FirstGroupGone", "  CURRENT_BOOSTER 2\n  CURRENT_STAGE 1\n", Burning, 3.0, 0},
                    ResumeCase{"BoostersGone", "  CURRENT_BOOSTER 3\n  CURRENT_STAGE 1\n", Burning, 5.0, 0},
                    ResumeCase{"MiddleStage", "  CURRENT_BOOSTER 3\n  CURRENT_STAGE 2\n", Burning, 5.0, 2},
                    ResumeCase{"LastStage", "  CURRENT_BOOSTER 3\n  CURRENT_STAGE 3\n", LastStage, 5.0, 0}),
    [](const testing::TestParamInfo<ResumeCase>& testCase) { return std::string(testCase.param.name); });

// The load sets flight time 3 s, so the frame at simulation time 1.75 is flight time 4.75 and
// leaves group 2 dark, while the frame at 2.0 reaches its delay of 5 s and lights it.
TEST(Resume, RemainingBoosterDelayKeepsItsMeaning) {
    TestHost host;
    host.Write("Config/Multistage/Test.ini",
               BoosterSection(1, 100, 3) + BoosterSection(2, 100, 5) + StageSection(1, 500));
    LauncherFlight flight(host, host.LauncherScenario("  CONFIGURATION 1\n  CURRENT_BOOSTER 2\n"));
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    // Group 1 went at the earliest 3 s into the flight; group 2 lights 2 s later.
    flight.RunUntil(2.0, Frame);
    EXPECT_EQ(ThrusterLevel(launcher, launcher.boosters[1].thruster), 0.0);
    flight.RunFrame(Frame);
    EXPECT_EQ(ThrusterLevel(launcher, launcher.boosters[1].thruster), 1.0);
}

}  // namespace

}  // namespace multistage
