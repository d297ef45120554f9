/*
 * Reads the lines of a vessel's scenario block that the host itself understands into a
 * StandardState, one line per call, so the state builds up over the block. ReadStandardLine splits
 * a line into words, looks its key up in two tables and then among the keys handled one by one,
 * and answers whether the line was read, malformed or not a standard one. MissingStandardLines
 * then says what a gathered state still lacks. Keys and status words match in either case.
 */
#include "StandardLines.h"

#include <charconv>
#include <cmath>

#include "CaseInsensitive.h"

namespace sim {

namespace {

// The words are views into the line and must not outlive it. A carriage return counts as a blank,
// so "POS 0 0\r" gives "POS", "0" and "0".
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave start at the end, and no empty word is added for
        // them.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool Number(std::string_view text, double& value) {
    // from_chars takes no leading plus sign, so "+5" needs it removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up, so "12m" is refused. from_chars accepts "inf" and "nan",
    // hence the isfinite test.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Stricter than Number: "+3" is refused. A figure too large for int fails through ec.
bool Integer(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool Vector(const std::vector<std::string_view>& w, VECTOR3& v) {
    // Four words are the key and its three numbers; the count is tested first because the rest
    // index into w.
    return w.size() == 4 && Number(w[1], v.x) && Number(w[2], v.y) && Number(w[3], v.z);
}

// "i:level ..." with 0 <= level <= 1.
bool Levels(const std::vector<std::string_view>& w, std::vector<std::pair<int, double>>& levels) {
    if (w.size() < 2) return false;
    for (std::size_t k = 1; k < w.size(); ++k) {
        // "0:0.5" splits into index 0 and level 0.5. A second colon fails, since Number must use
        // up all that follows the first.
        const auto colon = w[k].find(':');
        int index = 0;
        double level = 0;
        if (colon == std::string_view::npos || !Integer(w[k].substr(0, colon), index) || index < 0 ||
            !Number(w[k].substr(colon + 1), level) || level < 0 || level > 1) {
            return false;
        }
        // Pairs before a bad one are already in the list when the function gives up, so the caller
        // passes a scratch list. An index is not held against the vessel's tanks or thrusters
        // here; ApplyStandardState does that.
        levels.emplace_back(index, level);
    }
    return true;
}

// The lines of three numbers, and where each is kept.
struct VectorLine {
    const char* key;
    // Pointers to members let one loop fill a different field for each table row.
    VECTOR3 StandardState::*value;
    bool StandardState::*seen;
    const char* expected;
};
constexpr VectorLine kVectorLines[] = {
    {"RPOS", &StandardState::rpos, &StandardState::hasRpos, "RPOS <x> <y> <z> in m"},
    {"RVEL", &StandardState::rvel, &StandardState::hasRvel, "RVEL <x> <y> <z> in m/s"},
    {"AROT", &StandardState::arot, &StandardState::hasArot, "AROT <x> <y> <z> in deg"},
    {"VROT", &StandardState::vrot, &StandardState::hasVrot, "VROT <x> <y> <z> in deg/s"},
};

// The lines of index:level pairs.
struct LevelLine {
    const char* key;
    std::vector<std::pair<int, double>> StandardState::*levels;
    const char* expected;
};
constexpr LevelLine kLevelLines[] = {
    {"PRPLEVEL", &StandardState::propellantLevels, "PRPLEVEL <index>:<level 0 to 1> ..."},
    {"THLEVEL", &StandardState::thrusterLevels, "THLEVEL <index>:<level 0 to 1> ..."},
};

}  // namespace

// The text in expected is set with a Malformed verdict and otherwise left alone. A blank line
// counts as NotStandard.
LineVerdict ReadStandardLine(std::string_view line, StandardState& s, std::string& expected) {
    const auto w = Words(line);
    if (w.empty()) return LineVerdict::NotStandard;
    const std::string_view key = w[0];
    auto fail = [&](const char* what) {
        expected = what;
        return LineVerdict::Malformed;
    };
    for (const VectorLine& vector : kVectorLines) {
        if (!EqualIgnoringCase(key, vector.key)) continue;
        if (!Vector(w, s.*vector.value)) return fail(vector.expected);
        s.*vector.seen = true;
        return LineVerdict::Read;
    }
    for (const LevelLine& levelLine : kLevelLines) {
        if (!EqualIgnoringCase(key, levelLine.key)) continue;
        std::vector<std::pair<int, double>> levels;
        if (!Levels(w, levels)) return fail(levelLine.expected);
        // The list is replaced as a whole: a second line with the same key does not add to the
        // first.
        s.*levelLine.levels = std::move(levels);
        return LineVerdict::Read;
    }
    if (EqualIgnoringCase(key, "STATUS")) {
        if (w.size() != 3 || !EqualIgnoringCase(w[2], "Earth") ||
            !(EqualIgnoringCase(w[1], "Landed") || EqualIgnoringCase(w[1], "Orbiting") ||
              EqualIgnoringCase(w[1], "Crashed"))) {
            return fail("STATUS Landed Earth, STATUS Orbiting Earth or STATUS Crashed Earth");
        }
        s.hasStatus = true;
        // Both flags are set anew, so a later STATUS line fully replaces an earlier one. Orbiting
        // is the case where neither is true.
        s.landed = EqualIgnoringCase(w[1], "Landed");
        s.crashed = EqualIgnoringCase(w[1], "Crashed");
    } else if (EqualIgnoringCase(key, "POS")) {
        if (w.size() != 3 || !Number(w[1], s.longitude) || !Number(w[2], s.latitude) || s.latitude < -90 ||
            s.latitude > 90) {
            return fail("POS <longitude deg> <latitude deg, -90 to 90>");
        }
        s.hasPos = true;
    } else if (EqualIgnoringCase(key, "HEADING")) {
        if (w.size() != 2 || !Number(w[1], s.heading)) return fail("HEADING <deg>");
        s.hasHeading = true;
    } else if (EqualIgnoringCase(key, "NAVMODE")) {
        std::vector<int> modes;
        for (std::size_t k = 1; k < w.size(); ++k) {
            int mode = 0;
            // One bad mode refuses the whole line: "NAVMODE 3 9" sets nothing, not even mode 3.
            if (!Integer(w[k], mode) || mode < 1 || mode > 7) return fail("NAVMODE <mode 1 to 7> ...");
            modes.push_back(mode);
        }
        if (modes.empty()) return fail("NAVMODE <mode 1 to 7> ...");
        s.navmodes = std::move(modes);
    } else {
        return LineVerdict::NotStandard;
    }
    return LineVerdict::Read;
}

// Names the first lack found, or gives an empty text when there is none. STATUS comes first
// because it decides which other lines are needed.
std::string MissingStandardLines(const StandardState& s) {
    if (!s.hasStatus) return "a STATUS line";
    if (s.landed && !s.hasPos) return "a POS line for a landed vessel";
    if (s.crashed && !s.hasPos) return "a POS line for a crashed vessel";
    if (!s.landed && !s.crashed && (!s.hasRpos || !s.hasRvel)) return "RPOS and RVEL lines for an orbiting vessel";
    return {};
}

}  // namespace sim
