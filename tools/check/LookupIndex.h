#pragma once
// The lookups a module made, by section: what it asked of each section and
// in which order, to tell which entries of a file it never asked for.

#include <string>
#include <string_view>
#include <vector>

#include "padsim/CaseInsensitive.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

struct SectionLookups {
    std::vector<const sim::ProfileLookup*> lookups;  // call order

    // The last lookup of that key, or null when it was never asked.
    const sim::ProfileLookup* Find(std::string_view key) const;
    bool Asked(std::string_view key) const { return Find(key) != nullptr; }
};

class LookupIndex {
public:
    explicit LookupIndex(const std::vector<sim::ProfileLookup>& lookups);

    // Null when the section was never asked.
    const SectionLookups* Section(std::string_view name) const;

private:
    sim::IgnoringCaseMap<SectionLookups> sections_;
};

// The line of a key of the file, else of its section's header, else 0.
int LineOf(const sim::ProfileDocument& document, std::string_view section, std::string_view key);
int HeaderLineOf(const sim::ProfileDocument& document, std::string_view section);

}  // namespace padsim::check
