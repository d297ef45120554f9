// The spacecraft's scenario lines, through the module library: what a load
// restores and what a save writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ExpectVector;
using module_world::ModuleWorld;
using module_world::OrbitingBlock;

// The two triangles differ in height, y = -1 for landing and y = -5 for launch, so the first
// touchdown point is enough to tell which set is in use.
const char* const kPoints = R"([CONFIG]
MESHNAME=T\Ship
LAND_PT1=(0,-1,3)
LAND_PT2=(-2,-1,-2)
LAND_PT3=(2,-1,-2)
LAUNCH_PT1=(0,-5,0)
LAUNCH_PT2=(-1,-5,-1)
LAUNCH_PT3=(1,-5,-1)
)";

// Sequence 0 has no REPEAT and makes single runs of 10 s; sequence 1 goes back and forth, 4 s each
// way.
const char* const kTwoSequences = R"([CONFIG]
MESHNAME=T\Ship
[ANIM_SEQ_0]
KEY=G
DURATION=10
[ANIM_SEQ_1]
KEY=K
DURATION=4
REPEAT=2
)";

// Each z offset identifies its payload, and the masses are chosen so that every number of payloads
// gone gives its own total: 1175, 1075, 1025 or 1000.
const char* const kThreePayloads = R"([CONFIG]
MESHNAME=T\Ship
EMPTY_MASS=1000
[PAYLOAD_0]
MESHNAME=T\Payload
OFF=(0,0,1)
MASS=100
[PAYLOAD_1]
MESHNAME=T\Payload
OFF=(0,0,2)
MASS=50
[PAYLOAD_2]
MESHNAME=T\Payload
OFF=(0,0,3)
MASS=25
)";

bool OnLaunchPoints(const sim::Vessel& v) { return v.touchdownPoints[0].y == -5; }
// Not the plain opposite of OnLaunchPoints: with any third set of points both are false, which is
// why the load test checks both.
bool OnLandingPoints(const sim::Vessel& v) { return v.touchdownPoints[0].y == -1 && v.touchdownPoints[0].z == 3; }

// The lines the module adds after the host's own.
std::vector<std::string> ModuleLines(ModuleWorld& world, const std::string& name) {
    std::vector<std::string> lines = world.SavedLines(name);
    std::vector<std::string> own;
    for (const std::string& line : lines) {
        // rfind with position 0 matches only at the start of the line. CHUTE lines are not
        // collected; the ships in these tests have no parachute.
        if (line.rfind("CONFIGURATION", 0) == 0 || line.rfind("CURRENT_PAYLOAD", 0) == 0 || line.rfind("SEQ", 0) == 0) {
            own.push_back(line);
        }
    }
    return own;
}

struct ConfigurationCase {
    const char* name;
    const char* line;
    bool launchPoints;
};

class TouchdownPointsAtLoad : public ::testing::TestWithParam<ConfigurationCase> {};

// LoadState selects the points after reading the whole block, and it only asks whether the
// configuration is the launch one.
TEST_P(TouchdownPointsAtLoad, FollowTheConfigurationLine) {
    const ConfigurationCase& c = GetParam();
    ModuleWorld world;
    world.Config("Ship", kPoints);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", c.line)));
    const sim::Vessel& v = world.Vessel("Ship");
    EXPECT_EQ(OnLaunchPoints(v), c.launchPoints);
    EXPECT_EQ(OnLandingPoints(v), !c.launchPoints);
}

// Any number but 0 means landing points, so 2 behaves like the default 1. For "none" no digits are
// found and ReadInteger leaves the field alone, which keeps the default and with it the landing
// points.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchdownPointsAtLoad,
    ::testing::Values(ConfigurationCase{"NoLineKeepsTheLandingPoints", "", false},
                      ConfigurationCase{"ZeroSelectsTheLaunchPoints", "  CONFIGURATION 0\n", true},
                      ConfigurationCase{"KeyInAnyLetterCase", "  configuration 0\n", true},
                      ConfigurationCase{"OtherValuesSelectTheLandingPoints", "  CONFIGURATION 2\n", false},
                      ConfigurationCase{"NoNumberKeepsTheValue", "  CONFIGURATION none\n", false}),
    [](const ::testing::TestParamInfo<ConfigurationCase>& testCase) { return testCase.param.name; });

// At 60 m the launch points must survive several frames of climbing, and at 101 m a single frame
// must switch them. The later descent to 60 m shows that the switch depends on having once been
// above the limit, not on the present altitude.
TEST(ScenarioState, LaunchPointsHoldUntilTheFirstClimbAbove100MetresAndNeverReturn) {
    ModuleWorld world;
    world.Config("Ship", kPoints);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", "  CONFIGURATION 0\n")));
    sim::Vessel& v = world.Vessel("Ship");
    world.Fly(v, 60, {0, 5, 0});
    world.Frames(3);
    EXPECT_TRUE(OnLaunchPoints(v));
    world.Fly(v, 101, {0, 5, 0});
    world.Frames(1);
    EXPECT_TRUE(OnLandingPoints(v));
    world.Fly(v, 60, {0, -5, 0});
    world.Frames(3);
    EXPECT_TRUE(OnLandingPoints(v));
}

// Only the last four lines are compared, as the host's own lines come first and vary in number.
// Configuration 2 is written back as 2, although a load treats it like any other nonzero value,
// and state -2 is a sequence at rest at 0.
TEST(ScenarioState, SavesItsLinesAfterTheHostsOwnInOrder) {
    ModuleWorld world;
    world.Config("Ship", kTwoSequences);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", "  CONFIGURATION 2\n")));
    const std::vector<std::string> lines = world.SavedLines("Ship");
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"CONFIGURATION 2", "CURRENT_PAYLOAD 0", "SEQ 0 -2 0.000000",
                                              "SEQ 1 -2 0.000000"}));
}

// With 10 s for a full run, position 0.4 puts the start at -4 s, and (0.98 + 4) / 10 = 0.498.
// Sequence 1 is stopped, so it keeps 0.75 even though its state normally goes with position 1.
TEST(ScenarioState, ARunningSequenceContinuesFromWhereItWasSaved) {
    ModuleWorld world;
    world.Config("Ship", kTwoSequences);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", "  SEQ 0 1 0.4\n  SEQ 1 2 0.75\n")));
    world.simulation.RunUntil(1.0, 0.02);
    // Started 4 s before the load: the last step, at 0.98 s, stands at 0.498.
    EXPECT_EQ(ModuleLines(world, "Ship"), (std::vector<std::string>{"CONFIGURATION 1", "CURRENT_PAYLOAD 0",
                                                                    "SEQ 0 1 0.498000", "SEQ 1 2 0.750000"}));
}

// In order: an index past the last sequence, a negative index, a missing position, and the unknown
// states 3 and 0. Each leaves its sequence at rest. The last line is valid apart from its
// position, which is cut from 1.7 to 1 rather than refused.
TEST(ScenarioState, SequenceLinesThatNameNothingAreIgnored) {
    ModuleWorld world;
    world.Config("Ship", kTwoSequences);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship",
                                         "  SEQ 2 1 0.5\n  SEQ -1 1 0.5\n  SEQ 0 1\n  SEQ 0 3 0.5\n  SEQ 0 0 0.5\n"
                                         "  SEQ 1 2 1.7\n")));
    EXPECT_EQ(ModuleLines(world, "Ship"), (std::vector<std::string>{"CONFIGURATION 1", "CURRENT_PAYLOAD 0",
                                                                    "SEQ 0 -2 0.000000", "SEQ 1 2 1.000000"}));
}

TEST(ScenarioState, AnimationsAreRegisteredAtConstructionAndAgainAfterALoad) {
    ModuleWorld world;
    world.Config("Ship", kTwoSequences);
    world.Config("Plain", "[CONFIG]\nMESHNAME=T\\Ship\n");
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship") + OrbitingBlock("Plain")));
    // Counts registrations, not sequences: one call comes from the constructor and one from
    // LoadState. Plain has no sequences, so both skip the call.
    EXPECT_EQ(world.Vessel("Ship").registeredAnimations, 2);
    EXPECT_EQ(world.Vessel("Plain").registeredAnimations, 0);
}

// The saved count may differ from the one in the line, because a load holds it within 0 and the
// number of payloads.
struct PayloadsGoneCase {
    const char* name;
    const char* line;
    int savedCurrentPayload;
    std::vector<double> payloadOffsetsZ;  // meshes after the main mesh
    double emptyMass;
};

class PayloadsAlreadyGone : public ::testing::TestWithParam<PayloadsGoneCase> {};

TEST_P(PayloadsAlreadyGone, LeaveTheMeshesAndTheEmptyMass) {
    const PayloadsGoneCase& c = GetParam();
    ModuleWorld world;
    world.Config("Ship", kThreePayloads);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", c.line)));
    const sim::Vessel& v = world.Vessel("Ship");
    // Must stop the test on a mismatch, since the loop below indexes the meshes by the expected
    // count.
    ASSERT_EQ(v.meshes.size(), 1 + c.payloadOffsetsZ.size());
    EXPECT_EQ(v.meshes[0].name, "T\\Ship");
    for (std::size_t i = 0; i < c.payloadOffsetsZ.size(); ++i)
        EXPECT_EQ(v.meshes[1 + i].offset.z, c.payloadOffsetsZ[i]);
    EXPECT_DOUBLE_EQ(v.emptyMass, c.emptyMass);
    const std::vector<std::string> lines = ModuleLines(world, "Ship");
    // This ship has no sequences, so CONFIGURATION and CURRENT_PAYLOAD are its only lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "CURRENT_PAYLOAD " + std::to_string(c.savedCurrentPayload));
}

// With two gone only the 25 of payload 2 is left: 1000 + 25 = 1025. A count of 9 is cut to 3 and
// leaves the bare ship; -2 is raised to 0. At 0 LoadState does not set the empty mass, so 1175 is
// the value from construction.
INSTANTIATE_TEST_SUITE_P(
    Table, PayloadsAlreadyGone,
    ::testing::Values(PayloadsGoneCase{"NoneGone", "", 0, {1, 2, 3}, 1175},
                      PayloadsGoneCase{"TwoGone", "  CURRENT_PAYLOAD 2\n", 2, {3}, 1025},
                      PayloadsGoneCase{"KeyInAnyLetterCase", "  current_payload 1\n", 1, {2, 3}, 1075},
                      PayloadsGoneCase{"BeyondThePayloadsIsAllGone", "  CURRENT_PAYLOAD 9\n", 3, {}, 1000},
                      PayloadsGoneCase{"NegativeIsNoneGone", "  CURRENT_PAYLOAD -2\n", 0, {1, 2, 3}, 1175}),
    [](const ::testing::TestParamInfo<PayloadsGoneCase>& testCase) { return testCase.param.name; });

// The first world ends with its block, so only the text carries state into the second. Ten frames
// move the sequence off the position typed in the scenario. The texts can match exactly because a
// position is saved with six decimals and read as a float, whose error below 1 is too small to
// change the sixth.
TEST(ScenarioState, ASavedScenarioLoadsIntoTheSameState) {
    std::string saved;
    {
        ModuleWorld world;
        world.Config("Ship", kTwoSequences);
        ASSERT_TRUE(world.Load(OrbitingBlock("Ship", "  CONFIGURATION 0\n  SEQ 1 -1 0.25\n")));
        world.Frames(10);
        saved = world.simulation.ScenarioText();
    }
    ModuleWorld again;
    again.Config("Ship", kTwoSequences);
    const std::string path = again.folder.Write("Scenarios/Saved.scn", saved);
    std::string error;
    ASSERT_TRUE(again.simulation.LoadScenario(path, again.folder.root(), error)) << error;
    // Compared before any frame runs, as a frame would move the running sequence on.
    EXPECT_EQ(again.simulation.ScenarioText(), saved);
}

}  // namespace
}  // namespace spacecraft
