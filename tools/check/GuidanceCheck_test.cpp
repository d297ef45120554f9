// padsim check on guidance files: the mistakes the launcher flies without a
// word, each reported at its line, and the program as it will be flown.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "check/FileKind.h"
#include "check/GuidanceCheck.h"
#include "test_support/PadsimCommand.h"
#include "test_support/ScratchFolder.h"

namespace padsim {
namespace {

// One row of the table below. A row passes on an exact line and severity but only a fragment of
// the message, so wording outside the fragment can change freely. The name becomes the test's
// suffix through the lambda at the end of the table, so it must be unique there and hold only
// letters and digits.
struct BrokenGuidance {
    std::string name;
    std::string text;
    int line;
    check::Severity severity;
    std::string says;
};

class GuidanceFinding : public ::testing::TestWithParam<BrokenGuidance> {};

TEST_P(GuidanceFinding, IsReportedAtItsLine) {
    const BrokenGuidance& c = GetParam();
    const check::GuidanceCheckResult result = check::CheckGuidanceText("g.txt", c.text);
    // One finding has to match in all three respects at once; a right line in one and the right
    // words in another do not add up. Further findings on the same text are tolerated, and the
    // whole report is printed when none matches.
    bool found = false;
    for (const check::Finding& f : result.findings) {
        found = found || (f.line == c.line && f.severity == c.severity && f.text.find(c.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << check::GuidanceCheckText(result);
}

constexpr auto E = check::Severity::Error;
constexpr auto W = check::Severity::Warning;

INSTANTIATE_TEST_SUITE_P(
    SilentMistakes, GuidanceFinding,
    ::testing::Values(
        BrokenGuidance{"MisspeltCommand", "0=engine(0,100,3)\n20=ptich(85,60,100)\n", 2, E, "did you mean pitch?"},
        BrokenGuidance{"BlankForComma", "0=engine(0,100,3)\n20=pitch(85,60 100)\n", 2, E,
                       "gives 2 (separated by ','): it is read as pitch(85, 85, 60)"},
        BrokenGuidance{"MissingArgument", "20=pitch(85,60)\n", 1, E, "it is read as pitch(85, 85, 60)"},
        BrokenGuidance{"LetterCase", "0=engine(0,100,3)\n20=PITCH(85,60,100)\n", 2, E, "write 'pitch'"},
        BrokenGuidance{"NoEquals", "0=engine(0,100,3)\n20 pitch(85,60,100)\n", 2, E, "the reader skips the line"},
        BrokenGuidance{"LetterInTime", "0=engine(0,100,3)\n2O=pitch(85,60,100)\n", 2, E,
                       "the time '2O' is not a number: the reader takes it as 2"},
        BrokenGuidance{"EmptyLineHidesTheRest", "0=engine(0,100,3)\n\n20=pitch(85,60,100)\n30=fairing()\n", 2, E,
                       "never reads the 2 lines"},
        BrokenGuidance{"TimeGoesBack", "0=engine(0,100,3)\n30=fairing()\n20=pitch(85,60,100)\n", 3, W,
                       "comes after 30 s"},
        BrokenGuidance{"TargetBelowOrbit", "0=engine(0,100,3)\n120=target(40)\n", 2, E, "below 100 km"},
        BrokenGuidance{"BlanksAroundWord", "0= engine(0,100,3)\n", 1, E, "blanks around the command word"},
        BrokenGuidance{"NoParenthesis", "0=engine\n", 1, E, "no '(' after the command"},
        BrokenGuidance{"NotANumber", "0=engine(0,full,3)\n", 1, E, "'full', is not a number: it is read as 0"},
        BrokenGuidance{"NothingAfterEquals", "0=engine(0,100,3)\n5=\n", 2, E, "nothing after '='"},
        BrokenGuidance{"NoEntryAtAll", "just words (and a parenthesis)\n", 0, E, "pressing P does nothing"}),
    [](const auto& testCase) { return testCase.param.name; });

// The times are relative to the first entry: 25 less 5 puts the pitch 20 s after P. The fairing at
// 15 would be due at 10 s, but it has to wait for the entry above it and so also gets 20. The text
// ends its lines with CR LF, which must not reach the commands.
TEST(GuidanceCheck, ACleanFileHasNoFindingAndListsWhenEachEntryRuns) {
    const check::GuidanceCheckResult result =
        check::CheckGuidanceText("g.txt", "5=engine(0,100,3)\r\n25=pitch(85,40,100)\r\n15=fairing()\r\n");
    EXPECT_EQ(result.errors, 0);
    // Must stop the test on failure, since the lines below index the program.
    ASSERT_EQ(result.program.size(), 3u);
    EXPECT_EQ(result.program[1].command, "pitch(85, 40, 100)");
    EXPECT_DOUBLE_EQ(result.program[1].afterP, 20);
    // Listed after a later entry, the fairing runs right after it.
    EXPECT_DOUBLE_EQ(result.program[2].afterP, 20);
}

using test_support::Padsim;
using Result = test_support::PadsimResult;

TEST(GuidanceCheck, TheDemoGuidanceFileIsTakenForWhatItIsAndPasses) {
    const Result r = Padsim({"check", PADSIM_EXAMPLES_DIR "/Config/Multistage/DemoGuidance.txt"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("guidance file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 errors, 0 warnings"), std::string::npos) << r.out;
    const Result json = Padsim({"check", PADSIM_EXAMPLES_DIR "/Config/Multistage/DemoGuidance.txt", "--json"});
    // Tied to the number of entries in the demo file, so both change together. Parsing throws
    // unless the output is JSON and nothing else.
    EXPECT_EQ(nlohmann::json::parse(json.out)["program"].size(), 9u);
}

struct BadFile {
    std::string name;
    std::string content;
    std::string says;
};

class BadInput : public ::testing::TestWithParam<BadFile> {};

// A refused file must leave standard output empty, so that a script reading it gets no half
// report. The reason goes to standard error, opening with the path as it was given.
TEST_P(BadInput, GetsOneClearMessage) {
    test_support::ScratchFolder folder;
    const std::string file = folder.Write("input.txt", GetParam().content);
    const Result r = Padsim({"check", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("padsim check: " + file + ": "), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    // One newline means one message on one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The binary case passes its length, 18 characters of text and 3 bytes after them, because a plain
// C string would end at the zero byte. The huge case is a single byte over the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(BadFile{"Empty", "", "the file is empty"},
                      BadFile{"Binary", std::string("0=engine(0,100,3)\n\x00\x01\x02", 21), "not a text file"},
                      BadFile{"Huge", std::string(check::MaxCheckedFileSize + 1, 'x'), "more than any configuration"},
                      BadFile{"NoKind", "hello\nworld\n",
                              "not a scenario (no BEGIN_SHIPS line), not a launcher or spacecraft configuration"}),
    [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace padsim
