/*
 * Writes small INI texts to a scratch folder, has ReadConfig fill a SpacecraftConfig and an
 * AnimationSet from them, and compares the fields with literal values. Most tests go through
 * ReadText. Those that need a missing file or a record of lookups call ReadConfig themselves, and
 * group lists and config paths are tested by direct calls to AppendGroupList and MakeConfigPath.
 * Variants of one rule sit in tables of named cases run by a single parameterized body, so a new
 * variant is usually a new row. Between them the tests fix the defaults, where each numbered
 * family of sections ends, and how malformed values are read.
 */
#include "config/ConfigReader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "OrbiterKeys.h"
#include "config/ConfigKeys.h"
#include "padsim/ProfileFile.h"
#include "test_support/ScratchFolder.h"
#include "vessel/AngleUnits.h"

namespace spacecraft {
namespace {

// The two results of one ReadConfig call. Both are held by pointer, so returning a Read moves two
// pointers and leaves the structs where they were filled.
struct Read {
    std::unique_ptr<SpacecraftConfig> config = std::make_unique<SpacecraftConfig>();
    std::unique_ptr<AnimationSet> animation = std::make_unique<AnimationSet>();
};

// The folder object is declared first and lives until the return, so the file's folder is held for
// the whole read. Callers get only the filled structs and never see the path.
Read ReadText(const std::string& ini) {
    test_support::ScratchFolder folder;
    const std::string path = folder.Write("Vessel.ini", ini);
    Read read;
    ReadConfig(path.c_str(), *read.config, *read.animation);
    return read;
}

// EXPECT_DOUBLE_EQ allows a few units in the last place and takes -0.0 as equal to 0.0, so a
// default made by negating zero still matches. A failure is reported at these lines, not at the
// caller's.
void ExpectVector(const VECTOR3& actual, const VECTOR3& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

// The path names no file, so each value checked here is a default of the reader. A changed default
// should fail here first.
TEST(ConfigReader, AMissingFileGivesAVesselOfDefaults) {
    Read read;
    ReadConfig("/nonexistent/Config/Spacecraft/Nobody.ini", *read.config, *read.animation);
    const SpacecraftConfig& c = *read.config;
    EXPECT_STREQ(c.mainMeshName, "");
    EXPECT_EQ(c.dockCount, 0);
    EXPECT_EQ(c.payloadCount, 0);
    // No focus is a value of its own, because 0 would name the first payload.
    EXPECT_EQ(c.focusPayload, kNoFocusPayload);
    EXPECT_FALSE(c.chute.configured);
    EXPECT_EQ(c.lift.pointCount, 0);
    EXPECT_EQ(read.animation->sequenceCount, 0);
    EXPECT_EQ(read.animation->componentCount, 0);
    // The exhaust families read to their limits: OFF defaults to a vector.
    EXPECT_EQ(c.mainExhausts.count, kExhaustLimit);
    EXPECT_EQ(c.hoverExhausts.count, kExhaustLimit);
    EXPECT_EQ(c.retroExhausts.count, kExhaustLimit);
    EXPECT_EQ(c.attitudeExhausts.count, kAttitudeExhaustLimit);
    // Index 63 is the last attitude exhaust the tests name. Checking it shows that the defaults
    // are filled up to the end of the family, not just for the first entries.
    EXPECT_EQ(c.attitudeExhausts.rotationAxis[63], kNoAxis);
    EXPECT_EQ(c.attitudeExhausts.linearAxis[0], kNoAxis);
    // This default differs from the zero vector that an empty or unreadable value gives, which is
    // what lets the VectorSyntax cases tell the two apart.
    ExpectVector(c.pmi, {1, 1, 1});
    ExpectVector(c.cameraOffset, {0, 0, 0});
    ExpectVector(c.landingPoints[0], {0, 0, 1});
    ExpectVector(c.landingPoints[1], {-1, 0, -1});
    ExpectVector(c.launchPoints[2], {1, 0, -1});
}

// One row of the family table. The function pointer picks which count to compare, so one test body
// serves families kept in different structs. The INI text is a bare pointer, so whatever it points
// to must outlive the test run.
struct FamilyCase {
    const char* name;
    const char* ini;
    int (*count)(const Read&);
    int expected;
};

int Docks(const Read& r) { return r.config->dockCount; }
int MainExhausts(const Read& r) { return r.config->mainExhausts.count; }
int HoverExhausts(const Read& r) { return r.config->hoverExhausts.count; }
int AttitudeExhausts(const Read& r) { return r.config->attitudeExhausts.count; }
int Payloads(const Read& r) { return r.config->payloadCount; }
int Sequences(const Read& r) { return r.animation->sequenceCount; }
int Components(const Read& r) { return r.animation->componentCount; }

// Builds n docks without a gap, each with a POS, so that nothing but the limit can end the family.
std::string ManyDocks(int n) {
    std::string ini;
    for (int i = 0; i < n; ++i) ini += "[DOCK_" + std::to_string(i) + "]\nPOS=(0,0," + std::to_string(i) + ")\n";
    return ini;
}
// Kept at namespace scope because a table row holds its c_str(); a temporary string would leave
// that pointer dangling. The row shows the limit at work only while kDockLimit is below 17.
const std::string kSeventeenDocks = ManyDocks(17);

class NumberedFamilies : public ::testing::TestWithParam<FamilyCase> {};

// Docks, payloads, sequences and components end at the first section whose leading key is missing
// or empty: DOCK_0 and DOCK_2 without DOCK_1 count as 1. Exhausts go on past a gap and end early
// only at an OFF that is written but empty.
TEST_P(NumberedFamilies, EndAtTheFirstEmptyListKeyOrTheLimit) {
    const FamilyCase& c = GetParam();
    EXPECT_EQ(c.count(ReadText(c.ini)), c.expected);
}

// The component row also needs a sequence, since a component whose SEQ names none is left out and
// the count would be 0 for the wrong reason. The lambda turns the case names into test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberedFamilies,
    ::testing::Values(FamilyCase{"AGapEndsTheDocks", "[DOCK_0]\nPOS=(1,2,3)\n[DOCK_2]\nPOS=(4,5,6)\n", Docks, 1},
                      FamilyCase{"DocksStopAtTheirLimit", kSeventeenDocks.c_str(), Docks, kDockLimit},
                      FamilyCase{"AGapDoesNotEndTheMainExhausts",
                                 "[EX_MAIN_0]\nOFF=(0,0,-5)\n[EX_MAIN_2]\nOFF=(1,0,-5)\n", MainExhausts, kExhaustLimit},
                      FamilyCase{"AnEmptyOffEndsAnExhaustFamily", "[EX_HOVER_0]\nOFF=(0,-1,0)\n[EX_HOVER_1]\nOFF=\n",
                                 HoverExhausts, 1},
                      FamilyCase{"AttitudeExhaustsReadToTheirLimit", "[EX_ATT_3]\nOFF=(1,0,0)\n", AttitudeExhausts,
                                 kAttitudeExhaustLimit},
                      FamilyCase{"AGapEndsThePayloads", "[PAYLOAD_0]\nMESHNAME=A\n[PAYLOAD_2]\nMESHNAME=C\n", Payloads,
                                 1},
                      FamilyCase{"AnEmptyKeyEndsTheSequences",
                                 "[ANIM_SEQ_0]\nKEY=G\n[ANIM_SEQ_1]\nKEY=\n[ANIM_SEQ_2]\nKEY=K\n", Sequences, 1},
                      FamilyCase{"AGapEndsTheComponents",
                                 "[ANIM_SEQ_0]\nKEY=G\n[ANIM_COMP_0]\nSEQ=0\n[ANIM_COMP_2]\nSEQ=0\n", Components, 1}),
    [](const ::testing::TestParamInfo<FamilyCase>& testCase) { return testCase.param.name; });

// An exhaust keeps the index of its section number. EX_MAIN_2 lands at index 2 and the absent
// EX_MAIN_1 fills index 1 with zeros; closing the gap would shift the later exhausts.
TEST(ConfigReader, AMissingExhaustSectionIsAnExhaustAtTheOriginOfZeroSize) {
    const Read r = ReadText(
        "[EX_MAIN_0]\nOFF=(0,0,-5)\nDIR=(0,0,1)\nLENGTH=8\nWIDTH=1\n"
        "[EX_MAIN_2]\nOFF=(1,0,-5)\nLENGTH=3\n");
    const ExhaustSet& e = r.config->mainExhausts;
    ExpectVector(e.offset[1], {0, 0, 0});
    ExpectVector(e.direction[1], {0, 0, 0});
    EXPECT_EQ(e.length[1], 0);
    EXPECT_EQ(e.width[1], 0);
    ExpectVector(e.offset[2], {1, 0, -5});
    EXPECT_EQ(e.length[2], 3);
    EXPECT_EQ(e.length[0], 8);
}

// The record of lookups is what padsim check reads: it must show every
// section the file has, in whatever letter case and however empty, and
// where a family that ends at a gap ended; the sections the file lacks are
// asked for no key where their defaults go on with the family.
TEST(ConfigReader, SectionsTheFileLacksAreAskedForNoKeyWhereTheirDefaultsGoOn) {
    test_support::ScratchFolder folder;
    const std::string path = folder.Write("Vessel.ini",
                                          "[EX_MAIN_1]\nOFF=(1,2,3)\n"
                                          "[ex_att_2]\nROT_AXIS=y\n"
                                          "[EX_HOVER_3]\n"
                                          "[DOCK_0]\nPOS=(0,0,1)\n");
    Read read;
    // Recording has to start before the read and is ended by the call that hands back the lookups,
    // so the record holds just this one read.
    sim::StartRecordingLookups();
    ReadConfig(path.c_str(), *read.config, *read.animation);
    std::map<std::string, int> asked;  // lookups by section
    // The map is keyed by the section name as the reader asked for it, not as the file spells it.
    // That is why ex_att_2 in the file is counted below under EX_ATT_2.
    for (const sim::ProfileLookup& lookup : sim::StopRecordingLookups()) ++asked[lookup.section];

    // Four lookups are one for each engine exhaust key: OFF, DIR, LENGTH and WIDTH. An attitude
    // exhaust is asked for eight.
    EXPECT_EQ(asked["EX_MAIN_1"], 4);
    EXPECT_EQ(asked["EX_ATT_2"], 8) << "the file writes it in lower case";
    EXPECT_EQ(asked["EX_HOVER_3"], 4) << "a section without keys is one the file has";
    // These are tested with count() because operator[] would insert the section with a zero, and a
    // section never asked for should have no entry at all.
    for (const char* absent : {"EX_MAIN_0", "EX_MAIN_15", "EX_HOVER_0", "EX_RETRO_0", "EX_ATT_0", "EX_ATT_63"}) {
        EXPECT_EQ(asked.count(absent), 0u) << absent;
    }
    // A family that ends at a gap must still ask once, for the key that decides it. A single
    // lookup shows that the reader stopped there and did not go on to DIR or ROT.
    EXPECT_EQ(asked["DOCK_1"], 1) << "the docks end where DOCK_1 has no POS";
    EXPECT_EQ(asked["PAYLOAD_0"], 1);
    EXPECT_EQ(asked["ANIM_SEQ_0"], 1);

    // Leaving out lookups must not change the result: the exhausts around EX_MAIN_1 and EX_ATT_2
    // still hold their defaults, and both families still count to their limits.
    const SpacecraftConfig& c = *read.config;
    ExpectVector(c.mainExhausts.offset[1], {1, 2, 3});
    ExpectVector(c.mainExhausts.offset[0], {0, 0, 0});
    EXPECT_EQ(c.mainExhausts.count, kExhaustLimit);
    EXPECT_EQ(c.attitudeExhausts.count, kAttitudeExhaustLimit);
    EXPECT_EQ(c.attitudeExhausts.rotationAxis[2], 1);
    EXPECT_EQ(c.attitudeExhausts.rotationAxis[3], kNoAxis);
    EXPECT_EQ(c.dockCount, 1);
}

// A file that lists no section (missing here, or a host that cannot list)
// is asked for every key: each lookup of a missing file is reported.
TEST(ConfigReader, AFileThatListsNoSectionIsAskedForEveryExhaust) {
    Read read;
    sim::StartRecordingLookups();
    ReadConfig("/nonexistent/Config/Spacecraft/Nobody.ini", *read.config, *read.animation);
    int exhaustLookups = 0;
    for (const sim::ProfileLookup& lookup : sim::StopRecordingLookups())
        exhaustLookups += lookup.section.rfind("EX_", 0) == 0;
    // Three engine families (main, hover and retro) share one limit and one set of keys, while the
    // attitude family has its own of both. A new exhaust family or key changes this sum.
    EXPECT_EQ(exhaustLookups,
              3 * kExhaustLimit * exhaust_key::kEngineExhaustKeyCount + kAttitudeExhaustLimit * exhaust_key::Count);
}

// A listing of the file's sections that the reader cannot take as whole
// leaves every section possibly there: the exhausts a file gives after the
// other sections are still read.
struct ListingCase {
    const char* name;
    int sections;    // before the exhausts
    int nameLength;  // of each
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

class UntrustedListings : public ::testing::TestWithParam<ListingCase> {};

// The exhausts come last in the file, so a listing cut short loses them first. If the reader took
// such a listing as complete, it would skip them and leave zeros.
TEST_P(UntrustedListings, StillReadEverySection) {
    const ListingCase& c = GetParam();
    std::string ini;
    for (int i = 0; i < c.sections; ++i) {
        const std::string number = std::to_string(i);
        // Pads the number with S to the wanted length, so 7 at length 3 becomes 7SS, and the
        // leading number keeps the names distinct. nameLength must be at least the number of
        // digits, since the unsigned subtraction would otherwise wrap to a huge size.
        ini += "[" + number + std::string(static_cast<std::size_t>(c.nameLength) - number.size(), 'S') + "]\nK=1\n";
    }
    ini += "[EX_ATT_63]\nOFF=(4,5,6)\n[EX_MAIN_15]\nLENGTH=7\n";
    const Read r = ReadText(ini);
    ExpectVector(r.config->attitudeExhausts.offset[63], {4, 5, 6});
    EXPECT_EQ(r.config->mainExhausts.length[15], 7);
    // The neighbour without a section still gets its default, so a listing that cannot be used
    // costs extra lookups but changes no values.
    EXPECT_EQ(r.config->mainExhausts.length[14], 0);
}

// The rows strain different limits. 600 names of 3 characters are only 1800 characters but many
// names; 40 names of 120 are 4800 characters but few names. In the last row, changing the length
// of the filler name or of either exhaust name moves the place of the cut.
INSTANTIATE_TEST_SUITE_P(Table, UntrustedListings,
                         ::testing::Values(ListingCase{"AFewNamesAreListedWhole", 10, 8},
                                           ListingCase{"MoreNamesThanTheReaderKeeps", 600, 3},
                                           ListingCase{"MoreTextThanItsBufferHolds", 40, 120},
                                           // Up to the brim, cut inside EX_MAIN_15's name.
                                           ListingCase{"AListingCutInsideTheLastName", 1, 4074}),
                         [](const ::testing::TestParamInfo<ListingCase>& testCase) { return testCase.param.name; });

struct VectorCase {
    const char* name;
    const char* text;
    VECTOR3 expected;
};

class VectorSyntax : public ::testing::TestWithParam<VectorCase> {};

// PMI serves as the probe because its default is (1,1,1). A value that fails to parse gives
// (0,0,0), so the outcome cannot be mistaken for a missing key.
TEST_P(VectorSyntax, ReadsThreeNumbersOrNone) {
    const VectorCase& c = GetParam();
    const Read r = ReadText(std::string("[CONFIG]\nPMI=") + c.text + "\n");
    ExpectVector(r.config->pmi, c.expected);
}

// Blanks are accepted before a number but not before a comma, and the closing parenthesis is
// optional. Reading is all or nothing: (1,2) gives three zeros, not 1,2,0.
INSTANTIATE_TEST_SUITE_P(Table, VectorSyntax,
                         ::testing::Values(VectorCase{"Plain", "(0,-0.1,0)", {0, -0.1, 0}},
                                           VectorCase{"BlanksAfterCommas", "(1, 2, 3)", {1, 2, 3}},
                                           VectorCase{"BlankAfterTheParenthesis", "( 1,2,3)", {1, 2, 3}},
                                           VectorCase{"Exponents", "(1e3,-2.5E-1,+4)", {1000, -0.25, 4}},
                                           VectorCase{"ClosingParenthesisMissing", "(4,5,6", {4, 5, 6}},
                                           VectorCase{"BlankBeforeAComma", "(1 ,2,3)", {0, 0, 0}},
                                           VectorCase{"NoParenthesis", "1,2,3", {0, 0, 0}},
                                           VectorCase{"TwoNumbersOnly", "(1,2)", {0, 0, 0}},
                                           VectorCase{"EmptyValueIsNotTheDefault", "", {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<VectorCase>& testCase) { return testCase.param.name; });

struct PairCase {
    const char* name;
    const char* text;
    double first, second;
};

class PairSyntax : public ::testing::TestWithParam<PairCase> {};

// The first number is the angle in degrees, the second the lift coefficient. The ASSERT comes
// first because the entries at index 0 mean something only if a point was counted.
TEST_P(PairSyntax, ReadsTwoNumbersOrNone) {
    const PairCase& c = GetParam();
    const Read r = ReadText(std::string("[LIFT]\nPT0=") + c.text + "\n");
    ASSERT_EQ(r.config->lift.pointCount, 1);  // an unreadable pair is still a point
    EXPECT_DOUBLE_EQ(r.config->lift.angleDeg[0], c.first);
    EXPECT_DOUBLE_EQ(r.config->lift.coefficient[0], c.second);
}

// Pairs follow the same rules for blanks as vectors, and a lone number is dropped with the rest:
// (3) reads as 0,0 and not as 3,0.
INSTANTIATE_TEST_SUITE_P(Table, PairSyntax,
                         ::testing::Values(PairCase{"Plain", "(10,0.5)", 10, 0.5},
                                           PairCase{"Blanks", "( -5, 1.25)", -5, 1.25},
                                           PairCase{"BlankBeforeTheComma", "(3 ,1)", 0, 0},
                                           PairCase{"OneNumber", "(3)", 0, 0}, PairCase{"Words", "high", 0, 0}),
                         [](const ::testing::TestParamInfo<PairCase>& testCase) { return testCase.param.name; });

// PT3 lies beyond the missing PT2 and is ignored, which gives 2. An empty PT0 gives 0 even though
// PT1 is valid, whereas text such as "high" is not empty and counts as a point at 0,0.
TEST(ConfigReader, LiftPointsStopAtTheFirstMissingOrEmptyKey) {
    EXPECT_EQ(ReadText("[LIFT]\nPT0=(-10,-0.5)\nPT1=(10,0.5)\nPT3=(20,1)\n").config->lift.pointCount, 2);
    EXPECT_EQ(ReadText("[LIFT]\nPT0=\nPT1=(10,0.5)\n").config->lift.pointCount, 0);
}

// COG=2 puts the default landing points at y = -2, launch points default to the landing points,
// and SIZE becomes the camera's z. The order of reading matters: each source value has to be known
// before the default made from it.
TEST(ConfigReader, DefaultsMadeFromEarlierValuesAreExactlyThoseValues) {
    const Read cog = ReadText("[CONFIG]\nCOG=2\nSIZE=5\n");
    ExpectVector(cog.config->landingPoints[0], {0, -2, 1});
    ExpectVector(cog.config->landingPoints[1], {-1, -2, -1});
    ExpectVector(cog.config->landingPoints[2], {1, -2, -1});
    for (int i = 0; i < 3; ++i) ExpectVector(cog.config->launchPoints[i], cog.config->landingPoints[i]);
    ExpectVector(cog.config->cameraOffset, {0, 0, 5});

    // These values need about sixteen digits to survive. A default passed on through text with
    // fewer decimals would come back rounded, and EXPECT_DOUBLE_EQ would notice.
    const Read odd = ReadText(
        "[CONFIG]\nSIZE=0.1234567890123457\nLAND_PT2=(-1.1,-0.3333333333333333,-7.25)\n"
        "LAUNCH_PT1=(0,-9,9)\n");
    ExpectVector(odd.config->cameraOffset, {0, 0, 0.1234567890123457});
    // Each launch point takes its default from its own landing point. Key numbers start at 1 and
    // indices at 0, so LAND_PT2 is index 1; giving LAUNCH_PT1 leaves the other two on their
    // defaults.
    ExpectVector(odd.config->launchPoints[1], {-1.1, -0.3333333333333333, -7.25});
    ExpectVector(odd.config->launchPoints[0], {0, -9, 9});
    ExpectVector(odd.config->launchPoints[2], {1, -0.0, -1});
}

// The section and the mesh key are written in lower case here to show that names match in either
// case. The values differ from one another almost throughout, so a key wired to the wrong field
// shows up.
TEST(ConfigReader, MainSectionKeysReachTheirFields) {
    const Read r = ReadText(
        "[config]\nmeshname=Spacecraft\\Box\nVISIBLE=1\nEMPTY_MASS=1200\nFUEL_MASS=300\nMAIN_THRUST=5000\n"
        "RETRO_THRUST=600\nHOVER_THRUST=700\nATTITUDE_THRUST=80\nISP=3000\nTRIM=0.1\nCW_Z_POS=0.3\n"
        "CW_Z_NEG=0.4\nCW_X=0.5\nCW_Y=0.6\nCROSS_SECTION=(2,3,4)\nPITCH_MOMENT_SCALE=1e-4\n"
        "BANK_MOMENT_SCALE=2e-4\nROT_DRAG=(0.1,0.2,0.3)\nWING_ASPECT=5\nWING_EFFECTIVENESS=2.5\nPLANE=1\n");
    const SpacecraftConfig& c = *r.config;
    EXPECT_STREQ(c.mainMeshName, "Spacecraft\\Box");
    EXPECT_TRUE(c.visibleInternal);
    EXPECT_EQ(c.emptyMassKg, 1200);
    EXPECT_EQ(c.fuelMassKg, 300);
    EXPECT_EQ(c.mainThrustN, 5000);
    EXPECT_EQ(c.retroThrustN, 600);
    EXPECT_EQ(c.hoverThrustN, 700);
    EXPECT_EQ(c.attitudeThrustN, 80);
    EXPECT_EQ(c.isp, 3000);
    EXPECT_EQ(c.trimScale, 0.1);
    EXPECT_EQ(c.cwZPositive, 0.3);
    EXPECT_EQ(c.cwZNegative, 0.4);
    EXPECT_EQ(c.cwX, 0.5);
    EXPECT_EQ(c.cwY, 0.6);
    ExpectVector(c.crossSections, {2, 3, 4});
    EXPECT_EQ(c.pitchMomentScale, 1e-4);
    EXPECT_EQ(c.bankMomentScale, 2e-4);
    ExpectVector(c.rotDrag, {0.1, 0.2, 0.3});
    EXPECT_EQ(c.wingAspect, 5);
    EXPECT_EQ(c.wingEffectiveness, 2.5);
    EXPECT_EQ(c.plane, 1);
    // VISIBLE is not a plain nonzero test: 1 turns the flag on, 2 leaves it off.
    EXPECT_FALSE(ReadText("[CONFIG]\nVISIBLE=2\n").config->visibleInternal);
}

// A focus is kept only from 0 to payloadCount - 1. With three payloads 1 stays, while 3 and -4
// become kNoFocusPayload; with no payloads even 0 does. The check therefore depends on the final
// payload count.
TEST(ConfigReader, ThePayloadFocusMustNameAPayload) {
    const std::string three = "[PAYLOAD_0]\nMESHNAME=A\n[PAYLOAD_1]\nMESHNAME=B\n[PAYLOAD_2]\nMESHNAME=C\n";
    EXPECT_EQ(ReadText("[CONFIG]\nFOCUS=1\n" + three).config->focusPayload, 1);
    EXPECT_EQ(ReadText("[CONFIG]\nFOCUS=3\n" + three).config->focusPayload, kNoFocusPayload);
    EXPECT_EQ(ReadText("[CONFIG]\nFOCUS=-4\n" + three).config->focusPayload, kNoFocusPayload);
    EXPECT_EQ(ReadText("[CONFIG]\nFOCUS=0\n").config->focusPayload, kNoFocusPayload);
}

// The first payload gives no name, so it takes its mesh name, and its missing speeds become
// (0,1,0) and (0,45,0). The second gives its own and lacks only MASS, which defaults to 0.
TEST(ConfigReader, PayloadKeysAndTheNameThatDefaultsToTheMesh) {
    const Read r = ReadText(
        "[PAYLOAD_0]\nMESHNAME=Spacecraft\\Cube\nOFF=(0,0,2)\nMASS=200\nMODULE=Spacecraft\n"
        "[PAYLOAD_1]\nMESHNAME=Spacecraft\\Probe\nName=Probe-1\nSPEED=(0,0,3)\nROT_SPEED=(0.1,0,0)\n");
    const PayloadSpec& first = r.config->payloads[0];
    EXPECT_STREQ(first.vesselName, "Spacecraft\\Cube");
    EXPECT_STREQ(first.className, "Spacecraft");
    EXPECT_EQ(first.massKg, 200);
    ExpectVector(first.offset, {0, 0, 2});
    ExpectVector(first.separationVelocity, {0, 1, 0});
    ExpectVector(first.separationRotationRate, {0, 45, 0});
    const PayloadSpec& second = r.config->payloads[1];
    EXPECT_STREQ(second.vesselName, "Probe-1");
    EXPECT_EQ(second.massKg, 0);
    ExpectVector(second.separationVelocity, {0, 0, 3});
    ExpectVector(second.separationRotationRate, {0.1, 0, 0});
}

// Without MESHNAME the rest of the section has no effect: CW_Z_POS=9 leaves the field at 0. The
// same keys take effect once a mesh is given.
TEST(ConfigReader, TheChuteNeedsAMesh) {
    const Read none = ReadText("[CHUTE]\nMESHOFFSET=(0,3,0)\nCW_Z_POS=9\n");
    EXPECT_FALSE(none.config->chute.configured);
    EXPECT_EQ(none.config->chute.cwZPositive, 0);
    const Read chute = ReadText("[CHUTE]\nMESHNAME=Spacecraft\\Chute\nMESHOFFSET=(0,3,0)\nCW_Z_POS=9\n");
    EXPECT_TRUE(chute.config->chute.configured);
    EXPECT_STREQ(chute.config->chute.meshName, "Spacecraft\\Chute");
    ExpectVector(chute.config->chute.meshOffset, {0, 3, 0});
    EXPECT_EQ(chute.config->chute.cwZPositive, 9);
}

// POS alone makes a dock. DOCK_1 gives no DIR and is still counted, with a zero approach
// direction.
TEST(ConfigReader, DocksKeepTheirThreeVectors) {
    const Read r = ReadText("[DOCK_0]\nPOS=(0,0,2.5)\nDIR=(0,0,1)\nROT=(0,1,0)\n[DOCK_1]\nPOS=(0,0,-1)\n");
    ASSERT_EQ(r.config->dockCount, 2);
    ExpectVector(r.config->docks[0].position, {0, 0, 2.5});
    ExpectVector(r.config->docks[0].approachDirection, {0, 0, 1});
    ExpectVector(r.config->docks[0].referenceDirection, {0, 1, 0});
    ExpectVector(r.config->docks[1].approachDirection, {0, 0, 0});
}

struct AxisCase {
    const char* name;
    const char* rotAxis;
    const char* rotCw;
    int axis, sense;
};

class AttitudeExhaustModes : public ::testing::TestWithParam<AxisCase> {};

// Axis and sense are read independently. The linear axis has to stay kNoAxis, because the section
// gives rotation keys only.
TEST_P(AttitudeExhaustModes, AxisLettersAndWholeSenses) {
    const AxisCase& c = GetParam();
    const Read r =
        ReadText(std::string("[EX_ATT_0]\nOFF=(1,0,0)\nROT_AXIS=") + c.rotAxis + "\nROT_CW=" + c.rotCw + "\n");
    EXPECT_EQ(r.config->attitudeExhausts.rotationAxis[0], c.axis);
    EXPECT_EQ(r.config->attitudeExhausts.rotationSense[0], c.sense);
    EXPECT_EQ(r.config->attitudeExhausts.linearAxis[0], kNoAxis);
}

// The first letter decides, in either case: X, Y and Z give 0, 1 and 2, so "zed" is 2. The sense
// is cut toward zero, 1.9 to 1 and -1.7 to -1, and it is kept even when the axis letter is
// unknown.
INSTANTIATE_TEST_SUITE_P(Table, AttitudeExhaustModes,
                         ::testing::Values(AxisCase{"UpperX", "X", "1", 0, 1}, AxisCase{"LowerY", "y", "-1", 1, -1},
                                           AxisCase{"WordStartingWithZ", "zed", "1.9", 2, 1},
                                           AxisCase{"FractionDroppedTowardZero", "x", "-1.7", 0, -1},
                                           AxisCase{"OtherLetter", "w", "1", kNoAxis, 1},
                                           AxisCase{"Empty", "", "", kNoAxis, 0}),
                         [](const ::testing::TestParamInfo<AxisCase>& testCase) { return testCase.param.name; });

struct KeyLetterCase {
    const char* name;
    const char* text;
    int scanCode;
};

class SequenceKeyLetters : public ::testing::TestWithParam<KeyLetterCase> {};

// The sequence count is asserted for each row, so a character bound to no key still makes a
// sequence, one with kNoKey. Only an empty KEY ends the family.
TEST_P(SequenceKeyLetters, FirstCharacterNamesTheKey) {
    const KeyLetterCase& c = GetParam();
    const Read r = ReadText(std::string("[ANIM_SEQ_0]\nKEY=") + c.text + "\n");
    ASSERT_EQ(r.animation->sequenceCount, 1);
    EXPECT_EQ(r.animation->sequences[0].key, c.scanCode);
}

// Digits stand for the numeric keypad, not for the row above the letters.
INSTANTIATE_TEST_SUITE_P(Table, SequenceKeyLetters,
                         ::testing::Values(KeyLetterCase{"LowerG", "g", OAPI_KEY_G},
                                           KeyLetterCase{"UpperK", "K", OAPI_KEY_K},
                                           KeyLetterCase{"Keypad0", "0", OAPI_KEY_NUMPAD0},
                                           KeyLetterCase{"Keypad5", "5", OAPI_KEY_NUMPAD5},
                                           KeyLetterCase{"Keypad9", "9", OAPI_KEY_NUMPAD9},
                                           KeyLetterCase{"OnlyTheFirstCounts", "Gear", OAPI_KEY_G},
                                           KeyLetterCase{"UnboundLetter", "x", kNoKey}),
                         [](const ::testing::TestParamInfo<KeyLetterCase>& testCase) { return testCase.param.name; });

// The first sequence gives only KEY and so shows the defaults, 10 seconds and repeat 0. The second
// shows that a sequence starts stopped at position 0 whatever its settings are.
TEST(ConfigReader, SequenceDurationAndRepeat) {
    const Read r = ReadText("[ANIM_SEQ_0]\nKEY=G\n[ANIM_SEQ_1]\nKEY=K\nDURATION=2.5\nREPEAT=2\n");
    EXPECT_EQ(r.animation->sequences[0].durationS, 10);
    EXPECT_EQ(r.animation->sequences[0].repeat, 0);
    EXPECT_EQ(r.animation->sequences[1].durationS, 2.5);
    EXPECT_EQ(r.animation->sequences[1].repeat, 2);
    EXPECT_EQ(r.animation->sequences[1].state, StoppedDown);
    EXPECT_EQ(r.animation->sequences[1].position, 0);
}

struct GroupsCase {
    const char* name;
    const char* list;
    std::vector<int> groups;
};

class GroupLists : public ::testing::TestWithParam<GroupsCase> {};

// The pool starts empty, so its fill must equal the number returned. Both asserts come before the
// loop, which would otherwise index c.groups past its end.
TEST_P(GroupLists, SkipEmptyFieldsAndNegativeGroups) {
    const GroupsCase& c = GetParam();
    AnimationSet animation;
    const int appended = AppendGroupList(c.list, animation);
    ASSERT_EQ(appended, static_cast<int>(c.groups.size()));
    ASSERT_EQ(animation.groupPoolFill, appended);
    for (int i = 0; i < appended; ++i) EXPECT_EQ(animation.groupPool[i], c.groups[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupLists,
    ::testing::Values(GroupsCase{"Plain", "1,2,3", {1, 2, 3}}, GroupsCase{"EmptyFieldBetween", "3,,5", {3, 5}},
                      GroupsCase{"LeadingComma", ",7", {7}}, GroupsCase{"TrailingComma", "4,", {4}},
                      GroupsCase{"Blanks", " 8 , 9", {8, 9}}, GroupsCase{"NegativeGroupDropped", "4,-1,6", {4, 6}},
                      GroupsCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<GroupsCase>& testCase) { return testCase.param.name; });

// Each component also carries a key of another type, or leaves keys out, to show that stray keys
// are ignored and missing ones get defaults. TYPE is compared by exact case, unlike section and
// key names.
TEST(ConfigReader, ComponentsReadOnlyTheKeysOfTheirType) {
    const Read r = ReadText(
        "[ANIM_SEQ_0]\nKEY=G\n"
        "[ANIM_COMP_0]\nSEQ=0\nTYPE=TRANSLATE\nGROUPS=1,2\nSHIFT0=(0,0,1)\nSHIFT=(0,0,3)\nROT_AXIS=(1,0,0)\n"
        "[ANIM_COMP_1]\nSEQ=0\nTYPE=translate\nRANGE=(0.5,1)\nGROUPS=3\nROT_PNT=(0,2,0)\nANGLE0=10\nANGLE=90\n"
        "SHIFT=(9,9,9)\n"
        "[ANIM_COMP_2]\nSEQ=0\nTYPE=SCALE\nGROUPS=4\nSCALE0=(0,-1,2)\nREF=(1,0,0)\n");
    const AnimationSet& a = *r.animation;
    ASSERT_EQ(a.componentCount, 3);
    const AnimComponent& shift = a.components[0];
    EXPECT_EQ(shift.kind, Translation);
    ExpectVector(shift.a, {0, 0, 1});
    ExpectVector(shift.b, {0, 0, 3});
    ExpectVector(shift.applied, {0, 0, 0});
    // Groups of all components share one pool, and a component holds a start and a count. This one
    // takes slots 0 and 1, so the next component starts at 2.
    EXPECT_EQ(shift.firstGroup, 0);
    EXPECT_EQ(shift.groupCount, 2);

    const AnimComponent& turn = a.components[1];  // lower-case translate is a rotation
    EXPECT_EQ(turn.kind, Rotation);
    EXPECT_EQ(turn.rangeStart, 0.5);
    ExpectVector(turn.a, {0, 1, 0});
    ExpectVector(turn.b, {0, 2, 0});
    // Angles are written in degrees and stored in radians, so 10 and 90 are converted before they
    // are compared.
    EXPECT_DOUBLE_EQ(turn.r.x, 10 * kRadiansPerDegree);
    EXPECT_DOUBLE_EQ(turn.r.y, 90 * kRadiansPerDegree);
    EXPECT_EQ(turn.firstGroup, 2);

    const AnimComponent& scale = a.components[2];
    EXPECT_EQ(scale.kind, Scaling);
    // SCALE0=(0,-1,2) comes out as 0.001, 0.001, 2: zero and negative factors are raised to a
    // small positive value, and the 2 is kept.
    ExpectVector(scale.a, {0.001, 0.001, 2});
    ExpectVector(scale.b, {1, 1, 1});
    ExpectVector(scale.r, {1, 0, 0});
    // The applied value starts at what leaves a shape unchanged: ones for a scaling, zeros for the
    // translation above.
    ExpectVector(scale.applied, {1, 1, 1});
}

// With one sequence, SEQ=1 and SEQ=-1 are both out of range. Such a component takes neither an
// index nor pool slots, so the third section becomes component 0 and the pool holds only its group
// 3. A missing SEQ is different: it ends the family.
TEST(ConfigReader, AComponentOfNoSequenceIsLeftOutAndTheNextIsRead) {
    const Read r = ReadText(
        "[ANIM_SEQ_0]\nKEY=G\n"
        "[ANIM_COMP_0]\nSEQ=1\nGROUPS=1\n[ANIM_COMP_1]\nSEQ=-1\nGROUPS=2\n"
        "[ANIM_COMP_2]\nSEQ=0\nGROUPS=3\n");
    ASSERT_EQ(r.animation->componentCount, 1);
    EXPECT_EQ(r.animation->groupPoolFill, 1);
    EXPECT_EQ(r.animation->groupPool[r.animation->components[0].firstGroup], 3);
}

TEST(ConfigReader, GroupEntriesBeyondThePoolAreDropped) {
    // A value holds at most 255 characters: 127 one-digit groups per list.
    std::string list = "1";
    // 127 digits and 126 commas make 253 characters, which fits in one value; one more group would
    // make 255.
    for (int i = 1; i < 127; ++i) list += ",1";
    std::string ini = "[ANIM_SEQ_0]\nKEY=G\n";
    for (int n = 0; n < 10; ++n) ini += "[ANIM_COMP_" + std::to_string(n) + "]\nSEQ=0\nGROUPS=" + list + "\n";
    const Read r = ReadText(ini);
    const AnimationSet& a = *r.animation;
    ASSERT_EQ(a.componentCount, 10);
    EXPECT_EQ(a.groupPoolFill, kGroupPoolLimit);
    EXPECT_EQ(a.components[7].groupCount, 127);
    // Components 0 to 7 fill 8 * 127 = 1016 slots, and this one gets what is left. The numbers
    // hold only while kGroupPoolLimit lies between 1016 and 1143.
    EXPECT_EQ(a.components[8].groupCount, kGroupPoolLimit - 8 * 127);
    EXPECT_EQ(a.components[9].groupCount, 0);
    // A component that finds the pool full is kept with no groups, and its start is one past the
    // last slot. Code that walks the groups must go by the count and not read the first slot
    // unasked.
    EXPECT_EQ(a.components[9].firstGroup, kGroupPoolLimit);
}

// The name is a std::string, unlike in the other tables, so that a row can build one of 300
// characters in place.
struct PathCase {
    const char* name;
    std::string vesselName;
    bool made;
    const char* endsWith;
};

class ConfigPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ConfigPaths, AreFoundFromTheVesselName) {
    const PathCase& c = GetParam();
    char path[kNameSize];
    EXPECT_EQ(MakeConfigPath(c.vesselName.c_str(), path, sizeof(path)), c.made);
    // The buffer is read after a refusal too, so MakeConfigPath must leave a terminated string in
    // it even when it returns false.
    const std::string made = path;
    // The size is compared first because the unsigned subtraction would wrap for a path shorter
    // than the ending. For refused names the ending is empty and matches anything, so there only
    // the returned flag counts.
    EXPECT_TRUE(made.size() >= std::string(c.endsWith).size() &&
                made.compare(made.size() - std::string(c.endsWith).size(), std::string::npos, c.endsWith) == 0)
        << made;
}

// A name with either kind of slash is refused outright, not cleaned up, and one too long for the
// buffer is refused rather than cut, since a shortened path would name another file.
INSTANTIATE_TEST_SUITE_P(Table, ConfigPaths,
                         ::testing::Values(PathCase{"PlainName", "DemoSat", true, "Config\\Spacecraft\\DemoSat.ini"},
                                           PathCase{"NameWithASlash", "../Secrets", false, ""},
                                           PathCase{"NameWithABackslash", "a\\b", false, ""},
                                           PathCase{"NameTooLongForThePath", std::string(300, 'x'), false, ""}),
                         [](const ::testing::TestParamInfo<PathCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace spacecraft
