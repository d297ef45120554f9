/*
 * Explains why entries of a configuration file had no effect, by setting the parsed document
 * against the lookups the module made. UnreadEntries walks the sections: one that was never asked
 * for gets a single finding at its header, while one that was asked for has its entries checked
 * one by one. Known names go to UnreadSection and UnreadKey, which infer from the last lookup
 * where reading stopped; unknown names are matched against spelled-out candidates to suggest a
 * correction. Lines outside any section come last.
 */
#include "check/UnreadEntries.h"

#include "check/NearestName.h"

namespace padsim::check {

namespace {

// Numbered keys are offered up to this number as suggestions.
constexpr int suggestedKeyNumbers = 32;

// Inclusive: a first number of 0 and a limit of 10 give 9.
int LastNumber(const SectionFormat& family) { return family.firstNumber + family.limit - 1; }

std::string Range(const SectionFormat& family) {
    return SectionName(family, family.firstNumber) + " to " + SectionName(family, LastNumber(family));
}

// Numbered families are written out in full, up to their limit, so that a suggestion is a name the
// module could read.
std::vector<std::string> SectionCandidates(const ConfigFormat& format) {
    std::vector<std::string> names;
    for (const SectionFormat& family : format.sections) {
        if (!family.numbered) {
            names.push_back(family.prefix);
            continue;
        }
        for (int n = family.firstNumber; n <= LastNumber(family); ++n) names.push_back(SectionName(family, n));
    }
    return names;
}

// A numbered key has no upper limit to go by here, hence the fixed run: starting at 1, it offers 1
// to 32.
std::vector<std::string> KeyCandidates(const SectionFormat& family) {
    std::vector<std::string> names;
    for (const KeyFormat& key : family.keys) {
        if (!key.numbered) {
            names.push_back(key.name);
            continue;
        }
        for (int n = key.firstNumber; n < key.firstNumber + suggestedKeyNumbers; ++n) names.push_back(KeyName(key, n));
    }
    return names;
}

// Why a section of a known family was never asked for.
Finding UnreadSection(const SectionFormat& family, int number, const std::string& name, int line,
                      const LookupIndex& index) {
    const std::string section = Bracketed(name);
    // Comes first because a number past the limit is out of reach whatever the other sections
    // hold.
    if (number > LastNumber(family)) {
        return {line, Severity::Error,
                section + " is never read: the module reads at most " + std::to_string(family.limit) + " " +
                    family.label + " sections (" + Range(family) + ")"};
    }
    // Starts one below the first number to mean that none was asked for. The loop runs over gaps,
    // so it ends with the highest number asked for.
    int lastAsked = family.firstNumber - 1;
    for (int n = family.firstNumber; n <= LastNumber(family); ++n) {
        if (index.Section(SectionName(family, n)) != nullptr) lastAsked = n;
    }
    if (!family.endsAtGap) {
        // Read one per stage: the pieces between the stages that were read.
        if (lastAsked < family.firstNumber) {
            return {line, Severity::Error, section + " is never read: no stage is read, so no " + family.label + " is"};
        }
        const std::string read = lastAsked == family.firstNumber ? SectionName(family, lastAsked) + " only"
                                                                 : SectionName(family, family.firstNumber) + " to " +
                                                                       SectionName(family, lastAsked);
        return {line, Severity::Error,
                section + " is never read: the module reads one " + family.label + " section per stage read, " + read};
    }
    const std::string stopName = SectionName(family, lastAsked);
    const SectionLookups* stop = index.Section(stopName);
    // Only possible when no section of the family was asked for, since otherwise lastAsked names
    // one that the loop found in the index.
    if (stop == nullptr) {
        return {line, Severity::Error, section + " is never read by the module"};
    }
    const sim::ProfileLookup* listLookup = stop->Find(family.listKey);
    // A single lookup, of the list key, means the module probed this section and went no further.
    // With sections 1 and 3 in the file, the probe of 2 is the last, and 3 is reported as lying
    // past the missing 2. More lookups mean the section was read in earnest, so the table's size
    // ended the run.
    if (listLookup != nullptr && stop->lookups.size() == 1) {
        const std::string how = !listLookup->sectionFound
                                    ? Bracketed(stopName) + " is missing"
                                    : Bracketed(stopName) + "'s " + family.listKey + " " + HowItStopped(*listLookup);
        return {line, Severity::Error, section + " is never read: the " + family.label + " sections end where " + how};
    }
    return {line, Severity::Error,
            section + " is never read: the module stops reading " + family.label + " sections after " +
                Bracketed(stopName) + " (its table of them is full)"};
}

// Why a known key of a section that was read was never asked for.
Finding UnreadKey(const KeyMatch& match, const sim::ProfileEntry& entry, const std::string& sectionName,
                  const SectionLookups& asked) {
    // Expects a key that was not asked for, in a section with at least one lookup, as the last one
    // is read below.
    const KeyFormat& key = *match.format;
    if (key.numbered) {
        int lastAsked = key.firstNumber - 1;
        // Looks only below the unread key's number, for the last neighbour the module did ask for.
        for (int n = key.firstNumber; n < match.number; ++n) {
            if (asked.Asked(KeyName(key, n))) lastAsked = n;
        }
        const sim::ProfileLookup* last = lastAsked >= key.firstNumber ? asked.Find(KeyName(key, lastAsked)) : nullptr;
        // That neighbour being absent or empty marks a gap: with numbers 1, 2 and 4 given, the
        // module asks for 3, finds nothing and never reaches 4.
        if (last != nullptr && (!last->keyFound || last->value.empty())) {
            return {entry.line, Severity::Error,
                    entry.key + " is never read: " + KeyName(key, lastAsked) + " " + HowItStopped(*last) +
                        ", and the module reads " + key.name + "n only up to the first missing one"};
        }
        return {entry.line, Severity::Error,
                entry.key + " is never read: the module reads " + KeyName(key, key.firstNumber) + " to " +
                    KeyName(key, lastAsked) + " only, as many as its record holds"};
    }
    // A key with a condition may be left unread quite properly, so this is a warning that quotes
    // the condition.
    if (!key.condition.empty()) {
        return {entry.line, Severity::Warning,
                entry.key + " in " + Bracketed(sectionName) + " is never read: " + key.condition};
    }
    // Stopped by a missing or empty key, the entry sits past a gap; stopped
    // by a value (N=0), the section is switched off, perhaps on purpose.
    const sim::ProfileLookup* last = asked.lookups.back();
    const bool gap = !last->keyFound || last->value.empty();
    const std::string where = gap ? last->key + ", which " + HowItStopped(*last) : last->key + "=" + last->value;
    return {entry.line, gap ? Severity::Error : Severity::Warning,
            entry.key + " in " + Bracketed(sectionName) + " is never read: the module stops reading the section at " +
                where};
}

// A key past the last of a run of numbered keys in one table (PT0 ... PT9).
std::optional<Finding> PastNumberedKeys(const SectionFormat& family, const sim::ProfileEntry& entry) {
    // Steps back over the trailing digits: PT12 gives a stem of 2 characters, "PT". A key with no
    // digits at its end, or with nothing else, belongs to no run.
    std::size_t stem = entry.key.size();
    while (stem > 0 && entry.key[stem - 1] >= '0' && entry.key[stem - 1] <= '9') --stem;
    if (stem == 0 || stem == entry.key.size()) return std::nullopt;
    const std::string prefix = entry.key.substr(0, stem);
    std::string first, last;
    for (const KeyFormat& key : family.keys) {
        if (key.numbered || key.name.size() <= stem || !sim::EqualIgnoringCase(key.name.substr(0, stem), prefix))
            continue;
        // Only digits may follow the stem, so that a longer name with the same beginning does not
        // pass for part of the run.
        if (key.name.find_first_not_of("0123456789", stem) != std::string::npos) continue;
        if (first.empty()) first = key.name;
        // First and last go by the order of the format's table, not by value, so a run has to be
        // listed in ascending order there. PT0 to PT9 then yields "PT0 to PT9" for a stray PT10.
        last = key.name;
    }
    if (first.empty()) return std::nullopt;
    return Finding{entry.line, Severity::Error,
                   entry.key + " is never read: the module reads " + first + " to " + last + " only"};
}

}  // namespace

// Gives the end of a sentence whose subject the caller supplies. The missing key is tested first,
// so that it is not reported as empty.
std::string HowItStopped(const sim::ProfileLookup& lookup) {
    if (!lookup.keyFound) return "is missing";
    if (lookup.value.empty()) return "is empty";
    return "is " + lookup.value;
}

Findings UnreadEntries(const ConfigFormat& format, const sim::ProfileDocument& document, const LookupIndex& index) {
    Findings findings;
    const std::vector<std::string> sectionCandidates = SectionCandidates(format);
    for (const sim::ProfileSection& section : document.sections) {
        // A repeated section is never read at all (ReadsDifferently says so).
        if (section.repeated) continue;
        const int headerLine = section.headerLine;
        const std::optional<SectionMatch> match = MatchSection(format, section.name);
        const SectionLookups* asked = index.Section(section.name);
        // The header's finding covers the whole section; its entries are not reported one by one.
        if (asked == nullptr) {
            if (match) {
                findings.push_back(UnreadSection(*match->format, match->number, section.name, headerLine, index));
            } else if (auto nearest = NearestName(section.name, sectionCandidates)) {
                Add(findings, headerLine, Severity::Error,
                    Bracketed(section.name) + " is not a " + format.what + " section and is never read; did you mean " +
                        Bracketed(*nearest) + "?");
            } else {
                Add(findings, headerLine, Severity::Warning,
                    Bracketed(section.name) + " is not a " + format.what + " section and is never read");
            }
            continue;
        }
        // A section can have been asked for without matching the format. Its unread keys then have
        // no candidates to be compared with.
        const std::vector<std::string> keyCandidates =
            match ? KeyCandidates(*match->format) : std::vector<std::string>{};
        for (const sim::ProfileEntry& entry : section.entries) {
            // Must precede the Asked test, which goes by name alone and would take the repeat for
            // the entry that was read.
            if (entry.hidden) {
                const sim::ProfileEntry* first = section.Find(entry.key);
                Add(findings, entry.line, Severity::Warning,
                    entry.key + " is given again in " + Bracketed(section.name) + ": the module reads the first one" +
                        (first != nullptr ? ", line " + std::to_string(first->line) : std::string()));
                continue;
            }
            if (entry.key.empty()) {
                Add(findings, entry.line, Severity::Warning,
                    "\"=" + entry.value + "\" has no key name before its '=' and is never read");
                continue;
            }
            if (asked->Asked(entry.key)) continue;
            // A key the format knows is spelled correctly, so it gets the reason it was skipped
            // and never a spelling suggestion.
            const std::optional<KeyMatch> key = match ? MatchKey(*match->format, entry.key) : std::nullopt;
            if (key) {
                findings.push_back(UnreadKey(*key, entry, section.name, *asked));
                continue;
            }
            if (match) {
                // Tried before the nearest name, which might otherwise offer PT1 for PT10 when the
                // real cause is the end of the run.
                if (auto past = PastNumberedKeys(*match->format, entry)) {
                    findings.push_back(*past);
                    continue;
                }
            }
            const std::optional<std::string> nearest = NearestName(entry.key, keyCandidates);
            // A close match suggests a misspelt setting that is silently lost, hence an error; an
            // unfamiliar name is only a warning.
            if (nearest) {
                Add(findings, entry.line, Severity::Error,
                    entry.key + " is not a key of " + Bracketed(section.name) + " and is never read; did you mean " +
                        *nearest + "?");
            } else {
                Add(findings, entry.line, Severity::Warning,
                    entry.key + " is not a key of " + Bracketed(section.name) + " and is never read");
            }
        }
    }
    // Added after all the sections although these lines stand above them, so the findings are not
    // in line order on return.
    for (const sim::ProfileEntry& entry : document.beforeAnyHeader.entries) {
        Add(findings, entry.line, Severity::Warning, entry.key + " stands before any section and is never read");
    }
    for (const sim::ProfileLine& line : document.ignoredLines) {
        Add(findings, line.line, Severity::Warning,
            "\"" + line.text + "\" is neither a [section], a key=value line nor a ';' comment, and is ignored");
    }
    return findings;
}

}  // namespace padsim::check
