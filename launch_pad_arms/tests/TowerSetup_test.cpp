// The tower as the class set-up declares it to the host, and the example
// mesh it relies on.

#include <dlfcn.h>

#include <cmath>
#include <numbers>

#include "platform/MeshFile.h"
#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

// One arm's expected hinge: the mesh group it turns, a point on the axis, the axis direction, and
// the angle swept between positions 0 and 1.
struct ArmPivot {
    const char* arm;
    int group;
    VECTOR3 reference;
    VECTOR3 axis;
    double angleDegrees;
};

// Which mesh group each arm turns, and about what: the mesh and the module
// must agree on this.
const ArmPivot Pivots[] = {
    {"Viz1", 27, {0, 15.55, 6.75}, {1, 0, 0}, 90},         {"Viz2", 28, {0, 15, 6.75}, {1, 0, 0}, 84.6},
    {"Viz3", 25, {0, 12, 6.75}, {1, 0, 0}, 85.86},         {"Viz4", 26, {0, 3.4, 6.75}, {1, 0, 0}, 86.4},
    {"Mach1", 22, {1.5, -12.7, -1.5}, {1, 0, 1}, 29.88},   {"Mach2", 18, {1.3, -12.7, 1.3}, {-1, 0, 1}, 29.88},
    {"Mach3", 23, {-1.3, -12.7, 1.3}, {-1, 0, -1}, 29.88}, {"Mach4", 19, {-1.5, -12.7, -1.5}, {1, 0, -1}, 29.88},
};

// Compares exactly, since these are constants that should reach the host unchanged, not computed
// values.
void ExpectVector(const VECTOR3& actual, const VECTOR3& expected, const std::string& what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

class TowerSetup : public TowerWorld {};

TEST_F(TowerSetup, EachArmTurnsItsOwnMeshGroupAboutItsHinge) {
    Load(Scenario(TowerShip() + LandedProbe()));
    const sim::Vessel& tower = Tower();
    ASSERT_EQ(tower.animations.size(), 8u);
    for (int arm = 0; arm < 8; ++arm) {
        // Animations are matched to pivots by index alone, so the order in which the module
        // creates them has to stay that of this table, Viz1 to Viz4 and then Mach1 to Mach4.
        const ArmPivot& pivot = Pivots[arm];
        const sim::Animation& animation = tower.animations[arm];
        // The mesh is drawn with its arms engaged, so position 1 must be the default state; any
        // other would turn the arms away from their drawn pose by the wrong amount.
        EXPECT_EQ(animation.defaultState, 1.0) << pivot.arm;
        ASSERT_EQ(animation.components.size(), 1u) << pivot.arm;
        const sim::AnimationComponent& component = animation.components[0];
        EXPECT_EQ(component.state0, 0.0);
        EXPECT_EQ(component.state1, 1.0);
        EXPECT_EQ(component.parent, 0u);
        // The type has to be settled before the static_cast below, which would otherwise read some
        // other transform as a rotation.
        ASSERT_EQ(component.transform->Type(), MGROUP_TRANSFORM::ROTATE) << pivot.arm;
        const auto* rotation = static_cast<const MGROUP_ROTATE*>(component.transform);
        EXPECT_EQ(rotation->mesh, 0u);
        ASSERT_EQ(rotation->ngrp, 1u);
        EXPECT_EQ(rotation->grp[0], static_cast<UINT>(pivot.group)) << pivot.arm;
        ExpectVector(rotation->ref, pivot.reference, pivot.arm);
        // The axes are expected as written, not normalised: the Mach axes such as {1, 0, 1} have a
        // length of about 1.41.
        ExpectVector(rotation->axis, pivot.axis, pivot.arm);
        // The angle is held in radians, so it is converted back to degrees and allowed a small
        // error.
        EXPECT_NEAR(rotation->angle * 180.0 / std::numbers::pi, pivot.angleDegrees, 1e-4) << pivot.arm;
    }
}

TEST_F(TowerSetup, MeshEffectsAndBodyAreDeclaredWithoutHostWarnings) {
    Load(Scenario(TowerShip() + LandedProbe()));
    const sim::Vessel& tower = Tower();
    ASSERT_EQ(tower.meshes.size(), 1u);
    EXPECT_EQ(tower.meshes[0].name, "Talvane/TalvaneOmbilic");
    EXPECT_EQ(tower.meshes[0].visibilityMode, MESHVIS_ALWAYS);
    EXPECT_EQ(tower.size, 50.0);
    EXPECT_EQ(tower.emptyMass, 0.0);
    ExpectVector(tower.touchdownPoints[0], {1, 23.65, -1}, "touchdown 1");
    ExpectVector(tower.touchdownPoints[2], {-1, 23.65, 1}, "touchdown 3");

    ASSERT_EQ(tower.propellants.size(), 1u);
    EXPECT_EQ(tower.propellants[0].maxMass, 250.0);
    EXPECT_EQ(tower.propellants[0].mass, 250.0);
    ASSERT_EQ(tower.thrusters.size(), 2u);
    for (const sim::Thruster& thruster : tower.thrusters) {
        EXPECT_EQ(thruster.maxThrust0, 0.0) << "the effects push nothing";
        EXPECT_EQ(thruster.propellant, tower.propellants[0].id);
        EXPECT_EQ(thruster.isp0, 10000.0);
    }
    // The order of creation matters beyond this test: TowerEffects_test.cpp also reads the vent as
    // thruster 0 and the light as thruster 1, and scenario lines such as "THLEVEL 1:1" address
    // them by that number.
    const std::uint64_t vent = tower.thrusters[0].id, light = tower.thrusters[1].id;
    EXPECT_EQ(tower.groups[THGROUP_HOVER].thrusters, std::vector<std::uint64_t>{vent});
    EXPECT_EQ(tower.groups[THGROUP_RETRO].thrusters, std::vector<std::uint64_t>{light});
    EXPECT_TRUE(tower.groups[THGROUP_MAIN].thrusters.empty());

    ASSERT_EQ(tower.exhaustStreams.size(), 2u);
    ExpectVector(tower.exhaustStreams[0].pos, {0, 10.6, 0.85}, "upper plume");
    ExpectVector(tower.exhaustStreams[1].pos, {0, 1.7, 1.4}, "lower plume");
    for (const sim::ExhaustStream& stream : tower.exhaustStreams) {
        // Both plumes hang on the one vent thruster, so a single level starts and stops them
        // together; the eight beams below share the light thruster in the same way.
        EXPECT_EQ(stream.thruster, vent);
        ASSERT_TRUE(stream.hasSpec);
        EXPECT_EQ(stream.spec.srcrate, 30.0);
        EXPECT_EQ(stream.spec.lifetime, 1.5);
        EXPECT_EQ(stream.spec.levelmap, PARTICLESTREAMSPEC::LVL_PSQRT);
        EXPECT_EQ(stream.spec.atmsmap, PARTICLESTREAMSPEC::ATM_PLOG);
        EXPECT_EQ(stream.spec.tex, nullptr);
    }

    ASSERT_EQ(tower.exhausts.size(), 8u);
    for (const sim::Exhaust& beam : tower.exhausts) {
        EXPECT_EQ(beam.thruster, light);
        EXPECT_EQ(beam.texture, "light");
        EXPECT_TRUE(beam.hasPos);
    }
    EXPECT_EQ(tower.exhausts[0].length, 80.0);
    // This direction is about 1.23 long, so the test holds the module to passing it on without
    // normalising it.
    ExpectVector(tower.exhausts[0].dir, {-0.4, 0.6, -1}, "first beam, as written");
    ExpectVector(tower.exhausts[7].pos, {-17, -18.7, -27.5}, "last beam");
}

TEST(TowerMesh, CarriesEveryArmNearItsHinge) {
    sim::MeshInfo mesh;
    std::string error;
    ASSERT_TRUE(sim::ReadMeshFile(std::string(PADSIM_EXAMPLES_DIR) + "/Meshes/Talvane/TalvaneOmbilic.msh", mesh, error))
        << error;
    // The highest group in Pivots is 28, so at least 29 groups are needed before the table may
    // index into them.
    ASSERT_GE(mesh.groups.size(), 29u);
    for (const ArmPivot& pivot : Pivots) {
        const sim::MeshBounds& bounds = mesh.groups[pivot.group].bounds;
        ASSERT_FALSE(bounds.empty) << pivot.arm;
        // The hinge lies on or within a metre of the arm's box.
        double gap = 0;
        // On each axis, below or above is positive only when the hinge lies outside the box on
        // that side. With a box from 0 to 2 and a hinge at 2.4 they are -2.4 and 0.4. Starting
        // from 0, gap ends as the largest overshoot on any one axis, and stays 0 for a hinge
        // inside.
        for (int axis = 0; axis < 3; ++axis) {
            const double below = bounds.min[axis] - pivot.reference[axis];
            const double above = pivot.reference[axis] - bounds.max[axis];
            gap = std::fmax(gap, std::fmax(below, above));
        }
        EXPECT_LE(gap, 1.0) << pivot.arm << " group " << pivot.group;
    }
}

// Loads the module directly, without a simulation, and finds the function by its plain name, which
// therefore has to be exported unmangled.
TEST(TowerModule, ReportsItsReleaseDateAsItsVersion) {
    void* module = dlopen(PADSIM_MODULE_DIR "/libTalvaneArms.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto version = reinterpret_cast<int (*)()>(dlsym(module, "GetModuleVersion"));
    ASSERT_NE(version, nullptr);
    const int date = version();  // yyyymmdd
    EXPECT_GE(date / 10000, 2024);
    // Dividing by 100 drops the day, and the remainder by 100 then leaves the month. The checks
    // bound month and day separately, so a day that its month does not have would still pass.
    EXPECT_GE(date / 100 % 100, 1);
    EXPECT_LE(date / 100 % 100, 12);
    EXPECT_GE(date % 100, 1);
    EXPECT_LE(date % 100, 31);
    // The version pointer leads into the module, so the module may be closed only after the call;
    // date is a copy and does not depend on it.
    dlclose(module);
}

}  // namespace
}  // namespace talvane_test
