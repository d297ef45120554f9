/*
 * Finds values in a configuration file that the module reads differently from how they are
 * written. ValueProblems walks the recorded lookups, finds the entry and key format behind each,
 * and passes them to CheckValue, which picks a check by the key's form. Several checks convert the
 * text twice: once with the C library, to learn where the conversion stops, and once with the
 * config_text functions, to quote what the module gets. Findings go through a Context into one
 * list, in the order of the lookups.
 */
#include "check/ValueChecks.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "ConfigText.h"
#include "config/ConfigValues.h"
#include "config/SpacecraftConfig.h"

namespace padsim::check {

namespace {

// Skips spaces and tabs only, so a line break counts as text. The result points into the same text
// and is valid only as long as that is.
const char* SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string VectorText(const VECTOR3& v) { return "(" + Shown(v.x) + "," + Shown(v.y) + "," + Shown(v.z) + ")"; }

// Ties one entry to the list its findings go to. Both are references, so a Context must not
// outlive either; the const methods can still add findings, because the list itself is not const.
struct Context {
    const sim::ProfileEntry& entry;
    Findings& findings;

    void Error(const std::string& text) const { Add(findings, entry.line, Severity::Error, Subject() + text); }
    void Warning(const std::string& text) const { Add(findings, entry.line, Severity::Warning, Subject() + text); }
    // A long value is quoted by its start: the line number points at the rest.
    std::string Subject() const {
        // A value of 75 characters is shown as its first 60 and "..."; one of exactly 60 is shown
        // whole.
        constexpr std::size_t shown = 60;
        const std::string value = entry.value.size() > shown ? entry.value.substr(0, shown) + "..." : entry.value;
        return entry.key + "=" + value + " ";
    }
};

// The end pointer of strtod tells how much of the text was a number, which ParseNumber does not
// report. "12.5 kg" is read as 12.5 and brings a warning that the conversion stops before "kg".
void CheckNumber(const Context& c, ValueForm form) {
    const char* text = c.entry.value.c_str();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // strtod leaves end at the start when it converts nothing, as for "abc" or a value of blanks
    // alone.
    if (end == text) {
        c.Error("is not a number: the module reads 0");
        return;
    }
    // strtod accepts "inf" and "nan" as numbers and turns 1e999 into infinity, so a successful
    // conversion is not enough.
    if (!std::isfinite(value)) {
        c.Error("is not a finite number: the module reads 0");
        return;
    }
    const double read = config_text::ParseNumber(text);
    if (*SkipBlanks(end) != '\0') {
        c.Warning("is read as " + Shown(read) + ": the conversion stops before " + Quoted(SkipBlanks(end)));
    }
    // trunc goes towards zero: 2.7 is reported as 2 and -2.7 as -2. This test comes on top of the
    // one for trailing text, so "2.7x" brings two warnings.
    if (form == ValueForm::WholeNumber && read != std::trunc(read)) {
        c.Warning("is read as " + Shown(std::trunc(read)) + ": its fraction is dropped");
    }
}

// Base 10 makes the conversion stop at a decimal point: "3.7" is read as 3, with a warning that it
// stops before ".7".
void CheckInteger(const Context& c) {
    const char* text = c.entry.value.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise be taken
    // for this value's.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text) {
        c.Error("is not a whole number: the module reads 0");
        return;
    }
    // Both tests are needed because the width of long differs between platforms. With 64 bits,
    // 3000000000 converts without ERANGE but is above INT_MAX; with 32 bits, only ERANGE shows the
    // overflow.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        c.Error("is beyond the range of whole numbers: the module reads " +
                std::to_string(config_text::ParseInteger(text)));
        return;
    }
    if (*SkipBlanks(end) != '\0') {
        c.Warning("is read as " + std::to_string(value) + ": the conversion stops before " + Quoted(SkipBlanks(end)));
    }
}

// Why "(%lf,%lf,%lf)" did not match: the mistakes users make.
std::string VectorHint(const std::string& text, int numbers) {
    // The first hint that fits wins, so the order matters: the opening bracket is tested before
    // anything that assumes a list of numbers.
    if (text.empty() || text.front() != '(') return "a vector starts with '('";
    // In the scan format %lf skips blanks before a number, but the comma must follow the number
    // directly. "(1, 2, 3)" therefore matches and "(1 ,2,3)" does not.
    if (text.find(" ,") != std::string::npos || text.find("\t,") != std::string::npos) {
        return "a blank before a comma ends the numbers";
    }
    if (text.find(';') != std::string::npos) return "the numbers are separated by commas";
    // Three numbers were scanned and the value was still refused, which leaves a number that is
    // not finite.
    if (numbers == 3) return "its numbers must be finite";
    return "it needs " + std::to_string(numbers == 2 ? 2 : 3) + " numbers separated by commas";
}

void CheckVector(const Context& c, ValueForm form) {
    const char* text = c.entry.value.c_str();
    VECTOR3 v{};
    double x = 0, y = 0, z = 0;
    int consumed = 0;
    // The closing bracket is left out of the format so that %n can record where the third number
    // ends. %n is not counted in the result, and consumed stays 0 when fewer than three numbers
    // match.
    const int numbers = std::sscanf(text, "(%lf,%lf,%lf%n", &x, &y, &z, &consumed);
    if (!config_text::ParseVector(text, v)) {
        c.Error("is not a vector (x,y,z): the module reads (0,0,0); " +
                VectorHint(c.entry.value, numbers == 3 ? 3 : 0));
        return;
    }
    const char* rest = SkipBlanks(text + consumed);
    // The closing bracket is optional here: "(1,2,3" passes without a warning, while "(1,2,3) m"
    // is reported with "m" as the ignored text.
    if (*rest == ')') rest = SkipBlanks(rest + 1);
    if (*rest != '\0')
        c.Warning("is read as " + VectorText(v) + ": the text after it, " + Quoted(rest) + ", is ignored");
    // One small component is enough, and 0 and negative ones count too: (1,0,1) is reported.
    if (form == ValueForm::ScaleFactors && (v.x < 0.001 || v.y < 0.001 || v.z < 0.001)) {
        c.Warning("is read as " + VectorText(spacecraft::RaiseScaleFactors(v)) +
                  ": scale factors below 0.001 are raised to 0.001");
    }
}

void CheckPair(const Context& c) {
    double a = 0, b = 0;
    if (!config_text::ParsePair(c.entry.value.c_str(), a, b)) {
        std::string hint = VectorHint(c.entry.value, 2);
        c.Error("is not a pair (a,b): the module reads (0,0); " + hint);
    }
}

void CheckText(const Context& c, const KeyFormat& key) {
    // A text of exactly textLimit characters fits and passes.
    if (c.entry.value.size() > key.textLimit) {
        c.Error("is longer than " + std::to_string(key.textLimit) + " characters: the module keeps " +
                Quoted(c.entry.value.substr(0, key.textLimit)));
    }
}

void CheckChoice(const Context& c, const KeyFormat& key) {
    for (const std::string& choice : key.choices) {
        if (c.entry.value == choice) return;
    }
    std::string names;
    for (const std::string& choice : key.choices) names += (names.empty() ? "" : ", ") + choice;
    c.Error("is none of " + names + " (letter case counts): the value from before is kept");
}

void CheckMeshList(const Context& c, const KeyFormat& key) {
    int elements = 1;
    bool emptyElement = false;
    std::size_t start = 0;
    // The index runs one past the end so that the last name is closed like the others. "a;;b"
    // gives three elements, the second empty, and "a;" gives two, because a name is expected after
    // every ';'.
    for (std::size_t i = 0; i <= c.entry.value.size(); ++i) {
        if (i < c.entry.value.size() && c.entry.value[i] != ';') continue;
        if (i == start) emptyElement = true;
        if (i < c.entry.value.size()) ++elements;
        start = i + 1;
    }
    // A listLimit of 0 means that the number of meshes is not checked.
    if (key.listLimit > 0 && elements > key.listLimit) {
        c.Error("names " + std::to_string(elements) + " meshes: the module reads the first " +
                std::to_string(key.listLimit) + " only");
    }
    if (emptyElement) c.Warning("holds an empty mesh name between its ';'");
}

// Hands each element of a list to visit, empty ones too, in order.
template <typename Visit>
void ForEachElement(const std::string& list, char separator, Visit visit) {
    std::size_t start = 0;
    // With <= an empty list still gives one empty element, and "a," gives "a" and then an empty
    // one. After the last element start is size + 1, which ends the loop.
    while (start <= list.size()) {
        std::size_t stop = list.find(separator, start);
        if (stop == std::string::npos) stop = list.size();
        visit(list.substr(start, stop - start));
        start = stop + 1;
    }
}

void CheckVectorList(const Context& c) {
    ForEachElement(c.entry.value, ';', [&](const std::string& element) {
        VECTOR3 v{};
        // Empty elements are passed over without a finding; each bad one gets its own, so one line
        // can bring several.
        if (!element.empty() && !config_text::ParseVector(element.c_str(), v)) {
            c.Error("holds " + Quoted(element) + ", which is not a vector (x,y,z): the module reads (0,0,0); " +
                    VectorHint(element, 0));
        }
    });
}

void CheckGroupList(const Context& c) {
    ForEachElement(c.entry.value, ',', [&](const std::string& field) {
        if (field.empty()) return;
        char* end = nullptr;
        const long group = std::strtol(field.c_str(), &end, 10);
        // Blanks after the number are accepted, but anything else is not: "3 4" is reported,
        // because the conversion stops before the 4.
        if (end == field.c_str() || *SkipBlanks(end) != '\0') {
            c.Warning("holds " + Quoted(field) + ", which is not a whole number: it is read as group " +
                      std::to_string(config_text::ParseInteger(field.c_str())));
        } else if (group < 0) {
            c.Warning("holds the negative group " + field + ", which the module drops");
        }
    });
}

// What an empty value gives instead of the default.
void CheckEmpty(const Context& c, const KeyFormat& key, const SectionFormat& section) {
    if (sim::EqualIgnoringCase(key.name, section.listKey)) return;  // decides whether the section counts
    switch (key.form) {
        case ValueForm::Text:
        case ValueForm::MeshList:
            if (key.defaultMade || !key.defaultText.empty()) {
                c.Warning("is empty: the module takes the empty text, not its default" +
                          (key.defaultMade ? std::string() : " " + Quoted(key.defaultText)));
            }
            return;
        case ValueForm::Number:
        case ValueForm::Integer:
        case ValueForm::WholeNumber:
        case ValueForm::Degrees:
            // A default that itself reads as 0 makes the empty value harmless, so "0.0" brings
            // nothing while "1.5" brings a warning. With defaultMade set there is no text to
            // compare, and the warning is given without a figure.
            if (!key.defaultMade && config_text::ParseNumber(key.defaultText.c_str()) == 0) return;
            c.Warning("is empty: the module reads 0, not its default" +
                      (key.defaultMade ? std::string() : " " + key.defaultText));
            return;
        case ValueForm::Vector:
        case ValueForm::ScaleFactors:
        case ValueForm::VectorList: {
            VECTOR3 v{};
            // The same reasoning for vectors: a default of (0,0,0), or one that does not parse,
            // gives no warning.
            if (!key.defaultMade &&
                (!config_text::ParseVector(key.defaultText.c_str(), v) || (v.x == 0 && v.y == 0 && v.z == 0))) {
                return;
            }
            c.Warning("is empty: the module reads (0,0,0), not its default" +
                      (key.defaultMade ? std::string() : " " + key.defaultText));
            return;
        }
        case ValueForm::Pair:
            if (!key.defaultText.empty())
                c.Warning("is empty: the module reads (0,0), not its default " + key.defaultText);
            return;
        // Choices, axis letters, key letters and group lists bring no finding when empty.
        default: return;
    }
}

// Empty values are handled first, so the checks by form can count on at least one character. The
// switch has no default, which lets a compiler that warns about unhandled enumerators point out a
// new form.
void CheckValue(const Context& c, const KeyFormat& key, const SectionFormat& section) {
    if (c.entry.value.empty()) {
        CheckEmpty(c, key, section);
        return;
    }
    switch (key.form) {
        case ValueForm::Number:
        case ValueForm::WholeNumber:
        case ValueForm::Degrees: CheckNumber(c, key.form); return;
        case ValueForm::Integer: CheckInteger(c); return;
        case ValueForm::Vector:
        case ValueForm::ScaleFactors: CheckVector(c, key.form); return;
        case ValueForm::Pair: CheckPair(c); return;
        case ValueForm::Text: CheckText(c, key); return;
        case ValueForm::Choice: CheckChoice(c, key); return;
        case ValueForm::AxisLetter:
            // "-1" is accepted as it stands, although it names no axis.
            if (c.entry.value != "-1" && spacecraft::AxisFromLetter(c.entry.value.c_str()) == spacecraft::kNoAxis) {
                c.Warning("names no axis (X, Y or Z as its first letter): the flame has no mode on it");
            }
            return;
        case ValueForm::KeyLetter:
            if (spacecraft::ScanCodeFromKeyLetter(c.entry.value.c_str()) < 0) {
                c.Warning("binds no key: the sequence cannot be toggled");
            }
            return;
        case ValueForm::GroupList: CheckGroupList(c); return;
        case ValueForm::MeshList: CheckMeshList(c, key); return;
        case ValueForm::VectorList: CheckVectorList(c); return;
    }
}

}  // namespace

// %g keeps six significant digits, so 1234567 becomes 1.23457e+06. Any double in this form fits
// the buffer.
std::string Shown(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

Findings ValueProblems(const ConfigFormat& format, const sim::ProfileDocument& document,
                       const std::vector<sim::ProfileLookup>& lookups) {
    Findings findings;
    std::set<int> checkedLines;
    for (const sim::ProfileLookup& lookup : lookups) {
        // insert tells whether the line is new, so a key looked up several times is checked once.
        // It comes last in the condition: lookups that found no key or have no line are not
        // recorded.
        if (!lookup.keyFound || lookup.line <= 0 || !checkedLines.insert(lookup.line).second) continue;
        const std::optional<SectionMatch> section = MatchSection(format, lookup.section);
        if (!section) continue;
        const std::optional<KeyMatch> key = MatchKey(*section->format, lookup.key);
        // The value checked is the entry in the document, found again by section and key, not the
        // one stored in the lookup.
        const sim::ProfileEntry* entry = document.Find(lookup.section, lookup.key);
        if (!key || entry == nullptr) continue;
        CheckValue(Context{*entry, findings}, *key->format, *section->format);
    }
    return findings;
}

}  // namespace padsim::check
