// padsim refuses, before anything runs and with one clear message, paths it
// cannot use: a host folder too long for the modules to name their files
// in, and one file given for two outputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/PadsimCommand.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;

using Result = test_support::PadsimResult;
using test_support::Padsim;

void ExpectOneClearRefusal(const Result& r, const std::string& mentions) {
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(mentions), std::string::npos) << r.err;
}

// The modules take the program's path in 256 characters and cut what does
// not fit: a launcher in a deeper folder silently read no configuration and
// flew as an empty vessel.
TEST(PadsimPaths, AHostFolderTooLongForTheModulesIsRefused) {
    test_support::ScratchFolder scratch;
    fs::path root = scratch.path();
    while (root.string().size() < 260) root /= "deeper-folder";
    fs::create_directories(root / "Scenarios");
    for (const char* folder : {"Config", "Meshes"}) {
        fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / folder, root / folder, fs::copy_options::recursive);
    }
    fs::copy_file(fs::path(PADSIM_EXAMPLES_DIR) / "Scenarios" / "DemoPad.scn", root / "Scenarios" / "DemoPad.scn");
    const std::string scenario = (root / "Scenarios" / "DemoPad.scn").string();

    ExpectOneClearRefusal(Padsim({"run", scenario, "--until", "1"}), root.string());
    ExpectOneClearRefusal(Padsim({"run", scenario, "--root", root.string(), "--until", "1"}), root.string());
}

struct SharedOutputCase {
    const char* name;
    const char* first;
    const char* second;
    const char* secondSpelling;  // the same file, written another way
};

void PrintTo(const SharedOutputCase& c, std::ostream* out) { *out << c.name; }

class PadsimSharedOutput : public ::testing::TestWithParam<SharedOutputCase> {};

// Two outputs written to one file leave neither: the snapshot and the
// record lines were mixed in one file and the run reported success.
TEST_P(PadsimSharedOutput, IsRefused) {
    const SharedOutputCase& c = GetParam();
    test_support::ScratchFolder scratch;
    fs::create_directories(scratch.path() / "sub");
    const std::string first = scratch / "out.json";
    const std::string second = scratch / c.secondSpelling;
    const Result r =
        Padsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/Passive.scn", "--until", "2", c.first, first, c.second, second});
    ExpectOneClearRefusal(r, "out.json");
    EXPECT_FALSE(fs::exists(first));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadsimSharedOutput,
    ::testing::Values(SharedOutputCase{"RecordAndSnapshot", "--record", "--snapshot", "out.json"},
                      SharedOutputCase{"SaveAndTrace", "--save", "--trace", "out.json"},
                      SharedOutputCase{"SnapshotAndSaveSpelledApart", "--snapshot", "--save", "./sub/../out.json"}),
    [](const ::testing::TestParamInfo<SharedOutputCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace padsim
