// padsim run tells the user what a module could not find or do, where the
// module itself stays silent: on standard error and in the snapshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// A host folder with the examples' classes, meshes, spacecraft and the demo
// launcher's files, and room for launchers and scenarios of its own.
struct ExampleHost {
    // Holds each file a run reads or writes here, the final.json of Run among them.
    test_support::ScratchFolder folder;
    ExampleHost() {
        // Config/Multistage is copied file by file, not whole: the tests write Single.ini,
        // Single.txt and Weak.ini beside these two, and count on Nope.ini and Nope.txt not being
        // there.
        for (const char* entry : {"Meshes", "Textures", "Config/Vessels", "Config/Spacecraft",
                                  "Config/Multistage/Demo.ini", "Config/Multistage/DemoGuidance.txt"}) {
            folder.CopyExample(entry);
        }
    }
    // launcherLines go inside the launcher's block, between HEADING and END, and must end in a
    // newline, or END would join the last of them.
    std::string Scenario(const std::string& name, const std::string& launcherLines) const {
        return folder.Write("Scenarios/" + name + ".scn",
                            "BEGIN_SHIPS\nDemoLauncher:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n"
                            "  HEADING 90\n" +
                                launcherLines + "END\nEND_SHIPS\n");
    }
    // The launcher with a configuration and a guidance file of Config\Multistage.
    std::string LauncherScenario(const std::string& name, const std::string& config,
                                 const std::string& guidance) const {
        return Scenario(name, "  CONFIG_FILE Config\\Multistage\\" + config + "\n  GUIDANCE_FILE Config\\Multistage\\" +
                                  guidance + "\n");
    }
    // Gives back the final snapshot, while status and output come out through result. The snapshot
    // is parsed before the caller can check result.status, so a run that leaves no readable
    // final.json ends the test with a json exception. A second run in the same host writes the
    // same file; the json already returned keeps the first run's figures.
    json Run(const std::string& scenario, const std::vector<std::string>& options, Result& result) const {
        std::vector<std::string> arguments = {"run", scenario, "--snapshot", folder / "final.json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        result = Padsim(arguments);
        std::ifstream in(folder / "final.json");
        return json::parse(in);
    }
};

using test_support::ReadFile;

// Compares whole texts, so a warning with words added before or after is not a match; an empty
// list gives false.
bool Holds(const json& list, const std::string& text) {
    for (const json& item : list) {
        if (item.get<std::string>() == text) return true;
    }
    return false;
}

TEST(RunWarnings, NameAConfigurationFileThatDoesNotExistWithWhereItWasLookedFor) {
    const ExampleHost host;
    const std::string scenario = host.Scenario("NoConfig", "  CONFIG_FILE Config\\Multistage\\Nope.ini\n");
    Result r;
    const json snapshot = host.Run(scenario, {"--until", "0.1"}, r);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string expected = "DemoLauncher: file 'Config\\Multistage\\Nope.ini' not found (looked for " +
                                 (host.folder / "Config/Multistage/Nope.ini") + ")";
    EXPECT_TRUE(Holds(snapshot["warnings"], expected)) << snapshot["warnings"].dump(1);
    EXPECT_NE(r.err.find("padsim run: warning: " + expected + "\n"), std::string::npos) << r.err;
    // Read key by key, the file is still one warning.
    EXPECT_EQ(snapshot["warnings"].size(), 1u) << snapshot["warnings"].dump(1);
}

TEST(RunWarnings, NameAGuidanceFileThatDoesNotExistWhenPIsPressed) {
    const ExampleHost host;
    const std::string scenario = host.LauncherScenario("NoGuidance", "Demo.ini", "Nope.txt");
    Result r;
    const json before = host.Run(scenario, {"--until", "0.5"}, r);
    EXPECT_TRUE(before["warnings"].empty()) << "the guidance file is read at P, not before";
    const json after = host.Run(scenario, {"--until", "1.5", "--key", "1:P"}, r);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Holds(after["warnings"], "DemoLauncher: file 'Config\\Multistage\\Nope.txt' not found (looked for " +
                                             (host.folder / "Config/Multistage/Nope.txt") + ")"))
        << after["warnings"].dump(1);
}

// One stage of 1 MN burning 20 t in 60 s, on the pad of the examples.
const std::string singleStage =
    "[STAGE_1]\nMESHNAME=Demo\\DemoStage1\nMODULE=DemoStage\nHEIGHT=20\nDIAMETER=3\nThrust=1000000\n"
    "FuelMass=20000\nEmptyMass=5000\nBurnTime=60\n";

struct CutOffCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string name;
    std::string guidance;
    std::vector<std::string> options;
    std::string reason;
};

class CutOff : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(CutOff, IsListedInTheSummaryWithItsReason) {
    const ExampleHost host;
    host.folder.Write("Config/Multistage/Single.ini", singleStage);
    host.folder.Write("Config/Multistage/Single.txt", GetParam().guidance);
    const std::string scenario = host.LauncherScenario("Single", "Single.ini", "Single.txt");
    // The stage weighs 25 t at the start, about 245 kN against 1000 kN of thrust, so it lifts off.
    // P at 1 s and a burn of 60 s empty the tank shortly after 61 s, inside the 80 s flown.
    std::vector<std::string> options = {"--until", "80", "--key", "1:P"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    Result r;
    const json snapshot = host.Run(scenario, options, r);
    ASSERT_EQ(r.status, 0) << r.err;
    // The newline after the reason makes it match to its end. This line also proves that there is
    // a cut-off at all: the comparison of find with rfind below holds for none as well as for one.
    EXPECT_NE(r.out.find("DemoLauncher: main engine cut-off: " + GetParam().reason + "\n"), std::string::npos) << r.out;
    // One cut-off, and the lift-off before it.
    EXPECT_EQ(r.out.find("main engine cut-off"), r.out.rfind("main engine cut-off")) << r.out;
    // With no lift-off in the summary find gives npos, the largest value, and the comparison
    // fails, so this proves the lift-off as well as the order.
    EXPECT_LT(r.out.find("DemoLauncher: lift-off"), r.out.find("main engine cut-off")) << r.out;
}

// The cases share their first guidance line and differ in what ends the burn. Guidance times count
// from P at 1 s, so 20=engine(100,0,2) begins at about 21 s of the run, while --throttle 20:0 acts
// at 20 s.
INSTANTIATE_TEST_SUITE_P(
    Reasons, CutOff,
    ::testing::Values(CutOffCase{"PropellantOut", "0=engine(0,100,1)\n", {}, "propellant out"},
                      CutOffCase{"TargetReached", "0=engine(0,100,1)\n1=target(5)\n", {}, "guidance target reached"},
                      CutOffCase{"GuidanceEngineToZero",
                                 "0=engine(0,100,1)\n20=engine(100,0,2)\n",
                                 {},
                                 "guidance engine command to 0"},
                      CutOffCase{"Pilot", "0=engine(0,100,1)\n", {"--throttle", "20:0"}, "pilot (--throttle)"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(RunWarnings, SayThatALauncherCannotLiftOffWhenItsEngineIsAtFull) {
    const ExampleHost host;
    // THRUTS for THRUST: the boosters give nothing, and stage 1 alone is
    // lighter than the stack.
    std::string weak = ReadFile(host.folder / "Config/Multistage/Demo.ini");
    // 13 is the length of THRUST=350000. Just the first such text is changed, and if Demo.ini no
    // longer holds it, find gives npos and replace throws, so the test cannot pass on an unchanged
    // launcher.
    weak.replace(weak.find("THRUST=350000"), 13, "THRUTS=350000");
    host.folder.Write("Config/Multistage/Weak.ini", weak);
    const std::string scenario = host.LauncherScenario("Weak", "Weak.ini", "DemoGuidance.txt");
    Result r;
    const json snapshot = host.Run(scenario, {"--until", "10", "--key", "1:P"}, r);
    ASSERT_EQ(r.status, 0) << r.err;
    // Exactly one: the launcher is warned of once over the 10 s, and the misspelt key adds no
    // warning of its own. ASSERT stops here on an empty list, before the next line reads its first
    // entry.
    ASSERT_EQ(snapshot["warnings"].size(), 1u) << snapshot["warnings"].dump(1);
    const std::string warning = snapshot["warnings"][0];
    EXPECT_EQ(warning.find("DemoLauncher: on the pad with its main engine at "), 0u) << warning;
    EXPECT_NE(warning.find("does not exceed its weight 2105.4 kN: it cannot lift off"), std::string::npos) << warning;
    EXPECT_NE(r.out.find("Vessels on the ground:\n  DemoLauncher: longitude -80.6000 deg, latitude 28.5000 deg\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("lift-off"), std::string::npos) << r.out;
}

// The counterpart of the weak launcher: the same flight with Demo.ini unchanged. Standard error
// must be quite empty, so a new message in an ordinary flight fails here.
TEST(RunWarnings, NoneForTheDemoLauncherThatLiftsOff) {
    const ExampleHost host;
    const std::string scenario = host.LauncherScenario("Demo", "Demo.ini", "DemoGuidance.txt");
    Result r;
    const json snapshot = host.Run(scenario, {"--until", "10", "--key", "1:P"}, r);
    EXPECT_TRUE(snapshot["warnings"].empty()) << snapshot["warnings"].dump(1);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("DemoLauncher: lift-off"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace padsim
