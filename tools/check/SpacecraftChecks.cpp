/*
 * Judges a spacecraft by the record of what its module looked up, not by the file's text, so a
 * section the module never reached is not judged. The lookups are indexed by section, and three
 * independent passes then run over them: engines against propellant, FOCUS against the payloads
 * read, and animation components against the sequences read. The document only supplies line
 * numbers for some of the findings.
 */
#include "check/SpacecraftChecks.h"

#include <map>

#include "ConfigText.h"
#include "animation/AnimationRecords.h"
#include "check/ConfigFormat.h"
#include "check/LookupIndex.h"
#include "check/ValueChecks.h"
#include "config/ConfigKeys.h"
#include "config/SpacecraftConfig.h"
#include "padsim/CaseInsensitive.h"

namespace padsim::check {

namespace {

using spacecraft::SectionKind;

// Sections of a family that counted: those the reader asked for more than
// their list key.
int CountedSections(const LookupIndex& index, SectionKind kind) {
    // The first lookup in a section is for its list key, and a section asked for nothing more was
    // not taken up. If sections 0 and 1 have several lookups and section 2 has one, the count is
    // 2; later sections are not looked at.
    const spacecraft::SectionSpec& spec = spacecraft::SectionFor(kind);
    int count = 0;
    for (int n = 0; n < spec.limit; ++n) {
        const SectionLookups* asked = index.Section(std::string(spec.name) + std::to_string(n));
        if (asked == nullptr || asked->lookups.size() < 2) break;
        ++count;
    }
    return count;
}

// Gives 0 when the section or key was never looked up, so callers treat absent and zero alike.
double NumberOf(const SectionLookups* section, const char* key) {
    const sim::ProfileLookup* lookup = section != nullptr ? section->Find(key) : nullptr;
    return lookup != nullptr ? config_text::ParseNumber(lookup->value.c_str()) : 0;
}

// Counts the non-empty parts between commas: "1,,2," has two entries and an empty list none.
int GroupEntries(const std::string& list) {
    int entries = 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t stop = list.find(',', start);
        if (stop == std::string::npos) stop = list.size();
        if (stop > start) ++entries;
        start = stop + 1;
    }
    return entries;
}

}  // namespace

Findings SpacecraftFindings(const std::vector<sim::ProfileLookup>& lookups, const sim::ProfileDocument& document) {
    Findings findings;
    const LookupIndex index(lookups);
    const SectionLookups* config = index.Section("CONFIG");

    const double fuel = NumberOf(config, "FUEL_MASS");
    const double isp = NumberOf(config, "ISP");
    for (const char* key : {"MAIN_THRUST", "RETRO_THRUST", "HOVER_THRUST", "ATTITUDE_THRUST"}) {
        // A thrust that is zero, negative or absent needs no propellant. ISP is tested only when
        // there is fuel, so a thrust key gets one finding at most.
        if (NumberOf(config, key) <= 0) continue;
        if (fuel <= 0) {
            Add(findings, LineOf(document, "CONFIG", key), Severity::Error,
                std::string(key) + " is given but FUEL_MASS is " + Shown(fuel) + ": the engines have no propellant");
        } else if (isp <= 0) {
            Add(findings, LineOf(document, "CONFIG", key), Severity::Error,
                std::string(key) + " is given but ISP is " + Shown(isp) + ": the engines never fire");
        }
    }

    const int payloads = CountedSections(index, SectionKind::Payload);
    if (const sim::ProfileLookup* focus = config != nullptr ? config->Find("FOCUS") : nullptr) {
        const int value = config_text::ParseInteger(focus->value.c_str());
        // A FOCUS that is merely the default is not reported. With two payloads the valid values
        // are 0 and 1, so FOCUS=2 is reported; with none there is no range to name and the test is
        // skipped.
        if (focus->keyFound && payloads > 0 && value != spacecraft::kNoFocusPayload &&
            (value < 0 || value >= payloads)) {
            Add(findings, focus->line, Severity::Warning,
                "FOCUS=" + std::to_string(value) + " names no payload (payloads are numbered 0 to " +
                    std::to_string(payloads - 1) + "): the input focus stays with the spacecraft");
        }
    }

    const int sequences = CountedSections(index, SectionKind::AnimSequence);
    const spacecraft::SectionSpec& components = spacecraft::SectionFor(SectionKind::AnimComponent);
    // Runs on across all components, because the limit applies to their sum. With a limit of 10
    // and lists of 6, 5 and 3 entries, the total passes it at the second component; the finding is
    // placed there and the flag silences the third.
    int groupEntries = 0;
    bool poolReported = false;
    for (int n = 0; n < components.limit; ++n) {
        const std::string name = std::string(components.name) + std::to_string(n);
        const SectionLookups* asked = index.Section(name);
        // The same end-of-family rule as in CountedSections, so only components the module took up
        // are examined.
        if (asked == nullptr || asked->lookups.size() < 2) break;
        const sim::ProfileLookup* seq = asked->Find("SEQ");
        // A SEQ that was not looked up counts as 0, which is valid as soon as one sequence was
        // read. With no sequences, every component is reported.
        const int value = seq != nullptr ? config_text::ParseInteger(seq->value.c_str()) : 0;
        if (value < 0 || value >= sequences) {
            Add(findings, LineOf(document, name, "SEQ"), Severity::Error,
                "SEQ=" + std::to_string(value) + " in " + Bracketed(name) + " names no sequence (" +
                    std::to_string(sequences) + " read, numbered from 0): the component is left out");
        }
        if (const sim::ProfileLookup* groups = asked->Find("GROUPS")) {
            groupEntries += GroupEntries(groups->value);
            if (groupEntries > spacecraft::kGroupPoolLimit && !poolReported) {
                poolReported = true;
                Add(findings, LineOf(document, name, "GROUPS"), Severity::Error,
                    "GROUPS: the components list more than " + std::to_string(spacecraft::kGroupPoolLimit) +
                        " mesh groups in all; the module drops the ones past that");
            }
        }
    }
    return findings;
}

}  // namespace padsim::check
