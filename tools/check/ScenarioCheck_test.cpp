// padsim check on a scenario: what is wrong in it and in every file it
// leads to, each finding under its file and at its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test_support::Padsim;
using Result = test_support::PadsimResult;

using test_support::ReadFile;

// The examples' meshes and classes beside a launcher whose payload is
// renamed, and no spacecraft files: neither the payload's name nor its
// class finds one.
class BrokenScenario : public ::testing::Test {
protected:
    // Builds a host folder with exactly three things amiss: a guidance file that is not there, a
    // payload without a spacecraft file, and a vessel of an unknown class. The tests below count
    // on that number.
    void SetUp() override {
        for (const char* entry : {"Meshes", "Textures", "Config/Vessels"}) {
            // Needed for Config/Vessels, whose parent does not exist yet; the copy creates just
            // the last folder. For Meshes and Textures the parent is the host folder itself.
            fs::create_directories((host.path() / entry).parent_path());
            fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / entry, host.path() / entry, fs::copy_options::recursive);
        }
        std::string launcher = ReadFile(PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini");
        const std::string name = "Name=DemoSat";
        // Replaces the first match. If the example no longer held this name, find would give npos
        // and replace would throw, so the set-up fails loudly instead of testing an unchanged
        // launcher.
        launcher.replace(launcher.find(name), name.size(), "Name=LostSat");
        fs::create_directories(host.path() / "Config/Spacecraft");
        config = host.Write("Config/Multistage/Lost.ini", launcher);
        // The tests name lines of this text: the blank line is 7, so GUIDANCE_FILE stands at 8 and
        // Thing at 10. Adding or removing a line here shifts those numbers.
        scenario = host.Write("Scenarios/Broken.scn",
                              "BEGIN_SHIPS\n"
                              "L:Multistage\n"
                              "  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\n"
                              "  CONFIG_FILE Config\\Multistage\\Lost.ini\n"
                              "\n"
                              "  GUIDANCE_FILE Config\\Multistage\\Gone.txt\n"
                              "END\n"
                              "Thing:NoSuchClass\n"
                              "  STATUS Landed Earth\n  POS -80.6 28.6\n  HEADING 0\n"
                              "END\n"
                              "END_SHIPS\n");
    }

    test_support::ScratchFolder host;
    std::string config, scenario;
};

TEST_F(BrokenScenario, NamesTheMissingGuidanceFilePayloadConfigurationAndUnknownClassAtTheirLines) {
    const Result r = Padsim({"check", scenario});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(scenario + ":8: error: GUIDANCE_FILE Config\\Multistage\\Gone.txt: no such file"),
              std::string::npos)
        << r.out;
    // The launcher's own file says so, at the payload's class.
    const std::string canonical = fs::canonical(config).string();
    const std::string launcher = ReadFile(config);
    const std::size_t payload = launcher.find("[PAYLOAD_1]");
    const int moduleLine =
        1 + static_cast<int>(std::count(launcher.begin(), launcher.begin() + launcher.find("MODULE=", payload), '\n'));
    EXPECT_NE(
        r.out.find(canonical + ":" + std::to_string(moduleLine) +
                   ": error: payload 1 (LostSat): its class makes it a "
                   "spacecraft, which finds neither Config/Spacecraft/LostSat.ini nor Config/Spacecraft/DemoSat.ini"),
        std::string::npos)
        << r.out;
    // A warning for a vessel of the scenario, where the same gap in a payload would be an error.
    EXPECT_NE(r.out.find(scenario + ":10: warning: Thing: class NoSuchClass has no class file"), std::string::npos)
        << r.out;
    // The launcher's own file is checked as if given on its own.
    EXPECT_NE(r.out.find(canonical + ": launcher configuration of L\n"), std::string::npos) << r.out;
    // The errors are the guidance file and the payload's spacecraft file, the warning is Thing.
    // The files are the scenario and the launcher: a named file that does not exist gets no group
    // of its own.
    EXPECT_NE(r.out.find("2 errors, 1 warning in 2 files"), std::string::npos) << r.out;
}

TEST_F(BrokenScenario, TheLauncherFileOnItsOwnNamesTheMissingSpacecraftFile) {
    // The payload's error comes from the launcher's own check, so it has to appear without a
    // scenario as well.
    const Result r = Padsim({"check", config});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("error: payload 1 (LostSat): its class makes it a spacecraft"), std::string::npos) << r.out;
}

TEST_F(BrokenScenario, GivesTheSameFindingsAsJsonGroupedByFile) {
    const Result r = Padsim({"check", scenario, "--json"});
    EXPECT_EQ(r.status, 1);
    const json result = json::parse(r.out);
    EXPECT_EQ(result["kind"], "scenario");
    ASSERT_EQ(result["files"].size(), 2u);
    EXPECT_EQ(result["files"][0]["file"], scenario);
    // The notes (files looked for, found) aside.
    auto flagged = [](const json& findings) {
        return std::count_if(findings.begin(), findings.end(), [](const json& f) { return f["severity"] != "note"; });
    };
    // The missing guidance file and the unknown class; the second group holds the payload's error,
    // which makes two errors in all.
    EXPECT_EQ(flagged(result["files"][0]["findings"]), 2);
    EXPECT_EQ(flagged(result["files"][1]["findings"]), 1);
    EXPECT_EQ(result["errors"], 2);
}

TEST(ScenarioCheck, TheDemoScenarioAndEveryFileItNamesPass) {
    const Result r = Padsim({"check", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPadTower.scn"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The scenario counts as one of the four files. Warnings are asserted too, because they alone
    // would not be seen in the exit status if that reflects errors only.
    EXPECT_NE(r.out.find("0 errors, 0 warnings in 4 files"), std::string::npos) << r.out;
}

// A spacecraft without a file of its own name reads its class's, as a
// renamed vessel does; with neither, the scenario's line says so.
TEST(ScenarioCheck, ASpacecraftFallsBackToItsClassFile) {
    test_support::ScratchFolder host;
    for (const char* entry : {"Meshes", "Textures", "Config/Vessels"}) {
        fs::create_directories((host.path() / entry).parent_path());
        fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / entry, host.path() / entry, fs::copy_options::recursive);
    }
    const std::string ships =
        "BEGIN_SHIPS\nDemoSat_2:DemoSat\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n"
        "  RVEL 0 6012.97 4765.82\n  AROT 0 0 0\nEND\nEND_SHIPS\n";
    const std::string scenario = host.Write("Scenarios/Renamed.scn", ships);
    const Result missing = Padsim({"check", scenario});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find(scenario + ":2: error: DemoSat_2: a spacecraft named DemoSat_2 reads "
                                          "Config\\Spacecraft\\DemoSat_2.ini or, without it, its class's "
                                          "Config\\Spacecraft\\DemoSat.ini, and neither exists"),
              std::string::npos)
        << missing.out;

    // The class's file is the one thing added between the two runs, so the change from status 1 to
    // 0 must come from the fallback.
    host.Write("Config/Spacecraft/DemoSat.ini", ReadFile(PADSIM_EXAMPLES_DIR "/Config/Spacecraft/DemoSat.ini"));
    const Result found = Padsim({"check", scenario});
    EXPECT_EQ(found.status, 0) << found.out;
    // The file shown is the class's, the vessel named is still DemoSat_2.
    EXPECT_NE(found.out.find("DemoSat.ini: spacecraft configuration of DemoSat_2"), std::string::npos) << found.out;
}

TEST(ScenarioCheck, AMalformedScenarioIsOneErrorAtItsLine) {
    test_support::ScratchFolder host;
    const std::string file =
        host.Write("Scenarios/Bad.scn", "BEGIN_SHIPS\nX:PassiveProbe\n  STATUS Sideways\nEND\nEND_SHIPS\n");
    const Result r = Padsim({"check", file});
    EXPECT_EQ(r.status, 1);
    // "expected" has to follow the severity directly, which shows that the parser's own file and
    // line were cut from the message.
    EXPECT_NE(r.out.find(file + ":3: error: expected"), std::string::npos) << r.out;
    // Vessels are not looked at after a failed parse, so the class PassiveProbe adds neither a
    // finding nor a file.
    EXPECT_NE(r.out.find("1 error, 0 warnings in 1 file"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace padsim
