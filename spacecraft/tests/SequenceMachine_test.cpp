/*
 * Checks the animation state machine directly on AnimSequence values, with times passed in by hand
 * and no simulated world. Most of it is a table of scripts: every script sends key toggles and
 * time steps to one sequence and compares state, position and requested host call after each
 * event. Events build on those before them, so their order and times matter, and a wrong start
 * time shows up only in later steps. Separate tests cover the start time computed for a restored
 * sequence and which key presses a sequence answers.
 */
#include "animation/SequenceMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbiterKeys.h"

namespace spacecraft {
namespace {

// A script of key toggles and time steps on one sequence, each followed by
// what the sequence must then be, and the host call the event asked for.
struct Event {
    // Key passes the time to ToggleSequence, Step passes it to AdvanceSequence.
    enum { Key, Step } what;
    double t;
    SeqState state;
    double position;
    // A row that leaves this out still checks something: that the event asked for no host call.
    AnimationCall call = AnimationCall::None;
};

// In these scripts a repeat of 0 is a single run that stops at its end, 1 a loop that starts over,
// and 2 a run that turns round at both ends.
struct ScriptCase {
    const char* name;
    double durationS;
    int repeat;
    std::vector<Event> events;
};

class SequenceScript : public ::testing::TestWithParam<ScriptCase> {};

// Lets a failed comparison print the call as a word instead of a bare enum value.
const char* CallName(AnimationCall call) {
    switch (call) {
        case AnimationCall::None: return "none";
        case AnimationCall::Register: return "register";
        case AnimationCall::Unregister: return "unregister";
    }
    return "?";
}

TEST_P(SequenceScript, FollowsTheStateTable) {
    const ScriptCase& c = GetParam();
    // Lives outside the loop, so each event acts on what the previous ones left. State and
    // position keep their defaults, which the scripts rely on as stopped at 0.
    AnimSequence sequence;
    sequence.durationS = c.durationS;
    sequence.repeat = c.repeat;
    int step = 0;
    for (const Event& e : c.events) {
        const AnimationCall call =
            e.what == Event::Key ? ToggleSequence(sequence, e.t) : AdvanceSequence(sequence, e.t);
        // Adds the event's number, kind and time to any failure below it. The trace ends with the
        // loop pass, so it never labels the next event.
        SCOPED_TRACE("event " + std::to_string(step++) + (e.what == Event::Key ? " key" : " step") +
                     " at t=" + std::to_string(e.t));
        EXPECT_EQ(sequence.state, e.state);
        EXPECT_NEAR(sequence.position, e.position, 1e-9);
        EXPECT_STREQ(CallName(call), CallName(e.call));
    }
}

// Short names keep each table row readable as event, time, state, position and, where one is
// expected, the host call.
constexpr auto K = Event::Key;
constexpr auto S = Event::Step;
constexpr auto Reg = AnimationCall::Register;
constexpr auto Unreg = AnimationCall::Unregister;

// A turn counts from the step that notices it, and overshoot is dropped. Going back and forth, the
// upward run starts at 0.02; the step at 10.04 finds it past the end, holds 1.0 and turns, so
// 12.04 gives 1 - 2 / 10 = 0.8. The loop rests at 0.0 for one step, then restarts from the top:
// bottom at 0.02, and 0.02 s later 1 - 0.02 / 10. Unregister is expected only where a single run
// reaches its end; a pause by key asks for nothing, while resuming registers again.
INSTANTIATE_TEST_SUITE_P(Table, SequenceScript,
                         ::testing::Values(ScriptCase{"SingleRunReversesWhereverItIs",
                                                      10,
                                                      0,
                                                      {{K, 0, RunningUp, 0, Reg},
                                                       {S, 5, RunningUp, 0.5},
                                                       {K, 5, RunningDown, 0.5, Reg},
                                                       {S, 7, RunningDown, 0.3},
                                                       {S, 9.98, RunningDown, 0.002},
                                                       {S, 10.02, StoppedDown, 0.0, Unreg}}},
                                           ScriptCase{"SingleRunEndsExactlyAtItsEnd",
                                                      10,
                                                      0,
                                                      {{K, 0, RunningUp, 0, Reg},
                                                       {S, 9.98, RunningUp, 0.998},
                                                       {S, 10.1, StoppedUp, 1.0, Unreg},
                                                       {S, 12, StoppedUp, 1.0},
                                                       {K, 20, RunningDown, 1.0, Reg},
                                                       {S, 25, RunningDown, 0.5}}},
                                           ScriptCase{"BackAndForthStartsDownwardAndTurnsAtOnce",
                                                      10,
                                                      2,
                                                      {{K, 0, RunningDown, 0, Reg},
                                                       {S, 0, RunningDown, 0.0},
                                                       {S, 0.02, RunningUp, 0.0},
                                                       {S, 5.02, RunningUp, 0.5},
                                                       {S, 10.04, RunningDown, 1.0},
                                                       {S, 12.04, RunningDown, 0.8}}},
                                           ScriptCase{"BackAndForthPausesAndResumesItsDirection",
                                                      10,
                                                      2,
                                                      {{K, 0, RunningDown, 0, Reg},
                                                       {S, 0.02, RunningUp, 0.0},
                                                       {S, 4.02, RunningUp, 0.4},
                                                       {K, 4.02, StoppedUp, 0.4},
                                                       {S, 8, StoppedUp, 0.4},
                                                       {K, 8, RunningUp, 0.4, Reg},
                                                       {S, 9, RunningUp, 0.5}}},
                                           ScriptCase{"LoopFromRestRunsDownwardEveryCycle",
                                                      10,
                                                      1,
                                                      {{K, 0, RunningDown, 0, Reg},
                                                       {S, 0.02, RunningDown, 0.0},
                                                       {S, 0.04, RunningDown, 1.0 - 0.02 / 10},
                                                       {S, 5.02, RunningDown, 0.5},
                                                       {S, 10.06, RunningDown, 0.0},
                                                       {S, 10.08, RunningDown, 1.0 - 0.02 / 10}}},
                                           ScriptCase{"ZeroDurationIsAnInstantRun",
                                                      0,
                                                      0,
                                                      {{K, 3, RunningUp, 0, Reg},
                                                       {S, 3, StoppedUp, 1.0, Unreg},
                                                       {K, 4, RunningDown, 1.0, Reg},
                                                       {S, 4.02, StoppedDown, 0.0, Unreg}}},
                                           ScriptCase{
                                               "StoppedSequencesDoNotMove", 10, 0, {{S, 100, StoppedDown, 0.0}}}),
                         [](const ::testing::TestParamInfo<ScriptCase>& testCase) { return testCase.param.name; });

// The start time is set back by the part of the run already done. Upward at 0.4 of 10 s that is 4
// s, so 100 becomes 96, and one second later the position is (101 - 96) / 10 = 0.5.
TEST(SequenceStartTime, ARestoredRunningSequenceContinuesFromItsPosition) {
    AnimSequence up;
    up.state = RunningUp;
    up.position = 0.4;
    up.durationS = 10;
    up.startTimeS = StartTimeFor(up, 100);
    EXPECT_DOUBLE_EQ(up.startTimeS, 96);
    AdvanceSequence(up, 101);
    EXPECT_NEAR(up.position, 0.5, 1e-12);

    AnimSequence down = up;
    down.state = RunningDown;
    // Set again because the step above moved the copied position to 0.5. A downward run begins at
    // 1, so at 0.4 it has done 0.6 of its way, or 6 s, and its start lies at 94.
    down.position = 0.4;
    down.startTimeS = StartTimeFor(down, 100);
    EXPECT_DOUBLE_EQ(down.startTimeS, 94);
}

// One key press against one binding; leftShift tells whether the left shift key is held during the
// press.
struct KeyCase {
    const char* name;
    int boundKey;
    int pressed;
    bool leftShift;
    bool answers;
};

class SequenceKeys : public ::testing::TestWithParam<KeyCase> {};

// Only the answer is checked. The sequence's state and duration stay at their defaults, since the
// binding, the pressed key and shift are all that vary here.
TEST_P(SequenceKeys, KeypadNeedsLeftShiftWhileGAndKDoNot) {
    const KeyCase& c = GetParam();
    AnimSequence sequence;
    sequence.key = c.boundKey;
    EXPECT_EQ(SequenceAnswersKey(sequence, c.pressed, c.leftShift), c.answers);
}

// Shift is required for the keypad key and makes no difference to G. The two refusals for a wrong
// key and for no binding are tried with shift held, so a missing shift cannot be what causes them.
INSTANTIATE_TEST_SUITE_P(Table, SequenceKeys,
                         ::testing::Values(KeyCase{"KeypadWithShift", OAPI_KEY_NUMPAD3, OAPI_KEY_NUMPAD3, true, true},
                                           KeyCase{"KeypadWithoutShift", OAPI_KEY_NUMPAD3, OAPI_KEY_NUMPAD3, false,
                                                   false},
                                           KeyCase{"GWithoutShift", OAPI_KEY_G, OAPI_KEY_G, false, true},
                                           KeyCase{"GWithShift", OAPI_KEY_G, OAPI_KEY_G, true, true},
                                           KeyCase{"KWithoutShift", OAPI_KEY_K, OAPI_KEY_K, false, true},
                                           KeyCase{"AnotherKey", OAPI_KEY_G, OAPI_KEY_K, true, false},
                                           KeyCase{"UnboundSequence", kNoKey, OAPI_KEY_G, true, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace spacecraft
