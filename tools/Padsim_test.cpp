// padsim run and describe end to end on the example scenarios: exit codes,
// the messages for bad input, the snapshot's fields and the outputs, the
// host folder, and Windows-1252 text in and UTF-8 out.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

using nlohmann::json;

// The macro has to be a string literal, since it joins the path by literal concatenation. It also
// has to be an absolute path, because a fixture below changes the working directory before using
// it again.
const std::string passive = PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn";

using Result = test_support::PadsimResult;
using test_support::Padsim;

using test_support::ReadFile;

TEST(PadsimRun, FliesThePassiveScenarioAndWritesItsOutputs) {
    test_support::ScratchFolder folder;
    // Ten frames of 0.1 s with a record period of 0.5 s: both due times, 0.5 and 1.0, fall on the
    // end of a frame, so the record times can be compared closely below.
    const Result r = Padsim({"run", passive, "--until", "1", "--dt", "0.1", "--snapshot", folder / "final.json",
                             "--record", folder / "record.jsonl", "--every", "0.5", "--save", folder / "end.scn"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Run sends hints and each warning of the snapshot to err even when it returns 0, so an empty
    // err means that neither came up.
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Probe (PassiveProbe), from the scenario"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Warnings: 0"), std::string::npos) << r.out;

    const json snapshot = json::parse(ReadFile(folder / "final.json"));
    // EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place. Adding 0.1 ten times
    // gives 0.9999999999999999, which still passes.
    EXPECT_DOUBLE_EQ(snapshot["time"].get<double>(), 1.0);
    EXPECT_EQ(snapshot["focus"], "Probe");
    for (const char* field : {"time", "mjd", "focus", "debugString", "warnings", "events", "vessels"}) {
        EXPECT_TRUE(snapshot.contains(field)) << field;
    }
    // An assertion that stops the test, because vessels 0 and 1 are indexed below and a const json
    // array must not be indexed past its end.
    ASSERT_EQ(snapshot["vessels"].size(), 2u);
    const json& probe = snapshot["vessels"][0];
    // Presence alone is checked for this list, so a field that is dropped or renamed is reported
    // by name; a few of the values are compared afterwards.
    for (const char* field : {"name",
                              "class",
                              "module",
                              "mass",
                              "emptyMass",
                              "size",
                              "pmi",
                              "cw",
                              "crossSections",
                              "rotDrag",
                              "cameraOffset",
                              "touchdownPoints",
                              "trimScale",
                              "wingAspect",
                              "wingEffectiveness",
                              "pitchMomentScale",
                              "bankMomentScale",
                              "hasLiftFunction",
                              "maxThrust",
                              "maxFuelMass",
                              "isp",
                              "meshes",
                              "propellants",
                              "defaultPropellant",
                              "thrusters",
                              "thrusterGroups",
                              "exhausts",
                              "exhaustStreams",
                              "exhaustRefs",
                              "attExhaustRefs",
                              "docks",
                              "animations",
                              "meshGroupTransforms",
                              "registeredAnimations",
                              "navmodes",
                              "engineLevel",
                              "visual",
                              "state"}) {
        EXPECT_TRUE(probe.contains(field)) << field;
    }
    for (const char* field : {"status", "altitude", "lon", "lat", "radius", "rpos", "rvel", "horizonAirspeed", "pitch",
                              "bank", "heading", "aoa", "angularVelocity", "elements"}) {
        EXPECT_TRUE(probe["state"].contains(field)) << field;
    }
    EXPECT_EQ(probe["class"], "PassiveProbe");
    // Together with the presence check above, this requires the key to be written with the value
    // null, not left out, for a class without a module.
    EXPECT_TRUE(probe["module"].is_null());
    EXPECT_DOUBLE_EQ(probe["mass"].get<double>(), 500);
    EXPECT_EQ(probe["meshes"][0]["name"], "Passive/Probe");
    EXPECT_EQ(snapshot["vessels"][1]["state"]["status"], "landed");

    // Run writes one record before the first frame, then one at the first frame ending at or after
    // each k × 0.5 s. That gives lines for 0, 0.5 and 1.0 s, hence three times.
    std::istringstream record(ReadFile(folder / "record.jsonl"));
    std::vector<double> times;
    for (std::string line; std::getline(record, line);) times.push_back(json::parse(line)["time"].get<double>());
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 0.5, 1e-9);
    EXPECT_NEAR(times[2], 1.0, 1e-9);
    EXPECT_NE(ReadFile(folder / "end.scn").find("Probe:PassiveProbe"), std::string::npos);
}

// The whole of stdout is parsed as one JSON document, so any other text that describe printed
// there would fail the test.
TEST(PadsimDescribe, PrintsTheSnapshotWithoutRunningAFrame) {
    const Result r = Padsim({"describe", passive});
    ASSERT_EQ(r.status, 0) << r.err;
    const json snapshot = json::parse(r.out);
    // Compared exactly, unlike the other times: with no frame flown, nothing has been added to the
    // start time.
    EXPECT_EQ(snapshot["time"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(snapshot["mjd"].get<double>(), 60310.5);
    EXPECT_EQ(snapshot["vessels"].size(), 2u);
}

// The scenario is given without folder or extension, so it has to be looked up from --root as
// Scenarios/Passive.scn.
TEST(PadsimRun, FindsTheScenarioBelowTheRoot) {
    const Result r = Padsim({"run", "Passive", "--root", PADSIM_EXAMPLES_DIR, "--until", "0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(PadsimRun, TracesTheCallsOfTheModules) {
    test_support::ScratchFolder folder;
    // Run sets the trace output before LoadFlight, so calls that modules make while loading are in
    // the file as well, and 0.04 s of flight is enough.
    const Result r = Padsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn", "--until", "0.04", "--trace",
                             folder / "trace.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream trace(ReadFile(folder / "trace.jsonl"));
    int lines = 0;
    // The calls may come in any order, so each flag stays true once its call has been seen and is
    // checked after the loop.
    bool towerMesh = false;
    // Arguments made only when tracing: the focus engines as an object, a
    // group's thrusters as a list of handles.
    bool focusEngines = false, groupMembers = false;
    for (std::string line; std::getline(trace, line); ++lines) {
        const json call = json::parse(line);
        // Stops the test at the first incomplete line: call is const, and reading a missing key
        // from a const json object is undefined.
        for (const char* field : {"time", "vessel", "call", "arguments", "result"}) ASSERT_TRUE(call.contains(field));
        towerMesh = towerMesh || (call["call"] == "AddMesh" && call["vessel"] == "PadTower");
        if (call["call"] == "oapiGetFocusEngineStatus") {
            focusEngines = true;
            EXPECT_TRUE(call["arguments"][0].contains("main")) << line;
            EXPECT_TRUE(call["arguments"][0].contains("hover")) << line;
        }
        if (call["call"] == "CreateThrusterGroup") {
            groupMembers = true;
            ASSERT_TRUE(call["arguments"][0].is_array()) << line;
            // The second argument is the number of thrusters the module passed, so the list must
            // hold that many handles: a count of 2 needs two entries.
            EXPECT_EQ(call["arguments"][0].size(), call["arguments"][1]) << line;
        }
    }
    EXPECT_GT(lines, 10);
    // Without these flags the checks inside the loop would pass unnoticed if the calls were never
    // traced.
    EXPECT_TRUE(towerMesh);
    EXPECT_TRUE(focusEngines);
    EXPECT_TRUE(groupMembers);
}

#ifdef PADSIM_SOUND_LIBRARY
TEST(PadsimRun, ListsTheSoundReplacementsOfTheAddOn) {
    test_support::ScratchFolder folder;
    const Result r = Padsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn", "--until", "0.1", "--sound",
                             PADSIM_SOUND_LIBRARY, "--snapshot", folder / "final.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json sound = json::parse(ReadFile(folder / "final.json"))["sound"];
    ASSERT_TRUE(sound.is_array());
    // The exact count suits a library used for the first time in this process. The later sound
    // test, which runs padsim twice, asks just for records that are not empty.
    ASSERT_EQ(sound.size(), 2u);
    for (const auto& record : sound) {
        EXPECT_EQ(record["vessel"], "PadTower");
        // The doubled backslashes are C++ escapes for single ones: the file is expected with
        // Windows separators, not converted to the platform's.
        EXPECT_EQ(record["file"], "Sound\\Talvane\\SilenceMoteur.wav");
    }
    EXPECT_EQ(sound[0]["stock"], 10);
    EXPECT_EQ(sound[1]["stock"], 11);
}
#endif

TEST(PadsimHelp, ListsTheCommandsAndTheirOptions) {
    const Result all = Padsim({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("describe"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("run"), std::string::npos);
    const Result run = Padsim({"run", "--help"});
    EXPECT_EQ(run.status, 0);
    // RunCommand does not add --throttle itself, so finding it shows that the options from
    // AddFlightOptions reach the help of run.
    EXPECT_NE(run.out.find("--throttle"), std::string::npos) << run.out;
}

TEST(PadsimHelp, NamesTheProgramAndGivesItsVersion) {
    const Result help = Padsim({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: padsim [OPTIONS] SUBCOMMAND"), std::string::npos) << help.out;
    const Result run = Padsim({"run", "--help"});
    EXPECT_NE(run.out.find("Usage: padsim run [OPTIONS] SCENARIO"), std::string::npos) << run.out;
    const Result version = Padsim({"--version"});
    EXPECT_EQ(version.status, 0);
    // Compared whole, so stdout holds this one line and nothing else. Starting from a std::string
    // makes each + join text instead of adding to a pointer.
    EXPECT_EQ(version.out, std::string("padsim ") + PADSIM_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

#ifdef PADSIM_SOUND_LIBRARY
// --sound without a library loads the stand-in that the build makes.
TEST(PadsimRun, SoundWithoutALibraryLoadsTheBuildsStandIn) {
    test_support::ScratchFolder folder;
    // The option is tried without a value, then with the library named; both must lead to the same
    // kind of records.
    for (const std::vector<std::string>& sound :
         {std::vector<std::string>{"--sound"}, std::vector<std::string>{"--sound", PADSIM_SOUND_LIBRARY}}) {
        std::vector<std::string> arguments{"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn", "--until", "0.1"};
        arguments.insert(arguments.end(), sound.begin(), sound.end());
        // In the first case --snapshot comes straight after the bare --sound, so the parser must
        // end that option there and not take the next word as a library.
        arguments.insert(arguments.end(), {"--snapshot", folder / "final.json"});
        const Result r = Padsim(arguments);
        ASSERT_EQ(r.status, 0) << r.err;
        // The stand-in stays loaded and keeps its records from one run to the
        // next in one process, so only the tower's records are asked for.
        const json records = json::parse(ReadFile(folder / "final.json"))["sound"];
        // The size printed on failure tells the cases apart: 1 is the bare --sound, 2 is --sound
        // with a library.
        ASSERT_TRUE(records.is_array()) << sound.size();
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(records.empty()) << sound.size();
        for (const auto& record : records) EXPECT_EQ(record["vessel"], "PadTower");
    }
}
#endif

// A scenario kept outside any Scenarios folder, run from a folder without
// Config/: the host folder is unknown, and padsim says to give --root rather
// than flying every class as a passive body. Given a --root that serves none
// of its classes, it flies, with a hint.
class ScenarioOutsideTheHostFolder : public ::testing::Test {
protected:
    // The working directory belongs to the whole process, so the old one is saved before the
    // change and put back in TearDown. TearDown runs before the fixture's members are destroyed,
    // so the scratch folder is no longer the working directory when elsewhere_ goes.
    void SetUp() override {
        scenario_ = elsewhere_.Write("Passive.scn", ReadFile(passive));
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere_.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }
    test_support::ScratchFolder elsewhere_;
    std::string scenario_;
    std::filesystem::path previous_;
};

TEST_F(ScenarioOutsideTheHostFolder, IsRefusedWithoutRoot) {
    for (const char* command : {"run", "describe"}) {
        const Result r = Padsim({command, scenario_});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("the host folder is unknown"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--root DIR"), std::string::npos) << r.err;
        // A single newline means a single line of error, with no usage text or second message
        // after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A malformed scenario says so first.
    const std::string broken = elsewhere_.Write("Broken.scn", "BEGIN_SHIPS\nnot a vessel line\n");
    const Result r = Padsim({"run", broken});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("host folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Broken.scn:"), std::string::npos) << r.err;
}

TEST_F(ScenarioOutsideTheHostFolder, FliesWithRootOrAConfigFolderHere) {
    const Result rooted = Padsim({"run", scenario_, "--root", PADSIM_EXAMPLES_DIR, "--until", "0.1"});
    EXPECT_EQ(rooted.status, 0) << rooted.err;
    // The examples folder serves the classes of the scenario, so the hint tested below must not
    // appear here.
    EXPECT_EQ(rooted.err, "");

    // A Config folder here makes this the host folder, which serves neither
    // class: the run goes ahead and suggests --root.
    elsewhere_.Write("Config/Vessels/Other.cfg", "Mass = 1\n");
    const std::vector<std::vector<std::string>> commands{{"run", scenario_, "--until", "0.1"}, {"describe", scenario_}};
    for (const auto& arguments : commands) {
        const Result r = Padsim(arguments);
        EXPECT_EQ(r.status, 0) << arguments[0] << ": " << r.err;
        // The names are expected in alphabetical order, not in vessel order: the PassiveProbe is
        // the first vessel of this scenario. The hint goes to err, yet the exit status stays 0.
        EXPECT_NE(r.err.find("hint: 2 of the 2 vessel classes (GroundBeacon, PassiveProbe) have neither a class "
                             "file nor a module"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("give it with --root DIR"), std::string::npos) << r.err;
    }
}

struct BadInputCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<std::string> arguments;
    // A part of the expected error, not all of it, so a case can pin just the words that matter.
    const char* message;
};

class PadsimBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(PadsimBadInput, ExitsWithOneClearMessage) {
    const BadInputCase& c = GetParam();
    const Result r = Padsim(c.arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The function at the end names each test after its case, as in
// Cases/PadsimBadInput.ExitsWithOneClearMessage/NoCommand. The output path cases fail in
// CheckOutputPath, which Run calls before it loads anything, so no flight is needed to see the
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadsimBadInput,
    ::testing::Values(
        BadInputCase{"NoCommand", {}, "padsim: "}, BadInputCase{"UnknownCommand", {"fly", passive}, "padsim: "},
        BadInputCase{"UnknownOption", {"run", passive, "--fast"}, "--fast"},
        BadInputCase{"MissingScenario", {"run", "/nonexistent/None.scn"}, "no such scenario file"},
        BadInputCase{"ScenarioIsAFolder", {"run", PADSIM_EXAMPLES_DIR}, "the scenario is not a file"},
        BadInputCase{"RootNotAFolder", {"run", passive, "--root", passive}, "--root"},
        BadInputCase{"ZeroFrameLength", {"run", passive, "--dt", "0"}, "--dt: expected a frame length above 0 s"},
        BadInputCase{"NegativeEnd", {"run", passive, "--until", "-5"}, "--until"},
        BadInputCase{"NotANumber", {"run", passive, "--until", "soon"}, "--until"},
        BadInputCase{"UnknownKey", {"run", passive, "--key", "1:F13"}, "--key 1:F13: expected TIME:KEY"},
        BadInputCase{"KeyWithoutTime", {"run", passive, "--key", "J"}, "--key J: expected TIME:KEY"},
        BadInputCase{"ThrottleAboveOne", {"run", passive, "--throttle", "1:1.5"}, "LEVEL from 0 to 1"},
        BadInputCase{"FocusWithBadTime", {"run", passive, "--focus", "x:Probe"}, "--focus x:Probe"},
        BadInputCase{"SaveIntoAMissingFolder", {"run", passive, "--save", "/nonexistent/out.scn"}, "does not exist"},
        BadInputCase{"SnapshotOntoAFolder", {"run", passive, "--snapshot", PADSIM_EXAMPLES_DIR}, "is a folder"},
        BadInputCase{"SoundLibraryMissing",
                     {"run", passive, "--sound", "/nonexistent/libOrbiterSound.so"},
                     "the sound add-on does not load"},
        BadInputCase{"MalformedScenario",
                     {"describe", PADSIM_SOURCE_DIR "/CMakeLists.txt"},
                     "CMakeLists.txt:1: expected BEGIN_DESC"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// dump() refuses text that is not UTF-8.
bool IsUtf8(const std::string& text) {
    // The text is wrapped as a JSON string and the result dropped, since what matters is whether
    // dump() throws. Fus, E9, e fails, because E9 opens a three-byte sequence and e cannot
    // continue it; Fus, C3 A9, e passes.
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// The literal is split because a hex escape takes every hex digit after it: unsplit, \xE9e would
// be read as one number, E9E. E9 is é in Windows-1252.
const std::string fuseeWindows =
    "Fus\xE9"
    "e";
// The same é in UTF-8: the bits of E9, 11101001, are spread over the two bytes 11000011 10101001,
// which are C3 A9.
const std::string fuseeUtf8 =
    "Fus\xC3\xA9"
    "e";

class WindowsText : public ::testing::Test {
protected:
    // Config and Scenarios lie side by side in the scratch folder, so the host folder can be found
    // from the scenario's path and the tests need no --root.
    void SetUp() override {
        host_.Write("Config/Vessels/Probe.cfg", "Mass = 500\nSize = 2\n");
        // The byte 96 is a dash in Windows-1252 and not valid alone in UTF-8, so the description
        // has a byte to convert besides the ship's name. The space after it ends the hex escape.
        scenario_ = host_.Write("Scenarios/Fusee.scn",
                                "BEGIN_DESC\nCap Canaveral \x96 orbit\nEND_DESC\n"
                                "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\n"
                                "BEGIN_SHIPS\n" +
                                    fuseeWindows +
                                    ":Probe\n  STATUS Orbiting Earth\n"
                                    "  RPOS 6771000 0 0\n  RVEL 0 6012.97 4765.82\n  AROT 0 0 0\nEND\nEND_SHIPS\n");
    }
    test_support::ScratchFolder host_;
    std::string scenario_;
};

TEST_F(WindowsText, DescribeAndRunWriteUtf8AndTheSaveKeepsTheBytes) {
    const Result described = Padsim({"describe", scenario_});
    ASSERT_EQ(described.status, 0) << described.err;
    const json description = json::parse(described.out);
    EXPECT_EQ(description["vessels"][0]["name"], fuseeUtf8);
    // The scenario names no focus vessel, so its one ship is expected to have the focus.
    EXPECT_EQ(description["focus"], fuseeUtf8);

    // One run writes all of its outputs, each to a path of its own, as CheckDistinctOutputs
    // requires. --every is left at its default of 1 s.
    const Result ran = Padsim({"run", scenario_, "--until", "2", "--dt", "0.5", "--snapshot", host_ / "final.json",
                               "--record", host_ / "record.jsonl", "--trace", host_ / "trace.jsonl", "--report",
                               host_ / "report", "--save", host_ / "end.scn"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_TRUE(IsUtf8(ran.out)) << ran.out;
    EXPECT_NE(ran.out.find(fuseeUtf8 + " (Probe), from the scenario"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("Warnings: 0"), std::string::npos) << ran.out;

    EXPECT_EQ(json::parse(ReadFile(host_ / "final.json"))["vessels"][0]["name"], fuseeUtf8);
    std::istringstream records(ReadFile(host_ / "record.jsonl"));
    int lines = 0;
    for (std::string line; std::getline(records, line); ++lines) {
        EXPECT_EQ(json::parse(line)["vessels"][0]["name"], fuseeUtf8);
    }
    // With frames of 0.5 s and a period of 1 s, records are written at 0, 1 and 2 s; the frames
    // ending at 0.5 and 1.5 s add none.
    EXPECT_EQ(lines, 3);
    const std::string page = ReadFile(host_ / "report/report.html");
    // The page is HTML and is not parsed here, so its encoding needs a check of its own; for the
    // JSON outputs the parser already refuses invalid UTF-8.
    EXPECT_TRUE(IsUtf8(page));
    EXPECT_NE(page.find(fuseeUtf8), std::string::npos);

    // The saved scenario has to keep the single bytes E9 and 96. If the save wrote UTF-8, the name
    // would hold C3 A9 and neither search would match.
    const std::string saved = ReadFile(host_ / "end.scn");
    EXPECT_NE(saved.find(fuseeWindows + ":Probe"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Cap Canaveral \x96 orbit"), std::string::npos) << saved;
}

TEST_F(WindowsText, CheckWritesUtf8) {
    const std::string file = host_.Write("Config/Spacecraft/Sonde.ini", "[CONFIG]\nMESHNAME=Caf\xE9\nSIZE=2\n");
    const Result text = Padsim({"check", file});
    const Result machine = Padsim({"check", file, "--json"});
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(machine.err, "");
    // The status is not required to be 0, since check may have findings about this short file;
    // text and JSON must just agree on it.
    EXPECT_EQ(text.status, machine.status);
    EXPECT_TRUE(IsUtf8(text.out)) << text.out;
    EXPECT_NE(text.out.find("Caf\xC3\xA9"), std::string::npos) << text.out;
    EXPECT_NE(json::parse(machine.out).dump().find("Caf\xC3\xA9"), std::string::npos) << machine.out;
}

}  // namespace
}  // namespace padsim
