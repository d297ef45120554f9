/*
 * Parses a guidance file line by line with ParseGuidanceLine and sets the entry it makes against
 * what the author wrote. A difference becomes a finding, mostly worded with the value as read, and
 * each parsed entry joins the program with the time at which it will run. CheckGuidanceText drives
 * this: it splits the text, checks times and their order, and hands the arguments to
 * CheckArguments. Command words, argument names and argument counts come from the GuidanceCommands
 * table. The text and JSON writers at the end take the finished result and check nothing
 * themselves.
 */
#include "check/GuidanceCheck.h"

#include <algorithm>
#include <cstdio>

#include "check/NearestName.h"
#include "flight/Autopilot.h"
#include "multistage/Guidance.h"
#include "multistage/GuidanceCommands.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/Earth.h"
#include "report/FlightRecorder.h"
#include "report/GuidanceTimeline.h"

namespace padsim::check {

using multistage::FindGuidanceCommand;
using multistage::GuidanceArgument;
using multistage::GuidanceCommands;
using multistage::GuidanceCommandSpec;
using multistage::GuidanceEntry;
using multistage::GuidanceFieldLength;
using multistage::GuidanceLineLength;
using multistage::GuidanceTarget;
using multistage::ParseGuidanceLine;

namespace {

// Strips spaces and tabs only. The npos test must come first, since text made of blanks alone has
// no last character to measure from. For " 85 " the first is 1 and the last 2, so two characters
// are kept.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number and nothing else, blanks around it aside: what the reader
// takes whole. [+-] digits [. digits] [e [+-] digits], digits on one side of
// the point at least.
bool IsPlainNumber(const std::string& text) {
    const std::string t = Trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Counted on both sides of the point together, so "5." and ".5" pass while "", "-" and "." are
    // refused below.
    std::size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    // An exponent mark must be followed by a digit: "1e3" and "1e-3" pass, "1e" and "1e+" do not.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < t.size() && IsDigit(t[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    // Anything left over makes it no number: "12abc" stops with i at 2 of 5 characters.
    return i == t.size();
}

// %g keeps six significant digits and drops trailing zeros: 85.0 gives "85" and 1234567 gives
// "1.23457e+06". Findings and the program listing therefore show rounded values; the JSON writes
// the times as the doubles themselves.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The quotes let the author see blanks at either end of the text.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Signature(const GuidanceCommandSpec& command) {
    std::string text = std::string(command.word) + "(";
    for (int i = 0; i < command.argumentCount; ++i) text += (i > 0 ? "," : "") + std::string(command.arguments[i].name);
    return text + ")";
}

// Writes the entry back as a command from the values the parser stored, not from the line's text,
// so the result shows what will fly. A kind that no row of the table has gives "nothing".
std::string AsRead(const GuidanceEntry& entry) {
    const GuidanceCommandSpec* spec = nullptr;
    for (const GuidanceCommandSpec& command : GuidanceCommands) {
        if (command.kind == entry.kind) spec = &command;
    }
    if (spec == nullptr) return "nothing";
    std::string text = std::string(spec->word) + "(";
    for (int i = 0; i < spec->argumentCount; ++i) text += (i > 0 ? ", " : "") + Number(entry.args.values[i]);
    return text + ")";
}

std::vector<std::string> CommandWords() {
    std::vector<std::string> words;
    for (const GuidanceCommandSpec& command : GuidanceCommands) words.emplace_back(command.word);
    return words;
}

// An empty line in the middle is kept as an empty string, because it ends the program. A final
// line break adds no line: "a\n\nb\n" gives "a", "" and "b". The '\r' of a Windows line end is
// removed, so such a line also counts as empty when nothing else is on it.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The command word of a line that names no command: why, for the author.
std::string UnknownWord(const std::string& word) {
    const std::string trimmed = Trimmed(word);
    // The exact match has to be tried before the one that ignores case, which would also accept it
    // and blame the letters instead of the blanks. " pitch" is explained here, "Pitch" by the next
    // loop.
    for (const GuidanceCommandSpec& command : GuidanceCommands) {
        if (trimmed == command.word) {
            return "blanks around the command word " + Quoted(trimmed) +
                   ": the reader takes the word with them, finds no command and the entry does nothing";
        }
    }
    for (const GuidanceCommandSpec& command : GuidanceCommands) {
        if (sim::EqualIgnoringCase(trimmed, command.word)) {
            return Quoted(word) + " is not a command: the reader matches letter case, write " + Quoted(command.word) +
                   "; the entry does nothing";
        }
    }
    std::string text = "unknown command " + Quoted(word);
    // With no near name to suggest, the whole list of commands is given instead.
    if (const auto nearest = NearestName(trimmed, CommandWords()))
        text += "; did you mean " + *nearest + "?";
    else {
        std::string words;
        for (const std::string& w : CommandWords()) words += (words.empty() ? "" : ", ") + w;
        text += " (the commands are " + words + ")";
    }
    return text + " The entry does nothing.";
}

// Compares the text after '(' with the command's row and with the entry already parsed. The stages
// run from coarse to fine: a missing ')' or a wrong count ends the check, because single arguments
// could not then be matched to their names.
void CheckArguments(Findings& findings, int line, const GuidanceCommandSpec& command, const std::string& rest,
                    const GuidanceEntry& entry) {
    const std::size_t close = rest.find(')');
    // Text after the ')' is left out and raises no finding. Without a ')' close is npos and the
    // whole rest is taken.
    const std::string inside = rest.substr(0, close);
    if (command.argumentCount == 0) {
        if (!Trimmed(inside).empty()) {
            Add(findings, line, Severity::Warning,
                std::string(command.word) + " takes no arguments: " + Quoted(inside) + " is ignored");
        }
        return;
    }
    if (close == std::string::npos) {
        Add(findings, line, Severity::Error,
            "no ')' after the arguments: the last one keeps the text before it; read as " + AsRead(entry));
        return;
    }
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // Splits at every comma and keeps empty pieces, so "1,,3" counts as three arguments. "()"
    // gives one empty piece: a command with one argument passes the count test and is then told
    // that the piece is not a number.
    for (;;) {
        const std::size_t comma = inside.find(',', start);
        arguments.push_back(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The loop below indexes arguments by the command's count, so it relies on this return.
    if (static_cast<int>(arguments.size()) != command.argumentCount) {
        Add(findings, line, Severity::Error,
            std::string(command.word) + " takes " + std::to_string(command.argumentCount) + " arguments, " +
                Signature(command) + ", and this line gives " + std::to_string(arguments.size()) +
                " (separated by ','): it is read as " + AsRead(entry));
        return;
    }
    for (int i = 0; i < command.argumentCount; ++i) {
        const GuidanceArgument& spec = command.arguments[i];
        // At most one finding per argument, the gravest first. The length test measures the piece
        // with its blanks, while the whole-number test looks at it trimmed.
        if (!IsPlainNumber(arguments[i])) {
            Add(findings, line, Severity::Error,
                "argument " + std::string(spec.name) + " of " + command.word + ", " + Quoted(arguments[i]) +
                    ", is not a number: it is read as " + Number(entry.args.values[i]));
        } else if (spec.integer && Trimmed(arguments[i]).find_first_of(".eE") != std::string::npos) {
            Add(findings, line, Severity::Warning,
                "argument " + std::string(spec.name) + " of " + command.word + " is a whole number: " +
                    Quoted(Trimmed(arguments[i])) + " is read as " + Number(entry.args.values[i]));
        } else if (arguments[i].size() > GuidanceFieldLength) {
            Add(findings, line, Severity::Warning,
                "argument " + std::string(spec.name) + " is longer than " + std::to_string(GuidanceFieldLength) +
                    " characters and is cut: read as " + Number(entry.args.values[i]));
        }
    }
    if (command.kind == GuidanceTarget) {
        const double target = entry.args.values[0];
        // The altitude is held in metres and the argument of target is in km.
        const double orbitKm = report::orbitPeriapsisAltitude / 1000.0;
        if (target <= 0) {
            Add(findings, line, Severity::Warning,
                "target(" + Number(target) + ") stands for an apoapsis of 35736 km: the engine burns until then");
        } else if (target < orbitKm) {
            Add(findings, line, Severity::Error,
                "target(" + Number(target) + "): an apoapsis of " + Number(target) + " km is below " + Number(orbitKm) +
                    " km, where no orbit holds: the engine is cut off long before orbit");
        }
        // X counts from the autopilot's 6378 km sphere; every figure padsim
        // shows counts from the mean surface, a sphere of 6371 km, so the
        // same at every latitude (a pad's included).
        char meaning[64];
        // The note is given for every target, also after a warning or error above. A target of 200
        // km over the 6378 km sphere is 6578 km from the centre, which is 207 km above a surface
        // of 6371 km.
        std::snprintf(meaning, sizeof meaning, "%.0f km", report::CutOffApoapsisAltitude(target) / 1000.0);
        Add(findings, line, Severity::Note,
            "target(" + Number(target) + "): cut-off at an apoapsis of " + meaning +
                " above the mean surface, as check, run, report and tune show apsides (X counts from a sphere of " +
                Number(multistage::CutoffEarthRadius) + " km, the mean surface is one of " +
                Number(sim::physics::kEarthRadius / 1000.0) + " km at every latitude)");
    }
}

}  // namespace

// Findings are gathered in file order, and the program holds the entries that parsed, including
// those whose command does nothing. The counts are made last, once no more findings can be added.
GuidanceCheckResult CheckGuidanceText(const std::string& file, const std::string& text) {
    GuidanceCheckResult result;
    result.file = file;
    Findings& findings = result.findings;
    const std::vector<std::string> lines = SplitLines(text);
    bool havePrevious = false;
    double previousTime = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string& whole = lines[i];
        if (whole.empty()) {
            // Notes below an empty line are a common way to comment a guidance
            // file; only lines that look like commands are lost.
            const auto unread =
                std::count_if(lines.begin() + static_cast<long>(i), lines.end(), [](const std::string& l) {
                    return l.find('=') != std::string::npos && l.find('(') != std::string::npos;
                });
            // Empty lines at the end, or with plain notes below them, are no mistake and end the
            // loop in silence.
            if (unread > 0) {
                Add(findings, number, Severity::Error,
                    "empty line: the reader stops here and never reads the " + std::to_string(unread) +
                        (unread == 1 ? " line" : " lines") + " with a command after it");
            }
            break;
        }
        if (whole.size() > GuidanceLineLength) {
            Add(findings, number, Severity::Warning,
                "longer than " + std::to_string(GuidanceLineLength) + " characters: the rest is dropped");
        }
        // The cut is made before parsing, so all later checks see the same shortened text as the
        // parser.
        const std::string line = whole.substr(0, GuidanceLineLength);
        GuidanceEntry entry;
        if (!ParseGuidanceLine(line.c_str(), entry)) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                Add(findings, number, Severity::Error,
                    "no '=' between the time and the command (time=command(...)): the reader skips the line");
            } else {
                Add(findings, number, Severity::Error, "nothing after '=': the reader skips the line");
            }
            // A skipped line makes no entry, so it neither joins the program nor moves
            // previousTime.
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string timeText = line.substr(0, equals);
        if (!IsPlainNumber(timeText)) {
            Add(findings, number, Severity::Error,
                "the time " + Quoted(timeText) + " is not a number: the reader takes it as " + Number(entry.time));
        } else if (timeText.size() > GuidanceFieldLength) {
            Add(findings, number, Severity::Warning,
                "the time is longer than " + std::to_string(GuidanceFieldLength) + " characters and is cut: read as " +
                    Number(entry.time));
        }
        const std::string rest = line.substr(equals + 1);
        const std::size_t open = rest.find('(');
        // Whichever branch is taken, the entry still goes into the program below, as the parser
        // did make one.
        if (open == std::string::npos) {
            Add(findings, number, Severity::Error,
                "no '(' after the command " + Quoted(rest) + ": the entry does nothing");
        } else if (const GuidanceCommandSpec* command = FindGuidanceCommand(rest.substr(0, open).c_str());
                   command == nullptr || rest.substr(0, open).size() > GuidanceFieldLength) {
            Add(findings, number, Severity::Error, UnknownWord(rest.substr(0, open)));
        } else {
            CheckArguments(findings, number, *command, rest.substr(open + 1), entry);
        }
        if (havePrevious && entry.time < previousTime) {
            Add(findings, number, Severity::Warning,
                "time " + Number(entry.time) + " s comes after " + Number(previousTime) +
                    " s: entries run in file order, so this one runs right after the one before, not at its time");
        }
        havePrevious = true;
        // Keeps the latest time so far, not the last one. With times 0, 50, 20 and 30, both 20 and
        // 30 are reported as coming after 50.
        previousTime = std::max(previousTime, entry.time);
        GuidanceLineReading reading;
        reading.line = number;
        reading.time = entry.time;
        // An entry runs once it is due and the one before it has run.
        reading.afterP = result.program.empty()
                             ? 0.0
                             : std::max(result.program.back().afterP, entry.time - result.program.front().time);
        reading.command = AsRead(entry);
        reading.entry = entry;
        result.program.push_back(std::move(reading));
    }
    // Reached when no line parsed at all; an entry that reads as "nothing" is enough to avoid it.
    if (result.program.empty()) {
        Add(findings, 0, Severity::Error, "no entry the launcher can fly: pressing P does nothing");
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    Tally(findings, result.errors, result.warnings);
    return result;
}

std::string GuidanceCheckText(const GuidanceCheckResult& result) {
    std::string out = result.file + ": guidance file, read as the multistage launcher reads it when P is pressed\n";
    out += FindingLines(result.file, result.findings);
    if (!result.program.empty()) {
        out += "\nThe program as the launcher flies it, one entry per frame in this order:\n";
        for (const GuidanceLineReading& r : result.program) {
            char head[64];
            // Padding keeps the columns straight for line numbers up to four digits and times up
            // to eight characters. Longer ones push the row to the right but are not cut.
            std::snprintf(head, sizeof head, "  line %-4d at %8s s after P  ", r.line, Number(r.afterP).c_str());
            out += head + r.command + "\n";
        }
    }
    out += "\n" + CountText(result.errors, result.warnings) + "\n";
    return out;
}

nlohmann::json GuidanceCheckJson(const GuidanceCheckResult& result) {
    using nlohmann::json;
    const json findings = FindingsJson(result.file, result.findings);
    // Starts as an array so that a file without entries gives [] and not null.
    json program = json::array();
    for (const GuidanceLineReading& r : result.program) {
        // A braced list of pairs that each begin with a string becomes a JSON object, so one
        // object per entry is appended.
        program.push_back({{"line", r.line}, {"time", r.time}, {"afterP", r.afterP}, {"command", r.command}});
    }
    return {{"file", result.file}, {"kind", "guidance"},      {"findings", findings},
            {"program", program},  {"errors", result.errors}, {"warnings", result.warnings}};
}

}  // namespace padsim::check
