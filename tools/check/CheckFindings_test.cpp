// padsim check's findings, each from a small broken file read through the
// real module in a scratch host folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "check/CheckRun.h"
#include "test_support/ScratchFolder.h"

namespace padsim::check {
namespace {

// A host folder whose meshes and textures are the examples' own, so that a
// file without mistakes gives no finding at all.
class CheckHost {
public:
    // Without the copied meshes the stage in stage1 would itself draw a "not found" warning, and
    // the texture cases need a folder in which "light" exists and "NoSuchTexture" does not.
    CheckHost() {
        folder_.CopyExample("Meshes");
        folder_.CopyExample("Textures");
    }
    // Returns the path of the written file, ready to be handed to RunCheck together with root().
    std::string Write(const std::string& relative, const std::string& text) { return folder_.Write(relative, text); }
    std::string root() const { return folder_.path().string(); }

private:
    test_support::ScratchFolder folder_;
};

const char* const stage1 =
    "[STAGE_1]\n"
    "MESHNAME=Demo\\DemoStage1\n"
    "HEIGHT=24\n"
    "DIAMETER=3.6\n"
    "Thrust=1500000\n"
    "FuelMass=120000\n"
    "EmptyMass=9000\n"
    "BurnTime=232\n";

std::string CarriageReturnsOnly(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = '\r';
    }
    return text;
}

// One broken file and the finding it must give. The text is a std::string because most cases join
// a common beginning to a few lines of their own; the other strings are literals and need no
// owner.
struct FindingCase {
    const char* name;
    std::string text;
    const char* lineHolding;  // the finding's line is the first holding this; null: the file as a whole
    // Must match exactly. A misspelling close to a key that is read is an error (THRUSTT for
    // THRUST), while a key with nothing near it is a warning (Colour).
    Severity severity;
    const char* saying;  // part of the finding's text
    // Compared exactly, so it also counts errors that follow from the one looked for: the THRUSTT
    // case expects 2. It is 0 for a case that expects a warning.
    int errors;          // in the whole file
};

// GoogleTest prints a parameter with this operator; without it a failing case would show as raw
// bytes. It stands in the type's own namespace so that the lookup finds it.
std::ostream& operator<<(std::ostream& out, const FindingCase& c) { return out << c.name; }

// Gives the 1-based number of the first line containing part, 0 for a null part (a finding about
// the whole file) and -1 when no line has it. As the first match wins, a marker must not occur
// earlier in the text: for a second HEIGHT in stage1 the marker is "HEIGHT=30", which gives 9,
// where "HEIGHT" alone would give 3.
int LineHolding(const std::string& text, const char* part) {
    if (part == nullptr) return 0;
    int line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = text.find('\n', start);
        // When no newline follows, end is npos and the length becomes huge; substr cuts it to what
        // is left, so a last line without a newline is searched too.
        if (text.substr(start, end - start).find(part) != std::string::npos) return line;
        // Needed before the step below: npos + 1 wraps round to 0 and the search would start again
        // from the top.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return -1;
}

// Used in failure messages only, so that a failing case shows all the findings the check did give,
// with their lines and severities.
std::string Listed(const CheckResult& result) {
    std::string text;
    for (const Finding& f : result.findings) {
        text += std::to_string(f.line) + " " + SeverityName(f.severity) + ": " + f.text + "\n";
    }
    return text;
}

// Writes the case's text into a fresh host folder, runs the check on it and looks for the expected
// finding; further findings may stand beside it, but the number of errors must be exact. It
// returns void because the ASSERT macros leave the function with a plain return.
void ExpectFinding(const FindingCase& c, const std::string& relative) {
    // A new host for each case, so that no file written by one case can be found by another.
    CheckHost host;
    const std::string file = host.Write(relative, c.text);
    CheckResult result;
    std::string error;
    ASSERT_TRUE(RunCheck(file, host.root(), result, error)) << error;
    const int line = LineHolding(c.text, c.lineHolding);
    // Catches a mistake in the case itself. A marker that is not in the text gives -1, which would
    // otherwise show up as a missing finding at an impossible line.
    ASSERT_GE(line, 0) << "the case's line marker is not in its text";
    // Line, severity and wording have to meet in one and the same finding; three findings that
    // each match in one respect do not count.
    const bool found = std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& f) {
        return f.line == line && f.severity == c.severity && f.text.find(c.saying) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected at line " << line << ": " << c.saying << "\ngot:\n" << Listed(result);
    EXPECT_EQ(result.errors, c.errors) << Listed(result);
}

// A suite of its own, because each INSTANTIATE_TEST_SUITE_P list is bound to one fixture class and
// the launcher and spacecraft cases are written to different folders.
class LauncherFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(LauncherFindings, PointsAtTheLine) { ExpectFinding(GetParam(), "Config/Multistage/Case.ini"); }

// Cases at a limit go one past it: 11 boosters where 10 are allowed, ENG_5 where four are read,
// six payload meshes where five are, a stream name of 37 characters where 31 fit. The stack that
// is too heavy has 1000000 N against about 1265000 N of weight. Boosters adding even 400000 N
// would lift it, but their BurnDelay of 5 keeps them out of the lift-off thrust. A repeated
// section is an error when values are lost by it, and a warning when it only says the same again.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, LauncherFindings,
    ::testing::Values(
        FindingCase{"MisspeltKeySuggestsTheKeyRead",
                    std::string(stage1) + "[BOOSTER_1]\nN=2\nTHRUSTT=400000\nFuelMass=10000\nBurnTime=50\n", "THRUSTT",
                    Severity::Error, "did you mean THRUST?", 2},
        FindingCase{"UnknownKeyWithNothingNearIsAWarning", std::string(stage1) + "Colour=red\n", "Colour",
                    Severity::Warning, "is not a key of [STAGE_1] and is never read", 0},
        FindingCase{"MisspeltSectionSuggestsTheSectionRead",
                    std::string(stage1) + "[PAYLOADS_1]\nMESHNAME=Demo\\DemoSat\n", "[PAYLOADS_1]", Severity::Error,
                    "did you mean [PAYLOAD_1]?", 1},
        FindingCase{"StageAfterAGapIsNeverRead",
                    std::string(stage1) + "[STAGE_3]\nMESHNAME=Demo\\DemoStage2\nThrust=100000\n", "[STAGE_3]",
                    Severity::Error, "the stage sections end where [STAGE_2] is missing", 1},
        FindingCase{"BoosterGroupWithNoBoostersEndsTheGroups",
                    std::string(stage1) + "[BOOSTER_1]\nN=0\n[BOOSTER_2]\nN=2\nTHRUST=1\n", "[BOOSTER_2]",
                    Severity::Error, "[BOOSTER_1]'s N is 0", 1},
        FindingCase{"InterstagePastTheStagesRead",
                    std::string(stage1) + "[SEPARATION_23]\nMeshName=Demo\\DemoInterstage\n", "[SEPARATION_23]",
                    Severity::Error, "SEPARATION_12 only", 1},
        FindingCase{"EnginePositionAfterAGap", std::string(stage1) + "ENG_1=(0,0,-12)\nENG_3=(1,0,-12)\n", "ENG_3",
                    Severity::Error, "ENG_2 is missing", 1},
        FindingCase{"EnginePositionsPastTheRecord",
                    std::string(stage1) +
                        "[BOOSTER_1]\nN=1\nTHRUST=10\nFuelMass=1\nBurnTime=1\nMESHNAME=Demo\\DemoBooster\n"
                        "ENG_1=(0,0,1)\nENG_2=(0,0,1)\nENG_3=(0,0,1)\nENG_4=(0,0,1)\nENG_5=(0,0,1)\n",
                    "ENG_5", Severity::Error, "ENG_1 to ENG_4 only", 1},
        FindingCase{
            "BoostersPastTheGroupLimit",
            std::string(stage1) + "[BOOSTER_1]\nN=11\nTHRUST=10\nFuelMass=1\nBurnTime=1\nMESHNAME=Demo\\DemoBooster\n",
            "N=11", Severity::Error, "at most 10 boosters", 1},
        FindingCase{"BlankBeforeACommaGivesTheNullVector", std::string(stage1) + "OFF=(0 ,0,1)\n",
                    "OFF=", Severity::Error, "a blank before a comma ends the numbers", 1},
        FindingCase{"NotANumber", std::string(stage1) + "IGNITE_DELAY=soon\n", "IGNITE_DELAY", Severity::Error,
                    "is not a number: the module reads 0", 1},
        FindingCase{"InfiniteNumber", std::string(stage1) + "PitchThrust=1e999\n", "PitchThrust", Severity::Error,
                    "is not a finite number", 1},
        FindingCase{"TextAfterANumber", std::string(stage1) + "SPEED=(0,0,-1) m/s\n", "SPEED", Severity::Warning,
                    "the text after it, \"m/s\", is ignored", 0},
        FindingCase{"EmptyValueIsNotTheDefault", std::string(stage1) + "IGNITE_DELAY=\n", "IGNITE_DELAY",
                    Severity::Warning, "is empty: the module reads 0, not its default 1", 0},
        FindingCase{"LightingNameInTheWrongCase",
                    std::string(stage1) + "[PARTICLESTREAM_1]\nNAME=trail\nLTYPE=emissive\n", "LTYPE", Severity::Error,
                    "is none of EMISSIVE, DIFFUSE (letter case counts)", 1},
        FindingCase{"StreamNameCutToItsField",
                    std::string(stage1) + "[PARTICLESTREAM_1]\nNAME=a_stream_name_of_more_than_thirty_one\n", "NAME=a_",
                    Severity::Error, "longer than 31 characters", 1},
        FindingCase{"TooManyPayloadMeshes",
                    std::string(stage1) +
                        "[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat;Demo\\DemoSat;Demo\\DemoSat;Demo\\DemoSat;"
                        "Demo\\DemoSat;Demo\\DemoSat\nMASS=10\n",
                    "MESHNAME=Demo\\DemoSat;", Severity::Error, "the module reads the first 5 only", 1},
        FindingCase{"KeyReadOnlyWithEngines", std::string(stage1) + "ENG_DIAMETER=2\n", "ENG_DIAMETER",
                    Severity::Warning, "read only when engine positions (ENG_1, ...) are given", 0},
        FindingCase{"FairingSwitchedOff", std::string(stage1) + "[FAIRING]\nN=0\nMESHNAME=Demo\\DemoFairing\n",
                    "MESHNAME=Demo\\DemoFairing", Severity::Warning, "stops reading the section at N=0", 0},
        FindingCase{"KeyGivenTwice", std::string(stage1) + "HEIGHT=30\n", "HEIGHT=30", Severity::Warning,
                    "the module reads the first one, line 3", 0},
        FindingCase{"KeyBeforeAnySection", "COG=1\n" + std::string(stage1), "COG=1", Severity::Warning,
                    "stands before any section", 0},
        FindingCase{"LineThatIsNoEntry", std::string(stage1) + "just some words\n", "just some words",
                    Severity::Warning, "is ignored", 0},
        FindingCase{"MeshNotFound", std::string(stage1) + "[PAYLOAD_1]\nMESHNAME=NoSuchMesh\nMASS=10\n", "NoSuchMesh",
                    Severity::Warning, "mesh 'NoSuchMesh' is not found", 0},
        FindingCase{"BoosterMeshesNotFoundAreOneFinding",
                    std::string(stage1) + "[BOOSTER_1]\nN=3\nTHRUST=10\nFuelMass=1\nBurnTime=1\nMESHNAME=Nope\n",
                    "MESHNAME=Nope", Severity::Warning, "meshes 'Nope_1', 'Nope_2', 'Nope_3' are not found", 0},
        FindingCase{"ExhaustTextureNotFound",
                    std::string(stage1) + "[TEXTURE_LIST]\nTEX_1=light\nTEX_2=NoSuchTexture\n", "TEX_2",
                    Severity::Warning, "exhaust texture 'NoSuchTexture' is not found", 0},
        FindingCase{"FlameTextureNotRegistered", std::string(stage1) + "ENG_TEX=light\n", "ENG_TEX", Severity::Warning,
                    "is not listed in [TEXTURE_LIST]", 0},
        FindingCase{"BoosterWithThrustButNoPropellant",
                    std::string(stage1) + "[BOOSTER_1]\nN=2\nTHRUST=400000\nBurnTime=50\nMESHNAME=Demo\\DemoBooster\n",
                    "[BOOSTER_1]", Severity::Error, "has thrust but no propellant", 1},
        FindingCase{"StageWithThrustButNoBurnTime",
                    "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nThrust=1500000\nFuelMass=1000\nEmptyMass=100\n"
                    "[STAGE_2]\nMESHNAME=Demo\\DemoStage2\nThrust=1\nFuelMass=1\nBurnTime=1\n",
                    "[STAGE_1]", Severity::Error, "no burn time (BurnTime 0)", 2},
        FindingCase{"BoosterGroupThatNeverBurnsOutStallsTheStaging",
                    std::string(stage1) + "[BOOSTER_1]\nN=2\nFuelMass=1000\nMESHNAME=Demo\\DemoBooster\n",
                    "[BOOSTER_1]", Severity::Error, "the staging waits for it for ever", 1},
        FindingCase{"FocusNamesNoPayload",
                    std::string(stage1) + "[MISC]\nFOCUS=2\n[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat\nMASS=10\n", "FOCUS=2",
                    Severity::Warning, "FOCUS=2 names no payload", 0},
        FindingCase{"FocusWithoutPayloads", std::string(stage1) + "[MISC]\nFOCUS=1\n", "FOCUS=1", Severity::Warning,
                    "FOCUS=1 names no payload (no payload is read)", 0},
        FindingCase{
            "StackTooHeavyToLiftOff",
            "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nThrust=1000000\nFuelMass=120000\nEmptyMass=9000\nBurnTime=232\n",
            "[STAGE_1]", Severity::Error, "the stack cannot lift off", 1},
        FindingCase{
            "DelayedBoostersDoNotHelpTheLiftOff",
            "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nThrust=1000000\nFuelMass=120000\nEmptyMass=9000\nBurnTime=232\n"
            "[BOOSTER_1]\nN=2\nTHRUST=400000\nFuelMass=4000\nBurnTime=30\nBurnDelay=5\nMESHNAME=Demo\\DemoBooster\n",
            "[STAGE_1]", Severity::Error, "its thrust at lift-off", 1},
        FindingCase{"NoStageAtAll", "[MISC]\nCOG=1\n[BOOSTER_1]\nN=1\n", nullptr, Severity::Error, "no stage is read",
                    1},
        FindingCase{
            "PayloadClassWithNeitherClassFileNorModule",
            std::string(stage1) + "[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat\nMASS=10\nName=Sat\nMODULE=NoSuchClass\n",
            "MODULE=NoSuchClass", Severity::Error, "it flies as a passive body without a mesh", 1},
        FindingCase{"SpacecraftPayloadWithoutConfiguration",
                    std::string(stage1) + "[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat\nMASS=10\nName=Sat\nMODULE=spacecraft\n",
                    "MODULE=spacecraft", Severity::Error,
                    "finds neither Config/Spacecraft/Sat.ini nor Config/Spacecraft/spacecraft.ini", 1},
        // What the simulator reads otherwise than the file looks.
        FindingCase{"RepeatedSectionLosesItsValues", std::string(stage1) + "[stage_1]\nFuelMass=90000\nPitchThrust=5\n",
                    "[stage_1]", Severity::Error,
                    "(first at line 1): only the first copy of a section is read, so every key of this one is "
                    "ignored; not in the first copy, so left at their defaults: PitchThrust; given another value in "
                    "the first copy: FuelMass (line 6 is read)",
                    1},
        FindingCase{"RepeatedSectionThatOnlyRepeats", std::string(stage1) + "[stage_1]\nHEIGHT=24\n", "[stage_1]",
                    Severity::Warning, "[stage_1] appears again (first at line 1)", 0},
        FindingCase{"HeaderWithoutItsBracket",
                    std::string(stage1) + "[STAGE_2\nMESHNAME=Demo\\DemoStage2\nColour=red\n", "[STAGE_2",
                    Severity::Error,
                    "\"[STAGE_2\" lacks its ']': it is no section header, and the keys below it belong to [STAGE_1] "
                    "above",
                    1},
        FindingCase{"CarriageReturnsAloneEndTheLines", CarriageReturnsOnly(stage1), "[STAGE_1]", Severity::Warning,
                    "8 lines end in a carriage return alone", 0}));

// A payload class served through its class file: the spacecraft's file
// found by the class's name is enough (the host may rename the payload), and
// a class file naming a module that is not there is reported.
TEST(PayloadClasses, FollowTheClassFileToTheModuleAndItsConfiguration) {
    // The first payload must pass and the second must fail, in one file, so the single expected
    // error shows both results at once.
    CheckHost host;
    host.Write("Config/Vessels/Sat.cfg", "Module = spacecraft\n");
    // Named after the class, Sat. The payload that uses it is called Other, for which there is no
    // file, so the check has to reach this one through the class name.
    host.Write("Config/Spacecraft/Sat.ini", "[CONFIG]\nMESHNAME=DemoCube\nEMPTY_MASS=100\n");
    host.Write("Config/Vessels/Broken.cfg", "Module = NoSuchModule\n");
    const std::string text = std::string(stage1) +
                             "[PAYLOAD_1]\nMESHNAME=Demo\\DemoSat\nMASS=10\nName=Other\nMODULE=Sat\n"
                             "[PAYLOAD_2]\nMESHNAME=Demo\\DemoSat\nMASS=10\nName=Sat\nMODULE=Broken\n";
    const std::string file = host.Write("Config/Multistage/Case.ini", text);
    CheckResult result;
    std::string error;
    ASSERT_TRUE(RunCheck(file, host.root(), result, error)) << error;
    // ASSERT before the loop: with no error among the findings the loop would check nothing and
    // the test would pass.
    ASSERT_EQ(result.errors, 1) << Listed(result);
    for (const Finding& f : result.findings) {
        // Warnings may appear beside the error and are not looked at here.
        if (f.severity != Severity::Error) continue;
        EXPECT_EQ(f.line, LineHolding(text, "MODULE=Broken"));
        EXPECT_NE(f.text.find("names module NoSuchModule, and no libNoSuchModule.so is found"), std::string::npos)
            << f.text;
    }
}

class SpacecraftFindings : public ::testing::TestWithParam<FindingCase> {};

// Differs from the launcher suite only in the folder the file is written to.
TEST_P(SpacecraftFindings, PointsAtTheLine) { ExpectFinding(GetParam(), "Config/Spacecraft/Case.ini"); }

const char* const ship = "[CONFIG]\nMESHNAME=DemoCube\nEMPTY_MASS=100\n";

// Numbering starts at 0 here, unlike the launcher's sections: with [DOCK_0] and [DOCK_2] the
// missing one is [DOCK_1], and with a single sequence read SEQ=1 already names none. PT10 is the
// eleventh lift point, one past the last that is read. In SCALE0=(0,-1,2) the zero and the
// negative factor are both raised to 0.001 and the 2 is kept. The lower-case "translate" is not
// recognised, so the warning falls on the SHIFT line that is left without a use.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, SpacecraftFindings,
    ::testing::Values(
        FindingCase{"DockAfterAGap", std::string(ship) + "[DOCK_0]\nPOS=(0,0,1)\n[DOCK_2]\nPOS=(0,0,2)\n", "[DOCK_2]",
                    Severity::Error, "[DOCK_1] is missing", 1},
        FindingCase{"LiftPointAfterAGap", std::string(ship) + "[LIFT]\nPT0=(0,0)\nPT2=(10,1)\n", "PT2", Severity::Error,
                    "stops reading the section at PT1, which is missing", 1},
        FindingCase{"LiftPointPastTheLast",
                    std::string(ship) + "[LIFT]\nPT0=(0,0)\nPT1=(0,0)\nPT2=(0,0)\nPT3=(0,0)\n"
                                        "PT4=(0,0)\nPT5=(0,0)\nPT6=(0,0)\nPT7=(0,0)\nPT8=(0,0)\n"
                                        "PT9=(0,0)\nPT10=(0,0)\n",
                    "PT10", Severity::Error, "the module reads PT0 to PT9 only", 1},
        FindingCase{"PairWithABlankBeforeTheComma", std::string(ship) + "[LIFT]\nPT0=(5 ,0.2)\n", "PT0",
                    Severity::Error, "is not a pair (a,b)", 1},
        FindingCase{"EngineWithoutIsp", std::string(ship) + "MAIN_THRUST=1000\nFUEL_MASS=10\n", "MAIN_THRUST",
                    Severity::Error, "ISP is 0: the engines never fire", 1},
        FindingCase{"EngineWithoutPropellant", std::string(ship) + "HOVER_THRUST=1000\nISP=3000\n", "HOVER_THRUST",
                    Severity::Error, "FUEL_MASS is 0", 1},
        FindingCase{"ComponentOfNoSequence",
                    std::string(ship) + "[ANIM_SEQ_0]\nKEY=G\n[ANIM_COMP_0]\nSEQ=1\nGROUPS=0\n", "SEQ=1",
                    Severity::Error, "names no sequence (1 read, numbered from 0)", 1},
        FindingCase{"TranslationWrittenInLowerCaseIsARotation",
                    std::string(ship) + "[ANIM_SEQ_0]\nKEY=G\n[ANIM_COMP_0]\nSEQ=0\nTYPE=translate\nSHIFT=(0,0,1)\n",
                    "SHIFT=", Severity::Warning, "read only when TYPE is TRANSLATE (letter case counts)", 0},
        FindingCase{"KeyThatBindsNoKey", std::string(ship) + "[ANIM_SEQ_0]\nKEY=x\n", "KEY=x", Severity::Warning,
                    "binds no key", 0},
        FindingCase{"ScaleFactorsRaised",
                    std::string(ship) + "[ANIM_SEQ_0]\nKEY=G\n[ANIM_COMP_0]\nSEQ=0\nTYPE=SCALE\nSCALE0=(0,-1,2)\n",
                    "SCALE0", Severity::Warning, "is read as (0.001,0.001,2)", 0},
        FindingCase{"SpacecraftFocusNamesNoPayload", std::string(ship) + "FOCUS=1\n[PAYLOAD_0]\nMESHNAME=DemoSat\n",
                    "FOCUS=1", Severity::Warning, "FOCUS=1 names no payload (payloads are numbered 0 to 0)", 0}));

// Here RunCheck must return false and explain itself in error, as opposed to returning true with
// findings about a file it could read.
TEST(CheckRun, RefusesAFileItCannotCheck) {
    CheckHost host;
    const std::string neither = host.Write("Other/Notes.ini", "[GENERAL]\nA=1\n");
    // The sections are those of a spacecraft, but the file lies outside Config/Spacecraft, and the
    // message has to say that another file would be read.
    const std::string misplacedShip =
        host.Write("Elsewhere/Ship.ini", "[CONFIG]\nMESHNAME=DemoCube\n[DOCK_0]\nPOS=(0,0,1)\n");
    // The content is the faultless stage1 and the folder is the right one, so the blank in the
    // file name is the only ground for refusing it.
    const std::string blank = host.Write("Config/Multistage/My Rocket.ini", stage1);
    struct Refusal {
        std::string file;
        const char* saying;
    };
    // The last path is never written, which makes it the unreadable file. The four differ in their
    // reason, so each is matched by its own words.
    for (const Refusal& r :
         {Refusal{neither, "neither a launcher file"}, Refusal{misplacedShip, "which is not this file"},
          Refusal{blank, "holds a blank"}, Refusal{host.root() + "/Config/Multistage/Missing.ini", "cannot be read"}}) {
        CheckResult result;
        std::string error;
        // EXPECT rather than ASSERT, so that one wrong answer does not keep the remaining refusals
        // from being tried.
        EXPECT_FALSE(RunCheck(r.file, host.root(), result, error)) << r.file;
        EXPECT_NE(error.find(r.saying), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace padsim::check
