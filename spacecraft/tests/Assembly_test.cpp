// The spacecraft as the host sees it after construction: the calls in
// their order (from the host's call trace) and what they declared.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Trace.h"
#include "tests/ModuleWorld.h"

namespace spacecraft {
namespace {

using module_world::ExpectVector;
using module_world::ModuleWorld;
using module_world::OrbitingBlock;

// The bare OFF= lines close their exhaust families, because a missing exhaust section would read
// as one more exhaust, up to the limit. The four thrusts and the four CW values all differ, so
// swapped arguments show. EX_ATT_2 names no axis and is the exhaust without a mode.
const char* const kShip = R"([CONFIG]
MESHNAME=T\Ship
SIZE=3
VISIBLE=1
CAMERA=(0,1,2)
EMPTY_MASS=1000
FUEL_MASS=200
MAIN_THRUST=5000
RETRO_THRUST=600
HOVER_THRUST=700
ATTITUDE_THRUST=80
ISP=3000
TRIM=0.2
PMI=(2,3,4)
CW_Z_POS=0.3
CW_Z_NEG=0.4
CW_X=0.5
CW_Y=0.6
CROSS_SECTION=(5,6,7)
PITCH_MOMENT_SCALE=0.01
BANK_MOMENT_SCALE=0.02
ROT_DRAG=(0.7,0.8,0.9)
WING_ASPECT=4
WING_EFFECTIVENESS=2
[LIFT]
PT0=(-10,-0.5)
PT1=(10,0.5)
[DOCK_0]
POS=(0,0,2)
DIR=(0,0,1)
ROT=(0,1,0)
[DOCK_1]
POS=(0,1,0)
DIR=(0,1,0)
ROT=(0,0,1)
[EX_MAIN_0]
OFF=(0,0,-3)
DIR=(0,0,1)
LENGTH=5
WIDTH=0.5
[EX_MAIN_1]
OFF=
[EX_HOVER_0]
OFF=(0,-1,0)
DIR=(0,1,0)
LENGTH=2
WIDTH=0.3
[EX_HOVER_1]
OFF=
[EX_RETRO_0]
OFF=(0,0,3)
DIR=(0,0,-1)
LENGTH=1
WIDTH=0.2
[EX_RETRO_1]
OFF=
[EX_ATT_0]
OFF=(1,0,0)
DIR=(0,1,0)
LENGTH=0.4
WIDTH=0.1
ROT_AXIS=Y
ROT_CW=1
[EX_ATT_1]
OFF=(-1,0,0)
DIR=(0,-1,0)
LENGTH=0.6
WIDTH=0.2
ROT_AXIS=z
ROT_CW=-1
LIN_AXIS=X
LIN_CW=1
[EX_ATT_2]
OFF=(0,1,0)
[EX_ATT_3]
OFF=
[PAYLOAD_0]
MESHNAME=T\Payload
OFF=(0,0,1)
MASS=100
[PAYLOAD_1]
MESHNAME=T\Payload
OFF=(0,0,2)
MASS=50
[ANIM_SEQ_0]
KEY=G
)";

// The module's calls on its own vessel while it is created, from the first
// ClearMeshes to the registration of its animation.
std::vector<nlohmann::json> ConstructionCalls(const std::string& trace) {
    std::vector<nlohmann::json> calls;
    std::istringstream lines(trace);
    std::string line;
    bool started = false;
    while (std::getline(lines, line)) {
        // A line that is not JSON makes parse throw. The const operator[] used below needs its key
        // to exist, so each line must carry both vessel and call.
        const nlohmann::json call = nlohmann::json::parse(line);
        if (call["vessel"] != "Ship") continue;
        // Set ahead of the filter so that the opening ClearMeshes is itself recorded. The flag
        // never goes back to false, so the second ClearMeshes, before the first AddMesh, stays in
        // the list too.
        if (call["call"] == "ClearMeshes") started = true;
        // Clock reads are dropped wherever they fall, so the expected order does not depend on how
        // often the time is asked for.
        if (!started || call["call"] == "oapiGetSimTime") continue;
        calls.push_back(call);
        // The push comes first, so RegisterAnimation closes the list. If it never comes, the list
        // runs on to the end of the trace.
        if (call["call"] == "RegisterAnimation") break;
    }
    return calls;
}

// Captures the trace during Load and compares the filtered call names as one sequence, then checks
// selected arguments by their position in it.
TEST(Assembly, DeclaresTheVesselInItsOrder) {
    ModuleWorld world;
    world.Config("Ship", kShip);
    std::ostringstream trace;
    sim::SetTraceOutput(&trace);
    const bool loaded = world.Load(OrbitingBlock("Ship"));
    // Detached before the assertion, which returns early on failure: trace is destroyed before
    // world, so a call traced later would write to a dead stream.
    sim::SetTraceOutput(nullptr);
    ASSERT_TRUE(loaded);

    const std::vector<nlohmann::json> calls = ConstructionCalls(trace.str());
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call["call"]);
    // Repeated names follow kShip: four engines, a DockCount and CreateDock pair for each of two
    // docks, one exhaust each for main, hover and retro. The attitude exhausts have one, two and
    // no modes, hence that many AddAttExhaustMode calls after each AddAttExhaustRef. The three
    // AddMesh calls are the ship and its two payloads.
    const std::vector<std::string> expected = {"ClearMeshes",
                                               "ClearExhaustRefs",
                                               "ClearAttExhaustRefs",
                                               "SetSize",
                                               "SetEmptyMass",
                                               "SetMaxFuelMass",
                                               "SetISP",
                                               "SetMaxThrust",
                                               "SetMaxThrust",
                                               "SetMaxThrust",
                                               "SetMaxThrust",
                                               "SetLiftCoeffFunc",
                                               "SetTrimScale",
                                               "SetCW",
                                               "SetWingAspect",
                                               "SetWingEffectiveness",
                                               "SetCrossSections",
                                               "SetRotDrag",
                                               "SetPMI",
                                               "SetPitchMomentScale",
                                               "SetBankMomentScale",
                                               "DockCount",
                                               "CreateDock",
                                               "DockCount",
                                               "CreateDock",
                                               "AddExhaustRef",
                                               "AddExhaustRef",
                                               "AddExhaustRef",
                                               "AddAttExhaustRef",
                                               "AddAttExhaustMode",
                                               "AddAttExhaustRef",
                                               "AddAttExhaustMode",
                                               "AddAttExhaustMode",
                                               "AddAttExhaustRef",
                                               "SetCameraOffset",
                                               "SetTouchdownPoints",
                                               "ClearMeshes",
                                               "AddMesh",
                                               "SetMeshVisibleInternal",
                                               "AddMesh",
                                               "AddMesh",
                                               "RegisterAnimation"};
    // Stops here on a mismatch, since the positions used below would then mean other calls or lie
    // past the end.
    ASSERT_EQ(names, expected);

    auto arguments = [&](std::size_t i) { return calls[i]["arguments"]; };
    EXPECT_EQ(arguments(4)[0], 1150.0);  // empty mass with both payloads
    // Positions 7 to 10 are the SetMaxThrust calls. Their first argument counts 0 to 3 in the
    // order main, retro, hover, attitude, which is not the order in which the exhausts are added.
    for (int engine = 0; engine < 4; ++engine) EXPECT_EQ(arguments(7 + engine)[0], engine);
    EXPECT_EQ(arguments(7)[1], 5000.0);
    EXPECT_EQ(arguments(8)[1], 600.0);
    EXPECT_EQ(arguments(9)[1], 700.0);
    EXPECT_EQ(arguments(10)[1], 80.0);
    EXPECT_EQ(arguments(13), nlohmann::json::parse("[0.3,0.4,0.5,0.6]"));
    // Main, hover, retro: exhaust types 0, 2, 1.
    EXPECT_EQ(arguments(25)[0], 0);
    EXPECT_EQ(arguments(26)[0], 2);
    EXPECT_EQ(arguments(27)[0], 1);
}

TEST(Assembly, DeclaredValuesReachTheHost) {
    ModuleWorld world;
    world.Config("Ship", kShip);
    ASSERT_TRUE(world.Load(OrbitingBlock("Ship")));
    const sim::Vessel& v = world.Vessel("Ship");
    EXPECT_EQ(v.emptyMass, 1150);
    EXPECT_EQ(v.size, 3);
    ExpectVector(v.cameraOffset, {0, 1, 2});
    ExpectVector(v.pmi, {2, 3, 4});
    ExpectVector(v.crossSections, {5, 6, 7});
    ExpectVector(v.rotDrag, {0.7, 0.8, 0.9});
    EXPECT_EQ(v.cwZPositive, 0.3);
    EXPECT_EQ(v.cwY, 0.6);
    EXPECT_EQ(v.trimScale, 0.2);
    EXPECT_EQ(v.wingAspect, 4);
    EXPECT_EQ(v.wingEffectiveness, 2);
    EXPECT_EQ(v.pitchMomentScale, 0.01);
    EXPECT_EQ(v.bankMomentScale, 0.02);
    EXPECT_EQ(v.maxThrust[ENGINE_HOVER], 700);
    EXPECT_EQ(v.isp, 3000);

    ASSERT_NE(v.liftFunction, nullptr);
    // Five degrees lies three quarters of the way from -10 to 10, so the curve gives -0.5 + 0.75 *
    // 1.0 = 0.25.
    EXPECT_NEAR(v.liftFunction(5 * module_world::kDegree), 0.25, 1e-9);

    ASSERT_EQ(v.docks.size(), 2u);
    ExpectVector(v.docks[1].pos, {0, 1, 0});
    ExpectVector(v.docks[1].dir, {0, 1, 0});
    ExpectVector(v.docks[1].rot, {0, 0, 1});

    ASSERT_EQ(v.exhaustRefs.size(), 3u);
    // Index 1 is the hover exhaust because the families are added main, hover, retro.
    const sim::ExhaustRef& hover = v.exhaustRefs[1];
    EXPECT_EQ(hover.type, EXHAUST_HOVER);
    ExpectVector(hover.pos, {0, -1, 0});
    ExpectVector(hover.dir, {0, 1, 0});
    EXPECT_EQ(hover.length, 2);
    EXPECT_EQ(hover.width, 0.3);

    // Width before length; a rotation mode, both modes, no mode.
    ASSERT_EQ(v.attExhaustRefs.size(), 3u);
    EXPECT_EQ(v.attExhaustRefs[0].width, 0.1);
    EXPECT_EQ(v.attExhaustRefs[0].length, 0.4);
    using Modes = std::vector<std::array<int, 3>>;
    EXPECT_EQ(v.attExhaustRefs[0].modes, (Modes{{ATTMODE_ROT, 1, 1}}));
    // Axis letters become numbers in either case: ROT_AXIS=z with ROT_CW=-1 gives {2, -1}, and
    // LIN_AXIS=X with LIN_CW=1 gives {0, 1}. The rotation mode comes before the linear one.
    EXPECT_EQ(v.attExhaustRefs[1].modes, (Modes{{ATTMODE_ROT, 2, -1}, {ATTMODE_LIN, 0, 1}}));
    EXPECT_TRUE(v.attExhaustRefs[2].modes.empty());

    ASSERT_EQ(v.meshes.size(), 3u);
    EXPECT_EQ(v.meshes[0].name, "T\\Ship");
    EXPECT_TRUE(v.meshes[0].visibleInternal);
    // Payload meshes follow the ship's own, so index 2 is PAYLOAD_1 at its OFF of (0,0,2).
    ExpectVector(v.meshes[2].offset, {0, 0, 2});
}

// Two ways to have no points: no [LIFT] section at all, and an empty PT0, which ends the list
// before PT1 counts.
TEST(Assembly, AFileWithoutLiftGivesTheHostNoLiftFunction) {
    ModuleWorld world;
    world.Config("Plain", "[CONFIG]\nMESHNAME=T\\Ship\n");
    world.Config("EmptyFirst", "[CONFIG]\nMESHNAME=T\\Ship\n[LIFT]\nPT0=\nPT1=(10,1)\n");
    ASSERT_TRUE(world.Load(OrbitingBlock("Plain") + OrbitingBlock("EmptyFirst")));
    EXPECT_EQ(world.Vessel("Plain").liftFunction, nullptr);
    EXPECT_EQ(world.Vessel("EmptyFirst").liftFunction, nullptr);
}

// The lift function is called with nothing but an angle, so the curve has to belong to the
// function itself. Loading all eleven vessels before the first check shows whether a later one
// overwrites an earlier curve.
TEST(Assembly, ElevenVesselsWithCurvesEachFlyTheirOwn) {
    ModuleWorld world;
    std::string blocks;
    for (int i = 0; i < 11; ++i) {
        const std::string name = "Glider" + std::to_string(i);
        // A single point makes a constant curve: Glider0 gives 0.1 and Glider10 gives 1.1, also at
        // the 0.05 asked for below, away from the point's own angle of 0.
        world.Config(name, "[CONFIG]\nMESHNAME=T\\Ship\n[LIFT]\nPT0=(0," + std::to_string(0.1 * (i + 1)) + ")\n");
        blocks += OrbitingBlock(name);
    }
    ASSERT_TRUE(world.Load(blocks));
    for (int i = 0; i < 11; ++i) {
        const sim::Vessel& v = world.Vessel("Glider" + std::to_string(i));
        ASSERT_NE(v.liftFunction, nullptr) << i;
        EXPECT_NEAR(v.liftFunction(0.05), 0.1 * (i + 1), 1e-12) << "vessel " << i;
    }
}

// Both vessels live in one world at the same time, so a mass shared between them would show as two
// equal values instead of 100 and 200.
TEST(Assembly, TwoVesselsOfOneClassReadTheFilesOfTheirNames) {
    ModuleWorld world;
    world.Config("Alpha", "[CONFIG]\nMESHNAME=T\\Ship\nEMPTY_MASS=100\n");
    world.Config("Beta", "[CONFIG]\nMESHNAME=T\\Ship\nEMPTY_MASS=200\n");
    ASSERT_TRUE(world.Load(OrbitingBlock("Alpha") + OrbitingBlock("Beta")));
    EXPECT_EQ(world.Vessel("Alpha").emptyMass, 100);
    EXPECT_EQ(world.Vessel("Beta").emptyMass, 200);
}

}  // namespace
}  // namespace spacecraft
