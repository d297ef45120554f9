// docs/first-launcher.md: every file it shows is the file in examples/, and
// its launcher, flown with the guide's command, reaches the orbit the guide
// shows.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "test_support/PadsimProgram.h"
#include "test_support/ReadFile.h"

namespace {

using nlohmann::json;

using test_support::ReadFile;

// Read once, before any test runs. If the guide is missing it is empty, and both tests then fail
// on what they look for in it.
const std::string guide = ReadFile(PADSIM_SOURCE_DIR "/docs/first-launcher.md");

TEST(FirstLauncherGuide, ShowsEveryFileAsItIsInExamples) {
    // "File `examples/...`:" then a fenced block holding the whole file.
    const std::regex shown("File `(examples/[^`]+)`:\n\n```[a-z]*\n([\\s\\S]*?)```\n");
    int files = 0;
    // Group 1 is the path and group 2 the block's text, which ends at the first closing fence
    // followed by a newline.
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), shown); it != std::sregex_iterator(); ++it) {
        ++files;
        const std::string path = (*it)[1];
        EXPECT_EQ((*it)[2].str(), ReadFile(PADSIM_SOURCE_DIR "/" + path)) << path << " differs from the guide";
    }
    // Without a minimum, a change in the guide's wording that stops the pattern from matching
    // would let the test pass with nothing compared.
    EXPECT_GE(files, 7);
}

TEST(FirstLauncherGuide, FliesItsLauncherToTheOrbitItShows) {
    test_support::ScratchFolder folder;
    const test_support::ProgramRun run =
        test_support::RunPadsimProgram(folder, "run " + test_support::ExampleArgument("Scenarios/Pathfinder.scn") +
                                                   " --key 1:P --until 700 --snapshot snapshot.json");
    ASSERT_EQ(run.status, 0) << run.command;
    EXPECT_EQ(ReadFile(folder / "errors.txt"), "");

    // The guide's summary block, as padsim printed it.
    const std::size_t start = guide.find("```\nVessels in flight:\n");
    ASSERT_NE(start, std::string::npos);
    const std::string block = guide.substr(start + 4, guide.find("```", start + 4) - start - 4);
    EXPECT_NE(ReadFile(folder / "summary.txt").find(block), std::string::npos) << ReadFile(folder / "summary.txt");

    const json snapshot = test_support::SnapshotIn(folder);
    EXPECT_EQ(snapshot["focus"], "PathfinderSat");
    const json* satellite = test_support::VesselNamed(snapshot, "PathfinderSat");
    ASSERT_NE(satellite, nullptr);
    EXPECT_NEAR((*satellite)["state"]["elements"]["periapsisAltitude"].get<double>(), 242.7e3, 0.1e3);
    EXPECT_NEAR((*satellite)["state"]["elements"]["apoapsisAltitude"].get<double>(), 259.1e3, 0.1e3);
}

}  // namespace
