// Drag and inertia sets: one per staging step, worked out from the parts'
// extents and bulks.

#include <cmath>
#include <numbers>
#include <string>

#include "LauncherTestHost.h"

namespace multistage {

namespace {

using namespace launcher_test;

constexpr double Tolerance = 1e-6;

// A set is the solid cylinder of its length and equivalent diameter: seen
// from the side a rectangle and from below a disc, and per kilogram the
// moments of inertia of a uniform cylinder about its centre.
void ExpectSet(const DragInertiaSet& set, double length, double expectedDiameter) {
    EXPECT_NEAR(set.length, length, Tolerance);
    EXPECT_NEAR(set.diameter, expectedDiameter, Tolerance);
    const double radius = set.diameter / 2;
    const double disc = std::numbers::pi * radius * radius;
    EXPECT_TRUE(Near(set.crossSections, {length * set.diameter, length * set.diameter, disc}, Tolerance))
        << Text(set.crossSections);
    const double across = (3 * radius * radius + length * length) / 12;
    EXPECT_TRUE(Near(set.pmi, {across, across, radius * radius / 2}, Tolerance)) << Text(set.pmi);
    // The roll drag falls as the stack grows slender.
    EXPECT_TRUE(Near(set.rotDrag, {0.7, 0.7, 0.7 * set.diameter / length}, Tolerance)) << Text(set.rotDrag);
}

// The demo stack worked out by hand. Extents and bulks h × d²:
//   stage 1     z 0,    h 24, d 3.6: [-12, 12],   311.04
//   interstage  z 13.5, h 3,  d 3.6: [12, 15],     38.88
//   stage 2     z 17.5, h 9,  d 3.6: [13, 22],    116.64
//   payload     z 24.5, h 4,  d 2.5: [22.5, 26.5], 25
//   booster     z -4,   h 16, d 1.6: [-12, 4],     40.96 (one booster)
//   fairing     z 26,   h 8,  d 3.6: [22, 30],    103.68 (never in a set)
TEST(DragInertiaSets, DemoStackByHand) {
    LauncherWorld world;
    ASSERT_TRUE(world.Load(PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", PADSIM_EXAMPLES_DIR));
    const MultistageVessel& l = world.Launcher("DemoLauncher");
    const sim::Vessel& v = world.Vessel("DemoLauncher");

    // Boosters on: [-12, 26.5], 311.04 + 38.88 + 116.64 + 25 + 40.96 = 532.52.
    ExpectSet(l.boosters[0].dragSet, 38.5, std::sqrt(532.52 / 38.5));
    EXPECT_NEAR(l.boosters[0].dragSet.diameter, 3.719098, 1e-6);
    // Stage 1 at the bottom: the same range without the booster, 491.56.
    ExpectSet(l.stages[0].dragSet, 38.5, 3.573205);
    // Stage 1 gone, interstage still on: [12, 26.5], 180.52.
    ExpectSet(l.interstages[0].dragSet, 14.5, 3.528407);
    // Stage 2 with the payload: [13, 26.5], 141.64; the payload's own set
    // is the same stack.
    ExpectSet(l.stages[1].dragSet, 13.5, 3.239113);
    ExpectSet(l.payloads[0].dragSet, 13.5, 3.239113);

    // On the pad the first step's set is applied...
    EXPECT_TRUE(Near(v.pmi, l.boosters[0].dragSet.pmi));
    EXPECT_TRUE(Near(v.crossSections, l.boosters[0].dragSet.crossSections));
    // ...while size, camera and touchdown come from the whole stack as
    // built, fairing included: [-12, 30].
    EXPECT_NEAR(v.size, 23.1, Tolerance);
    EXPECT_TRUE(Near(v.cameraOffset, {0, 0, 42}));
    EXPECT_TRUE(Near(v.touchdownPoints[1], {10, 0, -12}));
    // 4 × 1500 + 9000 + 2500 + 600 + 2000 + 2 × 500 dry; 4 × 14000 + 120000 + 18000 propellant.
    EXPECT_EQ(v.emptyMass, 21100.0);
    EXPECT_EQ(TotalMass(v), 215100.0);
    // The stack's drag coefficients, nose first, tail first and sideways.
    const DragInertiaSet& applied = l.boosters[0].dragSet;
    EXPECT_EQ(applied.cwZPositive, 0.2);
    EXPECT_EQ(applied.cwZNegative, 0.5);
    EXPECT_EQ(applied.cwX, 1.5);
    EXPECT_EQ(applied.cwY, 1.5);
}

const LauncherCase SetCases[] = {
    // The sets start from a part's extent, not from the origin: stage 2
    // alone covers [2, 22].
    {"SetsStartAtTheExtent",
     "[STAGE_1]\nMESHNAME=S\nHEIGHT=4\nDIAMETER=1\n[STAGE_2]\nMESHNAME=S\nOFF=(0,0,12)\nHEIGHT=20\nDIAMETER=2\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         ExpectSet(l.stages[1].dragSet, 20, std::sqrt(80.0 / 20));
         ExpectSet(l.stages[0].dragSet, 24, std::sqrt(84.0 / 24));
     }},
    // A group counts one booster's bulk in its set; the build's own figures
    // count every booster.
    {"BoosterSetCountsOneBooster",
     "[BOOSTER_1]\nN=4\nMESHNAME=M\nOFF=(3,0,0)\nHEIGHT=10\nDIAMETER=2\n[STAGE_1]\nMESHNAME=S\nHEIGHT=20\nDIAMETER=5\n",
     {"S", "M_1", "M_2", "M_3", "M_4"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         ExpectSet(l.boosters[0].dragSet, 20, std::sqrt((500.0 + 40.0) / 20));
     }},
    // The lowest group's set has every group above it; the last group's
    // set only itself.
    {"TwoBoosterGroups",
     "[BOOSTER_1]\nN=2\nMESHNAME=M\nOFF=(3,0,-15)\nHEIGHT=10\nDIAMETER=2\n"
     "[BOOSTER_2]\nN=2\nMESHNAME=M\nOFF=(3,0,0)\nHEIGHT=10\nDIAMETER=1\n"
     "[STAGE_1]\nMESHNAME=S\nHEIGHT=20\nDIAMETER=5\n",
     {"S", "M_1", "M_2"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         ExpectSet(l.boosters[0].dragSet, 30, std::sqrt((500.0 + 40.0 + 10.0) / 30));
         ExpectSet(l.boosters[1].dragSet, 20, std::sqrt((500.0 + 10.0) / 20));
     }},
};

class SetTable : public testing::TestWithParam<LauncherCase> {};
TEST_P(SetTable, Sets) { RunLauncherCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(DragInertiaSets, SetTable, testing::ValuesIn(SetCases), CaseName);

// The fairing never enters a set.
TEST(DragInertiaSets, FairingChangesNoSet) {
    const std::string stack =
        "[BOOSTER_1]\nN=1\nMESHNAME=M\nOFF=(3,0,0)\n[STAGE_1]\nMESHNAME=S\n[STAGE_2]\nMESHNAME=S\nOFF=(0,0,20)\n"
        "[SEPARATION_12]\nMeshName=S\nOFF=(0,0,10)\nHEIGHT=2\n[PAYLOAD_1]\nMESHNAME=S\nOFF=(0,0,35)\nHEIGHT=4\n";
    HostFolder host;
    host.Meshes({"S", "M_1", "F_1"});
    LauncherWorld bare, covered;
    ASSERT_TRUE(LoadLauncher(bare, host, stack));
    ASSERT_TRUE(
        LoadLauncher(covered, host, stack + "[FAIRING]\nN=1\nMESHNAME=F\nOFF=(0,0,40)\nHEIGHT=30\nDIAMETER=9\n"));
    const MultistageVessel& a = bare.Launcher();
    const MultistageVessel& b = covered.Launcher();
    const auto same = [](const DragInertiaSet& x, const DragInertiaSet& y) {
        return x.length == y.length && x.diameter == y.diameter && Near(x.pmi, y.pmi, 0);
    };
    EXPECT_TRUE(same(a.boosters[0].dragSet, b.boosters[0].dragSet));
    EXPECT_TRUE(same(a.stages[0].dragSet, b.stages[0].dragSet));
    EXPECT_TRUE(same(a.stages[1].dragSet, b.stages[1].dragSet));
    EXPECT_TRUE(same(a.interstages[0].dragSet, b.interstages[0].dragSet));
    EXPECT_TRUE(same(a.payloads[0].dragSet, b.payloads[0].dragSet));
}

}  // namespace

}  // namespace multistage
