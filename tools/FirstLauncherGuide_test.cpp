// docs/first-launcher.md: every file it shows is the file in examples/, and
// its launcher, flown with the guide's command, reaches the orbit the guide
// shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "test_support/ScratchFolder.h"

namespace {

using nlohmann::json;

// A file that cannot be opened reads as empty. Binary mode keeps line endings, so comparisons are
// exact.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
    const std::string command = "cd '" + std::string(folder / "") + "' && '" + PADSIM_BINARY_DIR +
                                "/bin/padsim' run '" + PADSIM_EXAMPLES_DIR +
                                "/Scenarios/Pathfinder.scn' --key 1:P --until 700 "
                                "--snapshot snapshot.json > summary.txt 2> errors.txt";
    // Errors go to a file of their own, so the next check can require that a good flight prints
    // none.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadFile(folder / "errors.txt"), "");

    // The guide's summary block, as padsim printed it.
    const std::size_t start = guide.find("```\nVessels in flight:\n");
    ASSERT_NE(start, std::string::npos);
    // The 4 skips the opening fence and its newline. With start at 100 and the closing fence at
    // 400, the block is the 296 characters from 104 on.
    const std::string block = guide.substr(start + 4, guide.find("```", start + 4) - start - 4);
    EXPECT_NE(ReadFile(folder / "summary.txt").find(block), std::string::npos) << ReadFile(folder / "summary.txt");

    std::ifstream in(folder / "snapshot.json");
    const json snapshot = json::parse(in);
    EXPECT_EQ(snapshot["focus"], "PathfinderSat");
    for (const json& v : snapshot["vessels"]) {
        if (v["name"] != "PathfinderSat") continue;
        // Altitudes are in metres, and the 100 m tolerance matches the one decimal of a figure
        // given in kilometres.
        EXPECT_NEAR(v["state"]["elements"]["periapsisAltitude"].get<double>(), 230.7e3, 0.1e3);
        EXPECT_NEAR(v["state"]["elements"]["apoapsisAltitude"].get<double>(), 258.6e3, 0.1e3);
    }
}

}  // namespace
