// padsim run and describe end to end on the example scenarios: exit codes,
// the messages for bad input, the snapshot's fields and the outputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "test_support/PadsimCommand.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

using nlohmann::json;

const std::string passive = PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn";

using Result = test_support::PadsimResult;
using test_support::Padsim;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PadsimRun, FliesThePassiveScenarioAndWritesItsOutputs) {
    test_support::ScratchFolder folder;
    const Result r = Padsim({"run", passive, "--until", "1", "--dt", "0.1", "--snapshot", folder / "final.json",
                             "--record", folder / "record.jsonl", "--every", "0.5", "--save", folder / "end.scn"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Probe (PassiveProbe), from the scenario"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Warnings: 0"), std::string::npos) << r.out;

    const json snapshot = json::parse(ReadFile(folder / "final.json"));
    EXPECT_DOUBLE_EQ(snapshot["time"].get<double>(), 1.0);
    EXPECT_EQ(snapshot["focus"], "Probe");
    for (const char* field : {"time", "mjd", "focus", "debugString", "warnings", "events", "vessels"}) {
        EXPECT_TRUE(snapshot.contains(field)) << field;
    }
    ASSERT_EQ(snapshot["vessels"].size(), 2u);
    const json& probe = snapshot["vessels"][0];
    for (const char* field :
         {"name", "class", "module", "mass", "emptyMass", "size", "pmi", "cw", "crossSections", "rotDrag",
          "cameraOffset", "touchdownPoints", "trimScale", "wingAspect", "wingEffectiveness", "pitchMomentScale",
          "bankMomentScale", "hasLiftFunction", "maxThrust", "maxFuelMass", "isp", "meshes", "propellants",
          "defaultPropellant", "thrusters", "thrusterGroups", "exhausts", "exhaustStreams", "exhaustRefs",
          "attExhaustRefs", "docks", "animations", "meshGroupTransforms", "registeredAnimations", "navmodes",
          "engineLevel", "visual", "state"}) {
        EXPECT_TRUE(probe.contains(field)) << field;
    }
    for (const char* field : {"status", "altitude", "lon", "lat", "radius", "rpos", "rvel", "horizonAirspeed",
                              "pitch", "bank", "heading", "aoa", "angularVelocity", "elements"}) {
        EXPECT_TRUE(probe["state"].contains(field)) << field;
    }
    EXPECT_EQ(probe["class"], "PassiveProbe");
    EXPECT_TRUE(probe["module"].is_null());
    EXPECT_DOUBLE_EQ(probe["mass"].get<double>(), 500);
    EXPECT_EQ(probe["meshes"][0]["name"], "Passive/Probe");
    EXPECT_EQ(snapshot["vessels"][1]["state"]["status"], "landed");

    std::istringstream record(ReadFile(folder / "record.jsonl"));
    std::vector<double> times;
    for (std::string line; std::getline(record, line);) times.push_back(json::parse(line)["time"].get<double>());
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 0.5, 1e-9);
    EXPECT_NEAR(times[2], 1.0, 1e-9);
    EXPECT_NE(ReadFile(folder / "end.scn").find("Probe:PassiveProbe"), std::string::npos);
}

TEST(PadsimDescribe, PrintsTheSnapshotWithoutRunningAFrame) {
    const Result r = Padsim({"describe", passive});
    ASSERT_EQ(r.status, 0) << r.err;
    const json snapshot = json::parse(r.out);
    EXPECT_EQ(snapshot["time"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(snapshot["mjd"].get<double>(), 60310.5);
    EXPECT_EQ(snapshot["vessels"].size(), 2u);
}

TEST(PadsimRun, FindsTheScenarioBelowTheRoot) {
    const Result r = Padsim({"run", "Passive", "--root", PADSIM_EXAMPLES_DIR, "--until", "0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(PadsimRun, TracesTheCallsOfTheModules) {
    test_support::ScratchFolder folder;
    const Result r = Padsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn", "--until", "0.04", "--trace",
                             folder / "trace.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream trace(ReadFile(folder / "trace.jsonl"));
    int lines = 0;
    bool towerMesh = false;
    for (std::string line; std::getline(trace, line); ++lines) {
        const json call = json::parse(line);
        for (const char* field : {"time", "vessel", "call", "arguments", "result"}) ASSERT_TRUE(call.contains(field));
        towerMesh = towerMesh || (call["call"] == "AddMesh" && call["vessel"] == "PadTower");
    }
    EXPECT_GT(lines, 10);
    EXPECT_TRUE(towerMesh);
}

#ifdef PADSIM_SOUND_LIBRARY
TEST(PadsimRun, ListsTheSoundReplacementsOfTheAddOn) {
    test_support::ScratchFolder folder;
    const Result r = Padsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn", "--until", "0.1", "--sound",
                             PADSIM_SOUND_LIBRARY, "--snapshot", folder / "final.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json sound = json::parse(ReadFile(folder / "final.json"))["sound"];
    ASSERT_TRUE(sound.is_array());
    ASSERT_EQ(sound.size(), 2u);
    for (const auto& record : sound) {
        EXPECT_EQ(record["vessel"], "PadTower");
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
    EXPECT_NE(run.out.find("--throttle"), std::string::npos) << run.out;
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;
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

INSTANTIATE_TEST_SUITE_P(
    Cases, PadsimBadInput,
    ::testing::Values(
        BadInputCase{"NoCommand", {}, "padsim: "},
        BadInputCase{"UnknownCommand", {"fly", passive}, "padsim: "},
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
        BadInputCase{"SoundLibraryMissing", {"run", passive, "--sound", "/nonexistent/libOrbiterSound.so"},
                     "the sound add-on does not load"},
        BadInputCase{"MalformedScenario", {"describe", PADSIM_SOURCE_DIR "/CMakeLists.txt"},
                     "CMakeLists.txt:1: expected BEGIN_DESC"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace padsim
