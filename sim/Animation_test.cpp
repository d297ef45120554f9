// Animations move the visual's mesh groups; one-off group transforms are
// checked against the visual, the mesh and its group count.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AnimationPose.h"
#include "Simulation.h"
#include "Snapshot.h"
#include "VesselAPI.h"
#include "api/Handles.h"
#include "test_support/CheckedSimulation.h"
#include "testing/TestHost.h"

namespace sim {
namespace {

using test_host::TestHost;

// A point moved by a group's matrix.
VECTOR3 Moved(const GroupMatrix& m, const VECTOR3& p) {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

void ExpectNear(const VECTOR3& a, const VECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(a.z, b.z, 1e-6);
}

struct Animated : ::testing::Test {
    void SetUp() override {
        host.Write("Meshes/Three.msh", "MSHX1\nGROUPS 3\nGEOM 1 0\n0 0 0\nGEOM 1 0\n0 0 0\nGEOM 1 0\n0 0 0\n");
        host.Write("Config/Vessels/Plain.cfg", "Mass = 10\nMeshName = Three\n");
        const std::string scenario = host.WriteScenario(
            "One.scn", "BEGIN_SHIPS\nShip:Plain\n  STATUS Landed Earth\n  POS 0 0\nEND\nEND_SHIPS\n");
        std::string error;
        ASSERT_TRUE(simulation.LoadScenario(scenario, host.root(), error)) << error;
        simulation.CheckWarningsNow();
    }
    VESSEL& ship() { return *simulation.world().vessels.at(0)->object; }
    Visual& visual() { return simulation.world().vessels.at(0)->visuals.at(0); }

    TestHost host;
    test_support::CheckedSimulation simulation;
};

TEST_F(Animated, AnAnimationTurnsItsGroupRelativeToTheModelledState) {
    UINT groups[] = {2};
    MGROUP_ROTATE arm(0, groups, 1, {0, 1, 0}, {2, 0, 0}, static_cast<float>(std::numbers::pi / 2));
    const UINT id = ship().CreateAnimation(1.0);  // the mesh shows state 1
    ship().AddAnimationComponent(id, 0, 1, &arm);

    ASSERT_TRUE(ship().SetAnimation(id, 1.0));
    ExpectNear(Moved(visual().groupTransforms.at({0, 2}), {0, 2, 0}), {0, 2, 0});
    ASSERT_TRUE(ship().SetAnimation(id, 0.0));
    // A quarter turn back about the x axis through (0,1,0): the unnormalised
    // axis counts by its direction only.
    ExpectNear(Moved(visual().groupTransforms.at({0, 2}), {0, 2, 0}), {0, 1, -1});
    EXPECT_DOUBLE_EQ(ship().GetAnimation(id), 0.0);
    EXPECT_EQ(visual().groupTransforms.count({0, 1}), 0u);

    const auto snapshot = VesselSnapshot(simulation.world(), *simulation.world().vessels[0]);
    ASSERT_TRUE(snapshot["meshGroupTransforms"].contains("0:2"));
    EXPECT_NEAR(snapshot["meshGroupTransforms"]["0:2"][2][3].get<double>(), 1.0, 1e-6);
}

TEST_F(Animated, ARangeMapsTheStateAndChildrenFollowTheirParent) {
    UINT base[] = {0}, tip[] = {1};
    MGROUP_TRANSLATE slide(0, base, 1, {0, 0, 4});
    MGROUP_TRANSLATE extend(0, tip, 1, {1, 0, 0});
    const UINT id = ship().CreateAnimation(0.0);
    ANIMATIONCOMPONENT_HANDLE parent = ship().AddAnimationComponent(id, 0.5, 1.0, &slide);
    ship().AddAnimationComponent(id, 0.0, 0.5, &extend, parent);
    ship().SetAnimation(id, 0.25);  // the child half way, the parent not started
    ExpectNear(Moved(visual().groupTransforms.at({0, 0}), {0, 0, 0}), {0, 0, 0});
    ExpectNear(Moved(visual().groupTransforms.at({0, 1}), {0, 0, 0}), {0.5, 0, 0});
    ship().SetAnimation(id, 0.75);  // child done, parent half way and carrying it
    ExpectNear(Moved(visual().groupTransforms.at({0, 0}), {0, 0, 0}), {0, 0, 2});
    ExpectNear(Moved(visual().groupTransforms.at({0, 1}), {0, 0, 0}), {1, 0, 2});
}

// A state change sets the groups of its own animation (and of the
// components that follow it as their parent) and leaves every other group
// alone: the pose is then to the bit the one the whole pose gives. Two
// animations share group 1, and a child in the second follows a component
// of the first.
TEST_F(Animated, AStateChangeSetsTheSamePoseAsTheWholePose) {
    UINT first[] = {0, 1}, second[] = {1}, third[] = {2};
    MGROUP_ROTATE turn(0, first, 2, {0, 0, 1}, {1, 0, 0}, 1.0f);
    MGROUP_TRANSLATE slide(0, second, 1, {0, 2, 0});
    MGROUP_SCALE grow(0, third, 1, {0, 0, 0}, {2, 2, 2});
    const UINT a = ship().CreateAnimation(0.0);
    const UINT b = ship().CreateAnimation(0.5);
    ANIMATIONCOMPONENT_HANDLE parent = ship().AddAnimationComponent(a, 0, 1, &turn);
    ship().AddAnimationComponent(b, 0, 1, &slide);
    ship().AddAnimationComponent(b, 0.2, 0.8, &grow, parent);
    const struct {
        UINT animation;
        double state;
    } steps[] = {{a, 0.3}, {b, 0.9}, {a, 0.3}, {a, 0.7}, {b, 0.1}, {b, 0.1}, {a, 1.0}};
    Vessel& vessel = *simulation.world().vessels.at(0);
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "animation " << step.animation << " to " << step.state);
        ASSERT_TRUE(ship().SetAnimation(step.animation, step.state));
        const auto partial = visual().groupTransforms;
        ApplyAnimationPose(simulation.world(), vessel);
        EXPECT_EQ(partial, visual().groupTransforms);
    }
    // A one-off transform of an animated group is overwritten by the next
    // pose, as the whole pose always did.
    MESHGROUP_TRANSFORM shift;
    shift.nmesh = 0;
    shift.ngrp = 2;
    shift.transform = MESHGROUP_TRANSFORM::TRANSLATE;
    shift.P.transparam.shift = {5, 0, 0};
    ASSERT_TRUE(ship().MeshgroupTransform(vessel.visuals.at(0).handle, shift));
    ASSERT_TRUE(ship().SetAnimation(a, 0.2));
    const auto partial = visual().groupTransforms;
    ApplyAnimationPose(simulation.world(), vessel);
    EXPECT_EQ(partial, visual().groupTransforms);
}

struct GroupTransformCase {
    const char* name;
    int mesh;
    int group;
    bool foreignVisual;
    const char* refusal;  // the warning of a refused transform; null: accepted
};

class GroupTransforms : public Animated, public ::testing::WithParamInterface<GroupTransformCase> {};

TEST_P(GroupTransforms, AreCheckedAgainstVisualMeshAndGroup) {
    const GroupTransformCase& c = GetParam();
    MESHGROUP_TRANSFORM t{};
    t.transform = MESHGROUP_TRANSFORM::TRANSLATE;
    t.P.transparam.shift = {1, 2, 3};
    t.nmesh = c.mesh;
    t.ngrp = c.group;
    const VISHANDLE vis = c.foreignVisual ? ToHandle<VISHANDLE>(424242) : visual().handle;
    if (c.refusal != nullptr) simulation.ExpectWarning(c.refusal);
    EXPECT_EQ(ship().MeshgroupTransform(vis, t), c.refusal == nullptr);
    if (c.refusal == nullptr) {
        EXPECT_TRUE(ship().MeshgroupTransform(vis, t));  // applied once more, relative to the current shape
        ExpectNear(Moved(visual().groupTransforms.at({c.mesh, c.group}), {0, 0, 0}), {2, 4, 6});
    } else {
        EXPECT_EQ(simulation.world().warnings.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupTransforms,
                         ::testing::Values(GroupTransformCase{"LastGroup", 0, 2, false, nullptr},
                                           GroupTransformCase{"GroupBeyondTheMesh", 0, 3, false,
                                                              "mesh 0 has no group 3"},
                                           GroupTransformCase{"NegativeGroup", 0, -1, false, "mesh 0 has no group -1"},
                                           GroupTransformCase{"NoSuchMesh", 1, 0, false, "no mesh at index 1"},
                                           GroupTransformCase{"UnknownVisual", 0, 0, true, "unknown visual handle"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace sim
