/*
 * Groups recorded lookups by section and finds the lines that findings point at; the index holds
 * pointers into the vector it was built from, so that vector must outlive it and stay unresized.
 */
#include "check/LookupIndex.h"

namespace padsim::check {

const sim::ProfileLookup* SectionLookups::Find(std::string_view key) const {
    // Walked from the back, so a key asked twice yields its later lookup.
    for (auto it = lookups.rbegin(); it != lookups.rend(); ++it) {
        if (sim::EqualIgnoringCase((*it)->key, key)) return *it;
    }
    return nullptr;
}

LookupIndex::LookupIndex(const std::vector<sim::ProfileLookup>& lookups) {
    for (const sim::ProfileLookup& lookup : lookups) sections_[lookup.section].lookups.push_back(&lookup);
}

const SectionLookups* LookupIndex::Section(std::string_view name) const {
    // The map's key type is std::string, hence the copy.
    const auto found = sections_.find(std::string(name));
    return found != sections_.end() ? &found->second : nullptr;
}

int HeaderLineOf(const sim::ProfileDocument& document, std::string_view section) {
    const sim::ProfileSection* found = document.FindSection(section);
    return found != nullptr ? found->headerLine : 0;
}

int LineOf(const sim::ProfileDocument& document, std::string_view section, std::string_view key) {
    if (const sim::ProfileEntry* entry = document.Find(section, key)) return entry->line;
    return HeaderLineOf(document, section);
}

}  // namespace padsim::check
