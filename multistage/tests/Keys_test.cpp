/*
 * Sends key events to a launcher on the pad through the real module and reads the launcher's stack
 * state afterwards. The fixture writes a configuration and a guidance file into a fresh host
 * folder, and a test that wants another configuration has to write it before building its
 * LauncherFlight, which loads the scenario. Press calls the module's key callback directly, so no
 * frame has to run before the result is checked. The last test uses the simulation's key schedule
 * instead, to cover the timing of press and release.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Callbacks.h"
#include "FlightTestHost.h"
#include "ModuleLoader.h"
#include "OrbiterKeys.h"

namespace multistage {

namespace {

using flight_test::LauncherFlight;
using flight_test::TestHost;

// One stage with a fairing and a payload on the pad, and a guidance file
// that holds one harmless entry.
class LauncherKeys : public testing::Test {
protected:
    // Runs before each test's body, so a test can still replace either file before it loads a
    // flight. StageSection turns the 50 kg of fuel into a burn time of 50 / 10 = 5 s.
    LauncherKeys() {
        host.Write("Config/Multistage/Test.ini", flight_test::StageSection(1, 50) + flight_test::FairingAndPayload());
        host.Write("Config/Multistage/Guidance.txt", "0=aoa(0)\n5=aoa(1)\n");
    }

    // The module's key callback, called as the host calls it: a file the
    // module asks for while it takes the key is the host's to report.
    int Press(LauncherFlight& flight, DWORD key, bool down, std::vector<int> held = {}) {
        // Zeroed, so a key that is not set below reads as up. The high bit, 0x80, marks a key as
        // down, as in a DirectInput key state.
        std::array<char, KEY_STATE_SIZE> keyState{};
        for (int k : held) keyState[k] = static_cast<char>(0x80);
        // On release the key's own byte stays 0 while held modifiers keep theirs, which is how the
        // callback can tell shift+J from J.
        if (down) keyState[key] = static_cast<char>(0x80);
        return sim::CallBufferedKey(*flight.Find("Launcher"), key, down, keyState.data());
    }

    // googletest builds a new fixture for each test, so no test sees files another one wrote. The
    // flights are locals of the test bodies and end before this folder is removed.
    TestHost host;
};

// One key with the keys held beside it, and the state expected after its release. The field taken
// is the callback's return value: 1 when the launcher uses the key up, 0 when it leaves it to the
// host.
struct KeyCase {
    const char* name;
    int key;
    std::vector<int> held;
    int taken;
    bool jettisonRequest;
    FairingState fairing;
    bool fairingRequest;
    AutopilotState autopilot;
};

// LauncherKeys already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LauncherKey : public LauncherKeys, public testing::WithParamInterface<KeyCase> {};

// Sends the key down and then up with the same keys held, checking the state after both, so that a
// change found at the end belongs to the release.
TEST_P(LauncherKey, ActsOnReleaseWithoutModifiers) {
    const KeyCase& c = GetParam();
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();

    // Going down, a key never acts.
    EXPECT_EQ(Press(flight, c.key, true, c.held), 0);
    EXPECT_FALSE(launcher.stack.jettisonRequested());
    EXPECT_EQ(launcher.stack.fairing(), FairingState::OnStack);
    EXPECT_EQ(launcher.stack.autopilot(), AutopilotState::NotEngaged);

    EXPECT_EQ(Press(flight, c.key, false, c.held), c.taken);
    EXPECT_EQ(launcher.stack.jettisonRequested(), c.jettisonRequest);
    // No frame has run since the release. For F the fairing already counts as Gone while the
    // request is still pending, so that case expects both at once.
    EXPECT_EQ(launcher.stack.fairing(), c.fairing);
    EXPECT_EQ(launcher.stack.fairingRequested(), c.fairingRequest);
    EXPECT_EQ(launcher.stack.autopilot(), c.autopilot);
}

// Left and right modifiers have key codes of their own, so each side gets a case. A held A is no
// modifier and does not stop J. The case names become part of the test names and have to be
// unique, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherKey,
    testing::Values(KeyCase{"J", OAPI_KEY_J, {}, 1, true, FairingState::OnStack, false, AutopilotState::NotEngaged},
                    KeyCase{"F", OAPI_KEY_F, {}, 1, false, FairingState::Gone, true, AutopilotState::NotEngaged},
                    KeyCase{"P", OAPI_KEY_P, {}, 1, false, FairingState::OnStack, false, AutopilotState::Engaged},
                    KeyCase{
                        "OtherKey", OAPI_KEY_K, {}, 0, false, FairingState::OnStack, false, AutopilotState::NotEngaged},
                    KeyCase{"LeftShiftJ",
                            OAPI_KEY_J,
                            {OAPI_KEY_LSHIFT},
                            0,
                            false,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged},
                    KeyCase{"RightShiftJ",
                            OAPI_KEY_J,
                            {OAPI_KEY_RSHIFT},
                            0,
                            false,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged},
                    KeyCase{"LeftCtrlF",
                            OAPI_KEY_F,
                            {OAPI_KEY_LCONTROL},
                            0,
                            false,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged},
                    KeyCase{"RightCtrlF",
                            OAPI_KEY_F,
                            {OAPI_KEY_RCONTROL},
                            0,
                            false,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged},
                    KeyCase{"LeftAltP",
                            OAPI_KEY_P,
                            {OAPI_KEY_LALT},
                            0,
                            false,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged},
                    KeyCase{"RightAltP",
                            OAPI_KEY_P,
                            {OAPI_KEY_RALT},
                            0,
                            false,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged},
                    KeyCase{"OtherKeyHeldWithJ",
                            OAPI_KEY_J,
                            {OAPI_KEY_A},
                            1,
                            true,
                            FairingState::OnStack,
                            false,
                            AutopilotState::NotEngaged}),
    [](const testing::TestParamInfo<KeyCase>& testCase) { return std::string(testCase.param.name); });

// Without a FAIRING section the state starts as Gone, the same value F leaves behind, so the state
// alone cannot show whether F acted. The request flag can, and it must stay false.
TEST_F(LauncherKeys, FWithoutFairingDoesNothingButTakesTheKey) {
    host.Write("Config/Multistage/Test.ini", flight_test::StageSection(1, 50));
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    ASSERT_EQ(launcher.stack.fairing(), FairingState::Gone);
    EXPECT_EQ(Press(flight, OAPI_KEY_F, false), 1);
    EXPECT_FALSE(launcher.stack.fairingRequested());
}

// The third release is the one that matters: it shows that P does not toggle, since SwitchedOff
// never leads back to Engaged.
TEST_F(LauncherKeys, AutopilotEngagesOnceAndStaysOff) {
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    std::vector<AutopilotState> states;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Press(flight, OAPI_KEY_P, false), 1);
        states.push_back(launcher.stack.autopilot());
    }
    // The parentheses around the vector keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(states, (std::vector<AutopilotState>{AutopilotState::Engaged, AutopilotState::SwitchedOff,
                                                   AutopilotState::SwitchedOff}));
}

// The guidance file is read when P is released, not when the scenario loads. A failed read leaves
// NotEngaged rather than SwitchedOff, and that is why a later P can still succeed.
TEST_F(LauncherKeys, FailedGuidanceLoadLetsThePilotTryAgain) {
    host.Write("Config/Multistage/Guidance.txt", "not a guidance line\n");
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();

    EXPECT_EQ(Press(flight, OAPI_KEY_P, false), 1);  // opens, yields no entry
    EXPECT_EQ(launcher.stack.autopilot(), AutopilotState::NotEngaged);
    std::filesystem::remove(host.Path("Config/Multistage/Guidance.txt"));
    flight.ExpectWarning("Launcher: file 'Config\\Multistage\\Guidance.txt' not found");
    EXPECT_EQ(Press(flight, OAPI_KEY_P, false), 1);  // missing
    EXPECT_EQ(launcher.stack.autopilot(), AutopilotState::NotEngaged);

    host.Write("Config/Multistage/Guidance.txt", "5=engine(0,100,10)\n20=jettison()\n");
    // Moves the clock away from 0, so that the check of clockOrigin below shows whether the time
    // of engaging enters into it.
    flight.RunUntil(2.0, 0.25);
    EXPECT_EQ(Press(flight, OAPI_KEY_P, false), 1);
    EXPECT_EQ(launcher.stack.autopilot(), AutopilotState::Engaged);
    ASSERT_EQ(launcher.guidance.entries.size(), 2u);
    // Engaging just loads the program; the cursor still stands at the first entry because no frame
    // has run since.
    EXPECT_EQ(launcher.guidance.cursor, 0u);
    // The first entry is due at once, the second 15 s later.
    EXPECT_DOUBLE_EQ(launcher.autopilot.clockOrigin, 2.0 - 5.0);
}

// LauncherScenario always names a guidance file, so this scenario is written out by hand. The
// fixture's Guidance.txt is still in the folder, which shows that the module does not pick it up
// unasked.
TEST_F(LauncherKeys, ScenarioWithoutGuidanceFileCannotEngage) {
    host.Write("Scenarios/NoGuidance.scn",
               "BEGIN_FOCUS\n  Ship Launcher\nEND_FOCUS\nBEGIN_SHIPS\nLauncher:Multistage\n"
               "  STATUS Landed Earth\n  POS 0 0\n  HEADING 90\n  CONFIG_FILE Config\\Multistage\\Test.ini\n"
               "END\nEND_SHIPS\n");
    LauncherFlight flight(host, host.Path("Scenarios/NoGuidance.scn"));
    ASSERT_TRUE(flight.loaded());
    EXPECT_EQ(Press(flight, OAPI_KEY_P, false), 1);
    EXPECT_EQ(flight.Launcher().stack.autopilot(), AutopilotState::NotEngaged);
}

// Keys scheduled in a run reach the launcher as the pilot's would: pressed
// in one frame, released in the next.
TEST_F(LauncherKeys, ScheduledKeyActsOnTheFrameOfItsRelease) {
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    MultistageVessel& launcher = flight.Launcher();
    flight.Key(0.5, OAPI_KEY_J, {OAPI_KEY_LSHIFT});
    flight.Key(1.0, OAPI_KEY_J);
    // These frames cover the press and release of shift+J, due at 0.5 s. The plain J, due at 1.0
    // s, is left for the next frame.
    flight.RunUntil(1.0, 0.25);
    EXPECT_FALSE(launcher.stack.jettisonRequested());  // shift+J ignored
    flight.RunFrame(0.25);                             // J pressed
    EXPECT_FALSE(launcher.stack.jettisonRequested());
    flight.RunFrame(0.25);  // and released
    EXPECT_TRUE(launcher.stack.jettisonRequested());
}

}  // namespace

}  // namespace multistage
