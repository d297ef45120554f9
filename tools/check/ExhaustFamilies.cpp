/*
 * Warns of each exhaust family that a spacecraft file begins but does not close. The family's name
 * and limit come from the module's own section table, and its numbers are looked up in the
 * document from 0 until a section with an empty OFF is met. If none is, one warning goes to the
 * end of the last section present.
 */
#include "check/ExhaustFamilies.h"

#include <algorithm>

#include "config/ConfigKeys.h"

namespace padsim::check {

namespace {

// Starts from the header, so a section without entries still gives a line.
int LastLineOf(const sim::ProfileSection& section) {
    int last = section.headerLine;
    for (const sim::ProfileEntry& entry : section.entries) last = std::max(last, entry.line);
    return last;
}

}  // namespace

Findings ExhaustFamilyFindings(const sim::ProfileDocument& document) {
    using spacecraft::SectionKind;
    Findings findings;
    for (SectionKind kind : {SectionKind::MainExhaust, SectionKind::HoverExhaust, SectionKind::RetroExhaust,
                             SectionKind::AttitudeExhaust}) {
        const spacecraft::SectionSpec& spec = spacecraft::SectionFor(kind);
        const sim::ProfileSection* last = nullptr;
        int lastNumber = -1;
        bool ended = false;
        for (int n = 0; n < spec.limit && !ended; ++n) {
            const sim::ProfileSection* section = document.FindSection(std::string(spec.name) + std::to_string(n));
            // A missing number does not end the family, so the search goes on past gaps.
            if (section == nullptr) continue;
            const sim::ProfileEntry* off = section->Find("OFF");
            // OFF must be present and empty. A section without the key counts as an ordinary one.
            if (off != nullptr && off->value.empty()) {
                ended = true;
            } else {
                last = section;
                lastNumber = n;
            }
        }
        if (ended || last == nullptr) continue;
        // Counts the numbers after the last section: with a limit of 10 and a last number of 2,
        // these are 3 to 9, so 7.
        const int zeroSize = spec.limit - 1 - lastNumber;
        if (zeroSize <= 0) continue;
        const std::string next = "[" + std::string(spec.name) + std::to_string(lastNumber + 1) + "]";
        Add(findings, LastLineOf(*last), Severity::Warning,
            "the " + std::string(spec.name) +
                "n family has no ending section with an empty OFF=: the reader goes "
                "on past [" +
                last->name + "] to its limit of " + std::to_string(spec.limit) + ", reading " +
                std::to_string(zeroSize) + " more " + spec.about.label + (zeroSize == 1 ? "" : "s") +
                " of size 0 at the origin; end it after this line with " + next + " OFF=");
    }
    return findings;
}

}  // namespace padsim::check
