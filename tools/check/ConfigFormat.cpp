/*
 * Matches section and key names from a file against a format's tables, and builds names back from
 * a table entry and a number. Matching ignores letter case and returns a pointer into the table
 * passed in, so that table must outlive the match. WrittenNumber decides which digits count as a
 * number for both sections and keys.
 */
#include "check/ConfigFormat.h"

#include "padsim/CaseInsensitive.h"

namespace padsim::check {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sim::EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The decimal number a module would have written: digits only, no leading
// zero, small enough for any limit.
std::optional<int> WrittenNumber(std::string_view digits) {
    // Six digits reach at most 999999, so the stoi below cannot overflow or throw.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // "0" alone passes, while "01" is refused.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    return std::stoi(std::string(digits));
}

}  // namespace

std::optional<SectionMatch> MatchSection(const ConfigFormat& format, std::string_view name) {
    for (const SectionFormat& section : format.sections) {
        if (!section.numbered) {
            if (sim::EqualIgnoringCase(name, section.prefix)) return SectionMatch{&section, 0};
            continue;
        }
        if (!StartsWithIgnoringCase(name, section.prefix)) continue;
        const std::string_view digits = name.substr(section.prefix.size());
        if (section.pairNumbered) {
            // Whole strings are compared because the digits alone do not show where to split: "12"
            // gives 1, "910" gives 9 and "1011" gives 10.
            for (int k = section.firstNumber; k < 1000; ++k) {
                if (digits == std::to_string(k) + std::to_string(k + 1)) return SectionMatch{&section, k};
            }
            continue;
        }
        const std::optional<int> number = WrittenNumber(digits);
        // The section's limit is not tested here. A number below firstNumber lets the search go on
        // to the next section.
        if (number && *number >= section.firstNumber) return SectionMatch{&section, *number};
    }
    return std::nullopt;
}

std::string SectionName(const SectionFormat& section, int number) {
    if (!section.numbered) return section.prefix;
    if (section.pairNumbered) return section.prefix + std::to_string(number) + std::to_string(number + 1);
    return section.prefix + std::to_string(number);
}

std::optional<KeyMatch> MatchKey(const SectionFormat& section, std::string_view key) {
    for (const KeyFormat& format : section.keys) {
        // Plain names are tried first, so a plain key that also fits a numbered family is matched
        // as itself.
        if (!format.numbered && sim::EqualIgnoringCase(key, format.name)) return KeyMatch{&format, 0};
    }
    for (const KeyFormat& format : section.keys) {
        if (!format.numbered || !StartsWithIgnoringCase(key, format.name)) continue;
        const std::optional<int> number = WrittenNumber(key.substr(format.name.size()));
        if (number && *number >= format.firstNumber) return KeyMatch{&format, *number};
    }
    return std::nullopt;
}

std::string KeyName(const KeyFormat& key, int number) {
    return key.numbered ? key.name + std::to_string(number) : key.name;
}

std::string Bracketed(std::string_view sectionName) { return "[" + std::string(sectionName) + "]"; }

}  // namespace padsim::check
