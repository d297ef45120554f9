// The configuration reader, seen through the module: small files in, the
// records the launcher holds and what it declared to the host out.

#include <cstring>
#include <string>
#include <vector>

#include "LauncherTestHost.h"

namespace multistage {

namespace {

using namespace launcher_test;

using ReaderCase = LauncherCase;

// At 300 characters the name is longer than both limits LongNamesAreCut checks, 32 and 255, so one
// string overruns the short fields and the long ones.
const std::string LongName(300, 'n');

// A row holds the case name, the ini text, the meshes to put in the host folder, parts of the
// warnings to expect, and a check run on the loaded launcher and its vessel. ReaderTable supplies
// the steps common to the rows.
const ReaderCase ReaderCases[] = {
    {"GapInBoosterNumbersEndsGroups",
     "[BOOSTER_1]\nN=0\n[BOOSTER_2]\nN=2\nMESHNAME=B\n[STAGE_1]\nMESHNAME=S\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) { EXPECT_EQ(l.boosterCount, 0); }},
    {"MissingStageSectionEndsStages",
     "[STAGE_1]\nMESHNAME=S1\n[STAGE_3]\nMESHNAME=S3\n",
     {"S1"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) { EXPECT_EQ(l.stageCount, 1); }},
    {"IspFromBurnTimeAndZeroFuel",
     "[STAGE_1]\nMESHNAME=S\nThrust=1000000\nBurnTime=100\nFuelMass=40000\n"
     "[STAGE_2]\nMESHNAME=S\nThrust=1000000\nBurnTime=100\nFuelMass=0\n"
     "[BOOSTER_1]\nN=1\nMESHNAME=B\nTHRUST=500000\nBurnTime=50\nFuelMass=0\n"
     "[BOOSTER_2]\nN=1\nMESHNAME=B\nTHRUST=500000\nBurnTime=50\nFuelMass=10000\n",
     {"S", "B_1"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         // Isp is thrust times burn time over fuel mass: 1000000 × 100 / 40000 = 2500.
         EXPECT_DOUBLE_EQ(l.stages[0].isp, 2500.0);
         // With no fuel the quotient has no value, so the record holds 0 instead of an infinity
         // that later sums would carry along.
         EXPECT_EQ(l.stages[1].isp, 0.0);
         EXPECT_EQ(l.boosters[0].isp, 0.0);
         // The booster formula is the same: 500000 × 50 / 10000 = 2500. The group above it has no
         // fuel and gets 0, as stage 2 does.
         EXPECT_DOUBLE_EQ(l.boosters[1].isp, 2500.0);
     }},
    {"VectorsNeedAllThreeNumbers",
     "[STAGE_1]\nMESHNAME=S\nOFF=(1,2)\nSPEED=( 1, 2, 3)\nROT_SPEED=1,2,3\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         // Two numbers are not taken as a partial vector: the result is zero throughout, not {1,
         // 2, 0}.
         EXPECT_TRUE(Near(l.stages[0].offset, {0, 0, 0}));
         // Spaces after the bracket and the commas do no harm.
         EXPECT_TRUE(Near(l.stages[0].separationVelocity, {1, 2, 3}));
         // Without brackets the value is not read. The key is present, though, so the result is
         // zero and not the {0.1, 0, 0} that StageDefaults finds when the key is missing.
         EXPECT_TRUE(Near(l.stages[0].separationRotationRate, {0, 0, 0}));
     }},
    {"PayloadMeshListWithFewerOffsets",
     "[STAGE_1]\nMESHNAME=S\n[PAYLOAD_1]\nMESHNAME=A;B\nOFF=(0,0,5)\nRENDER=1\n",
     {"S", "A", "B"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         ASSERT_EQ(l.payloadCount, 1);
         const PayloadRec& p = l.payloads[0];
         EXPECT_EQ(p.meshCount, 2);
         // Offsets pair with meshes by position. The single offset goes to A, and B stays at the
         // origin instead of repeating it.
         EXPECT_TRUE(Near(p.offsets[0], {0, 0, 5}));
         EXPECT_TRUE(Near(p.offsets[1], {0, 0, 0}));
         // With no Name key the payload takes the whole MESHNAME text as its name, separator
         // included.
         EXPECT_STREQ(p.name, "A;B");
         // A payload's module stays empty when not given, unlike a stage, booster or fairing,
         // which falls back to "Stage".
         EXPECT_STREQ(p.module, "");
         const auto meshes = PresentMeshes(v);
         // The stage's mesh comes first, then the payload's two in list order. The assertion stops
         // the test before the indexing below could run past a shorter list.
         ASSERT_EQ(meshes.size(), 3u);
         EXPECT_EQ(meshes[1].name, "A");
         EXPECT_EQ(meshes[2].name, "B");
     }},
    {"PayloadListEndingInSeparatorHasEmptyLastMesh",
     "[STAGE_1]\nMESHNAME=S\n[PAYLOAD_1]\nMESHNAME=A;B;\nName=Sat\nOFF=(0,0,1);(0,0,2);(0,0,3)\n",
     {"S", "A", "B"},
     {"mesh"},
     [](const MultistageVessel& l, const sim::Vessel&) {
         const PayloadRec& p = l.payloads[0];
         // Each separator starts a new entry, so "A;B;" counts as three: A, B and an empty name.
         EXPECT_EQ(p.meshCount, 3);
         // The empty name yields the expected mesh warning and a null handle. The entry still
         // counts, so a loop up to meshCount has to cope with null.
         EXPECT_EQ(p.meshes[2], nullptr);
         // The third offset is kept although its mesh is missing, so the later positions in both
         // lists stay in step.
         EXPECT_TRUE(Near(p.offsets[2], {0, 0, 3}));
         EXPECT_STREQ(p.name, "Sat");
     }},
    {"InterstageAboveTheLastStage",
     "[STAGE_1]\nMESHNAME=S\n[STAGE_2]\nMESHNAME=S\n[STAGE_3]\nMESHNAME=S\n"
     "[SEPARATION_34]\nMeshName=I\nEmptyMass=300\n",
     {"S", "I"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         // The section's digits name the stages below and above, and the record sits at the lower
         // one's index: SEPARATION_34 goes to index 2, although there is no stage 4.
         EXPECT_EQ(l.stages[0].hasInterstage, 0);
         EXPECT_EQ(l.stages[1].hasInterstage, 0);
         EXPECT_EQ(l.stages[2].hasInterstage, 1);
         EXPECT_DOUBLE_EQ(l.interstages[2].emptyMass, 300.0);
         // No stage gives an empty mass, so the vessel's 300 is the interstage's alone; this shows
         // that it is built in and not just read.
         EXPECT_DOUBLE_EQ(v.emptyMass, 300.0);
         // Three stages and one interstage make four meshes, the shared file S being counted once
         // per stage.
         EXPECT_EQ(PresentMeshes(v).size(), 4u);
     }},
    {"FairingSpeedGivenOrDefault",
     "[STAGE_1]\nMESHNAME=S\n[FAIRING]\nN=2\nMESHNAME=F\nSPEED=(1,2,3)\nEmptyMass=100\n",
     {"S", "F_1", "F_2"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(l.fairing.count, 2);
         EXPECT_TRUE(Near(l.fairing.separationVelocity, {1, 2, 3}));
         // Defaults apply key by key: a given SPEED does not keep the missing rotation rate from
         // getting its own.
         EXPECT_TRUE(Near(l.fairing.separationRotationRate, {0, -0.1, 0}));
         EXPECT_EQ(l.stack.fairing(), FairingState::OnStack);
         // EmptyMass is the mass of one fairing part: 2 × 100 = 200, with nothing from the stage.
         EXPECT_DOUBLE_EQ(v.emptyMass, 200.0);
     }},
    {"FairingDefaults",
     "[STAGE_1]\nMESHNAME=S\n[FAIRING]\nN=1\nMESHNAME=F\n",
     {"S", "F_1"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         EXPECT_TRUE(Near(l.fairing.separationVelocity, {3, 0, 0.2}));
         EXPECT_EQ(l.fairing.emptyMass, 0.0);
         EXPECT_STREQ(l.fairing.module, "Stage");
     }},
    {"NoFairingMeansGone",
     "[STAGE_1]\nMESHNAME=S\n[FAIRING]\nN=0\nMESHNAME=F\nEmptyMass=100\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         // A count of zero means no fairing, whatever else the section says, and the stack starts
         // out as if it had been dropped.
         EXPECT_EQ(l.stack.fairing(), FairingState::Gone);
         EXPECT_EQ(l.fairing.count, 0);
         // The mesh name is in the section but does not reach the record.
         EXPECT_STREQ(l.fairing.meshName, "");
     }},
    {"FocusOnlyWithPayloads",
     "[MISC]\nFOCUS=2\nCOG=1.5\nTELEMETRY=1\n[STAGE_1]\nMESHNAME=S\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         // FOCUS=2 is dropped for want of a payload and leaves -1. The other MISC keys below are
         // read all the same; FocusWithPayloads has the same line with two payloads and keeps the
         // 2.
         EXPECT_EQ(l.focusPayload, -1);
         EXPECT_DOUBLE_EQ(l.cog, 1.5);
         EXPECT_EQ(l.telemetry, 1);
     }},
    {"FocusWithPayloads",
     "[MISC]\nFOCUS=2\n[STAGE_1]\nMESHNAME=S\n[PAYLOAD_1]\nMESHNAME=A\n[PAYLOAD_2]\nMESHNAME=A\n",
     {"S", "A"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) { EXPECT_EQ(l.focusPayload, 2); }},
    {"StageDefaults",
     "[STAGE_1]\nMESHNAME=S\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         const StageRec& s = l.stages[0];
         EXPECT_EQ(s.igniteDelay, 1.0);
         // A stage by default leaves backwards along the stack's axis, whereas boosters and
         // fairings get a sideways speed.
         EXPECT_TRUE(Near(s.separationVelocity, {0, 0, -1}));
         EXPECT_TRUE(Near(s.separationRotationRate, {0.1, 0, 0}));
         EXPECT_EQ(s.pitchThrust, -1.0);
         EXPECT_EQ(s.rollThrust, -1.0);
         EXPECT_EQ(s.yawThrust, -1.0);
         EXPECT_EQ(s.diameter, 5.0);
         EXPECT_EQ(s.height, 20.0);
         EXPECT_STREQ(s.module, "Stage");
         EXPECT_EQ(s.engineCount, 0);
         EXPECT_EQ(s.engineDiameter, 0.0);  // read only with engine positions
     }},
    {"BoosterDefaultsAndEngines",
     "[BOOSTER_1]\nN=2\nMESHNAME=B\nENG_1=(0,0,-10)\nENG_2=(1,0,-10)\nENG_4=(9,9,9)\n[STAGE_1]\nMESHNAME=S\n",
     {"S", "B_1", "B_2"},
     {},
     [](const MultistageVessel& l, const sim::Vessel&) {
         const BoosterGroupRec& b = l.boosters[0];
         EXPECT_TRUE(Near(b.separationVelocity, {3, 0, 1}));
         EXPECT_TRUE(Near(b.separationRotationRate, {0, -0.1, 0}));
         EXPECT_EQ(b.diameter, 5.0);
         EXPECT_EQ(b.height, 20.0);
         EXPECT_STREQ(b.module, "Stage");
         // Engine numbers are read up to the first gap: ENG_3 is missing, so ENG_4 is ignored
         // although it is well formed.
         EXPECT_EQ(b.engineCount, 2);
         EXPECT_TRUE(Near(b.engines[1], {1, 0, -10}));
         // This group has engine positions, so the default diameter of 1 is filled in; the stage
         // in StageDefaults has none and keeps 0.
         EXPECT_EQ(b.engineDiameter, 1.0);
     }},
    {"MissingFileGivesAnEmptyVessel",
     "",
     {},
     {"file 'Config\\Multistage\\Absent.ini' not found"},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         // A missing file does not fail the load. It gives one warning and a launcher with no
         // parts, so code that runs later must cope with all counts at zero.
         EXPECT_EQ(l.boosterCount + l.stageCount + l.payloadCount, 0);
         EXPECT_EQ(l.stack.fairing(), FairingState::Gone);
         EXPECT_TRUE(PresentMeshes(v).empty());
         EXPECT_TRUE(v.thrusters.empty());
         EXPECT_TRUE(v.propellants.empty());
     }},
};

// Beyond the records' room: ignored, never written past.
const ReaderCase LimitCases[] = {
    {"ElevenStageSectionsKeepTen",
     "[STAGE_1]\nMESHNAME=S\n[STAGE_2]\nMESHNAME=S\n[STAGE_3]\nMESHNAME=S\n[STAGE_4]\nMESHNAME=S\n"
     "[STAGE_5]\nMESHNAME=S\n[STAGE_6]\nMESHNAME=S\n[STAGE_7]\nMESHNAME=S\n[STAGE_8]\nMESHNAME=S\n"
     "[STAGE_9]\nMESHNAME=S\n[STAGE_10]\nMESHNAME=S\n[STAGE_11]\nMESHNAME=S\n"
     "[SEPARATION_1011]\nMeshName=S\n",
     {"S"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(l.stageCount, 10);
         // The four digits split as 10 and 11. Stage 11 was dropped, but the interstage still
         // belongs to stage 10, at index 9.
         EXPECT_EQ(l.stages[9].hasInterstage, 1);
         // Ten stages and one interstage.
         EXPECT_EQ(PresentMeshes(v).size(), 11u);
     }},
    {"TwelveBoostersKeepTen",
     "[BOOSTER_1]\nN=12\nMESHNAME=B\n[STAGE_1]\nMESHNAME=S\n",
     {"S", "B_1", "B_2", "B_3", "B_4", "B_5", "B_6", "B_7", "B_8", "B_9", "B_10"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         // The count itself is cut to 10, so loops that run up to it stay within the group's room.
         EXPECT_EQ(l.boosters[0].count, 10);
         EXPECT_EQ(PresentMeshes(v).size(), 11u);
     }},
    {"SixBoosterEnginesKeepFour",
     "[BOOSTER_1]\nN=1\nMESHNAME=B\nENG_1=(0,0,1)\nENG_2=(0,0,2)\nENG_3=(0,0,3)\nENG_4=(0,0,4)\n"
     "ENG_5=(0,0,5)\nENG_6=(0,0,6)\n[STAGE_1]\nMESHNAME=S\n",
     {"S", "B_1"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(l.boosters[0].engineCount, 4);
         EXPECT_EQ(v.exhausts.size(), 4u + 1u);  // four booster flames and the stage's
     }},
    {"SevenPayloadMeshesKeepFive",
     "[STAGE_1]\nMESHNAME=S\n[PAYLOAD_1]\nMESHNAME=A;A;A;A;A;A;A\nRENDER=1\n",
     {"S", "A"},
     {},
     [](const MultistageVessel& l, const sim::Vessel& v) {
         EXPECT_EQ(l.payloads[0].meshCount, 5);
         // Five payload meshes and the stage's.
         EXPECT_EQ(PresentMeshes(v).size(), 6u);
     }},
    {"LongNamesAreCut",
     nullptr,  // built below: names far beyond their fields
     {"S"},
     {"mesh"},
     [](const MultistageVessel& l, const sim::Vessel&) {
         // strlen can only give 32 if the shortened copy is still terminated, so this checks the
         // ending as well as the length.
         EXPECT_EQ(std::strlen(l.stages[0].exhaustTexture), 32u);
         EXPECT_EQ(std::strlen(l.stages[0].stream1), 32u);
         EXPECT_EQ(std::strlen(l.stages[0].module), 255u);
         // The payload has no Name key, so this is its overlong MESHNAME. No such mesh is in the
         // folder, hence the expected warning.
         EXPECT_EQ(std::strlen(l.payloads[0].name), 255u);
     }},
};

class ReaderTable : public testing::TestWithParam<ReaderCase> {};

// Builds a fresh host folder and world for a row, loads the launcher from the row's text, then
// hands the records and the vessel to the row's check.
TEST_P(ReaderTable, RecordsAndDeclarations) {
    const ReaderCase& c = GetParam();
    HostFolder host;
    host.Meshes(c.meshes);
    // A std::string must not be built from a null pointer, so the null is tested first; it marks
    // the row whose text is put together here from LongName.
    std::string ini = c.ini != nullptr ? c.ini : "";
    if (c.ini == nullptr) {
        ini = "[STAGE_1]\nMESHNAME=S\nENG_TEX=" + LongName + "\nENG_PSTREAM1=" + LongName + "\nMODULE=" + LongName +
              "\n[PAYLOAD_1]\nMESHNAME=" + LongName + "\n";
    }
    LauncherWorld world;
    // Warnings come up during loading, so they have to be announced before it.
    for (const std::string& part : c.expectedWarnings) world.ExpectWarning(part);
    // This row is picked by its name, so a rename has to be made here too. Its scenario points to
    // a file that is not written, whereas the other rows go through LoadLauncher with their text.
    if (std::string(c.name) == "MissingFileGivesAnEmptyVessel") {
        ASSERT_TRUE(world.Load(host.Scenario("  CONFIG_FILE Config\\Multistage\\Absent.ini\n"), host.root()));
    } else {
        ASSERT_TRUE(LoadLauncher(world, host, ini));
    }
    c.check(world.Launcher(), world.Vessel());
}

// Both tables run through the same test body, and CaseName labels the runs, so names must be
// unique within a table.
INSTANTIATE_TEST_SUITE_P(Reader, ReaderTable, testing::ValuesIn(ReaderCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Limits, ReaderTable, testing::ValuesIn(LimitCases), CaseName);

// Particle streams and exhaust textures land in module-wide tables; a
// stage that names them shows what the table holds in the streams and
// flames it declares.
TEST(StreamTable, EnumeratedValuesMatchExactlyAndInheritTheWorkingSpec) {
    HostFolder host;
    host.Meshes({"S"});
    host.Texture("Contrail2");
    host.Texture("Smoke");
    LauncherWorld world;
    ASSERT_TRUE(LoadLauncher(world, host,
                             "[STAGE_1]\nMESHNAME=S\nENG_PSTREAM1=first\nENG_PSTREAM2=second\n"
                             "[PARTICLESTREAM_1]\nNAME=first\nLTYPE=emissive\nSRCSIZE=7\nTEX=Smoke\n"
                             "[PARTICLESTREAM_2]\nNAME=second\nLTYPE=DIFFUSE\nATMSMAP=ATM_PLIN\n"));
    const sim::Vessel& v = world.Vessel();
    ASSERT_EQ(v.exhaustStreams.size(), 2u);
    const PARTICLESTREAMSPEC& first = v.exhaustStreams[0].spec;
    const PARTICLESTREAMSPEC& second = v.exhaustStreams[1].spec;
    // Lower case is no match: the working value of "srb_exhaust" stays.
    EXPECT_EQ(first.ltype, PARTICLESTREAMSPEC::EMISSIVE);
    // The section sets neither map, so both come from the working spec.
    EXPECT_EQ(first.levelmap, PARTICLESTREAMSPEC::LVL_LIN);
    EXPECT_EQ(first.atmsmap, PARTICLESTREAMSPEC::ATM_FLAT);
    EXPECT_EQ(first.srcsize, 7.0);
    // Numbers do not carry over like that: the rate is 1, not the 20 of srb_exhaust, and the
    // second stream's size below is 1, not the first one's 7.
    EXPECT_EQ(first.srcrate, 1.0);
    EXPECT_EQ(second.ltype, PARTICLESTREAMSPEC::DIFFUSE);
    EXPECT_EQ(second.atmsmap, PARTICLESTREAMSPEC::ATM_PLIN);
    EXPECT_EQ(second.srcsize, 1.0);
    EXPECT_EQ(second.flags, 0u);
    // The texture of the first section stays with the working spec.
    EXPECT_EQ(first.tex, second.tex);
    // Without this, two null textures would pass the comparison above.
    EXPECT_NE(first.tex, nullptr);
}

// Two built-ins and seven streams from the file fill the table: s1 to s7 fit, s8 to s10 do not.
TEST(StreamTable, HoldsNineStreamsWithTheBuiltIns) {
    HostFolder host;
    host.Meshes({"S"});
    host.Texture("Contrail2");
    // Stage 1 asks for the names on either side of the limit, and stage 2 for both built-ins, to
    // show that the file's streams have not pushed them out.
    std::string ini =
        "[STAGE_1]\nMESHNAME=S\nENG_PSTREAM1=s7\nENG_PSTREAM2=s8\n"
        "[STAGE_2]\nMESHNAME=S\nENG_PSTREAM1=srb_contrail\nENG_PSTREAM2=srb_exhaust\n";
    for (int i = 1; i <= 10; ++i)
        ini += "[PARTICLESTREAM_" + std::to_string(i) + "]\nNAME=s" + std::to_string(i) + "\n";
    LauncherWorld world;
    ASSERT_TRUE(LoadLauncher(world, host, ini));
    const sim::Vessel& v = world.Vessel();
    // Stage 2 (declared first) finds both built-ins; stage 1 finds s7, the
    // last to fit, and not s8.
    ASSERT_EQ(v.exhaustStreams.size(), 3u);
    // The source rate tells the streams apart: 5 and 20 belong to the built-ins, 1 is the default
    // of a section that gives only a name.
    EXPECT_EQ(v.exhaustStreams[0].spec.srcrate, 5.0);   // srb_contrail
    EXPECT_EQ(v.exhaustStreams[1].spec.srcrate, 20.0);  // srb_exhaust
    EXPECT_EQ(v.exhaustStreams[2].spec.srcrate, 1.0);   // s7
}

TEST(StreamTable, ASecondLauncherGetsTheFirstDefinitionOfAName) {
    HostFolder host;
    host.Meshes({"S"});
    host.Texture("Contrail2");
    // Both files define "plume" with different sizes, 3 here and 9 in the next, so the size shows
    // whose definition a launcher got.
    host.Write("Config/Multistage/One.ini",
               "[STAGE_1]\nMESHNAME=S\nENG_PSTREAM1=plume\n[PARTICLESTREAM_1]\nNAME=plume\nSRCSIZE=3\n");
    host.Write("Config/Multistage/Two.ini",
               "[STAGE_1]\nMESHNAME=S\nENG_PSTREAM1=plume\n[PARTICLESTREAM_1]\nNAME=plume\nSRCSIZE=9\n");
    // The scenario is written out because it needs two launchers in one world, each with its own
    // file. A stands first and so defines the name first.
    host.Write("Scenarios/Two.scn",
               "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51544.5\nEND_ENVIRONMENT\n"
               "BEGIN_FOCUS\n  Ship A\nEND_FOCUS\nBEGIN_SHIPS\n"
               "A:Multistage\n  STATUS Landed Earth\n  POS 0 0\n  HEADING 0\n"
               "  CONFIG_FILE Config\\Multistage\\One.ini\nEND\n"
               "B:Multistage\n  STATUS Landed Earth\n  POS 1 0\n  HEADING 0\n"
               "  CONFIG_FILE Config\\Multistage\\Two.ini\nEND\n"
               "END_SHIPS\n");
    LauncherWorld world;
    ASSERT_TRUE(world.Load((host.root() / "Scenarios/Two.scn").string(), host.root()));
    ASSERT_EQ(world.Vessel("B").exhaustStreams.size(), 1u);
    EXPECT_EQ(world.Vessel("A").exhaustStreams[0].spec.srcsize, 3.0);
    // B's own size of 9 is ignored: a name already in the table keeps its first definition.
    EXPECT_EQ(world.Vessel("B").exhaustStreams[0].spec.srcsize, 3.0);
}

TEST(ExhaustTextureTable, RegisteredNamesDressTheFlames) {
    HostFolder host;
    host.Meshes({"S"});
    host.Texture("Flame");
    LauncherWorld world;
    ASSERT_TRUE(LoadLauncher(world, host,
                             "[TEXTURE_LIST]\nTEX_1=Flame\nTEX_2=\nTEX_3=Never\n"
                             "[STAGE_1]\nMESHNAME=S\nENG_TEX=Flame\n[STAGE_2]\nMESHNAME=S\nENG_TEX=Unknown\n"));
    const sim::Vessel& v = world.Vessel();
    ASSERT_EQ(v.exhausts.size(), 2u);
    // A texture name that is not in the list leaves the flame without one and does not stop the
    // flame being declared.
    EXPECT_EQ(v.exhausts[0].texture, "");  // stage 2, declared first: the host's default
    EXPECT_EQ(v.exhausts[1].texture, "Flame");
    // Reading stopped at the empty TEX_2: "Never" was not asked for.
}

// The host keeps the module loaded from one world to the next; the second
// world's launcher must not dress its flames with the first world's handles.
TEST(ExhaustTextureTable, ANewWorldRegistersAfresh) {
    HostFolder host;
    host.Meshes({"S"});
    host.Texture("Flame");
    const std::string ini = "[TEXTURE_LIST]\nTEX_1=Flame\n[STAGE_1]\nMESHNAME=S\nENG_TEX=Flame\n";
    {
        // The inner block ends the first world before the second one is made, so that the module
        // passes from one to the other.
        LauncherWorld first;
        ASSERT_TRUE(LoadLauncher(first, host, ini));
    }
    LauncherWorld second;
    ASSERT_TRUE(LoadLauncher(second, host, ini));
    ASSERT_EQ(second.Vessel().exhausts.size(), 1u);
    // The name has to be registered again and lead to the second world's own texture.
    EXPECT_EQ(second.Vessel().exhausts[0].texture, "Flame");
}

}  // namespace

}  // namespace multistage
