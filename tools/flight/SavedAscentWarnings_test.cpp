// padsim is where the user hears of saved ascent lines the launcher could
// not use: the demo saved 60 s into its ascent, then its guidance file or its
// lines spoiled, and the resumed run warns at the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ReplaceLine.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

namespace fs = std::filesystem;

using Result = test_support::PadsimResult;
using test_support::Padsim;

using test_support::ReadFile;

// Binary mode writes the line ends as they are. The temporary stream closes at the end of the
// statement, so the next command finds the whole text on disk.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

using test_support::ReplaceLine;

// Counts from 1, as the warnings do, and skips leading blanks. The keyword is matched as a prefix
// and the first match wins; 0 means no line starts with it.
int LineNumberOf(const std::string& text, const std::string& keyword) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, keyword.size(), keyword) == 0) return number;
    }
    return 0;
}

// Both paths are relative to the scratch host folder, not to the examples they were copied from.
const char* const GuidanceFile = "Config/Multistage/DemoGuidance.txt";
const char* const Saved = "Scenarios/Saved60.scn";

// One way to spoil a good save and the warnings it must lead to. An empty list demands silence, so
// a case can also show that a harmless change is not reported.
struct SpoilCase {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    // Spoils the host folder or the saved scenario's text.
    std::function<void(const test_support::ScratchFolder& host, std::string& saved)> spoil;
    // The keyword of each warning, in order, with a part of what it says.
    std::vector<std::pair<std::string, std::string>> warnings;
};

const SpoilCase SpoilCases[] = {
    {"AsSaved", [](const test_support::ScratchFolder&, std::string&) {}, {}},
    {"WithoutTheAscentLines",
     [](const test_support::ScratchFolder&, std::string& saved) {
         // With all of these gone there is no ascent to resume, so not even the missing digest may
         // be reported.
         for (const char* keyword :
              {"FLIGHT_TIME", "SEQUENCER", "SINCE_SEPARATION", "TELEMETRY_TIME", "AUTOPILOT", "GUIDANCE_DIGEST",
               "GUIDANCE_DONE", "GUIDANCE_TIME", "PROGRAMMES", "PITCH_ELAPSED", "ATTITUDE_SAMPLE"}) {
             saved = ReplaceLine(saved, keyword, "");
         }
     },
     {}},
    {"GuidanceChanged",
     [](const test_support::ScratchFolder& host, std::string&) {
         // Changes a single number and leaves the entry readable, so the digest in the save is
         // what gives the change away.
         WriteFile(host / GuidanceFile,
                   ReplaceLine(ReadFile(host / GuidanceFile), "20=pitch(85,40,100)", "20=pitch(85,41,100)"));
     },
     {{"GUIDANCE_DIGEST", "changed since the save; the autopilot stays off and the launcher flies on by hand"}}},
    // Notes after the program's empty line are no part of the program.
    {"GuidanceNotesChanged",
     [](const test_support::ScratchFolder& host, std::string&) {
         WriteFile(host / GuidanceFile, ReadFile(host / GuidanceFile) + "A note added after the save.\n");
     },
     {}},
    {"GuidanceVanished",
     [](const test_support::ScratchFolder& host, std::string&) { fs::remove(host / GuidanceFile); },
     {{"GUIDANCE_DIGEST", "cannot be read or gives no entry; the autopilot stays off"}}},
    {"OutOfRange",
     [](const test_support::ScratchFolder&, std::string& saved) {
         // Each value is outside its own range. An autopilot line that is refused does not count
         // as engaged, so no problem of the guidance review joins these two.
         saved = ReplaceLine(saved, "SEQUENCER", "SEQUENCER 7");
         saved = ReplaceLine(saved, "AUTOPILOT", "AUTOPILOT 2");
     },
     {{"SEQUENCER", "expected a staging sequence state 0 to 3; the load goes on as without the line"},
      {"AUTOPILOT", "expected -1 (switched off), 0 or 1 (engaged)"}}},
    {"NotFinite",
     [](const test_support::ScratchFolder&, std::string& saved) {
         // Two bad lines give three warnings: with PITCH_ELAPSED refused, the pitch programme
         // marked as running has no time to resume from. That one comes from the review of the
         // lines together, hence after the two from reading them.
         saved = ReplaceLine(saved, "FLIGHT_TIME", "FLIGHT_TIME nan");
         saved = ReplaceLine(saved, "PITCH_ELAPSED", "PITCH_ELAPSED inf");
     },
     {{"FLIGHT_TIME", "expected a finite flight time in s"},
      {"PITCH_ELAPSED", "expected a finite time in s"},
      {"PROGRAMMES", "a PITCH_ELAPSED line for a pitch programme running; the autopilot stays off"}}},
    {"PastTheGuidanceFilesEnd",
     [](const test_support::ScratchFolder&, std::string& saved) {
         // A well-formed number that is wrong only beside the guidance file, whose program has 9
         // entries.
         saved = ReplaceLine(saved, "GUIDANCE_DONE", "GUIDANCE_DONE 42");
     },
     {{"GUIDANCE_DONE", "expected at most 9, the entries of the guidance program; the autopilot stays off"}}},
    {"AProgrammeNoEntryStarted",
     [](const test_support::ScratchFolder&, std::string& saved) {
         // Within the program's length this time, but too low: the pitch programme running at the
         // save was started by a later entry. The warning therefore falls on PROGRAMMES and not on
         // the line changed here.
         saved = ReplaceLine(saved, "GUIDANCE_DONE", "GUIDANCE_DONE 1");
     },
     {{"PROGRAMMES", "a pitch programme that one of the first 1 guidance entries started"}}},
};

class SavedAscentWarnings : public testing::TestWithParam<SpoilCase> {};

// Flies the demo to 60 s and saves it, spoils the save or its host folder, then resumes it with
// both commands and compares the warnings one by one with the case.
TEST_P(SavedAscentWarnings, AtTheLineTheLoadCouldNotUse) {
    const SpoilCase& c = GetParam();
    // Each case works on its own copy of the example folders, so what it spoils or removes cannot
    // reach the next case.
    test_support::ScratchFolder host;
    for (const char* folder : {"Config", "Meshes", "Scenarios", "Textures"}) {
        fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / folder, host.path() / folder, fs::copy_options::recursive);
    }
    // The launcher's telemetry file goes to the working folder.
    struct InFolder {
        // Initialised before the constructor's body runs, so it holds the folder from before the
        // change.
        const fs::path previous = fs::current_path();
        explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
        // Runs on an early return from a failed ASSERT too. Being declared after the scratch
        // folder, this object is destroyed first, and the process has left the folder by the time
        // that goes.
        ~InFolder() { fs::current_path(previous); }
    } inHost(host.path());
    const Result save =
        Padsim({"run", host / "Scenarios/DemoPadTower.scn", "--key", "1:P", "--until", "60", "--save", host / Saved});
    ASSERT_EQ(save.status, 0) << save.err;

    // This text stays at hand after it is written back, because the expected line numbers are
    // counted in it below.
    std::string saved = ReadFile(host / Saved);
    c.spoil(host, saved);
    WriteFile(host / Saved, saved);
    // Both commands must warn alike. They differ in where the snapshot comes out: run writes it to
    // a file, describe prints it.
    for (const char* command : {"run", "describe"}) {
        SCOPED_TRACE(command);
        const Result r = std::string(command) == "run"
                             ? Padsim({"run", host / Saved, "--until", "1", "--snapshot", host / "snapshot.json"})
                             : Padsim({"describe", host / Saved});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json snapshot =
            nlohmann::json::parse(std::string(command) == "run" ? ReadFile(host / "snapshot.json") : r.out);
        std::vector<std::string> warnings = snapshot.at("warnings");
        // A guidance file that is gone is named, as the module looks for it,
        // before the warnings about the lines.
        if (!fs::exists(host / GuidanceFile)) {
            const std::string gone =
                "DemoLauncher: file 'Config\\Multistage\\DemoGuidance.txt' not found (looked for " +
                (host / GuidanceFile) + ")";
            ASSERT_FALSE(warnings.empty());
            EXPECT_EQ(warnings.front(), gone);
            warnings.erase(warnings.begin());
        }
        // Stops the test on a difference in number, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << testing::PrintToString(warnings);
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            const auto& [keyword, says] = c.warnings[i];
            const std::string at = host / Saved + ":" + std::to_string(LineNumberOf(saved, keyword)) +
                                   ": DemoLauncher: " + keyword + ": expected ";
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix: file, line, vessel and keyword must all be right.
            EXPECT_EQ(warnings[i].rfind(at, 0), 0u) << warnings[i] << "\nnot at " << at;
            EXPECT_NE(warnings[i].find(says), std::string::npos) << warnings[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spoiled, SavedAscentWarnings, testing::ValuesIn(SpoilCases),
                         [](const testing::TestParamInfo<SpoilCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace padsim
