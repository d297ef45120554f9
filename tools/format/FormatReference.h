#pragma once
// A format's reference as padsim format prints it and docs/*.md hold it:
// sections of keys, each key with its kind, unit, default and meaning, and
// the format's rules in prose. Every reference is built from the key table
// that drives the format's reader; nothing here restates a key.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace padsim::format {

struct KeyReference {
    std::string section;  // as the file names it ("BOOSTER_n"), or a group of lines
    std::string key;
    std::string kind;
    std::string unit;
    std::string defaultText;  // as the reader takes it; "" when there is none
    std::string meaning;
};

struct SectionReference {
    std::string name;   // "BOOSTER_n"
    std::string about;  // what the section is for
    std::vector<KeyReference> keys;
    // An empty default is the empty text (INI keys); otherwise there is none.
    bool emptyDefaultIsText = true;
};

struct Topic {
    std::string heading;
    std::string text;  // Markdown
};

struct FormatReference {
    std::string name;  // "launcher", as padsim format takes it
    std::string title;
    std::string introduction;  // Markdown
    std::vector<SectionReference> sections;
    std::vector<Topic> topics;  // after the sections
};

FormatReference LauncherReference();
FormatReference GuidanceReference();
FormatReference SpacecraftReference();
FormatReference TowerReference();
FormatReference ScenarioReference();

// The formats padsim format knows, in the order of its help.
const std::vector<std::string>& FormatNames();
// false when name is none of FormatNames().
bool FindReference(const std::string& name, FormatReference& reference);

std::string ReferenceMarkdown(const FormatReference& reference);
// {"format", "title", "keys": [{section, key, kind, unit, default, meaning}]}
nlohmann::json ReferenceJson(const FormatReference& reference);

}  // namespace padsim::format
