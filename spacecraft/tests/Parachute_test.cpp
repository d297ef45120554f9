// The parachute's life through the module library: deployed on P at the
// next step, dropped on P or when slow and low, never out again.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "OrbiterKeys.h"
#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ExpectVector;
using module_world::ModuleWorld;
using module_world::OrbitingBlock;

// The chute section sets only CW_Z_POS, so with the chute out that value goes from 1.1 to 60 while
// the other three drag values stay those of the capsule. With the payload attached, the vessel
// starts with two meshes.
const char* const kCapsule = R"([CONFIG]
MESHNAME=T\Ship
VISIBLE=1
EMPTY_MASS=2000
COG=1
CW_Z_POS=1.1
CW_Z_NEG=0.5
CW_X=0.8
CW_Y=0.9
[CHUTE]
MESHNAME=T\Chute
MESHOFFSET=(0,0,-10)
CW_Z_POS=60
[PAYLOAD_0]
MESHNAME=T\Payload
Name=Probe
MODULE=Spacecraft
MASS=10
)";

// The members are public because the functions in the save cases further down drive the fixture
// from outside the class.
class ParachuteTest : public ::testing::Test {
public:
    void SetUp() override {
        world.Config("Capsule", kCapsule);
        world.Config("Probe", "[CONFIG]\nMESHNAME=T\\Payload\nEMPTY_MASS=10\n");
        ASSERT_TRUE(world.Load(OrbitingBlock("Capsule")));
    }
    sim::Vessel& capsule() { return world.Vessel("Capsule"); }
    // Looks for the mesh by name, since its index shifts when the payload leaves.
    bool ChuteShown() {
        for (const sim::MeshSlot& m : capsule().meshes) {
            if (m.name == "T\\Chute") return true;
        }
        return false;
    }
    // Holds the capsule at an altitude and sink rate for each step.
    void StepAt(double altitude, double sinkRate, int frames = 1) {
        // The state is set again before each frame, so what the flight model changes in one step
        // does not carry over into the next.
        for (int i = 0; i < frames; ++i) {
            world.Fly(capsule(), altitude, {0, -sinkRate, 0});
            world.Frames(1);
        }
    }
    // Delivers a key release straight to the module's export and returns whether it was taken. No
    // frame runs, so a test can look at the vessel between the request and the step that carries
    // it out.
    int Press(int key) {
        std::array<char, KEY_STATE_SIZE> keys{};
        return world.Module(capsule()).consumeBufferedKey(capsule().object, key, false, keys.data());
    }

    ModuleWorld world;
};

TEST_F(ParachuteTest, DeploysAtTheStepAfterP) {
    EXPECT_FALSE(ChuteShown());
    EXPECT_EQ(Press(OAPI_KEY_P), 1);
    EXPECT_FALSE(ChuteShown());
    EXPECT_EQ(Press(OAPI_KEY_P), 0);  // already asked for
    // The request is carried out in this step: the mesh appears and the drag changes together.
    StepAt(2000, 60);
    ASSERT_TRUE(ChuteShown());
    ExpectVector(capsule().meshes.back().offset, {0, 0, -10});
    EXPECT_EQ(capsule().cwZPositive, 60);
    EXPECT_EQ(capsule().cwZNegative, 0.5);
    EXPECT_EQ(capsule().cwX, 0.8);
    EXPECT_EQ(capsule().cwY, 0.9);
}

TEST_F(ParachuteTest, StaysOutUntilSlowAndLowOnTheGroundThenDropsAtTheNextStep) {
    Press(OAPI_KEY_P);
    StepAt(2000, 60);
    // The three holds each fail one condition, so the chute has to stay out through all of them:
    // 12 m is too high, 11 m/s too fast, and at 8 m the capsule has not reached the ground.
    StepAt(12, 5, 3);  // slow enough, too high
    StepAt(8, 11, 3);  // low enough, too fast
    StepAt(8, 5, 3);   // slow and low, but still falling: cut here it would hit hard
    EXPECT_TRUE(ChuteShown());
    // Dropping takes two steps, like deploying: this one notices the landing and only the next
    // removes the mesh and restores the drag.
    StepAt(1, 1);  // its points on the ground: the drop is asked for
    EXPECT_TRUE(ChuteShown());
    EXPECT_EQ(capsule().cwZPositive, 60);
    StepAt(1, 0);  // and made
    EXPECT_FALSE(ChuteShown());
    EXPECT_EQ(capsule().cwZPositive, 1.1);
    // The VISIBLE=1 setting of the main mesh has to survive the change to the mesh list.
    EXPECT_TRUE(capsule().meshes[0].visibleInternal);
    EXPECT_EQ(Press(OAPI_KEY_P), 0);  // dropped is final
    StepAt(2000, 60, 2);
    EXPECT_FALSE(ChuteShown());
}

TEST_F(ParachuteTest, PDropsADeployedChute) {
    Press(OAPI_KEY_P);
    StepAt(2000, 60);
    EXPECT_EQ(Press(OAPI_KEY_P), 1);
    // At 2000 m and 60 m/s the automatic drop cannot apply, so the key alone accounts for the
    // chute going.
    StepAt(2000, 60);
    EXPECT_FALSE(ChuteShown());
    EXPECT_EQ(capsule().cwZPositive, 1.1);
}

TEST_F(ParachuteTest, ADeployedChuteStaysShownWhenAPayloadLeaves) {
    Press(OAPI_KEY_P);
    StepAt(2000, 60);
    // At this point there are three meshes: ship, payload and chute. Releasing the payload has to
    // take away its own mesh only and leave the chute's drag in force.
    Press(OAPI_KEY_J);
    StepAt(2000, 60);
    ASSERT_TRUE(world.Has("Probe"));
    EXPECT_TRUE(ChuteShown());
    EXPECT_EQ(capsule().meshes.size(), 2u);  // main mesh and chute, the payload gone
    EXPECT_EQ(capsule().cwZPositive, 60);
}

// Saved at each step of its life and loaded again, the chute is where it
// was: out with its drag, asked for, or gone for good.
struct ChuteSaveCase {
    const char* name;
    std::function<void(ParachuteTest&)> before;  // from a fresh load
    const char* line;                            // the chute line saved, empty for none
    bool shownAfterLoad;
    double cwZPositiveAfterLoad;
    // 1 when P can still deploy or drop the chute, 0 when a request is pending or the chute is
    // gone.
    int pAfterLoad;  // what P answers then
};

// Adds the parameter through WithParamInterface, because ParachuteTest already derives from the
// test base class and TestWithParam would bring in a second one.
class ChuteAcrossASave : public ParachuteTest, public ::testing::WithParamInterface<ChuteSaveCase> {};

TEST_P(ChuteAcrossASave, LoadsWhereItWas) {
    const ChuteSaveCase& c = GetParam();
    c.before(*this);
    const std::vector<std::string> lines = world.SavedLines("Capsule");
    std::vector<std::string> chute;
    for (const std::string& line : lines) {
        if (line.rfind("CHUTE", 0) == 0) chute.push_back(line);
    }
    // Compares the whole list, so a duplicate line fails as well as a wrong one. A stowed chute
    // writes no line at all.
    EXPECT_EQ(chute, c.line[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.line});

    // A second world has its own folder, so the configs have to be written again before the saved
    // text can load there.
    ModuleWorld again;
    again.Config("Capsule", kCapsule);
    again.Config("Probe", "[CONFIG]\nMESHNAME=T\\Payload\nEMPTY_MASS=10\n");
    // The saved text is a complete scenario, so it is loaded directly; Load would wrap it in
    // another ship list.
    const std::string path = again.folder.Write("Scenarios/Saved.scn", world.simulation.ScenarioText());
    std::string error;
    ASSERT_TRUE(again.simulation.LoadScenario(path, again.folder.path(), error)) << error;
    sim::Vessel& loaded = again.Vessel("Capsule");
    bool shown = false;
    for (const sim::MeshSlot& m : loaded.meshes) shown = shown || m.name == "T\\Chute";
    EXPECT_EQ(shown, c.shownAfterLoad);
    EXPECT_EQ(loaded.cwZPositive, c.cwZPositiveAfterLoad);
    std::array<char, KEY_STATE_SIZE> keys{};
    EXPECT_EQ(again.Module(loaded).consumeBufferedKey(loaded.object, OAPI_KEY_P, false, keys.data()), c.pAfterLoad);
}

// A pending request is saved as 2 and loads with the chute still hidden and the drag at 1.1, since
// no step has run yet, and P is refused as already asked for. A deployed chute comes back with its
// drag of 60 straight from loading, before any step.
INSTANTIATE_TEST_SUITE_P(Steps, ChuteAcrossASave,
                         ::testing::Values(ChuteSaveCase{"Stowed", [](ParachuteTest&) {}, "", false, 1.1, 1},
                                           ChuteSaveCase{"Asked", [](ParachuteTest& test) { test.Press(OAPI_KEY_P); },
                                                         "CHUTE 2", false, 1.1, 0},
                                           ChuteSaveCase{"Deployed",
                                                         [](ParachuteTest& test) {
                                                             test.Press(OAPI_KEY_P);
                                                             test.StepAt(2000, 60);
                                                         },
                                                         "CHUTE 3", true, 60, 1},
                                           ChuteSaveCase{"Dropped",
                                                         [](ParachuteTest& test) {
                                                             test.Press(OAPI_KEY_P);
                                                             test.StepAt(2000, 60);
                                                             test.Press(OAPI_KEY_P);
                                                             // Without this last step the drop would only be
                                                             // asked for, and the saved state would not be the
                                                             // final one.
                                                             test.StepAt(2000, 60);
                                                         },
                                                         "CHUTE 5", false, 1.1, 0}),
                         [](const ::testing::TestParamInfo<ChuteSaveCase>& testCase) { return testCase.param.name; });

TEST(ChuteLine, NamesNoStateOrNoChuteIsIgnored) {
    // A number outside the states, a negative one, zero and a word all leave the chute stowed.
    // They also have to pass without a host warning, because ModuleWorld fails the test on one it
    // did not expect.
    for (const char* line : {"  CHUTE 9\n", "  CHUTE -1\n", "  CHUTE 0\n", "  CHUTE out\n"}) {
        ModuleWorld world;
        world.Config("Capsule", kCapsule);
        ASSERT_TRUE(world.Load(OrbitingBlock("Capsule", line)));
        EXPECT_EQ(world.Vessel("Capsule").meshes.size(), 2u) << line;  // ship and payload
        EXPECT_EQ(world.Vessel("Capsule").cwZPositive, 1.1) << line;
    }
    ModuleWorld plain;  // no chute configured: nothing to be out
    plain.Config("Ship", "[CONFIG]\nMESHNAME=T\\Ship\n");
    // State 3 is valid and means deployed, but without a chute section it must add no mesh and
    // leave P with nothing to drop.
    ASSERT_TRUE(plain.Load(OrbitingBlock("Ship", "  CHUTE 3\n")));
    EXPECT_EQ(plain.Vessel("Ship").meshes.size(), 1u);
    std::array<char, KEY_STATE_SIZE> keys{};
    sim::Vessel& ship = plain.Vessel("Ship");
    EXPECT_EQ(plain.Module(ship).consumeBufferedKey(ship.object, OAPI_KEY_P, false, keys.data()), 0);
}

}  // namespace
}  // namespace spacecraft
