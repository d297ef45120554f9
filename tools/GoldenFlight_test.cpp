// The README's demo flight, pinned: every vessel's final state and the
// events must stay as tools/testdata/DemoFlight.golden has them, to the
// bit, and the final snapshot keeps its digest. Every other test tolerates
// small changes of a trajectory; this one makes sure none slips in
// unnoticed, and names the first vessel and field that moved.
//
// A deliberate change of trajectory regenerates the file with
// scripts/update-golden.sh (PADSIM_UPDATE_GOLDEN=1 set for this test), and
// its commit says why the flight changed (CONTRIBUTING.md).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_support/PadsimProgram.h"
#include "test_support/ReadFile.h"
#include "testing/GoldenFlight.h"

namespace padsim::golden {
namespace {

const std::string GoldenFile = std::string(PADSIM_SOURCE_DIR) + "/tools/testdata/DemoFlight.golden";

std::string Sha256Of(const std::string& file) {
    const std::string command = "sha256sum '" + file + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "(sha256sum did not start)";
    char digest[65] = {};
    const std::size_t read = std::fread(digest, 1, 64, pipe);
    ::pclose(pipe);
    return std::string(digest, read);
}

using test_support::ReadFile;

// The demo as the README runs it, with the key given, as golden text;
// empty, with a failure, when padsim does not finish.
std::string FlyTheDemo(const std::string& key) {
    test_support::ScratchFolder folder;
    const test_support::ProgramRun run = test_support::RunPadsimProgram(
        folder, "run " + test_support::ExampleArgument("Scenarios/DemoPadTower.scn") + " --key " + key +
                    " --until 600 --sound " + test_support::BuildArgument("lib/libOrbiterSound.so") +
                    " --snapshot snapshot.json");
    if (run.status != 0) {
        ADD_FAILURE() << run.command << "\n" << folder.Read("errors.txt");
        return "";
    }
    return GoldenText(test_support::SnapshotIn(folder), Sha256Of(folder / "snapshot.json"));
}

TEST(GoldenFlight, TheDemoFlightIsAsTheGoldenFileHasIt) {
    const std::string flown = FlyTheDemo("1:P");
    ASSERT_FALSE(flown.empty());
    const std::vector<GoldenDifference> differences = CompareGolden(ReadFile(GoldenFile), flown);
    std::string list;
    for (std::size_t i = 0; i < differences.size() && i < 20; ++i) list += "  " + Describe(differences[i]) + "\n";
    if (const char* update = std::getenv("PADSIM_UPDATE_GOLDEN"); update != nullptr && *update != '\0') {
        std::ofstream(GoldenFile, std::ios::binary) << flown;
        std::printf("rewrote %s: %zu places changed%s\n%scommit it with the reason the flight changed\n",
                    GoldenFile.c_str(), differences.size(),
                    differences.empty() ? "" : " (expected: the file before, got: the flight now):", list.c_str());
        return;
    }
    if (differences.empty()) return;
    const bool onlyTheDigest = differences.size() == 1 && differences[0].where == "snapshot, field 'sha256'";
    ADD_FAILURE() << "The demo flight differs from " << GoldenFile << " in " << differences.size()
                  << " places; the first: " << Describe(differences[0]) << "\n"
                  << list
                  << (onlyTheDigest ? "Every vessel's state and every event are as before: the snapshot changed "
                                      "elsewhere (a field added to it, or one the golden file leaves out).\n"
                                    : "")
                  << "A change of trajectory must be deliberate. If this one is, regenerate the file with\n"
                     "  bash scripts/update-golden.sh\n"
                     "and say in the commit why the flight changed. If it is not, find what moved the flight.";
}

// The autopilot engaged a second later: the launcher lifts off later, so
// its position is the first thing the file has that differs.
TEST(GoldenFlight, AFlightChangedOnPurposeNamesTheVesselAndField) {
    const std::string flown = FlyTheDemo("2:P");
    ASSERT_FALSE(flown.empty());
    const std::vector<GoldenDifference> differences = CompareGolden(ReadFile(GoldenFile), flown);
    ASSERT_FALSE(differences.empty());
    EXPECT_EQ(differences[0].where, "vessel 'DemoLauncher', field 'position.x'") << Describe(differences[0]);
    EXPECT_NE(differences[0].expected, differences[0].got);
}

// The comparison itself, on a small file: each change is named by its
// section and field, with both values.
TEST(GoldenFile, NamesTheFirstDifferenceByVesselAndField) {
    const std::string golden =
        "# a comment\n"
        "flight\n  time 600\n"
        "vessel Sat\n  status flying\n  position 1 2 3\n  propellant 10 20\n  elements.a 7000000.5\n"
        "vessel Rock\n  status landed\n"
        "events\n  0 created Sat\n  5 crashed Rock\n"
        "snapshot\n  sha256 abc\n";
    const auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = golden;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        const char* name;
        std::string flown;
        std::string where, expected, got;
    } cases[] = {
        {"a component of a vector", changed("position 1 2 3", "position 1 2.5 3"), "vessel 'Sat', field 'position.y'",
         "2", "2.5"},
        {"the last bit of a number", changed("7000000.5", "7000000.500000001"), "vessel 'Sat', field 'elements.a'",
         "7000000.5", "7000000.500000001"},
        {"a tank", changed("propellant 10 20", "propellant 10 19"), "vessel 'Sat', field 'propellant[1]'", "20", "19"},
        {"a tank less", changed("propellant 10 20", "propellant 10"), "vessel 'Sat', field 'propellant'", "10 20",
         "10"},
        {"a status", changed("status landed", "status crashed"), "vessel 'Rock', field 'status'", "landed", "crashed"},
        {"a vessel missing", changed("vessel Rock\n  status landed\n", ""), "section 3", "vessel Rock", "events"},
        {"an event", changed("5 crashed", "6 crashed"), "event 2", "'5 crashed Rock'", "'6 crashed Rock'"},
        {"an event more", changed("5 crashed Rock\n", "5 crashed Rock\n  7 created Dust\n"), "event 3", "nothing",
         "'7 created Dust'"},
        {"only the digest", changed("sha256 abc", "sha256 abd"), "snapshot, field 'sha256'", "abc", "abd"},
    };
    EXPECT_TRUE(CompareGolden(golden, golden).empty());
    EXPECT_TRUE(CompareGolden(golden, changed("# a comment\n", "")).empty()) << "comments are not compared";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GoldenDifference> differences = CompareGolden(golden, c.flown);
        ASSERT_FALSE(differences.empty());
        EXPECT_EQ(differences[0].where, c.where);
        EXPECT_EQ(differences[0].expected, c.expected);
        EXPECT_EQ(differences[0].got, c.got);
    }
}

}  // namespace
}  // namespace padsim::golden
