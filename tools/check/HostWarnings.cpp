#include "check/HostWarnings.h"

#include <algorithm>

#include "check/LookupIndex.h"
#include "padsim/CaseInsensitive.h"

namespace padsim::check {

namespace {

struct NamedFile {
    std::string what;  // "mesh", "exhaust texture", "particle texture"
    std::string name;
    std::string rest;  // "not found (Meshes/x.msh)", "unreadable: ..."
};

bool ParseNamedFile(const std::string& warning, NamedFile& file) {
    for (const char* what : {"mesh", "exhaust texture", "particle texture"}) {
        const std::string opening = std::string(what) + " '";
        if (warning.rfind(opening, 0) != 0) continue;
        for (const char* ending : {"' not found", "' unreadable"}) {
            const std::size_t close = warning.rfind(ending);
            if (close == std::string::npos || close < opening.size()) continue;
            file.what = what;
            file.name = warning.substr(opening.size(), close - opening.size());
            file.rest = warning.substr(close + 2);
            return true;
        }
    }
    return false;
}

bool IsPieceNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether a value names the file: as it stands, as the base of a numbered
// piece ("M" for "M_3", and the empty name for "_3"), or as one element of
// a ';' list.
bool Names(const std::string& value, const std::string& name) {
    if (sim::EqualIgnoringCase(value, name)) return true;
    if (name.size() > value.size() + 1 && sim::EqualIgnoringCase(name.substr(0, value.size()), value) &&
        name[value.size()] == '_' && IsPieceNumber(std::string_view(name).substr(value.size() + 1))) {
        return true;
    }
    if (value.find(';') == std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = value.find(';', start);
        if (sim::EqualIgnoringCase(value.substr(start, stop == std::string::npos ? std::string::npos : stop - start),
                                   name)) {
            return true;
        }
        if (stop == std::string::npos) return false;
        start = stop + 1;
    }
}

bool NamesFiles(const sim::ProfileLookup& lookup) {
    for (const char* part : {"MESH", "TEX"}) {
        if (lookup.key.size() < 3) continue;
        std::string upper;
        for (char c : lookup.key) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (upper.find(part) != std::string::npos) return true;
    }
    return false;
}

// The lookup that gave the name: a value from the file first, then a name
// key the file left empty or out (whose default made the name).
const sim::ProfileLookup* Naming(const std::vector<sim::ProfileLookup>& lookups, const std::string& name) {
    for (const sim::ProfileLookup& lookup : lookups) {
        if (lookup.keyFound && lookup.line > 0 && !lookup.value.empty() && Names(lookup.value, name)) return &lookup;
    }
    for (const sim::ProfileLookup& lookup : lookups) {
        if (NamesFiles(lookup) && Names(lookup.value, name)) return &lookup;
    }
    return nullptr;
}

struct Group {
    int line = 0;
    std::string subject;  // "MESHNAME in [BOOSTER_1]", or empty
    std::string what;
    std::vector<std::string> names;
    std::string rest;       // without the file's path, shared by the group
    std::string firstRest;  // as the host said it for the first name
};

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    const std::size_t shown = names.size() > 4 ? 3 : names.size();
    for (std::size_t i = 0; i < shown; ++i) text += (i > 0 ? ", '" : "'") + names[i] + "'";
    if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

}  // namespace

Findings HostWarningFindings(const std::vector<std::string>& warnings, const std::vector<sim::ProfileLookup>& lookups,
                             const sim::ProfileDocument& document) {
    Findings findings;
    // One finding per key and kind of trouble: the ten boosters of a group
    // share their MESHNAME.
    std::vector<Group> groups;
    for (const std::string& warning : warnings) {
        NamedFile file;
        if (!ParseNamedFile(warning, file)) {
            Add(findings, 0, Severity::Warning, "the host: " + warning);
            continue;
        }
        Group group;
        group.what = file.what;
        group.rest = file.rest.substr(0, file.rest.find(" ("));
        group.firstRest = file.rest;
        if (const sim::ProfileLookup* naming = Naming(lookups, file.name)) {
            group.subject = naming->key + " in [" + naming->section + "]";
            group.line = naming->line > 0 ? naming->line : HeaderLineOf(document, naming->section);
            if (!naming->keyFound)
                group.subject += " is not given";
            else if (naming->value.empty())
                group.subject += " is empty";
        }
        auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.line == group.line && g.subject == group.subject && g.what == group.what && g.rest == group.rest;
        });
        if (same == groups.end()) {
            group.names.push_back(file.name);
            groups.push_back(group);
        } else {
            same->names.push_back(file.name);
        }
    }
    for (const Group& g : groups) {
        const bool several = g.names.size() > 1;
        const std::string kind = several ? (g.what == "mesh" ? "meshes" : g.what + "s") : g.what;
        const std::string files = kind + " " + Listed(g.names) + (several ? " are " + g.rest : " is " + g.firstRest);
        Add(findings, g.line, Severity::Warning,
            g.subject.empty() ? "the module's own " + files : g.subject + ": " + files);
    }
    return findings;
}

}  // namespace padsim::check
