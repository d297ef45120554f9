// Payload separation through the module library: the new vessel's place,
// velocity and spin, the spacecraft's mass and meshes, and the focus.

#include <gtest/gtest.h>

#include <string>

#include "OrbiterKeys.h"
#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ExpectVector;
using module_world::ModuleWorld;
using module_world::OrbitingBlock;

// Multiplies row by column, which turns a vector in the ship's own axes into the world's when the
// matrix is the vessel's rotation.
VECTOR3 Rotate(const MATRIX3& m, const VECTOR3& v) {
    return {m.m11 * v.x + m.m12 * v.y + m.m13 * v.z, m.m21 * v.x + m.m22 * v.y + m.m23 * v.z,
            m.m31 * v.x + m.m32 * v.y + m.m33 * v.z};
}

// The offset grows with the index: payload 0 sits at z = 1 and payload 1 at z = 2, so a remaining
// mesh can be told by its z. Text in extra lands in the same section and must end its own lines.
std::string Payload(int n, const std::string& name, double mass, const std::string& extra = "") {
    return "[PAYLOAD_" + std::to_string(n) + "]\nMESHNAME=T\\Payload\nName=" + name + "\nMODULE=Spacecraft\nOFF=(0,0," +
           std::to_string(n + 1) + ")\nMASS=" + std::to_string(mass) + "\n" + extra;
}

// Ship() must write the files before a test loads its world, since the load reads them.
class SeparationTest : public ::testing::Test {
protected:
    // config: more keys of [CONFIG] (only the first section of a name is
    // read); sections: the rest of the file.
    void Ship(const std::string& sections, const std::string& config = "") {
        // The extra keys go before the sections, or they would fall under the last payload's
        // header instead of [CONFIG].
        world.Config("Ship", "[CONFIG]\nMESHNAME=T\\Ship\nVISIBLE=1\nEMPTY_MASS=1000\n" + config + sections);
        // A released vessel is a Spacecraft too and has its configuration under its own name;
        // Probe_2 is the name given when Probe is taken.
        for (const char* name : {"A", "B", "C", "Probe", "Probe_2"}) {
            world.Config(name, "[CONFIG]\nMESHNAME=T\\Payload\nEMPTY_MASS=10\n");
        }
    }
    sim::Vessel& ship() { return world.Vessel("Ship"); }
    // One frame takes the key press and the next makes the release. The key goes to whichever
    // vessel has the focus, so this works on the ship only while it holds it.
    void Jettison() {
        world.Key(OAPI_KEY_J);
        world.Frames(2);
    }
    // The world keeps the focus as an id, so the name is looked up; empty when no vessel has that
    // id.
    std::string FocusName() {
        for (const auto& v : world.simulation.world().vessels) {
            if (v->id == world.simulation.world().focus) return v->name;
        }
        return "";
    }

    ModuleWorld world;
};

TEST_F(SeparationTest, ThePayloadLeavesFromItsPlaceWithItsPushAndSpin) {
    Ship(Payload(0, "Probe", 200, "SPEED=(0,1,0)\n") + "[PAYLOAD_0]\n");
    // With the ship tilted, an offset or push added without rotating it would miss the expected
    // values, and its own spin shows whether the payload inherits it.
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", "  AROT 20 -35 60\n  VROT 1 2 3\n")));
    world.Key(OAPI_KEY_J);
    world.Frames(1);  // the press; the release comes with the next frame
    const sim::FlightState before = ship().state;
    // A frame short enough that the state the payload was made with is what
    // the world holds after it.
    world.Frames(1, 1e-9);
    ASSERT_TRUE(world.Has("Probe"));
    const sim::Vessel& probe = world.Vessel("Probe");
    // At about 7672 m/s the 1e-9 s frame moves the vessel less than 0.00001 m, well inside the
    // tolerance.
    ExpectVector(probe.state.position, before.position + Rotate(before.rotation, {0, 0, 1}), 1e-4);
    ExpectVector(probe.state.velocity, before.velocity + Rotate(before.rotation, {0, 1, 0}), 1e-6);
    ExpectVector(probe.state.angularVelocity, before.angularVelocity + VECTOR3{0, 45, 0}, 1e-6);
    EXPECT_EQ(probe.className, "Spacecraft");
}

TEST_F(SeparationTest, TheSpacecraftLosesThePayloadsMassAndMeshButKeepsItsCockpitView) {
    Ship(Payload(0, "A", 200) + Payload(1, "B", 50));
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    // 1000 of its own plus 200 and 50; releasing A takes off 200 and leaves 1050.
    EXPECT_EQ(ship().emptyMass, 1250);
    Jettison();
    EXPECT_EQ(ship().emptyMass, 1050);
    ASSERT_EQ(ship().meshes.size(), 2u);
    EXPECT_TRUE(ship().meshes[0].visibleInternal);
    EXPECT_EQ(ship().meshes[1].offset.z, 2);  // payload B's
    const std::vector<std::string> lines = world.SavedLines("Ship");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CURRENT_PAYLOAD 1"), lines.end());
}

TEST_F(SeparationTest, OnePayloadPerJInOrderAndTheFocusPayloadTakesTheFocus) {
    // FOCUS counts payloads from 0, so 1 names B: releasing A must leave the focus alone.
    Ship(Payload(0, "A", 10) + Payload(1, "B", 10) + Payload(2, "C", 10), "FOCUS=1\n");
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    Jettison();
    EXPECT_TRUE(world.Has("A"));
    EXPECT_FALSE(world.Has("B"));
    EXPECT_EQ(FocusName(), "Ship");
    Jettison();
    EXPECT_TRUE(world.Has("B"));
    EXPECT_EQ(FocusName(), "B");
    // Keys now go to B; the spacecraft releases no more until it has the focus.
    world.simulation.ScheduleFocus({world.simulation.world().simTime, "Ship"});
    world.Frames(1);
    Jettison();
    EXPECT_TRUE(world.Has("C"));
    EXPECT_EQ(FocusName(), "Ship");
    const std::size_t vessels = world.simulation.world().vessels.size();
    Jettison();  // nothing left
    EXPECT_EQ(world.simulation.world().vessels.size(), vessels);
    EXPECT_EQ(ship().emptyMass, 1000);
}

TEST_F(SeparationTest, TheFocusFollowsTheNewVesselWhenItsNameWasTaken) {
    Ship(Payload(0, "Probe", 10), "FOCUS=0\n");
    // Has to be announced before the release, because an unannounced host warning fails the test.
    world.ExpectWarning("name 'Probe' is taken");
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship") + OrbitingBlock("Probe")));
    Jettison();
    ASSERT_TRUE(world.Has("Probe_2"));
    // Looking the payload up by its configured name would find the older Probe and focus the wrong
    // vessel.
    EXPECT_EQ(FocusName(), "Probe_2");
}

// The name also becomes the test's suffix, so it may hold only letters, digits and underscores.
struct RefusalCase {
    const char* name;
    const char* scenarioLines;
    const char* payloadClass;
    const char* hostWarning;  // when the host, not the module, refuses; else nullptr
};

class RefusedSeparation : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedSeparation, LeavesThePayloadAboard) {
    const RefusalCase& c = GetParam();
    ModuleWorld world;
    world.Config("Ship", std::string("[CONFIG]\nMESHNAME=T\\Ship\nEMPTY_MASS=1000\n[PAYLOAD_0]\nMESHNAME=T\\Payload\n"
                                     "Name=Probe\nMASS=200\nMODULE=") +
                             c.payloadClass + "\n");
    world.Config("Probe", "[CONFIG]\nMESHNAME=T\\Payload\nEMPTY_MASS=10\n");
    if (c.hostWarning != nullptr) world.ExpectWarning(c.hostWarning);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship", c.scenarioLines)));
    world.Key(OAPI_KEY_J);
    // One frame more than a release needs, so a late one would still be seen.
    world.Frames(3);
    EXPECT_FALSE(world.Has("Probe"));
    const sim::Vessel& ship = world.Vessel("Ship");
    // Still 1000 plus the payload's 200: a refused release must change neither mass, meshes nor
    // the saved count.
    EXPECT_EQ(ship.emptyMass, 1200);
    EXPECT_EQ(ship.meshes.size(), 2u);
    const std::vector<std::string> lines = world.SavedLines("Ship");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CURRENT_PAYLOAD 0"), lines.end());
}

// The first two rows are refused by their configuration, without a warning. The last has no
// CONFIGURATION line, so the attempt gets as far as the host, which rejects the class.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSeparation,
    ::testing::Values(RefusalCase{"InLaunchConfiguration", "  CONFIGURATION 0\n", "Spacecraft", nullptr},
                      RefusalCase{"InAnotherConfiguration", "  CONFIGURATION 3\n", "Spacecraft", nullptr},
                      RefusalCase{"ClassTheHostCannotUse", "", "../Spacecraft", "VESSEL::Create(Probe"}),
    [](const ::testing::TestParamInfo<RefusalCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace spacecraft
