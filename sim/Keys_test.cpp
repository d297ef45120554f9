// Scripted keys: key names, and delivery to the focus vessel only, a press
// in one frame and its release in the next.

#include <gtest/gtest.h>

#include "OrbiterKeys.h"
#include "Simulation.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::ClearProbeLog;
using test_host::ProbeLogOf;
using test_host::TestHost;

struct KeyNameCase {
    const char* text;
    bool valid;
    int scanCode;
    std::vector<int> modifiers;
};

// One test runs per KeyNameCase, so a failing name is reported without hiding the others.
class KeyNames : public ::testing::TestWithParam<KeyNameCase> {};

TEST_P(KeyNames, ParseAsDocumented) {
    const KeyNameCase& c = GetParam();
    int scanCode = -1;
    // The 999 must be gone afterwards: for "J" the expected list is empty, so a parser that only
    // appended modifiers would fail here.
    std::vector<int> modifiers{999};
    ASSERT_EQ(ParseKeyName(c.text, scanCode, modifiers), c.valid);
    // For a refused name only the return value is checked; what the outputs then hold is left
    // open.
    if (!c.valid) return;
    EXPECT_EQ(scanCode, c.scanCode);
    EXPECT_EQ(modifiers, c.modifiers);
}

// Modifiers are expected in the order written, and shift, ctrl or alt without a side means the
// left key. The key comes last, so "J+shift" is refused, as is "shift+" with no key at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNames,
    ::testing::Values(
        KeyNameCase{"J", true, OAPI_KEY_J, {}}, KeyNameCase{"p", true, OAPI_KEY_P, {}},
        KeyNameCase{"0", true, OAPI_KEY_0, {}}, KeyNameCase{"KP5", true, OAPI_KEY_NUMPAD5, {}},
        KeyNameCase{"SPACE", true, OAPI_KEY_SPACE, {}}, KeyNameCase{"shift+J", true, OAPI_KEY_J, {OAPI_KEY_LSHIFT}},
        KeyNameCase{"ctrl+ralt+KP0", true, OAPI_KEY_NUMPAD0, {OAPI_KEY_LCONTROL, OAPI_KEY_RALT}},
        KeyNameCase{"rshift+rctrl+alt+9", true, OAPI_KEY_9, {OAPI_KEY_RSHIFT, OAPI_KEY_RCONTROL, OAPI_KEY_LALT}},
        KeyNameCase{"", false, 0, {}}, KeyNameCase{"shift+", false, 0, {}}, KeyNameCase{"hyper+J", false, 0, {}},
        KeyNameCase{"F1", false, 0, {}}, KeyNameCase{"JJ", false, 0, {}}, KeyNameCase{"KP10", false, 0, {}},
        KeyNameCase{"J+shift", false, 0, {}}));

// Two vessels share one probe module and therefore one log, where the vessel name in each entry
// shows who got a key. Alpha starts with the focus, so any Gamma entry would be a misdelivery.
struct KeyDelivery : ::testing::Test {
    void SetUp() override {
        library = host.InstallModule("CallbackProbe");
        host.Write("Config/Vessels/Probe.cfg", "Module = CallbackProbe\n");
        scenario = host.WriteScenario("Keys.scn", R"(BEGIN_FOCUS
  Ship Alpha
END_FOCUS
BEGIN_SHIPS
Alpha:Probe
  STATUS Landed Earth
  POS 0 0
END
Gamma:Probe
  STATUS Landed Earth
  POS 1 0
END
END_SHIPS
)");
        std::string error;
        ASSERT_TRUE(simulation.LoadScenario(scenario, host.root(), error)) << error;
        // Drops whatever loading logged, so each test reads only entries from its own frames.
        ClearProbeLog(library);
    }

    // The key and direct-key entries of the log (the time steps left out).
    std::string KeyEntries() const {
        std::string log = ProbeLogOf(library), keys;
        for (std::size_t start = 0; start < log.size();) {
            const std::size_t end = log.find('\n', start);
            const std::string line = log.substr(start, end - start);
            // rfind with position 0 matches only at the start of the line, so it acts as a prefix
            // test.
            if (line.rfind("key ", 0) == 0 || line.rfind("direct ", 0) == 0) keys += line + "\n";
            start = end + 1;
        }
        return keys;
    }

    // Members are destroyed in reverse order, so simulation goes before the host whose files it
    // loaded.
    TestHost host;
    std::string library, scenario;
    test_support::CheckedSimulation simulation;
};

TEST_F(KeyDelivery, PressThenReleaseReachOnlyTheFocusVessel) {
    simulation.ScheduleKey({0.05, OAPI_KEY_J, {OAPI_KEY_LSHIFT}, "shift+J"});
    simulation.RunFrame(0.1);  // starts at 0: not yet due
    EXPECT_EQ(KeyEntries(), "");
    simulation.RunFrame(0.1);  // the press, with J and shift held
    // A key entry gives the vessel, the key's code, down or up, and the codes held, here 36 for J
    // and 42 for left shift. The direct entry gives the held codes alone.
    EXPECT_EQ(KeyEntries(), "key Alpha 36 down 36+42\ndirect Alpha 36+42\n");
    ClearProbeLog(library);
    simulation.RunFrame(0.1);  // the release, shift still held
    EXPECT_EQ(KeyEntries(), "key Alpha 36 up 42\ndirect Alpha 42\n");
    ClearProbeLog(library);
    simulation.RunFrame(0.1);  // nothing held any more
    EXPECT_EQ(KeyEntries(), "");

    const auto& events = simulation.world().events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, EventKind::Key);
    EXPECT_EQ(events.back().vessel, "Alpha");
    EXPECT_EQ(events.back().detail, "shift+J");
    // The event carries the start of the frame that delivered the press, 0.1, not the scheduled
    // 0.05. Being the last event, it also shows that the release at 0.2 recorded none.
    EXPECT_DOUBLE_EQ(events.back().time, 0.1);
}

TEST_F(KeyDelivery, KeysFollowTheFocusAndQueueOneFrameApart) {
    // Due at the same time as the keys, the focus change must take effect first, or Alpha would
    // get A.
    simulation.ScheduleFocus({0.0, "Gamma"});
    simulation.ScheduleKey({0.0, OAPI_KEY_A, {}, "A"});
    simulation.ScheduleKey({0.0, OAPI_KEY_B, {}, "B"});
    // Two keys need four frames, a press and a release each; the fifth shows that nothing follows.
    for (int i = 0; i < 5; ++i) simulation.RunFrame(0.1);
    // A is released before B goes down, so their held codes never mix. With nothing held, the key
    // entry ends in "-" and no direct entry follows.
    EXPECT_EQ(KeyEntries(),
              "key Gamma 30 down 30\ndirect Gamma 30\nkey Gamma 30 up -\n"
              "key Gamma 48 down 48\ndirect Gamma 48\nkey Gamma 48 up -\n");
}

}  // namespace
}  // namespace sim
