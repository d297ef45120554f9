/*
 * Turns scenario lines into fields of a LauncherLines record and back into text, driven by one
 * table that pairs a keyword with its documentation, a reader and, for the ascent lines, a writer.
 * ReadLauncherLine finds the entry by its keyword and passes the rest of the line to the reader;
 * AscentLineTexts runs the writers in table order. The readers share small helpers that move a
 * cursor through the value, and an ascent reader stores into the record once its whole value has
 * been accepted. The reference listings are built from the same table, so they follow any change
 * to it.
 */
#include "multistage/LauncherLines.h"

#include <strings.h>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ConfigText.h"
#include "multistage/Guidance.h"

namespace multistage {

namespace {

// What the load does with an ascent line it cannot use.
constexpr const char* LineIgnored = "; the load goes on as without the line";

const char* SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// Keeps a number from being accepted with other characters attached to it, as in 12abc or, for an
// integer, 1.5.
bool EndsWord(const char* at) { return *at == '\0' || *at == ' ' || *at == '\t'; }

// The next blank-delimited number of a value: finite, written out in full.
bool NextNumber(const char*& text, double& number) {
    // from_chars does not skip leading blanks itself.
    text = SkipBlanks(text);
    const char* const end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, number);
    // from_chars also accepts inf and nan, which isfinite turns away. The cursor moves on success
    // alone, but number may already be overwritten when the result is false, so callers pass a
    // local and store it afterwards.
    if (error != std::errc() || !EndsWord(stop) || !std::isfinite(number)) return false;
    text = stop;
    return true;
}

// Both bounds are inclusive. Digits too many for a long long are an error from from_chars, so such
// a value is refused, not wrapped. As in NextNumber, number may have changed when the result is
// false.
bool NextInteger(const char*& text, long long low, long long high, long long& number) {
    text = SkipBlanks(text);
    const char* const end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, number);
    if (error != std::errc() || !EndsWord(stop) || number < low || number > high) return false;
    text = stop;
    return true;
}

bool AtEnd(const char* text) { return *SkipBlanks(text) == '\0'; }

// Wants one number with nothing but blanks behind it: 12.5 sets the field, while 12.5 7 leaves it
// untouched.
bool OneNumber(const char* value, std::optional<double>& field) {
    double number = 0;
    if (!NextNumber(value, number) || !AtEnd(value)) return false;
    field = number;
    return true;
}

bool OneInteger(const char* value, long long low, long long high, long long& number) {
    return NextInteger(value, low, high, number) && AtEnd(value);
}

// The counter lines keep their old reading: one word, or an integer as "%d"
// reads it but cut to int, and a value that does not parse leaves the field.
void ReadWord(const char* value, char* field) {
    // The width of 255 below does not count the terminator, so NameSize has to be at least 256. A
    // value without a word leaves field alone, and a longer word is cut.
    char word[NameSize];
    if (std::sscanf(value, "%255s", word) == 1) config_text::CopyField(field, NameSize, word);
}

void ReadCounter(const char* value, int& field) {
    char* end = nullptr;
    // strtoll takes the leading digits and ignores what follows, so 3.7 gives 3. It saturates on
    // overflow, and the clamp then brings the result into the range of int: 3000000000 becomes
    // 2147483647.
    const long long number = std::strtoll(value, &end, 10);
    if (end == value) return;
    field = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

std::string NumberText(double value) {
    char buffer[64];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // double, so a saved value loses nothing. It writes no terminator, hence the string built from
    // the two pointers.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Joins with single blanks, which NextNumber skips when the line is read again: 1 and 0.5 become
// "1 0.5".
std::string NumbersText(std::initializer_list<double> values) {
    std::string text;
    for (const double value : values) text += (text.empty() ? "" : " ") + NumberText(value);
    return text;
}

// The codes a PROGRAMMES value may hold, used both as its upper bound and as the mask of its
// permitted bits.
constexpr int ProgrammeBits = GuidanceRoll | GuidancePitch | GuidanceEngine | GuidanceAoa | GuidanceTarget;

// What a reference says of a line.
struct LineDoc {
    const char* kind;
    const char* unit;
    const char* defaultText;  // without the line
    const char* meaning;
};

// One row of the table. The counter readers return true whatever the value, so their null expected
// text is not needed for a problem.
struct LineEntry {
    const char* keyword;
    LineDoc doc;
    // What the value must be; null for a counter line, read as it always was.
    const char* expected;
    // false: the value is not as expected (the field is left as it was).
    bool (*read)(const char* value, LauncherLines& lines);
    // The value text of an ascent line; false: no line to write. Null for the
    // counter lines, which the save writes itself.
    bool (*write)(const LauncherLines& lines, std::string& text);
    // ReadLauncherLine returns this for a line that matches the entry; FAIRING is the one entry
    // that has false.
    bool hostReadsToo;
};

// Keywords match by their start, so none may begin with another (FAIRING is
// why the requests are PENDING_...).
constexpr LineEntry LineTable[] = {
    {"CONFIG_FILE",
     {"file", "", "",
      "the launcher configuration file, below the host folder (Config\\Multistage\\Demo.ini); one word: no blanks"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadWord(v, l.configFile), true; },
     nullptr,
     true},
    {"GUIDANCE_FILE",
     {"file", "", "", "the guidance file the autopilot flies when P is pressed, below the host folder"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadWord(v, l.guidanceFile), true; },
     nullptr,
     true},
    {"CONFIGURATION",
     {"integer", "", "0", "0: on the pad; 1: in flight (written after lift-off)"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadCounter(v, l.configuration), true; },
     nullptr,
     true},
    {"CURRENT_BOOSTER",
     {"integer", "", "1", "the next booster group to leave; past the last: none left"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadCounter(v, l.currentBooster), true; },
     nullptr,
     true},
    {"CURRENT_STAGE",
     {"integer", "", "1", "the stage at the bottom of the stack"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadCounter(v, l.currentStage), true; },
     nullptr,
     true},
    {"CURRENT_PAYLOAD",
     {"integer", "", "1", "the next payload to be released"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadCounter(v, l.currentPayload), true; },
     nullptr,
     true},
    {"FAIRING",
     {"integer", "", "0", "1: the fairing has gone, or there is none"},
     nullptr,
     [](const char* v, LauncherLines& l) { return ReadCounter(v, l.fairing), true; },
     nullptr,
     false},

    {"FLIGHT_TIME",
     {"number", "s", "", "time since lift-off (in flight; written by a save, like every line below)"},
     "a finite flight time in s",
     [](const char* v, LauncherLines& l) { return OneNumber(v, l.flightTime); },
     [](const LauncherLines& l, std::string& t) { return l.flightTime && (t = NumberText(*l.flightTime), true); },
     true},
    {"SEQUENCER",
     {"integer", "", "",
      "staging sequence: 0 an interstage piece waits for its release, 1 a stage waits for its ignition, 2 the stage "
      "burns, 3 the last stage"},
     "a staging sequence state 0 to 3",
     [](const char* v, LauncherLines& l) {
         long long state = 0;
         // The range check comes before the cast, so no number outside the four states reaches the
         // enum.
         if (!OneInteger(v, 0, 3, state)) return false;
         l.sequencer = static_cast<SequencerState>(state);
         return true;
     },
     [](const LauncherLines& l, std::string& t) {
         // An absent value ends the expression before t is touched; otherwise the comma expression
         // sets t and yields true. The other one-line writers work the same way.
         return l.sequencer && (t = std::to_string(static_cast<int>(*l.sequencer)), true);
     },
     true},
    {"SINCE_SEPARATION",
     {"number", "s", "", "time since the last stage separation or interstage release"},
     "a finite time in s",
     [](const char* v, LauncherLines& l) { return OneNumber(v, l.sinceSeparation); },
     [](const LauncherLines& l, std::string& t) {
         return l.sinceSeparation && (t = NumberText(*l.sinceSeparation), true);
     },
     true},
    {"TELEMETRY_TIME",
     {"number", "s", "", "flight time of the last telemetry line"},
     "a finite flight time in s",
     [](const char* v, LauncherLines& l) { return OneNumber(v, l.telemetryTime); },
     [](const LauncherLines& l, std::string& t) { return l.telemetryTime && (t = NumberText(*l.telemetryTime), true); },
     true},
    {"PENDING_JETTISON",
     {"integer", "", "0", "1: a jettison request not yet carried out"},
     "0 or 1",
     [](const char* v, LauncherLines& l) {
         long long flag = 0;
         if (!OneInteger(v, 0, 1, flag)) return false;
         l.pendingJettison = flag != 0;
         return true;
     },
     [](const LauncherLines& l, std::string& t) { return l.pendingJettison && (t = "1", true); },
     true},
    {"PENDING_FAIRING",
     {"integer", "", "0", "1: a fairing request not yet carried out"},
     "0 or 1",
     [](const char* v, LauncherLines& l) {
         long long flag = 0;
         if (!OneInteger(v, 0, 1, flag)) return false;
         l.pendingFairing = flag != 0;
         return true;
     },
     [](const LauncherLines& l, std::string& t) { return l.pendingFairing && (t = "1", true); },
     true},

    {"AUTOPILOT",
     {"integer", "", "0", "1: engaged; -1: switched off for good"},
     "-1 (switched off), 0 or 1 (engaged)",
     [](const char* v, LauncherLines& l) {
         long long state = 0;
         if (!OneInteger(v, -1, 1, state)) return false;
         l.autopilot = static_cast<AutopilotState>(state);
         return true;
     },
     [](const LauncherLines& l, std::string& t) {
         return l.autopilot && (t = std::to_string(static_cast<int>(*l.autopilot)), true);
     },
     true},
    {"GUIDANCE_DIGEST",
     {"hexadecimal", "", "",
      "digest of the guidance program being flown (its entries, not the notes after its empty line); a file that no "
      "longer gives it is not taken up"},
     "a digest of up to 16 hexadecimal digits",
     [](const char* v, LauncherLines& l) {
         const char* text = SkipBlanks(v);
         const char* const end = text + std::strlen(text);
         std::uint64_t digest = 0;
         // Base 16 takes no 0x prefix: 0x1f stops after the 0, and the x left over makes AtEnd
         // fail. A value beyond 64 bits is an error, not a truncation.
         const auto [stop, error] = std::from_chars(text, end, digest, 16);
         if (error != std::errc() || stop == text || !AtEnd(stop)) return false;
         l.guidanceDigest = digest;
         return true;
     },
     [](const LauncherLines& l, std::string& t) {
         if (!l.guidanceDigest) return false;
         // Sixteen digits and the terminator. The zero padding keeps the width fixed: a digest of
         // 255 is written 00000000000000ff.
         char text[17];
         std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(*l.guidanceDigest));
         t = text;
         return true;
     },
     true},
    {"GUIDANCE_DONE",
     {"integer", "", "", "guidance entries that have run"},
     "a count of guidance entries run, 0 or more",
     [](const char* v, LauncherLines& l) {
         long long count = 0;
         // The program is not at hand here, so the upper bound is just that of the type;
         // ReviewAutopilotLines compares the count with the program's entries.
         if (!OneInteger(v, 0, LLONG_MAX, count)) return false;
         l.entriesRun = count;
         return true;
     },
     [](const LauncherLines& l, std::string& t) { return l.entriesRun && (t = std::to_string(*l.entriesRun), true); },
     true},
    {"GUIDANCE_TIME",
     {"number", "s", "", "guidance time (the guidance file's own times)"},
     "a finite guidance time in s",
     [](const char* v, LauncherLines& l) { return OneNumber(v, l.guidanceTime); },
     [](const LauncherLines& l, std::string& t) { return l.guidanceTime && (t = NumberText(*l.guidanceTime), true); },
     true},
    {"PROGRAMMES",
     {"integer", "", "",
      "programmes running: a sum of 4 roll, 8 pitch, 32 engine ramp, 64 angle-of-attack hold, 128 cut-off"},
     "a sum of programme codes 4 (roll), 8 (pitch) or 64 (angle of attack), 32 (engine), 128 (cut-off)",
     [](const char* v, LauncherLines& l) {
         long long word = 0;
         if (!OneInteger(v, 0, ProgrammeBits, word)) return false;
         // The range alone would let through foreign bits: 16 lies below the bound but is none of
         // the listed codes. 12 passes as roll and pitch, while 72, pitch with angle of attack,
         // fails the next test.
         if ((word & ~ProgrammeBits) != 0) return false;
         if ((word & GuidancePitch) && (word & GuidanceAoa)) return false;  // one replaces the other
         l.programmes = static_cast<int>(word);
         return true;
     },
     [](const LauncherLines& l, std::string& t) { return l.programmes && (t = std::to_string(*l.programmes), true); },
     true},
    {"RAMP_ELAPSED",
     {"number", "s", "", "time the engine ramp has run"},
     "a finite time in s",
     [](const char* v, LauncherLines& l) { return OneNumber(v, l.rampElapsed); },
     [](const LauncherLines& l, std::string& t) { return l.rampElapsed && (t = NumberText(*l.rampElapsed), true); },
     true},
    {"ROLL_PROGRAMME",
     {"t phase done", "s", "",
      "time the roll programme has run; phase 0 pitch-over, 1 steering; done 1 when it waits for the rotation to stop"},
     "a finite time in s, a phase 0 or 1 and a done flag 0 or 1",
     [](const char* v, LauncherLines& l) {
         RollProgress roll;
         long long phase = 0, done = 0;
         // The calls share the cursor v and run from left to right, so their order is the order on
         // the line: 12.5 1 0 means 12.5 s, phase 1, done 0. Since roll is a local, a line that
         // fails halfway leaves l.roll as it was.
         if (!NextNumber(v, roll.elapsed) || !NextInteger(v, 0, 1, phase) || !NextInteger(v, 0, 1, done) || !AtEnd(v)) {
             return false;
         }
         roll.phase = static_cast<int>(phase);
         roll.done = static_cast<int>(done);
         l.roll = roll;
         return true;
     },
     [](const LauncherLines& l, std::string& t) {
         if (!l.roll) return false;
         // Must keep the order in which the reader above takes the three values.
         t = NumberText(l.roll->elapsed) + " " + std::to_string(l.roll->phase) + " " + std::to_string(l.roll->done);
         return true;
     },
     true},
    {"PITCH_ELAPSED",
     {"number", "s", "", "time the pitch programme has run"},
     "a finite time in s",
     [](const char* v, LauncherLines& l) { return OneNumber(v, l.pitchElapsed); },
     [](const LauncherLines& l, std::string& t) { return l.pitchElapsed && (t = NumberText(*l.pitchElapsed), true); },
     true},
    {"ATTITUDE_SAMPLE",
     {"age pitch bank heading dt pitch-rate yaw-rate roll-rate", "s, rad, rad/s", "",
      "the autopilot's last sample: its age before the save (s), attitude (rad), frame length (s) and rates (rad/s)"},
     "eight finite numbers: age (s), pitch, bank, heading (rad), frame length (s, 0 or more), "
     "pitch, yaw and roll rates (rad/s)",
     [](const char* v, LauncherLines& l) {
         AttitudeSample s;
         // This order is the format of the line and has to match the list in the writer below. Two
         // fields swapped in one place would still parse, as they are all plain numbers.
         double* const fields[] = {&s.age, &s.pitch, &s.bank, &s.heading, &s.dt, &s.pitchRate, &s.yawRate, &s.rollRate};
         for (double* field : fields) {
             if (!NextNumber(v, *field)) return false;
         }
         // A frame length of 0 is accepted, a negative one is not. The sample is stored after this
         // test, so a short or overlong line never leaves a partly filled one.
         if (!AtEnd(v) || s.dt < 0) return false;
         l.sample = s;
         return true;
     },
     [](const LauncherLines& l, std::string& t) {
         if (!l.sample) return false;
         const AttitudeSample& s = *l.sample;
         t = NumbersText({s.age, s.pitch, s.bank, s.heading, s.dt, s.pitchRate, s.yawRate, s.rollRate});
         return true;
     },
     true},
};

// Ignores case and compares just the length of the keyword, so "fairing 1" finds FAIRING. The line
// must not be null; both callers test that first. The result is null when no entry matches.
const LineEntry* FindLine(const char* line) {
    for (const LineEntry& entry : LineTable) {
        if (strncasecmp(line, entry.keyword, std::strlen(entry.keyword)) == 0) return &entry;
    }
    return nullptr;
}

}  // namespace

// A null name gives the folder prefix alone. The two parts are joined in a string of free length,
// and CopyField gets NameSize as the size of path.
void CompleteHostPath(const char* nameAsRead, char (&path)[NameSize]) {
    char folder[NameSize];
    config_text::HostFolderPrefix(folder, sizeof(folder));
    config_text::CopyField(path, NameSize, (std::string(folder) + (nameAsRead != nullptr ? nameAsRead : "")).c_str());
}

// The result points to the keyword in the table, not into line, so it stays valid after the line
// is gone and has the table's spelling whatever the case of the input.
const char* LauncherLineKeyword(const char* line) {
    if (line == nullptr) return nullptr;
    const LineEntry* entry = FindLine(line);
    return entry != nullptr ? entry->keyword : nullptr;
}

// Covers the counter lines as well as the ascent lines, in table order, whereas AscentLineTexts
// leaves out entries without a writer.
std::vector<ScenarioLineSpec> LauncherLineSpecs() {
    std::vector<ScenarioLineSpec> specs;
    for (const LineEntry& entry : LineTable) {
        specs.push_back({entry.keyword, entry.doc.kind, entry.doc.unit, entry.doc.defaultText, entry.doc.meaning});
    }
    return specs;
}

std::vector<const char*> LauncherLineKeywords() {
    std::vector<const char*> keywords;
    for (const LineEntry& entry : LineTable) keywords.push_back(entry.keyword);
    return keywords;
}

// A null line gives false and an unknown one true, both without a problem. A refused value adds a
// problem but does not alter the result, which depends on the entry alone. When a keyword comes
// twice, the later accepted value replaces the earlier one.
bool ReadLauncherLine(const char* line, LauncherLines& lines, std::vector<LineProblem>& problems) {
    if (line == nullptr) return false;
    const LineEntry* entry = FindLine(line);
    if (entry == nullptr) return true;
    // The reader has to be called before expected is tested: with the two swapped, the counter
    // lines, whose expected is null, would not be read at all. The value starts right behind the
    // keyword, and the readers skip the blanks in front of it.
    if (!entry->read(line + std::strlen(entry->keyword), lines) && entry->expected != nullptr) {
        problems.push_back({entry->keyword, std::string(entry->expected) + LineIgnored});
    }
    return entry->hostReadsToo;
}

std::vector<std::pair<const char*, std::string>> AscentLineTexts(const LauncherLines& lines) {
    std::vector<std::pair<const char*, std::string>> texts;
    for (const LineEntry& entry : LineTable) {
        // Made anew for each entry, so no text carries over from the one before. The null test
        // below must come first, as the counter lines have no writer to call.
        std::string text;
        if (entry.write != nullptr && entry.write(lines, text)) texts.emplace_back(entry.keyword, text);
    }
    return texts;
}

}  // namespace multistage
