// padsim run tells the user what a module could not find or do, where the
// module itself stays silent: on standard error and in the snapshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CommandRegistry.h"
#include "platform/test_support/ScratchFolder.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
    int status;
    std::string out, err;
};

Result Padsim(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = RunPadsim(arguments, out, err);
    return {status, out.str(), err.str()};
}

// A host folder with the examples' classes, meshes and configurations, and
// room for scenarios of its own.
struct ExampleHost {
    sim::testing::ScratchFolder folder;
    ExampleHost() {
        for (const char* entry : {"Meshes", "Textures", "Config"}) {
            fs::create_directory_symlink(fs::path(PADSIM_EXAMPLES_DIR) / entry, folder.path() / entry);
        }
    }
    std::string Scenario(const std::string& name, const std::string& launcherLines) const {
        return folder.Write("Scenarios/" + name + ".scn",
                            "BEGIN_SHIPS\nDemoLauncher:Multistage\n  STATUS Landed Earth\n  POS -80.6 28.5\n"
                            "  HEADING 90\n" + launcherLines + "END\nEND_SHIPS\n");
    }
    json Run(const std::string& scenario, const std::vector<std::string>& options, Result& result) const {
        std::vector<std::string> arguments = {"run", scenario, "--snapshot", folder / "final.json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        result = Padsim(arguments);
        std::ifstream in(folder / "final.json");
        return json::parse(in);
    }
};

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
    const std::string scenario = host.Scenario("NoGuidance", "  CONFIG_FILE Config\\Multistage\\Demo.ini\n"
                                                             "  GUIDANCE_FILE Config\\Multistage\\Nope.txt\n");
    Result r;
    const json before = host.Run(scenario, {"--until", "0.5"}, r);
    EXPECT_TRUE(before["warnings"].empty()) << "the guidance file is read at P, not before";
    const json after = host.Run(scenario, {"--until", "1.5", "--key", "1:P"}, r);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Holds(after["warnings"], "DemoLauncher: file 'Config\\Multistage\\Nope.txt' not found (looked for " +
                                             (host.folder / "Config/Multistage/Nope.txt") + ")"))
        << after["warnings"].dump(1);
}

}  // namespace
}  // namespace padsim
