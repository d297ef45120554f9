/*
 * Turns scenario text into a Scenario and back. Reader holds the lines and one cursor that its
 * section readers share: each starts just after its BEGIN line and stops on its END line, and
 * errors take their line number from the cursor. Reading ends at the first error. Lines of a
 * vessel block are checked for form but kept as text, so lines meant for a module pass through to
 * the next save. ScenarioToText writes the sections in a fixed order, and WriteFileAtomically puts
 * such text on disk.
 */
#include "ScenarioFile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "CaseInsensitive.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "StandardLines.h"
#include "platform/TrimBlanks.h"

namespace sim {

namespace {

// Every character the word splitter takes for a blank counts as one in a
// trim too (everyBlank), so a line that trims to something always splits
// into at least one word.
std::string Trimmed(std::string_view text) { return std::string(Trim(text, everyBlank)); }

std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole text must be one number: '12x' stops short of the end, and '1e999' is out of range.
// from_chars accepts 'inf' and 'nan', which is why isfinite is asked too; value may have been
// written by then, so use it only after true.
bool FiniteNumber(const std::string& text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

class Reader {
public:
    // getline gives no extra empty line for a final line break. The carriage return of a CRLF file
    // stays on the line, to be cut where the line is used.
    Reader(const std::string& text, const std::string& fileName) : fileName_(fileName) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }

    // The keyword is the whole trimmed line, so 'BEGIN_SHIPS x' is refused. After a failure, s
    // still holds what was read up to that point.
    bool Read(Scenario& s, std::string& error) {
        std::set<std::string> seenSections;
        int focusLine = 0;
        while (Next()) {
            const std::string line = Trimmed(Current());
            if (line.empty() || line.front() == ';') continue;
            const std::string keyword = Upper(line);
            if (keyword != "BEGIN_DESC" && keyword != "BEGIN_ENVIRONMENT" && keyword != "BEGIN_FOCUS" &&
                keyword != "BEGIN_SHIPS") {
                return Fail("BEGIN_DESC, BEGIN_ENVIRONMENT, BEGIN_FOCUS or BEGIN_SHIPS", error);
            }
            // ReadShips and ReadEnvironment check for repeats only within one call, so a second
            // section could bring in a vessel name or a date again.
            if (!seenSections.insert(keyword).second) return Fail(keyword + " only once in the file", error);
            if (keyword == "BEGIN_DESC") {
                if (!ReadDescription(s, error)) return false;
            } else if (keyword == "BEGIN_ENVIRONMENT") {
                if (!ReadEnvironment(s, error)) return false;
            } else if (keyword == "BEGIN_FOCUS") {
                if (!ReadFocus(s, focusLine, error)) return false;
            } else if (!ReadShips(s, error)) {
                return false;
            }
        }
        // The focus is checked after all sections because BEGIN_FOCUS may stand before
        // BEGIN_SHIPS, as ScenarioToText writes it. The name must match in letter case as well.
        if (!s.focus.empty()) {
            bool known = false;
            for (const auto& v : s.vessels) known = known || v.name == s.focus;
            if (!known) {
                index_ = focusLine - 1;
                return Fail("the name of a vessel of BEGIN_SHIPS after 'Ship' (no vessel '" + s.focus + "')", error);
            }
        }
        return true;
    }

private:
    bool Next() {
        if (index_ + 1 >= static_cast<int>(lines_.size())) {
            index_ = static_cast<int>(lines_.size());
            return false;
        }
        ++index_;
        return true;
    }
    const std::string& Current() const { return lines_[index_]; }
    int LineNumber() const { return index_ + 1; }

    // Only the letters a to z change, whatever the locale, so the bytes of other characters stay
    // as they are.
    static std::string Upper(const std::string& text) {
        std::string u = text;
        for (char& c : u) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        return u;
    }

    bool Fail(const std::string& expected, std::string& error) const {
        error = fileName_ + ":" + std::to_string(LineNumber()) + ": expected " + expected;
        return false;
    }

    // Nothing is skipped here: empty lines, lines with ';' and leading blanks all belong to the
    // text.
    bool ReadDescription(Scenario& s, std::string& error) {
        while (Next()) {
            if (Upper(Trimmed(Current())) == "END_DESC") return true;
            // Every carriage return at the end goes, not only a CRLF file's
            // one: the text is written back with '\n' alone, and a return
            // kept would be cut on the next read, so what was read would not
            // read back the same.
            std::string line = Current();
            while (!line.empty() && line.back() == '\r') line.pop_back();
            s.description.push_back(line);
        }
        return Fail("END_DESC", error);
    }

    // DATE may be left out, and s.mjd then keeps the value it came with; a second DATE is an
    // error.
    bool ReadEnvironment(Scenario& s, std::string& error) {
        bool date = false;
        while (Next()) {
            const std::string line = Trimmed(Current());
            if (line.empty() || line.front() == ';') continue;
            if (Upper(line) == "END_ENVIRONMENT") return true;
            const auto words = SplitWords(line);
            if (words.empty()) continue;
            if (EqualIgnoringCase(words[0], "DATE")) {
                double mjd = 0;
                if (date || words.size() != 3 || !EqualIgnoringCase(words[1], "MJD") || !FiniteNumber(words[2], mjd)) {
                    return Fail("one line DATE MJD <modified Julian date>", error);
                }
                // The Earth's angle is worked out from the date: one beyond
                // any calendar (1e308) made every position not a number.
                // Ten million days is some 27,000 years either side of 1858.
                if (std::fabs(mjd) > 1e7) {
                    return Fail("DATE MJD between -10000000 and 10000000 (about 27,000 years either side of 1858)",
                                error);
                }
                s.mjd = mjd;
                date = true;
            } else if (EqualIgnoringCase(words[0], "SYSTEM") && words.size() == 2) {
                s.environment.push_back(line);
            } else {
                return Fail("DATE MJD <modified Julian date>, SYSTEM <name> or END_ENVIRONMENT", error);
            }
        }
        return Fail("END_ENVIRONMENT", error);
    }

    bool ReadFocus(Scenario& s, int& focusLine, std::string& error) {
        while (Next()) {
            const std::string line = Trimmed(Current());
            if (line.empty() || line.front() == ';') continue;
            if (Upper(line) == "END_FOCUS") return true;
            // The line is already trimmed, so more than five characters means that a name follows
            // the blank. The name may hold blanks itself. A second Ship line fails because focus
            // is then set.
            if (line.size() > 5 && EqualIgnoringCase(line.substr(0, 5), "Ship ") && s.focus.empty()) {
                s.focus = Trimmed(line.substr(5));
                focusLine = LineNumber();
                continue;
            }
            return Fail("one line Ship <vessel name>, then END_FOCUS", error);
        }
        return Fail("END_FOCUS", error);
    }

    bool ReadShips(Scenario& s, std::string& error) {
        std::set<std::string> names;
        while (Next()) {
            const std::string line = Trimmed(Current());
            if (line.empty() || line.front() == ';') continue;
            if (Upper(line) == "END_SHIPS") return true;
            const auto colon = line.find(':');
            // Exactly one colon, with text on both sides: 'Alpha:', ':Probe' and 'A:B:C' are all
            // refused.
            if (colon == std::string::npos || colon == 0 || colon + 1 == line.size() ||
                line.find(':', colon + 1) != std::string::npos) {
                return Fail("<vessel name>:<class name> or END_SHIPS", error);
            }
            ScenarioVessel v;
            v.name = Trimmed(line.substr(0, colon));
            v.className = Trimmed(line.substr(colon + 1));
            v.line = LineNumber();
            if (v.name.empty() || v.className.empty()) return Fail("<vessel name>:<class name> or END_SHIPS", error);
            // Names are compared exactly, so 'Alpha' and 'ALPHA' are two vessels.
            if (!names.insert(v.name).second) {
                return Fail("a vessel name not used before in the file ('" + v.name + "' is)", error);
            }
            if (!ReadBlock(v, error)) return false;
            s.vessels.push_back(std::move(v));
        }
        return Fail("END_SHIPS", error);
    }

    // Unlike in the sections, a line that starts with ';' is not skipped here but goes through the
    // same check as the others. lines and lineNumbers grow together, so an index into one fits the
    // other.
    bool ReadBlock(ScenarioVessel& v, std::string& error) {
        StandardState state;
        while (Next()) {
            const std::string line = Trimmed(Current());
            if (line.empty()) continue;
            if (line == "END" || Upper(line) == "END") {
                const std::string missing = MissingStandardLines(state);
                if (!missing.empty()) {
                    // What is missing has no line of its own, so the error points at the vessel's
                    // name line and not at END.
                    index_ = v.line - 1;
                    return Fail(missing + " in the block of vessel '" + v.name + "'", error);
                }
                return true;
            }
            // Without this check a forgotten END would make END_SHIPS a line of the vessel, and
            // the error would turn up further down.
            if (Upper(line) == "END_SHIPS") return Fail("END to close the block of vessel '" + v.name + "'", error);
            std::string expected;
            if (ReadStandardLine(line, state, expected) == LineVerdict::Malformed) return Fail(expected, error);
            v.lines.push_back(line);
            v.lineNumbers.push_back(LineNumber());
        }
        return Fail("END to close the block of vessel '" + v.name + "'", error);
    }

    std::string fileName_;
    std::vector<std::string> lines_;
    int index_ = -1;
};

}  // namespace

// The scenario is emptied first, so nothing of an earlier read mixes in. When the answer is false
// it may be partly filled.
bool ParseScenarioText(const std::string& text, const std::string& fileName, Scenario& scenario, std::string& error) {
    scenario = Scenario{};
    Reader reader(text, fileName);
    return reader.Read(scenario, error);
}

// Binary mode hands the bytes over unchanged, line ends included. The path serves as the file name
// in errors.
bool ReadScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return ParseScenarioText(text.str(), path, scenario, error);
}

// The two blanks put before a line are trimmed off again on reading, so the indent does not grow
// from save to save. The date goes through ExactNumber so that it reads back as the same double.
std::string ScenarioToText(const Scenario& s) {
    std::string out;
    if (!s.description.empty()) {
        out += "BEGIN_DESC\n";
        for (const auto& line : s.description) out += line + "\n";
        out += "END_DESC\n\n";
    }
    out += "BEGIN_ENVIRONMENT\n";
    for (const auto& line : s.environment) out += "  " + line + "\n";
    out += "  DATE MJD " + ExactNumber(s.mjd) + "\n";
    out += "END_ENVIRONMENT\n\n";
    if (!s.focus.empty()) out += "BEGIN_FOCUS\n  Ship " + s.focus + "\nEND_FOCUS\n\n";
    out += "BEGIN_SHIPS\n";
    for (const auto& v : s.vessels) {
        out += v.name + ":" + v.className + "\n";
        for (const auto& line : v.lines) out += "  " + line + "\n";
        out += "END\n";
    }
    out += "END_SHIPS\n";
    return out;
}

// The text goes to a temporary file in the target's folder, which is renamed over the target once
// it is whole; on failure the old file stays.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    return WriteOutputFile(path, text, error);
}

}  // namespace sim
