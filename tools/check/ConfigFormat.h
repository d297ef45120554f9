#pragma once
// A configuration format as check walks it: the sections a module reads,
// how numbered sections are named and where they end, and each key's kind
// and the condition under which it is read. Both formats are built from the
// modules' own key tables (LauncherFormat, SpacecraftFormat), never written
// out a second time here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace padsim::check {

enum class ValueForm {
    Number,        // leading decimal number; none: 0
    Integer,       // leading decimal integer; none: 0
    WholeNumber,   // a number whose fraction is dropped
    Degrees,       // a number of degrees
    Vector,        // "(x,y,z)"
    ScaleFactors,  // a vector whose factors are raised to at least 0.001
    Pair,          // "(a,b)"
    Text,          // a name, cut to textLimit characters
    Choice,        // one of choices, letter case counting
    AxisLetter,    // X, Y or Z as the first character
    KeyLetter,     // the key that toggles an animation sequence
    GroupList,     // mesh-group indices separated by commas
    MeshList,      // mesh names separated by ';'
    VectorList,    // vectors separated by ';'
};

struct KeyFormat {
    std::string name;  // a numbered key: its name up to the number ("ENG_")
    ValueForm form = ValueForm::Text;
    std::string defaultText;   // as the reader passes it
    bool defaultMade = false;  // the default is made from other values (no text here)
    bool numbered = false;     // "ENG_1", "ENG_2", ... up to the first empty one
    int firstNumber = 1;
    std::string condition;  // when it is not always read: when it is, for a user
    std::vector<std::string> choices;
    std::size_t textLimit = 255;  // characters the module keeps
    int listLimit = 0;            // MeshList: elements the module reads, 0 for no limit
    std::string unit;             // of the value as written; empty when it has none
    std::string meaning;          // one line for the author of a file
};

struct SectionFormat {
    int id = 0;          // the module's own section kind
    std::string label;   // "stage", "booster group", ...
    std::string about;   // what the section is for
    std::string prefix;  // a single section's whole name, or a family's name up to the number
    bool numbered = false;
    bool pairNumbered = false;  // named with k followed by k + 1 ("SEPARATION_12")
    int firstNumber = 1;
    int limit = 1;           // sections of the family the module reads at most
    bool endsAtGap = false;  // the family ends at the first number whose list key is empty
    std::string listKey;     // the key whose value decides whether the section counts
    std::vector<KeyFormat> keys;
};

struct ConfigFormat {
    std::string moduleName;  // "multistage"
    std::string what;        // "launcher", "spacecraft"
    std::vector<SectionFormat> sections;
};

const ConfigFormat& LauncherFormat();
const ConfigFormat& SpacecraftFormat();

struct SectionMatch {
    const SectionFormat* format = nullptr;
    int number = 0;  // 0 for a single section
};

// The family a section name belongs to, numbers past the limit included.
// Numbers are written as the module writes them ("STAGE_1", not "STAGE_01").
std::optional<SectionMatch> MatchSection(const ConfigFormat& format, std::string_view name);
std::string SectionName(const SectionFormat& section, int number);

struct KeyMatch {
    const KeyFormat* format = nullptr;
    int number = 0;  // of a numbered key
};
std::optional<KeyMatch> MatchKey(const SectionFormat& section, std::string_view key);
std::string KeyName(const KeyFormat& key, int number);

// "[STAGE_1]"
std::string Bracketed(std::string_view sectionName);

}  // namespace padsim::check
