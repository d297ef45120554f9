// The build: what the launcher declares to the host for the stack on the pad.

#include <cmath>
#include <string>
#include <vector>

#include "LauncherTestHost.h"

namespace multistage {

namespace {

using namespace launcher_test;

// Wide enough for expected values typed to seven decimals, such as 34.8958333 for 418.75 / 12.
constexpr double Tolerance = 1e-6;

// Keeps the order of the mesh slots, so the comparisons below also check the order in which the
// build adds meshes.
std::vector<VECTOR3> MeshOffsets(const sim::Vessel& v) {
    std::vector<VECTOR3> offsets;
    for (const auto& slot : PresentMeshes(v)) offsets.push_back(slot.offset);
    return offsets;
}

// The size check comes first because a fatal assertion leaves this helper, which keeps the loop
// from indexing past the shorter list. The calling case still runs on.
void ExpectOffsets(const std::vector<VECTOR3>& actual, const std::vector<VECTOR3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(Near(actual[i], expected[i], 1e-4)) << i << ": " << Text(actual[i]);
}

// About 2.1213, the x and the y of the first booster.
const double R = 3.0 * std::sqrt(0.5);  // OFF (3,0,1) turned by 45°

// A case gives its name, the configuration text, the mesh names it uses and a check. The check
// compares the launcher's own records with what the simulated host holds for the vessel, so
// handles are matched through Id.
const LauncherCase BuildCases[] = {
    {"OneStageFigures",
     "[MISC]\nCOG=2\n[STAGE_1]\nMESHNAME=S\nOFF=(0,0,0)\nHEIGHT=20\nDIAMETER=5\nThrust=1000000\n"
     "FuelMass=40000\nEmptyMass=5000\nBurnTime=100\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_NEAR(v.size, 11.0, Tolerance);
         // The camera's z is the length of the stack, top minus bottom: 10 - (-10) = 20.
         EXPECT_TRUE(Near(v.cameraOffset, {0, 0, 20}));
         // The figures of a solid cylinder per unit of mass, with radius 2.5 and height 20: (3 ×
         // 6.25 + 400) / 12 = 34.8958 across the axis and 6.25 / 2 = 3.125 about it.
         EXPECT_TRUE(Near(v.pmi, {34.8958333, 34.8958333, 3.125}, Tolerance));
         // From the side 20 × 5 = 100 m², along the axis π × 2.5² = 19.635 m².
         EXPECT_TRUE(Near(v.crossSections, {100, 100, 19.6349541}, Tolerance));
         // The value about the long axis equals 0.7 × 5 / 20, diameter over length.
         EXPECT_TRUE(Near(v.rotDrag, {0.7, 0.7, 0.175}, Tolerance));
         EXPECT_EQ(v.cwZPositive, 0.2);
         EXPECT_EQ(v.cwZNegative, 0.5);
         EXPECT_EQ(v.cwX, 1.5);
         EXPECT_EQ(v.cwY, 1.5);
         // The bottom of the stack is at -10 and COG=2 puts the touchdown points 2 m below it.
         EXPECT_TRUE(Near(v.touchdownPoints[0], {0, 10, -12}));
         EXPECT_TRUE(Near(v.touchdownPoints[1], {10, 0, -12}));
         EXPECT_TRUE(Near(v.touchdownPoints[2], {-10, 0, -12}));
         // The 40000 kg of fuel belong to the tank and must not appear here.
         EXPECT_EQ(v.emptyMass, 5000.0);
         EXPECT_EQ(v.maxThrust[ENGINE_RETRO], 0.0);
         EXPECT_EQ(v.maxThrust[ENGINE_HOVER], 0.0);
         // The stage's thruster, fed by its tank, is the main engine.
         const sim::Thruster* main = FindThruster(v, l.stages[0].thruster);
         ASSERT_NE(main, nullptr);
         EXPECT_EQ(main->maxThrust0, 1000000.0);
         // Thrust × burn time / fuel mass: 1000000 × 100 / 40000 = 2500 m/s.
         EXPECT_EQ(main->isp0, 2500.0);
         // A zero reference value means that the specific impulse does not vary with ambient
         // pressure; 101400 Pa is the host's default reference.
         EXPECT_EQ(main->ispRef, 0.0);
         EXPECT_EQ(main->pRef, 101400.0);
         EXPECT_EQ(main->propellant, Id(l.stages[0].tank));
         EXPECT_EQ(v.defaultPropellant, Id(l.stages[0].tank));
         EXPECT_EQ(v.groups[THGROUP_MAIN].thrusters, std::vector<std::uint64_t>{main->id});
         const sim::Propellant* tank = FindPropellant(v, l.stages[0].tank);
         ASSERT_NE(tank, nullptr);
         EXPECT_EQ(tank->maxMass, 40000.0);
         EXPECT_EQ(tank->mass, 40000.0);
         // One flame at the stage's tail.
         ASSERT_EQ(v.exhausts.size(), 1u);
         // Half the stage's height of 20 below its centre.
         EXPECT_TRUE(Near(v.exhausts[0].pos, {0, 0, -10}));
         EXPECT_TRUE(Near(v.exhausts[0].dir, {0, 0, -1}));
         EXPECT_EQ(v.exhausts[0].length, 8.0);
         EXPECT_EQ(v.exhausts[0].width, 1.0);
     }},
    {"AttitudeThrustersOfStageOne",
     "[STAGE_1]\nMESHNAME=S\nThrust=1000000\nFuelMass=1000\nBurnTime=10\nPitchThrust=0\nRollThrust=500\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         // PitchThrust=0 is a value of its own and gives no thrust; YawThrust is left out, and
         // that is what asks for the automatic figure.
         const double expected[3] = {0.0, 500.0, 174000.0};  // pitch, bank, yaw (automatic)
         // Slots go in pairs at opposite ends of a 1 m arm and push in opposite directions, so a
         // pair turns the vessel without moving it. Slots 0 and 1, for instance, push up at z 1
         // and down at z -1.
         const VECTOR3 positions[12] = {{0, 0, 1}, {0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0},
                                        {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}, {0, 0, -1}};
         const VECTOR3 directions[12] = {{0, 1, 0},  {0, -1, 0}, {0, -1, 0}, {0, 1, 0},  {0, 1, 0},  {0, -1, 0},
                                         {0, -1, 0}, {0, 1, 0},  {1, 0, 0},  {-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}};
         for (int slot = 0; slot < 12; ++slot) {
             const sim::Thruster* t = FindThruster(v, l.attThrusters[slot]);
             ASSERT_NE(t, nullptr) << slot;
             EXPECT_EQ(t->maxThrust0, expected[slot / 4]) << slot;
             EXPECT_TRUE(Near(t->pos, positions[slot])) << slot;
             EXPECT_TRUE(Near(t->dir, directions[slot])) << slot;
             // The stage's own value is 1000000 × 10 / 1000 = 10000. A million times that lets
             // steering draw on the main tank with hardly any loss of fuel.
             EXPECT_EQ(t->isp0, 10000.0 * 1000000.0) << slot;
             EXPECT_EQ(t->propellant, Id(l.stages[0].tank)) << slot;
         }
         const THGROUP_TYPE pairs[6] = {THGROUP_ATT_PITCHUP,   THGROUP_ATT_PITCHDOWN, THGROUP_ATT_BANKLEFT,
                                        THGROUP_ATT_BANKRIGHT, THGROUP_ATT_YAWRIGHT,  THGROUP_ATT_YAWLEFT};
         for (int pair = 0; pair < 6; ++pair) {
             // Pair 3, bank right, is slots 6 and 7. The comparison covers the order within the
             // group too.
             const std::vector<std::uint64_t> members{Id(l.attThrusters[pair * 2]), Id(l.attThrusters[pair * 2 + 1])};
             EXPECT_EQ(v.groups[pairs[pair]].thrusters, members) << pair;
         }
     }},
    {"BoostersSpreadAboutTheAxis",
     "[BOOSTER_1]\nN=4\nMESHNAME=M\nOFF=(3,0,1)\nANGLE=45\nDIAMETER=4\nHEIGHT=20\nTHRUST=100\nFuelMass=10\n"
     "EmptyMass=7\nBurnTime=1\n[STAGE_1]\nMESHNAME=S\nEmptyMass=1\n",
     {"S", "M_1", "M_2", "M_3", "M_4"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         // The boosters stand at 45, 135, 225 and 315 degrees, and their meshes come before the
         // stage's.
         ExpectOffsets(MeshOffsets(v), {{R, R, 1}, {-R, R, 1}, {-R, -R, 1}, {R, -R, 1}, {0, 0, 0}});
         const auto meshes = PresentMeshes(v);
         EXPECT_EQ(meshes[2].name, "M_3");
         // Four boosters of 7 kg and the stage's 1 kg.
         EXPECT_EQ(v.emptyMass, 29.0);
         const sim::Thruster* group = FindThruster(v, l.boosters[0].thruster);
         ASSERT_NE(group, nullptr);
         // One thruster and one tank serve the whole group, so thrust and fuel are four times the
         // configured ones. The specific impulse stays that of one booster: 100 × 1 / 10 = 10.
         EXPECT_EQ(group->maxThrust0, 400.0);
         EXPECT_EQ(group->isp0, 10.0);
         EXPECT_EQ(group->propellant, Id(l.boosters[0].tank));
         EXPECT_EQ(FindPropellant(v, l.boosters[0].tank)->maxMass, 40.0);
         // Without engine positions: one flame per booster at its bottom,
         // half the diameter wide and ten widths long.
         ASSERT_EQ(v.exhausts.size(), 5u);
         EXPECT_EQ(v.exhausts[1].thruster, group->id);
         // Booster 2 has its centre at z 1 and is 20 high, so its bottom is at 1 - 10 = -9.
         EXPECT_TRUE(Near(v.exhausts[1].pos, {-R, R, -9}, 1e-4));
         EXPECT_EQ(v.exhausts[1].width, 2.0);
         EXPECT_EQ(v.exhausts[1].length, 20.0);
     }},
    {"BoosterEnginesTurnWithTheBooster",
     "[BOOSTER_1]\nN=2\nMESHNAME=M\nOFF=(3,0,0)\nENG_1=(1,0,-10)\nENG_2=(0,1,-10)\nENG_DIAMETER=0.8\n"
     "ENG_PSTREAM1=srb_exhaust\n[STAGE_1]\nMESHNAME=S\n",
     {"S", "M_1", "M_2"},
     {},
     [](const MultistageVessel&, const sim::Vessel& v) {
         // Two engines on each of two boosters, and one flame for the stage.
         ASSERT_EQ(v.exhausts.size(), 5u);
         // Booster 2 sits at 180°: its engines turn with it.
         EXPECT_TRUE(Near(v.exhausts[0].pos, {4, 0, -10}, 1e-9));
         // The engine position is added to the booster's offset before the turn: (3,0,0) +
         // (0,1,-10) = (3,1,-10), which 180 degrees turn into (-3,-1,-10) for booster 2.
         EXPECT_TRUE(Near(v.exhausts[1].pos, {3, 1, -10}, 1e-9));
         EXPECT_TRUE(Near(v.exhausts[2].pos, {-4, 0, -10}, 1e-9));
         EXPECT_TRUE(Near(v.exhausts[3].pos, {-3, -1, -10}, 1e-9));
         EXPECT_EQ(v.exhausts[0].width, 0.8);
         // Ten widths of 0.8. The product may be off in the last bit, so the comparison allows for
         // rounding.
         EXPECT_DOUBLE_EQ(v.exhausts[0].length, 8.0);
         // One stream per flame, where the flame is.
         ASSERT_EQ(v.exhaustStreams.size(), 4u);
         EXPECT_TRUE(Near(v.exhaustStreams[3].pos, {-3, -1, -10}, 1e-9));
         // The file defines no streams of its own, so this rate comes from the built-in
         // srb_exhaust.
         EXPECT_EQ(v.exhaustStreams[3].spec.srcrate, 20.0);
     }},
    {"OnlyTheCurrentStageFeedsTheMainEngine",
     "[STAGE_1]\nMESHNAME=S\nFuelMass=100\n[STAGE_2]\nMESHNAME=S\nOFF=(0.5,0,25)\nFuelMass=50\n"
     "ENG_1=(1,0,-3)\nENG_2=(-1,0,-3)\nENG_DIAMETER=0.5\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         const sim::Thruster* upper = FindThruster(v, l.stages[1].thruster);
         ASSERT_NE(upper, nullptr);
         // No tank yet: SeparateStage links it when stage 2 becomes current.
         EXPECT_EQ(upper->propellant, 0u);
         EXPECT_EQ(FindPropellant(v, l.stages[1].tank)->maxMass, 50.0);
         EXPECT_EQ(v.groups[THGROUP_MAIN].thrusters, std::vector<std::uint64_t>{Id(l.stages[0].thruster)});
         // The top stage is declared first; its flames stand at its engine
         // heights, measured from the stage's own centre.
         ASSERT_EQ(v.exhausts.size(), 3u);
         // Sideways the stage's own offset counts: 0.5 + 1 = 1.5 and 0.5 - 1 = -0.5.
         EXPECT_TRUE(Near(v.exhausts[0].pos, {1.5, 0, -3}));
         EXPECT_TRUE(Near(v.exhausts[1].pos, {-0.5, 0, -3}));
         EXPECT_EQ(v.exhausts[0].width, 0.5);
         ExpectOffsets(MeshOffsets(v), {{0.5, 0, 25}, {0, 0, 0}});
     }},
    {"PayloadHiddenUnderTheFairing",
     "[STAGE_1]\nMESHNAME=S\nHEIGHT=10\n[PAYLOAD_1]\nMESHNAME=P\nOFF=(0,0,40)\nHEIGHT=2\nMASS=300\n"
     "[FAIRING]\nN=1\nMESHNAME=F\nOFF=(0,0,8)\nHEIGHT=6\n",
     {"S", "P", "F_1"},
     {},
     [](const MultistageVessel&, const sim::Vessel& v) {
         ExpectOffsets(MeshOffsets(v), {{0, 0, 0}, {0, 0, 8}});
         // The payload's mass counts although it is not drawn; stage and fairing give no empty
         // mass and add nothing.
         EXPECT_EQ(v.emptyMass, 300.0);
         EXPECT_TRUE(Near(v.cameraOffset, {0, 0, 16}));  // [-5, 11]: the payload does not widen it
     }},
    {"PayloadDrawnInsideTheFairing",
     "[STAGE_1]\nMESHNAME=S\nHEIGHT=10\n[PAYLOAD_1]\nMESHNAME=P\nOFF=(0,0,40)\nHEIGHT=2\nRENDER=1\n"
     "[FAIRING]\nN=1\nMESHNAME=F\nOFF=(0,0,8)\nHEIGHT=6\n",
     {"S", "P", "F_1"},
     {},
     [](const MultistageVessel&, const sim::Vessel& v) {
         ExpectOffsets(MeshOffsets(v), {{0, 0, 0}, {0, 0, 40}, {0, 0, 8}});
         // The drawn payload reaches from 39 to 41 and now sets the top: 41 - (-5) = 46.
         EXPECT_TRUE(Near(v.cameraOffset, {0, 0, 46}));
     }},
    // Without a stage nothing can feed a main engine or attitude thrusters:
    // the boosters are declared, the vessel stays a passive body.
    {"NoStageGivesAPassiveBody",
     "[BOOSTER_1]\nN=1\nMESHNAME=M\nFuelMass=10\n[PAYLOAD_1]\nMESHNAME=P\nMASS=5\n",
     {"M_1", "P"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_TRUE(v.groups[THGROUP_MAIN].thrusters.empty());
         for (int g = THGROUP_ATT_PITCHUP; g < THGROUP_COUNT; ++g) EXPECT_TRUE(v.groups[g].thrusters.empty());
         for (THRUSTER_HANDLE t : l.attThrusters) EXPECT_EQ(t, nullptr);
         // The one thruster is the booster group's.
         EXPECT_EQ(v.thrusters.size(), 1u);
         EXPECT_TRUE(std::isfinite(v.pmi.x) && std::isfinite(v.crossSections.z));
     }},
    // Nothing divides by zero: a stack without length has no diameter.
    {"ZeroLengthStack",
     "[STAGE_1]\nMESHNAME=S\nHEIGHT=0\nDIAMETER=4\nFuelMass=1\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         // DIAMETER=4 has no effect, as a part of height 0 adds 0 × 16 to the bulk.
         EXPECT_EQ(l.stages[0].dragSet.diameter, 0.0);
         EXPECT_TRUE(Near(v.pmi, {0, 0, 0}));
         EXPECT_TRUE(Near(v.crossSections, {0, 0, 0}));
         // The third value depends on diameter over length, here zero over zero, and has to come
         // out as 0 and not as NaN.
         EXPECT_TRUE(Near(v.rotDrag, {0.7, 0.7, 0}));
         EXPECT_EQ(v.size, 0.0);
     }},
    // The frame follows the current stage, stage 1 included: a stage 1
    // configured at z 12 is drawn at the origin and everything with it.
    {"StageOneOffTheOrigin",
     "[MISC]\nCOG=1\n[STAGE_1]\nMESHNAME=S\nOFF=(0,0,12)\nHEIGHT=20\n[STAGE_2]\nMESHNAME=S\nOFF=(0,0,30)\nHEIGHT=10\n",
     {"S"},
     {},
     [](const MultistageVessel&, const sim::Vessel& v) {
         // Stage 1's z of 12 is subtracted from both: 30 - 12 = 18 and 12 - 12 = 0.
         ExpectOffsets(MeshOffsets(v), {{0, 0, 18}, {0, 0, 0}});
         EXPECT_TRUE(Near(v.touchdownPoints[0], {0, 10, -11}));
         // Stage 2 ends at 18 + 5 = 23 and stage 1 starts at -10, which makes 33.
         EXPECT_TRUE(Near(v.cameraOffset, {0, 0, 33}));
     }},
};

class BuildTable : public testing::TestWithParam<LauncherCase> {};
TEST_P(BuildTable, Declarations) { RunLauncherCase(GetParam()); }
// CaseName supplies the test names, and GoogleTest needs them to be unique, so a new case needs a
// name not used above.
INSTANTIATE_TEST_SUITE_P(Build, BuildTable, testing::ValuesIn(BuildCases), CaseName);

}  // namespace

}  // namespace multistage
