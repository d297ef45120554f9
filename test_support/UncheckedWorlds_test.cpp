// Every test that flies a world fails on a host warning it did not expect:
// it builds the world through test_support::CheckedSimulation (or a fixture
// holding one), never a bare sim::Simulation. This test finds the bare ones
// in the tests' sources, so that a new test cannot leave the check out by
// accident. A world whose warnings are checked elsewhere (in a parent
// process, say) says so on its line: "unchecked world: <why>".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace test_support {
namespace {

namespace fs = std::filesystem;

// file: relative to the source tree.
bool IsTestSource(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string extension = file.extension().string();
    if (extension != ".cpp" && extension != ".h") return false;
    if (name.size() > 9 && name.ends_with("_test.cpp")) return true;
    for (const fs::path& part : file) {
        if (part == "tests" || part == "testing") return true;
    }
    return false;
}

TEST(UncheckedWorlds, NoTestFliesABareSimulation) {
    const fs::path root = PADSIM_SOURCE_DIR;
    // A variable of type Simulation (sim::Simulation, or Simulation inside
    // namespace sim): the type, a name, then the end of the declaration.
    const std::regex bare(R"((^|[^:\w])(sim::)?Simulation\s+\w+\s*[;{(])");
    std::vector<std::string> found;
    for (const char* folder : {"sim", "tools", "multistage", "spacecraft", "launch_pad_arms", "config_text"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path relative = fs::relative(entry.path(), root);
            if (!entry.is_regular_file() || !IsTestSource(relative)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string code = line.substr(0, line.find("//"));
                if (std::regex_search(code, bare) && line.find("unchecked world:") == std::string::npos) {
                    found.push_back(relative.string() + ":" + std::to_string(number) + ": " + line);
                }
            }
        }
    }
    EXPECT_TRUE(found.empty()) << "a test flies a sim::Simulation that fails on no host warning; use "
                                  "test_support::CheckedSimulation (test_support/CheckedSimulation.h):\n"
                               << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace test_support
