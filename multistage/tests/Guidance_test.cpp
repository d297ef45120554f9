/*
 * Turns guidance text into entries and checks what comes out, one line at a time through
 * ParseGuidanceLine and whole files through LoadGuidanceFile. The file tests write a text to a
 * scratch folder, load it and compare the kinds in order, which shows where reading stops and
 * which lines leave no entry. One test also passes the same text to ReadPlacedGuidance and holds
 * both readers to the same entries, since a field's position is only of use if it belongs to what
 * the launcher loads.
 */
#include "multistage/Guidance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support/ScratchFolder.h"

namespace multistage {

namespace {

// For a line that is not accepted only the refusal is checked; its other values are fillers. An
// unknown command is accepted, with kind GuidanceNone and no arguments.
struct LineCase {
    const char* name;
    const char* line;
    bool accepted;
    double time;
    int kind;
    std::vector<double> args;
};

class GuidanceLine : public testing::TestWithParam<LineCase> {};

TEST_P(GuidanceLine, ReadsTimeCommandAndArguments) {
    const LineCase& c = GetParam();
    GuidanceEntry entry;
    // A time no case expects, so a parser that left the field untouched would show: abc=aoa(1)
    // must write 0 over it.
    entry.time = -99;
    ASSERT_EQ(ParseGuidanceLine(c.line, entry), c.accepted);
    if (!c.accepted) return;
    EXPECT_DOUBLE_EQ(entry.time, c.time);
    EXPECT_EQ(entry.kind, c.kind);
    ASSERT_EQ(entry.args.count, static_cast<int>(c.args.size()));
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        EXPECT_DOUBLE_EQ(entry.args.values[i], c.args[i]) << "argument " << i;
    }
}

// The table keeps only the pointer from c_str(), so this string has to outlive the tests. Its 408
// characters, 8 of command and 400 blanks, must still read as aoa(2) at time 1.
const std::string longLine = "1=aoa(2)" + std::string(400, ' ');

// Each field but the last ends at a comma. In engine(100) neither of the first two finds one, so
// both read as 0 and the third takes 100. The roll level is cut towards zero, -1.7 giving -1.
// Blanks before an argument do no harm, while a blank beside the command word makes it unknown.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuidanceLine,
    testing::Values(LineCase{"EngineRamp", "0=engine(0,100,10)", true, 0, GuidanceEngine, {0, 100, 10}},
                    LineCase{"Jettison", "120=jettison()", true, 120, GuidanceJettison, {}},
                    LineCase{"FairingIgnoresWhatFollows", "3=fairing(1,2", true, 3, GuidanceFairing, {}},
                    LineCase{"Roll", "15=roll(5,1.5,90,80,-1)", true, 15, GuidanceRoll, {5, 1.5, 90, 80, -1}},
                    LineCase{"RollLevelIsWhole", "0=roll(1,2,3,4,-1.7)", true, 0, GuidanceRoll, {1, 2, 3, 4, -1}},
                    LineCase{"Pitch", "40=pitch(80,40,100)", true, 40, GuidancePitch, {80, 40, 100}},
                    LineCase{"AngleOfAttack", "  7.5=aoa(-2.5)", true, 7.5, GuidanceAoa, {-2.5}},
                    LineCase{"Target", "0=target(300)", true, 0, GuidanceTarget, {300}},
                    LineCase{"TargetWithoutNumber", "0=target()", true, 0, GuidanceTarget, {0}},
                    LineCase{"BlanksBeforeArguments", "0=pitch( 80, 40, 100)", true, 0, GuidancePitch, {80, 40, 100}},
                    // Where a separator is missing the field keeps the previous field's
                    // text and the rest of the line is left for the next field.
                    LineCase{"SeparatorMissing", "0=engine(10,100)", true, 0, GuidanceEngine, {10, 10, 100}},
                    LineCase{"FirstSeparatorMissing", "0=engine(100)", true, 0, GuidanceEngine, {0, 0, 100}},
                    LineCase{"TimeWithoutNumber", "abc=aoa(1)", true, 0, GuidanceAoa, {1}},
                    LineCase{"CapitalLetter", "0=Engine(0,100,10)", true, 0, GuidanceNone, {}},
                    LineCase{"BlankBeforeWord", "0= engine(0,100,10)", true, 0, GuidanceNone, {}},
                    LineCase{"BlankAfterWord", "0=engine (0,100,10)", true, 0, GuidanceNone, {}},
                    LineCase{"NoParenthesis", "5=engine", true, 5, GuidanceNone, {}},
                    LineCase{"NoEquals", "engine(0,100,10)", false, 0, GuidanceNone, {}},
                    LineCase{"NothingAfterEquals", "5=", false, 0, GuidanceNone, {}},
                    LineCase{"Empty", "", false, 0, GuidanceNone, {}},
                    // Fields hold 15 characters; longer ones are cut, not overflowed.
                    LineCase{"LongTimeCut", "1234567890123456789=aoa(1)", true, 123456789012345.0, GuidanceAoa, {1}},
                    LineCase{"LongArgumentCut", "0=aoa(0.12345678901234567)", true, 0, GuidanceAoa, {0.1234567890123}},
                    LineCase{"LongWordCut", "0=jettisonjettisonjettison()", true, 0, GuidanceNone, {}},
                    LineCase{"LongLine", longLine.c_str(), true, 1, GuidanceAoa, {2}}),
    [](const testing::TestParamInfo<LineCase>& testCase) { return std::string(testCase.param.name); });

// A guidance file in a temporary folder, removed with the fixture.
class GuidanceFile : public testing::Test {
protected:
    void Write(const std::string& text) { folder.Write("guidance.txt", text); }
    // Starts from a program that already holds an entry and a cursor of 1, so a load that appended
    // or left the cursor alone would fail here. The cursor must be 0 after a failed load too.
    std::vector<int> Load(bool expected) {
        GuidanceProgram program;
        program.entries.push_back(GuidanceEntry{});  // replaced by the load
        program.cursor = 1;
        EXPECT_EQ(LoadGuidanceFile(path.c_str(), program), expected);
        EXPECT_EQ(program.cursor, 0u);
        std::vector<int> kinds;
        for (const GuidanceEntry& e : program.entries) kinds.push_back(e.kind);
        return kinds;
    }

    test_support::ScratchFolder folder;
    // Declared after folder because it is built from it, and members are initialised in order of
    // declaration.
    std::string path = folder / "guidance.txt";
};

// What a tool rewrites in place: the entries read from a text are the ones
// the launcher loads from the same file, and every field that stands on its
// own line reads as the entry's value.
TEST_F(GuidanceFile, PlacedEntriesAreTheLoadedOnesWithTheirFieldsWhereTheyStand) {
    // Blanks fill the line up to GuidanceLineLength, which puts 2=fairing() on the same line but
    // past the part that is kept.
    std::string overlong = "1=aoa(2)";
    overlong += std::string(GuidanceLineLength - overlong.size(), ' ') + "2=fairing()\n3=jettison()\n";
    for (const std::string& text :
         {std::string("0=engine(0,100,10)\r\n6=roll(5, 1.53 ,90,85,-1)\r\n20=pitch(85,40,100)\r\n\r\n1=aoa(3)\r\n"),
          std::string("a comment\n0=Engine(0,100,10)\n5=fairing()"), std::string("7=engine(10,100)\n8=target(300)"),
          overlong}) {
        SCOPED_TRACE(text);
        Write(text);
        GuidanceProgram program;
        LoadGuidanceFile(path.c_str(), program);
        const std::vector<PlacedGuidanceEntry> placed = ReadPlacedGuidance(text);
        ASSERT_EQ(placed.size(), program.entries.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const GuidanceEntry& e = placed[i].entry;
            EXPECT_EQ(e.kind, program.entries[i].kind);
            EXPECT_EQ(e.time, program.entries[i].time);
            for (int a = 0; a < e.args.count; ++a) EXPECT_EQ(e.args.values[a], program.entries[i].args.values[a]);
            // Places are offsets into the whole text, not into the line, with the end exclusive. A
            // field without text of its own is skipped, as what stands there is not its value.
            // std::stod passes over leading blanks and stops at trailing ones, so blanks around
            // 1.53 do not matter.
            auto reads = [&](const GuidanceFieldPlace& place, double value) {
                if (!place.own) return;
                EXPECT_EQ(std::stod(text.substr(place.begin, place.end - place.begin)), value);
            };
            reads(placed[i].places.time, e.time);
            for (int a = 0; a < e.args.count; ++a) reads(placed[i].places.args[a], e.args.values[a]);
        }
    }
    // engine(10,100) reads as engine(10,10,100): the second field is taken
    // over from the first, not written.
    const std::vector<PlacedGuidanceEntry> shortLine = ReadPlacedGuidance("7=engine(10,100)\n");
    ASSERT_EQ(shortLine.size(), 1u);
    EXPECT_FALSE(shortLine[0].places.args[1].own);
    EXPECT_TRUE(shortLine[0].places.args[2].own);
    // Lines are counted from 1.
    EXPECT_EQ(shortLine[0].line, 1);
}

TEST_F(GuidanceFile, EmptyLineEndsTheProgram) {
    Write("0=engine(0,100,10)\n15=jettison()\n\n20=fairing()\n");
    EXPECT_EQ(Load(true), (std::vector<int>{GuidanceEngine, GuidanceJettison}));
}

// A line of only \r\n has to count as empty; were the \r taken as text, reading would go on to the
// fairing.
TEST_F(GuidanceFile, WindowsLineEndsAreLineEnds) {
    Write("0=engine(0,100,10)\r\n15=jettison()\r\n\r\n20=fairing()\r\n");
    EXPECT_EQ(Load(true), (std::vector<int>{GuidanceEngine, GuidanceJettison}));
}

TEST_F(GuidanceFile, SkippedAndUnknownLinesKeepReading) {
    Write("a comment\n0=Engine(0,100,10)\n5=fairing()");  // last line without a line end
    EXPECT_EQ(Load(true), (std::vector<int>{GuidanceNone, GuidanceFairing}));
}

TEST_F(GuidanceFile, RestOfAnOverlongLineIsDropped) {
    // Cut at 255 characters, the rest would read as a line of its own.
    std::string line = "1=aoa(2)";
    line += std::string(GuidanceLineLength - line.size(), ' ');
    Write(line + "2=fairing()\n3=jettison()\n");
    EXPECT_EQ(Load(true), (std::vector<int>{GuidanceAoa, GuidanceJettison}));
}

TEST_F(GuidanceFile, FileWithoutEntriesFailsToLoad) {
    // nor= has its equals sign but nothing behind it, so neither line is accepted and the load
    // fails although the file could be read.
    Write("no entry here\nnor=\n");
    EXPECT_TRUE(Load(false).empty());
    Write("");
    EXPECT_TRUE(Load(false).empty());
    Write("\n0=engine(0,100,10)\n");  // ends before its first line
    EXPECT_TRUE(Load(false).empty());
}

TEST_F(GuidanceFile, MissingFileAndFolderFailToLoad) {
    EXPECT_TRUE(Load(false).empty());     // not written
    // Some systems open a folder for reading and fail only at the first read, so the load has to
    // fail for want of entries as well.
    path = folder.path().string() + "/";  // what a scenario without GUIDANCE_FILE gives
    EXPECT_TRUE(Load(false).empty());
}

}  // namespace

}  // namespace multistage
