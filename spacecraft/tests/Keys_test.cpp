// The spacecraft's key handling, through the module's exports and through
// keys the host delivers to the focus vessel.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "OrbiterKeys.h"
#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ModuleWorld;
using module_world::OrbitingBlock;

// Sequences 0 and 2 share the G key, one written as G and one as g, so the binding has to ignore
// case. Sequence 1 is bound to a digit, which the keypad cases below reach with left shift held.
// The chute section is there so that P has something to act on.
const char* const kKeyed = R"([CONFIG]
MESHNAME=T\Ship
[CHUTE]
MESHNAME=T\Chute
[ANIM_SEQ_0]
KEY=G
[ANIM_SEQ_1]
KEY=1
[ANIM_SEQ_2]
KEY=g
DURATION=5
[ANIM_SEQ_3]
KEY=x
)";

struct KeyCase {
    const char* name;
    int key;
    bool down;
    // Scan codes marked as held in the key state array while the key under test is delivered.
    std::vector<int> held;
    int consumed;
};

class BufferedKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BufferedKeys, AreTakenOnReleaseWhenTheyAct) {
    const KeyCase& c = GetParam();
    ModuleWorld world;
    world.Config("Ship", kKeyed);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    sim::Vessel& v = world.Vessel("Ship");
    std::array<char, KEY_STATE_SIZE> keys{};
    // The high bit, 0x80, marks a key as down in the host's key state array.
    for (int held : c.held) keys[held] = static_cast<char>(0x80);
    EXPECT_EQ(world.Module(v).consumeBufferedKey(v.object, c.key, c.down, keys.data()), c.consumed);
    // The handler for held keys takes nothing in any case, whatever the array says; the key
    // actions come through the buffered handler alone.
    EXPECT_EQ(world.Module(v).consumeKey(v.object, keys.data()), 0);
}

// A press is refused even for keys that act, so that one keystroke acts once, on its release. The
// last case passes a scan code that would index past the key state array, so it has to be turned
// down before any lookup.
INSTANTIATE_TEST_SUITE_P(
    Table, BufferedKeys,
    ::testing::Values(KeyCase{"PressOfPIsNotTaken", OAPI_KEY_P, true, {}, 0},
                      KeyCase{"PressOfJIsNotTaken", OAPI_KEY_J, true, {}, 0},
                      KeyCase{"PressOfASequenceKeyIsNotTaken", OAPI_KEY_G, true, {}, 0},
                      KeyCase{"ReleaseOfPWithAStowedChute", OAPI_KEY_P, false, {}, 1},
                      KeyCase{"ReleaseOfJ", OAPI_KEY_J, false, {}, 1}, KeyCase{"ReleaseOfG", OAPI_KEY_G, false, {}, 1},
                      KeyCase{"KeypadWithLeftShift", OAPI_KEY_NUMPAD1, false, {OAPI_KEY_LSHIFT}, 1},
                      KeyCase{"KeypadAlone", OAPI_KEY_NUMPAD1, false, {}, 0},
                      KeyCase{"KeypadWithRightShift", OAPI_KEY_NUMPAD1, false, {OAPI_KEY_RSHIFT}, 0},
                      KeyCase{"UnboundKey", OAPI_KEY_A, false, {OAPI_KEY_LSHIFT}, 0},
                      KeyCase{"ScanCodeBeyondTheKeyStates", 0x1000, false, {}, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& testCase) { return testCase.param.name; });

TEST(BufferedKeys, TwoSequencesOnOneKeyToggleTogether) {
    ModuleWorld world;
    world.Config("Ship", kKeyed);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    world.Key(OAPI_KEY_G);
    world.Frames(2);  // pressed, then released
    std::vector<std::string> seq;
    for (const std::string& line : world.SavedLines("Ship")) {
        // Eight characters keep the index and state but cut off the progress, which differs
        // between sequences 0 and 2 because sequence 2 sets its own duration. "SEQ 0 1 " is a
        // moving sequence, "SEQ 1 -2" one that was not touched.
        if (line.rfind("SEQ", 0) == 0) seq.push_back(line.substr(0, 8));
    }
    EXPECT_EQ(seq, (std::vector<std::string>{"SEQ 0 1 ", "SEQ 1 -2", "SEQ 2 1 ", "SEQ 3 -2"}));
    EXPECT_EQ(world.Vessel("Ship").registeredAnimations, 4);  // construction, load, and one per toggle
}

TEST(BufferedKeys, PIsNotTakenWithoutAChuteToDeployOrDrop) {
    ModuleWorld world;
    world.Config("Ship", "[CONFIG]\nMESHNAME=T\\Ship\n");
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    sim::Vessel& v = world.Vessel("Ship");
    std::array<char, KEY_STATE_SIZE> keys{};
    EXPECT_EQ(world.Module(v).consumeBufferedKey(v.object, OAPI_KEY_P, false, keys.data()), 0);
    // Without a sequence bound to G the answer is 0, and a null key state array has to be
    // tolerated on the way there.
    EXPECT_EQ(world.Module(v).consumeBufferedKey(v.object, OAPI_KEY_G, false, nullptr), 0);
}

}  // namespace
}  // namespace spacecraft
