// The launcher's table of scenario lines: the ascent lines read back to the
// bit, values the load cannot use are refused with their keyword, and an
// engaged autopilot is taken up only by the program it was flying.

#include "multistage/LauncherLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flight/AutopilotResume.h"
#include "multistage/AscentReview.h"

namespace multistage {

namespace {

// Every ascent line set, with values whose text is easy to get wrong.
LauncherLines AllAscentLines() {
    // The values are picked to break a careless number format. A field left unset would give no
    // line and drop out of the round trip, so a new ascent line needs a value here too.
    LauncherLines l;
    l.flightTime = 0.1;
    l.sequencer = SequencerState::InterstagePending;
    l.sinceSeparation = 1e-300;
    // Negative zero equals 0.0 under ==, so a lost sign shows up only in a comparison of bits.
    l.telemetryTime = -0.0;
    l.pendingJettison = true;
    l.pendingFairing = true;
    l.autopilot = AutopilotState::Engaged;
    // Zeros at the front and in the middle of the digest: the text has to give the same 64-bit
    // number back whether or not it is padded.
    l.guidanceDigest = 0x00ab0000000000ffull;
    l.entriesRun = 0;
    l.guidanceTime = 123456.78901234567;
    l.programmes = GuidanceRoll | GuidanceEngine | GuidancePitch | GuidanceTarget;
    // The largest double below 3. It takes 17 significant digits to write; with 16 it would round
    // to 3 and come back as another number.
    l.rampElapsed = 2.9999999999999996;
    l.roll = RollProgress{3.96, 1, 1};
    l.pitchElapsed = 1.0 / 3.0;
    // Mixes signs, a tiny negative value, a negative zero and 5e-324, the smallest double above
    // zero, which a reader that treats underflow as an error would refuse.
    l.sample =
        AttitudeSample{0.02, -1.5707963267948966, 3.141592653589793, 6.283185307179586, 0.02, -1e-17, 5e-324, -0.0};
    return l;
}

// Compares the stored bytes, because == takes -0.0 and 0.0 for equal.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(LauncherLines, NoKeywordBeginsWithAnother) {
    // Keywords match by their start: one that began with another would be
    // read as it, by this reader or an older one.
    const std::vector<const char*> keywords = LauncherLineKeywords();
    for (const char* a : keywords) {
        for (const char* b : keywords) {
            // Both loops walk the same vector, so comparing the pointers is enough to skip an
            // entry paired with itself. Every other pair is tried in both orders, since either
            // keyword could be the longer one.
            if (a == b) continue;
            EXPECT_NE(std::strncmp(a, b, std::strlen(b)), 0) << a << " begins with " << b;
        }
    }
}

// Joins each keyword and its text into a line as a scenario holds it and feeds it to the reader.
// All lines go into one LauncherLines, so a line read under the wrong keyword would show as a
// wrong or missing field.
TEST(LauncherLines, AscentLinesReadBackToTheBit) {
    const LauncherLines written = AllAscentLines();
    LauncherLines read;
    std::vector<LineProblem> problems;
    for (const auto& [keyword, text] : AscentLineTexts(written)) {
        const std::string line = std::string(keyword) + " " + text;
        EXPECT_TRUE(ReadLauncherLine(line.c_str(), read, problems)) << line;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front().keyword << ": " << problems.front().expected;
    // An ASSERT, because the checks below dereference these optionals and must not run if one is
    // empty.
    ASSERT_TRUE(read.flightTime && read.sinceSeparation && read.telemetryTime && read.guidanceTime &&
                read.rampElapsed && read.pitchElapsed && read.roll && read.sample);
    EXPECT_TRUE(SameBits(*read.flightTime, *written.flightTime));
    EXPECT_EQ(read.sequencer, written.sequencer);
    EXPECT_TRUE(SameBits(*read.sinceSeparation, *written.sinceSeparation));
    EXPECT_TRUE(SameBits(*read.telemetryTime, *written.telemetryTime));
    EXPECT_TRUE(read.pendingJettison);
    EXPECT_TRUE(read.pendingFairing);
    EXPECT_EQ(read.autopilot, written.autopilot);
    EXPECT_EQ(read.guidanceDigest, written.guidanceDigest);
    EXPECT_EQ(read.entriesRun, written.entriesRun);
    EXPECT_TRUE(SameBits(*read.guidanceTime, *written.guidanceTime));
    EXPECT_EQ(read.programmes, written.programmes);
    EXPECT_TRUE(SameBits(*read.rampElapsed, *written.rampElapsed));
    EXPECT_TRUE(SameBits(read.roll->elapsed, written.roll->elapsed));
    EXPECT_EQ(read.roll->phase, 1);
    EXPECT_EQ(read.roll->done, 1);
    EXPECT_TRUE(SameBits(*read.pitchElapsed, *written.pitchElapsed));
    // Reads the sample as eight doubles in a row starting at age; the count has to follow if
    // AttitudeSample gains or loses a value.
    const double* a = &read.sample->age;
    const double* b = &written.sample->age;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(SameBits(a[i], b[i])) << "sample value " << i;
}

// Fields at their defaults give no text. RefusedLine depends on this when it uses an empty result
// as proof that nothing was set.
TEST(LauncherLines, NothingToSaveWritesNoLine) { EXPECT_TRUE(AscentLineTexts(LauncherLines{}).empty()); }

struct RefusedCase {
    const char* name;
    const char* line;
    const char* keyword;
};

class RefusedLine : public testing::TestWithParam<RefusedCase> {};

// A refused line still returns true, exactly one problem names its keyword, and the message says
// how the load goes on.
TEST_P(RefusedLine, LeavesTheFieldUnsetWithAProblem) {
    const RefusedCase& c = GetParam();
    LauncherLines lines;
    std::vector<LineProblem> problems;
    EXPECT_TRUE(ReadLauncherLine(c.line, lines, problems));  // the host reads it too
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].keyword, c.keyword);
    EXPECT_NE(problems[0].expected.find("; the load goes on as without the line"), std::string::npos);
    // Uses the writer as a probe: any ascent field the reader had set would come out as a line, so
    // the fields need not be checked one by one.
    EXPECT_TRUE(AscentLineTexts(lines).empty()) << "a field was set";
}

// Each line breaks one rule. 1e400 is beyond the largest double, about 1.8e308; the long digest
// has 17 hexadecimal digits where 64 bits hold 16; PROGRAMMES 72 is 64 + 8, two codes that exclude
// each other, while 16 is no code at all. SEQUENCER is refused at -1 and at 4, just outside its
// range. The short attitude sample has seven values instead of eight. The last case shows that
// keywords match in any case but are reported in capitals.
const RefusedCase RefusedCases[] = {
    {"NoValue", "FLIGHT_TIME", "FLIGHT_TIME"},
    {"NotANumber", "FLIGHT_TIME nan", "FLIGHT_TIME"},
    {"Infinite", "SINCE_SEPARATION -inf", "SINCE_SEPARATION"},
    {"TrailingText", "GUIDANCE_TIME 12.5s", "GUIDANCE_TIME"},
    {"SecondValue", "TELEMETRY_TIME 1 2", "TELEMETRY_TIME"},
    {"OverflowingNumber", "PITCH_ELAPSED 1e400", "PITCH_ELAPSED"},
    {"SequencerAboveRange", "SEQUENCER 4", "SEQUENCER"},
    {"SequencerBelowRange", "SEQUENCER -1", "SEQUENCER"},
    {"SequencerNotWhole", "SEQUENCER 2.5", "SEQUENCER"},
    {"RequestNotAFlag", "PENDING_JETTISON 2", "PENDING_JETTISON"},
    {"FairingRequestNotAFlag", "PENDING_FAIRING yes", "PENDING_FAIRING"},
    {"AutopilotOutOfRange", "AUTOPILOT 2", "AUTOPILOT"},
    {"DigestNotHexadecimal", "GUIDANCE_DIGEST 12xyz", "GUIDANCE_DIGEST"},
    {"DigestTooLong", "GUIDANCE_DIGEST 1234567890abcdef0", "GUIDANCE_DIGEST"},
    {"EntriesRunNegative", "GUIDANCE_DONE -1", "GUIDANCE_DONE"},
    {"EntriesRunHuge", "GUIDANCE_DONE 99999999999999999999", "GUIDANCE_DONE"},
    {"ProgrammeNotACode", "PROGRAMMES 16", "PROGRAMMES"},
    {"PitchAndAngleOfAttackAtOnce", "PROGRAMMES 72", "PROGRAMMES"},
    {"RollPhaseOutOfRange", "ROLL_PROGRAMME 1.5 2 0", "ROLL_PROGRAMME"},
    {"RollValueMissing", "ROLL_PROGRAMME 1.5 0", "ROLL_PROGRAMME"},
    {"SampleValueMissing", "ATTITUDE_SAMPLE 0.02 0 0 0 0.02 0 0", "ATTITUDE_SAMPLE"},
    {"SampleFrameNegative", "ATTITUDE_SAMPLE 0.02 0 0 0 -0.02 0 0 0", "ATTITUDE_SAMPLE"},
    {"SampleNotFinite", "ATTITUDE_SAMPLE 0.02 0 nan 0 0.02 0 0 0", "ATTITUDE_SAMPLE"},
    {"LowerCaseKeyword", "sequencer 9", "SEQUENCER"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedLine, testing::ValuesIn(RefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& testCase) { return testCase.param.name; });

// These lines do not report problems as the ascent lines do. A stage that is no number leaves
// currentStage at 1, and text after the file name is dropped. The return value tells whether the
// host gets the line too: true even for STATUS, false for FAIRING.
TEST(LauncherLines, CounterLinesKeepTheirSilentReading) {
    LauncherLines lines;
    std::vector<LineProblem> problems;
    EXPECT_TRUE(ReadLauncherLine("CURRENT_STAGE three", lines, problems));
    EXPECT_TRUE(ReadLauncherLine("config_file Rockets\\Demo.ini extra", lines, problems));
    EXPECT_FALSE(ReadLauncherLine("FAIRING 1", lines, problems));  // the host never sees FAIRING
    EXPECT_TRUE(ReadLauncherLine("STATUS Landed Earth", lines, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(lines.currentStage, 1);
    EXPECT_STREQ(lines.configFile, "Rockets\\Demo.ini");
    EXPECT_EQ(lines.fairing, 1);
}

// A program of the demo's shape: engine, roll, pitch, target, fairing.
GuidanceProgram DemoProgram() {
    // Goes through the real line parser, so the arguments lie where a guidance file would put
    // them.
    GuidanceProgram program;
    for (const char* line :
         {"0=engine(0,100,3)", "6=roll(5,1.53,90,85,-1)", "20=pitch(85,40,100)", "120=target(300)", "200=fairing()"}) {
        GuidanceEntry entry;
        EXPECT_TRUE(ParseGuidanceLine(line, entry));
        program.entries.push_back(entry);
    }
    // The count is kept apart from the vector because the entries are freed once all have run, and
    // a later save still needs to know how many there were.
    program.entryCount = program.entries.size();
    program.digest = GuidanceDigest(program.entries);
    return program;
}

// The lines of an autopilot four entries in: pitch programme and cut-off on.
LauncherLines EngagedLines(const GuidanceProgram& program) {
    // The values fit together: at guidance time 150 the entries at 0, 6, 20 and 120 have run and
    // the one at 200 has not, which makes four. The pitch programme began at 20, so 150 - 20 = 130
    // s have elapsed.
    LauncherLines l;
    std::strcpy(l.guidanceFile, "Config\\Multistage\\G.txt");
    l.autopilot = AutopilotState::Engaged;
    l.guidanceDigest = program.digest;
    l.entriesRun = 4;
    l.guidanceTime = 150.0;
    l.programmes = GuidancePitch | GuidanceTarget;
    l.pitchElapsed = 130.0;
    l.sample = AttitudeSample{0.02, 0.5, 0.0, 1.57, 0.02, -0.004, 0.0, 0.0};
    return l;
}

// Each change starts from lines that would resume and alters one thing, so a problem reported can
// be traced to that change.
struct ReviewCase {
    const char* name;
    std::function<void(LauncherLines&, GuidanceProgram&, bool& read)> change;
    const char* keyword;  // of the one problem; null: the autopilot resumes
    const char* says;
};

// The limits are tried from both sides: 5 entries run out of 5 is accepted, 6 is not. With just 3
// run, the target entry, fourth in the program, has not started, so the cut-off flag has no entry
// behind it.
const ReviewCase ReviewCases[] = {
    {"AsSaved", [](LauncherLines&, GuidanceProgram&, bool&) {}, nullptr, ""},
    {"AllEntriesRun", [](LauncherLines& l, GuidanceProgram&, bool&) { l.entriesRun = 5; }, nullptr, ""},
    {"SwitchedOffNeedsNoFile",
     [](LauncherLines& l, GuidanceProgram&, bool& read) { l.autopilot = AutopilotState::SwitchedOff, read = false; },
     nullptr, ""},
    {"LinesMissing", [](LauncherLines& l, GuidanceProgram&, bool&) { l.sample.reset(); }, "AUTOPILOT",
     "ATTITUDE_SAMPLE"},
    {"FileGone", [](LauncherLines&, GuidanceProgram&, bool& read) { read = false; }, "GUIDANCE_DIGEST",
     "Config\\Multistage\\G.txt to give the program the autopilot was flying, but it cannot be read"},
    {"FileChanged",
     [](LauncherLines&, GuidanceProgram& p, bool&) {
         // Changes the second argument of pitch(85,40,100) from 40 to 41. The digest is then
         // computed anew, as a fresh load of the edited file would give it; with the old one the
         // change would go unnoticed.
         p.entries[2].args.values[1] = 41;
         p.digest = GuidanceDigest(p.entries);
     },
     "GUIDANCE_DIGEST", "the file changed since the save"},
    {"EntryAddedAtTheEnd",
     [](LauncherLines&, GuidanceProgram& p, bool&) {
         // The four entries already flown stay the same, yet the program is refused, because the
         // digest covers the whole list and not just the part that has run.
         p.entries.push_back(p.entries.back());
         p.digest = GuidanceDigest(p.entries);
     },
     "GUIDANCE_DIGEST", "changed since the save"},
    {"PastTheEnd", [](LauncherLines& l, GuidanceProgram&, bool&) { l.entriesRun = 6; }, "GUIDANCE_DONE", "at most 5"},
    {"ProgrammeNoEntryStarted", [](LauncherLines& l, GuidanceProgram&, bool&) { l.entriesRun = 3; }, "PROGRAMMES",
     "a cut-off that one of the first 3 guidance entries started"},
    {"ProgrammeWithoutItsStart", [](LauncherLines& l, GuidanceProgram&, bool&) { l.pitchElapsed.reset(); },
     "PROGRAMMES", "a PITCH_ELAPSED line for a pitch programme running"},
};

class AutopilotReview : public testing::TestWithParam<ReviewCase> {};

TEST_P(AutopilotReview, TakesUpOnlyTheProgramItWasFlying) {
    const ReviewCase& c = GetParam();
    GuidanceProgram program = DemoProgram();
    LauncherLines lines = EngagedLines(program);
    bool read = true;
    // Runs after the lines were built, so they keep the digest of the unchanged program while the
    // program itself may get a new one.
    c.change(lines, program, read);
    const std::vector<LineProblem> problems = ReviewAutopilotLines(lines, read, program);
    if (c.keyword == nullptr) {
        EXPECT_TRUE(problems.empty()) << problems.front().keyword << ": " << problems.front().expected;
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].keyword, c.keyword);
    EXPECT_NE(problems[0].expected.find(c.says), std::string::npos) << problems[0].expected;
    EXPECT_NE(problems[0].expected.find("; the autopilot stays off and the launcher flies on by hand"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutopilotReview, testing::ValuesIn(ReviewCases),
                         [](const testing::TestParamInfo<ReviewCase>& testCase) { return testCase.param.name; });

// Saved at simulation time 700 and restored at 0: the record runs on the
// same clocks, with the arguments of the entries that started its programmes.
TEST(AutopilotLines, RestoreGivesBackTheRecordTheSaveTook) {
    // In flight the record holds simulation times, while the lines hold elapsed ones. With the
    // origin at 550 and the save at 700, guidance time is 150.
    GuidanceProgram program = DemoProgram();
    AutopilotRecord flown;
    flown.clockOrigin = 550.0;
    // Takes over the arguments of the four entries that have run, as a flight would have done by
    // this point.
    for (std::size_t i = 0; i < 4; ++i) TakeGuidanceArguments(flown, program.entries[i]);
    flown.programmes = GuidancePitch | GuidanceTarget;
    // The pitch entry fell due at 550 + 20 = 570 and is taken to have started one frame of 0.02 s
    // later; prevTime likewise lies one frame before the save.
    flown.pitchStart = 570.02;
    flown.prevTime = 699.98;
    flown.prevPitch = 0.5;
    flown.dt = 0.02;
    flown.pitchRate = -0.004;
    program.cursor = 4;

    LauncherLines lines;
    SaveAutopilotLines(AutopilotState::Engaged, flown, program, 700.0, lines);
    ASSERT_EQ(lines.entriesRun, 4);
    EXPECT_FALSE(lines.rampElapsed.has_value());  // the ramp had ended
    GuidanceProgram reread = DemoProgram();
    // The review comes first, as restoring relies on lines that are complete and match the
    // program.
    ASSERT_TRUE(ReviewAutopilotLines(lines, true, reread).empty());
    AutopilotRecord resumed;
    RestoreAutopilot(lines, 0.0, reread, resumed);

    EXPECT_EQ(reread.cursor, 4u);
    // 550 - 700 = -150, so guidance time at 0 is again 150. The times are compared with a
    // tolerance because they pass through subtractions; the other values are carried over and must
    // match exactly.
    EXPECT_DOUBLE_EQ(resumed.clockOrigin, flown.clockOrigin - 700.0);
    EXPECT_EQ(resumed.programmes, flown.programmes);
    EXPECT_DOUBLE_EQ(resumed.pitchStart, flown.pitchStart - 700.0);
    EXPECT_DOUBLE_EQ(resumed.prevTime, flown.prevTime - 700.0);
    EXPECT_EQ(resumed.prevPitch, flown.prevPitch);
    EXPECT_EQ(resumed.dt, flown.dt);
    EXPECT_EQ(resumed.pitchRate, flown.pitchRate);
    // The lines do not hold these arguments. They come back from the first four entries of the
    // reread program, which is why the digest has to match before a restore.
    EXPECT_EQ(resumed.pitchFrom, 85.0);
    EXPECT_EQ(resumed.pitchTo, 40.0);
    EXPECT_EQ(resumed.rollHeading, 90.0);
    EXPECT_EQ(resumed.rollLevel, -1);
    EXPECT_EQ(resumed.target, 300.0);
    EXPECT_EQ(resumed.rampTo, 100.0);

    // Once every entry has run the program is freed, and the save still
    // counts the entries it had.
    program.entries.clear();
    // Puts the program in its freed state by hand: no entries and the cursor at 0, with entryCount
    // still 5. Counting by cursor or vector size would save 0, and the restored flight would run
    // every entry again.
    program.cursor = 0;
    LauncherLines done;
    SaveAutopilotLines(AutopilotState::Engaged, flown, program, 700.0, done);
    EXPECT_EQ(done.entriesRun, 5);
    GuidanceProgram again = DemoProgram();
    RestoreAutopilot(done, 0.0, again, resumed);
    // With all 5 entries counted as run, the reread program has nothing left to do, so the fairing
    // entry is not carried out a second time.
    EXPECT_FALSE(again.HasNext());
}

}  // namespace

}  // namespace multistage
