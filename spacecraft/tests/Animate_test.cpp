// Animate through the module library, checked on the group transforms the
// host records for the vessel's visual.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "CallTrace.h"
#include "GroupMatrix.h"
#include "OrbiterKeys.h"
#include "api/Handles.h"
#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ExpectVector;
using module_world::ModuleWorld;
using module_world::OrbitingBlock;
using module_world::Transformed;

// Group 1 slides, 2 stretches about x = 1, 3 turns about a vertical axis
// through (1,0,0), and 4 is first shifted and then turned by two components.
const char* const kMoving = R"([CONFIG]
MESHNAME=T\Ship
[ANIM_SEQ_0]
KEY=G
DURATION=4
[ANIM_COMP_0]
SEQ=0
RANGE=(0,0.5)
GROUPS=1
TYPE=TRANSLATE
SHIFT=(0,0,2)
[ANIM_COMP_1]
SEQ=0
GROUPS=2
TYPE=SCALE
REF=(1,0,0)
SCALE=(2,1,1)
[ANIM_COMP_2]
SEQ=0
GROUPS=3
TYPE=ROTATE
ROT_AXIS=(0,1,0)
ROT_PNT=(1,0,0)
ANGLE=90
[ANIM_COMP_3]
SEQ=0
GROUPS=4
TYPE=TRANSLATE
SHIFT=(1,0,0)
[ANIM_COMP_4]
SEQ=0
GROUPS=4
TYPE=ROTATE
ROT_AXIS=(0,0,1)
ANGLE=90
)";

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Config("Ship", kMoving);
        ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    }
    sim::Vessel& ship() { return world.Vessel("Ship"); }
    sim::Visual& visual() { return ship().visuals.front(); }
    static sim::GroupMatrix Group(const sim::Visual& visual, int group) {
        auto it = visual.groupTransforms.find({0, group});
        return it == visual.groupTransforms.end() ? sim::IdentityMatrix() : it->second;
    }
    VECTOR3 Moved(int group, const VECTOR3& p) { return Transformed(Group(visual(), group), p); }

    void RunSequenceTo(double t) {
        world.Key(OAPI_KEY_G);
        world.simulation.RunUntil(t, 0.02);
    }
    double SavedPosition() {
        for (const std::string& line : world.SavedLines("Ship")) {
            double position = 0;
            int index = 0, state = 0;
            if (std::sscanf(line.c_str(), "SEQ %d %d %lf", &index, &state, &position) == 3) return position;
        }
        ADD_FAILURE() << "no SEQ line";
        return 0;
    }

    ModuleWorld world;
};

TEST_F(AnimateTest, AFinishedRunShowsEveryComponentAtItsEndValue) {
    RunSequenceTo(5);
    EXPECT_EQ(ship().registeredAnimations, 2);  // construction and load; the run's own given back
    ExpectVector(Moved(1, {0.5, 0.5, 0.5}), {0.5, 0.5, 2.5});
    ExpectVector(Moved(2, {3, 5, 7}), {5, 5, 7});
    ExpectVector(Moved(2, {1, 2, 3}), {1, 2, 3});
    ExpectVector(Moved(3, {2, 0, 0}), {1, 0, -1}, 1e-6);
    ExpectVector(Moved(3, {1, 4, 0}), {1, 4, 0}, 1e-6);
    // Shifted, then turned: the components compose in index order.
    ExpectVector(Moved(4, {0, 0, 0}), {0, 1, 0}, 1e-6);
    EXPECT_TRUE(sim::IsIdentity(Group(visual(), 0)));
    EXPECT_TRUE(sim::IsIdentity(Group(visual(), 5)));
}

TEST_F(AnimateTest, MidRunTheGroupsStandAtTheSequencePosition) {
    RunSequenceTo(1);
    const double p = SavedPosition();
    ASSERT_GT(p, 0.1);
    ASSERT_LT(p, 0.5);
    ExpectVector(Moved(1, {0, 0, 0}), {0, 0, 2 * p / 0.5}, 1e-6);
    ExpectVector(Moved(2, {3, 0, 0}), {1 + 2 * (1 + p), 0, 0}, 1e-6);
}

TEST_F(AnimateTest, RunningBackRevertsEveryGroupToItsModelledShape) {
    RunSequenceTo(5);
    RunSequenceTo(10);
    for (int group = 0; group < 8; ++group) {
        const sim::GroupMatrix m = Group(visual(), group);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], sim::IdentityMatrix()[i], 1e-9) << "group " << group;
    }
}

TEST_F(AnimateTest, ARecreatedVisualIsGivenTheRememberedValues) {
    RunSequenceTo(5);  // stopped up
    const sim::LoadedModule& module = world.Module(ship());
    const VISHANDLE old = visual().handle;
    module.visualDestroyed(ship().object, old, 1);
    sim::Visual fresh;
    fresh.handle = sim::ToHandle<VISHANDLE>(world.simulation.world(), world.simulation.world().nextId++);
    ship().visuals.push_back(fresh);
    module.visualCreated(ship().object, fresh.handle, 1);
    const sim::Visual& now = ship().visuals.back();
    for (int group = 0; group < 8; ++group) {
        const sim::GroupMatrix a = Group(ship().visuals.front(), group), b = Group(now, group);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(b[i], a[i], 1e-12) << "group " << group;
    }
    // Running back on the new visual brings it to its modelled shape; the
    // old one, no longer the vessel's, is left as it was.
    RunSequenceTo(10);
    ExpectVector(Transformed(Group(now, 1), {0, 0, 0}), {0, 0, 0}, 1e-9);
    ExpectVector(Transformed(Group(ship().visuals.front(), 1), {0, 0, 0}), {0, 0, 2});
}

TEST_F(AnimateTest, WithoutAVisualNothingIsTransformed) {
    const sim::LoadedModule& module = world.Module(ship());
    module.visualDestroyed(ship().object, visual().handle, 0);
    // A second reference to a visual does not make it the vessel's.
    sim::Visual other;
    other.handle = sim::ToHandle<VISHANDLE>(world.simulation.world(), world.simulation.world().nextId++);
    ship().visuals.push_back(other);
    module.visualCreated(ship().object, other.handle, 2);
    RunSequenceTo(5);
    for (const auto& [group, matrix] : ship().visuals.front().groupTransforms) EXPECT_TRUE(sim::IsIdentity(matrix));
    EXPECT_TRUE(ship().visuals.back().groupTransforms.empty());
    // The run went on all the same.
    EXPECT_DOUBLE_EQ(SavedPosition(), 1.0);
}

// Group 4 is shifted by sequence 0 and then turned by sequence 1; group 5
// is shifted by sequence 1 alone.
const char* const kTwoSequences = R"([CONFIG]
MESHNAME=T\Ship
[ANIM_SEQ_0]
KEY=G
DURATION=4
[ANIM_SEQ_1]
KEY=K
DURATION=1
[ANIM_COMP_0]
SEQ=0
GROUPS=4
TYPE=TRANSLATE
SHIFT=(1,0,0)
[ANIM_COMP_1]
SEQ=1
GROUPS=4
TYPE=ROTATE
ROT_AXIS=(0,0,1)
ANGLE=90
[ANIM_COMP_2]
SEQ=1
GROUPS=5
TYPE=TRANSLATE
SHIFT=(0,0,3)
)";

// The groups the module transformed while frames ran, one entry per call.
std::vector<int> TransformedGroups(ModuleWorld& world, double until) {
    std::ostringstream trace;
    sim::SetTraceOutput(&trace);
    world.simulation.RunUntil(until, 0.02);
    sim::SetTraceOutput(nullptr);
    std::vector<int> groups;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json call = nlohmann::json::parse(line);
        if (call["call"] == "MeshgroupTransform") groups.push_back(call["arguments"][1]["group"].get<int>());
    }
    return groups;
}

TEST(AnimateCalls, OnlyWhatMovesIsSentAndASharedGroupKeepsItsOrder) {
    ModuleWorld world;
    world.Config("Ship", kTwoSequences);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    sim::Vessel& ship = world.Vessel("Ship");
    const sim::Visual& visual = ship.visuals.front();
    // The new visual holds every driven group, at rest.
    for (int group : {4, 5}) {
        ASSERT_EQ(visual.groupTransforms.count({0, group}), 1u) << "group " << group;
        EXPECT_TRUE(sim::IsIdentity(visual.groupTransforms.at({0, group}))) << "group " << group;
    }
    EXPECT_TRUE(TransformedGroups(world, 0.5).empty()) << "frames in which no sequence moves send nothing";

    world.simulation.ScheduleKey({world.simulation.world().simTime, OAPI_KEY_K, {}, "K"});
    world.simulation.RunUntil(2.0, 0.02);  // sequence 1 runs to its end and stops
    EXPECT_TRUE(TransformedGroups(world, 2.5).empty()) << "a finished run sends nothing more";

    world.simulation.ScheduleKey({world.simulation.world().simTime, OAPI_KEY_G, {}, "G"});
    const std::vector<int> groups = TransformedGroups(world, 7.5);
    ASSERT_FALSE(groups.empty());
    for (int group : groups) EXPECT_EQ(group, 4) << "group 5 stands still; only group 4 has a moving component";
    // Shifted first, then turned by 90 degrees, as the components' order says.
    const auto Moved = [&](int group, const VECTOR3& p) {
        return Transformed(visual.groupTransforms.at({0, group}), p);
    };
    ExpectVector(Moved(4, {0, 0, 0}), {0, 1, 0}, 1e-6);
    ExpectVector(Moved(4, {0, 1, 0}), {-1, 1, 0}, 1e-6);
    ExpectVector(Moved(5, {0, 0, 0}), {0, 0, 3});
}

}  // namespace
}  // namespace spacecraft
