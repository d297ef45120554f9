// padsim dispersion merge on runs files made by hand: a set with runs
// missing, shards of another set and lines not in the runs format are
// refused with one message naming the runs or the file and line, and the
// file the user had under -o is kept; a byte-order mark is read past.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "test_support/PadsimCommand.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim::dispersion {
namespace {

using nlohmann::json;
using test_support::Padsim;

using test_support::ReadFile;

// The lines differ only in the run number and in the set size when one is given, so lines made
// with the same size count as one dispersion. With the default size of 4 the set is runs 0 to 3.
json RunLine(int run, int runs = 4) {
    return {{"run", run},
            {"seed", 7},
            {"scenario", "A.scn"},
            {"setup", {"A.scn", "--until", "300"}},
            {"set", {{"first", 0}, {"runs", runs}}},
            {"outcome", "orbit"},
            {"periapsis", 200.5},
            {"apoapsis", 300.25},
            {"inclination", 28.5}};
}

// Builds both the shards and the expected merge, so the output is compared byte for byte with
// dump() lines, each ended by one line feed.
std::string Lines(std::initializer_list<json> lines) {
    std::string text;
    for (const json& line : lines) text += line.dump() + "\n";
    return text;
}

// Takes the line by value, so the caller's line stays whole; a key that is not there yet is added.
json With(json line, const std::string& key, json value) {
    line[key] = std::move(value);
    return line;
}

TEST(MergeRefusals, MissingRunsOtherSetsAndLinesNotOfTheFormat) {
    test_support::ScratchFolder folder;
    // Runs 0 and 2 here and runs 1 and 3 in even.jsonl: each file is in run order by itself, and
    // only the two together make the set of 4.
    const std::string odd = folder.Write("odd.jsonl", Lines({RunLine(0), RunLine(2)}));
    const std::string even = folder.Write("even.jsonl", Lines({RunLine(1), RunLine(3)}));
    const std::string evenCut = folder.Write("even-cut.jsonl", Lines({RunLine(1)}));
    const std::string empty = folder.Write("empty.jsonl", "");
    const std::string otherSet =
        folder.Write("other-set.jsonl", Lines({RunLine(1, 41), RunLine(3, 41), RunLine(5, 41)}));
    const std::string outside = folder.Write("outside.jsonl", Lines({RunLine(1), RunLine(3), RunLine(5)}));
    const std::string stringPeriapsis =
        folder.Write("string-periapsis.jsonl", Lines({RunLine(1), With(RunLine(3), "periapsis", "-6361 km")}));
    const std::string noOutcome = folder.Write("no-outcome.jsonl", Lines({With(RunLine(1), "outcome", "landed")}));
    json noSet = RunLine(1);
    noSet.erase("set");
    const std::string oldLine = folder.Write("old.jsonl", Lines({noSet}));
    // Stands in the output's place before the first case, so a refused merge that touches the
    // output is noticed.
    const std::string out = folder.Write("out.jsonl", "the user's old file\n");
    // Wraps the input files into a whole command line: dispersion merge FILES -o out.
    const auto merge = [&](std::vector<std::string> inputs) {
        inputs.insert(inputs.begin(), {"dispersion", "merge"});
        inputs.insert(inputs.end(), {"-o", out});
        return inputs;
    };
    // A case passes when its text is found anywhere in the error output, so the texts leave out
    // folders and the ends of long messages. The last two cases start a dispersion instead of a
    // merge: one count is too large for 64 bits, the other is one above the bound, and both must
    // give the same message.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {"a shard left out", merge({odd}), "2 of the 4 runs of the set are in none of the files (run 1, run 3)"},
        {"a shard's last line lost", merge({odd, evenCut}),
         "1 of the 4 runs of the set are in none of the files (run 3)"},
        {"an empty shard", merge({odd, empty}), "(run 1, run 3): expected every shard of the set, whole"},
        {"every file empty", merge({empty}), "empty.jsonl: no run in it"},
        {"a shard of another set", merge({odd, otherSet}), "other-set.jsonl:1: a different set of runs"},
        {"a run outside its set", merge({odd, outside}), "outside.jsonl:3: run 5 is not of its set (runs 0 to 3)"},
        {"a periapsis that is text", merge({odd, stringPeriapsis}),
         "string-periapsis.jsonl:2: expected a run's JSON "
         "line of padsim dispersion (periapsis: a number"},
        {"an unknown outcome", merge({noOutcome}),
         "no-outcome.jsonl:1: expected a run's JSON line of padsim "
         "dispersion (outcome: orbit, suborbital"},
        {"a line without its set", merge({oldLine}),
         "old.jsonl:1: expected a run's JSON line of padsim dispersion (set:"},
        {"runs past the bound",
         {"dispersion", PADSIM_EXAMPLES_DIR "/Scenarios/TinyPad.scn", "--runs", "99999999999999999999", "-o", out},
         "--runs: expected at most 100000000 runs"},
        {"runs just past the bound",
         {"dispersion", PADSIM_EXAMPLES_DIR "/Scenarios/TinyPad.scn", "--runs", "100000001", "-o", out},
         "--runs: expected at most 100000000 runs"},
    };
    for (const auto& c : cases) {
        const test_support::PadsimResult r = Padsim(c.arguments);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << " gave: " << r.err;
        // One line feed means one message on one line, so a second error or a usage text after it
        // fails the case.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        // Checked after each case, so that the name printed is that of the case that changed the
        // file.
        EXPECT_EQ(ReadFile(out), "the user's old file\n") << c.name;
    }
    // The whole set merges.
    const test_support::PadsimResult whole = Padsim(merge({odd, even}));
    // Comes after the refusals because a merge that succeeds replaces the file they expect to find
    // unchanged.
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(ReadFile(out), Lines({RunLine(0), RunLine(1), RunLine(2), RunLine(3)}));
}

TEST(MergeRefusals, AByteOrderMarkAndWindowsLineEndsAreReadPastNotCopied) {
    test_support::ScratchFolder folder;
    std::string text = "\xEF\xBB\xBF";
    // Only this shard has the mark and the carriage returns; the other is plain, so the two styles
    // meet in one merge.
    for (int run : {0, 2}) text += RunLine(run).dump() + "\r\n";
    const std::string odd = folder.Write("odd.jsonl", text);
    const std::string even = folder.Write("even.jsonl", Lines({RunLine(1), RunLine(3)}));
    const std::string out = folder / "all.jsonl";
    const test_support::PadsimResult r = Padsim({"dispersion", "merge", odd, even, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    // The expected text has neither the mark nor a carriage return, and the runs of the two files
    // alternate in it.
    EXPECT_EQ(ReadFile(out), Lines({RunLine(0), RunLine(1), RunLine(2), RunLine(3)}));
    EXPECT_NE(r.out.find("4 runs from 2 files"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace padsim::dispersion
