/*
 * Checks the key rules with a table of single key events, each run against a key state array built
 * for it, and with a separate test for a null array. The table pairs every swallowed combination
 * with near misses: the same key plain, released or under the other modifier.
 */
#include "arms/ArmKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "OrbiterKeys.h"

namespace talvane {
namespace {

struct KeyCase {
    std::string name;
    DWORD key;
    bool down;
    // Scan codes of the modifiers held down during the event; the tested key itself is added by
    // the test.
    std::vector<int> held;
    ArmKeyCommand expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class ArmKeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(ArmKeyTable, Interprets) {
    const KeyCase& c = GetParam();
    std::array<char, KEY_STATE_SIZE> keyState{};
    for (int code : c.held) keyState[code] = static_cast<char>(0x80);
    // The key's own byte agrees with the event: bit 7 set on a press, clear on a release.
    keyState[c.key] = static_cast<char>(c.down ? 0x80 : 0);
    EXPECT_EQ(InterpretArmKey(c.key, c.down, keyState.data()), c.expected);
}

using K = ArmKeyCommand;
// The generator at the end makes each case name part of the test's name, so names must be unique
// and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, ArmKeyTable,
    testing::Values(
        KeyCase{"O_TogglesViz", OAPI_KEY_O, true, {}, K::ToggleVizGroup},
        KeyCase{"I_TogglesMach", OAPI_KEY_I, true, {}, K::ToggleMachGroup},
        KeyCase{"ReleaseOfO_NotTaken", OAPI_KEY_O, false, {}, K::NotTaken},
        KeyCase{"ReleaseOfShiftP_NotTaken", OAPI_KEY_P, false, {OAPI_KEY_LSHIFT}, K::NotTaken},
        KeyCase{"PlainP_NotTaken", OAPI_KEY_P, true, {}, K::NotTaken},
        KeyCase{"PlainJ_NotTaken", OAPI_KEY_J, true, {}, K::NotTaken},
        KeyCase{"LeftShiftP_Swallowed", OAPI_KEY_P, true, {OAPI_KEY_LSHIFT}, K::TakenNoEffect},
        KeyCase{"RightShiftP_Swallowed", OAPI_KEY_P, true, {OAPI_KEY_RSHIFT}, K::TakenNoEffect},
        KeyCase{"ShiftI_NotTaken", OAPI_KEY_I, true, {OAPI_KEY_LSHIFT}, K::NotTaken},
        KeyCase{"ShiftO_NotTaken", OAPI_KEY_O, true, {OAPI_KEY_RSHIFT}, K::NotTaken},
        KeyCase{"LeftCtrlE_Swallowed", OAPI_KEY_E, true, {OAPI_KEY_LCONTROL}, K::TakenNoEffect},
        KeyCase{"RightCtrlSpace_Swallowed", OAPI_KEY_SPACE, true, {OAPI_KEY_RCONTROL}, K::TakenNoEffect},
        KeyCase{"CtrlO_NotTaken", OAPI_KEY_O, true, {OAPI_KEY_LCONTROL}, K::NotTaken},
        KeyCase{"CtrlP_NotTaken", OAPI_KEY_P, true, {OAPI_KEY_RCONTROL}, K::NotTaken},
        // Shift is tested first: with both held only Shift's keys count.
        KeyCase{"ShiftCtrlE_NotTaken", OAPI_KEY_E, true, {OAPI_KEY_LSHIFT, OAPI_KEY_LCONTROL}, K::NotTaken},
        KeyCase{"ShiftCtrlP_Swallowed", OAPI_KEY_P, true, {OAPI_KEY_LSHIFT, OAPI_KEY_LCONTROL}, K::TakenNoEffect},
        KeyCase{"PlainE_NotTaken", OAPI_KEY_E, true, {}, K::NotTaken},
        KeyCase{"PlainSpace_NotTaken", OAPI_KEY_SPACE, true, {}, K::NotTaken}),
    [](const testing::TestParamInfo<KeyCase>& testCase) { return testCase.param.name; });

// O shows that plain keys still work without an array, and P that Shift is not assumed.
TEST(ArmKeys, MissingKeyStateCountsAsNoModifier) {
    EXPECT_EQ(InterpretArmKey(OAPI_KEY_O, true, nullptr), ArmKeyCommand::ToggleVizGroup);
    EXPECT_EQ(InterpretArmKey(OAPI_KEY_P, true, nullptr), ArmKeyCommand::NotTaken);
}

}  // namespace
}  // namespace talvane
