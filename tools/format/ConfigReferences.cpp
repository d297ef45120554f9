/*
 * Turns the format tables that check walks into the sections a printed reference is made of.
 * ConfigSections goes through the sections and their keys in table order, and the helpers put into
 * words what the table holds as flags and numbers: KindName the form of a value, SectionTitle the
 * family name of numbered sections, Numbering the range they are read in. IniRules adds the prose
 * that explains those kinds, so its wording and KindName's have to agree.
 */
#include "format/ConfigReferences.h"

#include <cctype>

namespace padsim::format {

namespace {

// The switch has no default, which lets a compiler warn when a new form is not named here. The
// return after it serves a value outside the enumeration.
std::string KindName(const check::KeyFormat& key) {
    using F = check::ValueForm;
    switch (key.form) {
        case F::Number: return "number";
        case F::Integer: return "integer";
        case F::WholeNumber: return "number, fraction dropped";
        case F::Degrees: return "number";
        case F::Vector: return "vector";
        case F::ScaleFactors: return "vector";
        case F::Pair: return "pair";
        case F::Text:
            // 255 is the general limit that IniRules states for text, so only a shorter one is
            // spelled out: a limit of 63 gives "text, up to 63 characters".
            return key.textLimit < 255 ? "text, up to " + std::to_string(key.textLimit) + " characters" : "text";
        case F::Choice: {
            std::string names;
            // The separator goes before each name but the first, so choices A and B give "one of
            // A, B".
            for (const std::string& choice : key.choices) names += (names.empty() ? "" : ", ") + choice;
            return "one of " + names;
        }
        case F::AxisLetter: return "axis letter";
        case F::KeyLetter: return "key letter";
        case F::GroupList: return "list of integers";
        case F::MeshList:
            // A limit of 0 or less means that there is none to mention.
            return key.listLimit > 0 ? "list of names, up to " + std::to_string(key.listLimit) : "list of names";
        case F::VectorList: return "list of vectors";
    }
    return "text";
}

// A numbered family is listed once under a placeholder: the prefix BOOSTER_ becomes "BOOSTER_n",
// or ends in "kl" when the number is a pair of stages. Format_test.cpp builds the name by the same
// rule to find its keys, so the two must change together.
std::string SectionTitle(const check::SectionFormat& section) {
    if (!section.numbered) return section.prefix;
    return section.prefix + (section.pairNumbered ? "kl" : "n");
}

std::string Numbering(const check::SectionFormat& section) {
    if (!section.numbered) return "";
    if (section.pairNumbered) {
        return " One per stage: k is the stage below and l = k + 1 the stage above (" + check::SectionName(section, 1) +
               ", " + check::SectionName(section, 2) + ", ...).";
    }
    const std::string first = check::SectionName(section, section.firstNumber);
    // The limit is a count, not the last number: from 1 with a limit of 5 the last section is 1 +
    // 5 - 1 = 5.
    const std::string last = check::SectionName(section, section.firstNumber + section.limit - 1);
    std::string text = " Read from " + first + " up to " + last;
    if (section.endsAtGap) text += "; the first that does not count (see " + section.listKey + ") ends them";
    return text + ".";
}

}  // namespace

std::vector<SectionReference> ConfigSections(const check::ConfigFormat& format) {
    std::vector<SectionReference> sections;
    for (const check::SectionFormat& section : format.sections) {
        SectionReference reference;
        reference.name = SectionTitle(section);
        std::string about = section.about;
        // An empty text has no first character to raise. The cast to unsigned char is needed
        // because toupper is undefined for negative values, which a plain char may hold.
        if (!about.empty()) about[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(about[0])));
        reference.about = about + "." + Numbering(section);
        for (const check::KeyFormat& key : section.keys) {
            KeyReference k;
            k.section = reference.name;
            // The name ends in "n" for a numbered key, and the meaning below shows where the
            // numbers start: a key X numbered from 0 is listed as "Xn" with "(X0, X1, ...)".
            k.key = key.numbered ? key.name + "n" : key.name;
            k.kind = KindName(key);
            k.unit = key.unit;
            k.defaultText = key.defaultText;
            k.meaning = key.meaning;
            if (key.numbered) {
                k.meaning += " (" + key.name + std::to_string(key.firstNumber) + ", " + key.name +
                             std::to_string(key.firstNumber + 1) + ", ...)";
            }
            // Comes last, so that the condition follows the numbers as well as the meaning.
            if (!key.condition.empty()) k.meaning += "; " + key.condition;
            reference.keys.push_back(std::move(k));
        }
        sections.push_back(std::move(reference));
    }
    return sections;
}

// This is Markdown: the blank lines made by the doubled line ends keep the list of kinds apart
// from the paragraphs. The committed docs are compared with the printed text to the letter, so a
// change of wording here means printing the docs that contain it again.
std::string IniRules() {
    return "The file is an INI file: `[SECTION]` lines, then `KEY=value` lines. Section and key names match "
           "without regard to letter case; blanks around a key and its value are dropped; a line starting with "
           "`;` is a comment (there are no comments after a value). A missing section or key gives the default; "
           "a key written with an empty value gives the empty text, not the default. The first of two keys of "
           "the same name wins, and only the first of two sections of the same name is read: every key of the "
           "second is ignored. A `[SECTION` line without its `]` is no header, so its keys stay in the section "
           "above. These are Windows' rules, which the simulator reads the file by (docs/platform.md).\n\n"
           "Value kinds:\n\n"
           "- number: a decimal number; reading stops at the first character that cannot continue it, and text "
           "without a number reads as 0 (`12km` is 12, `km` is 0);\n"
           "- integer: likewise, a whole number;\n"
           "- vector: `(x,y,z)`: three numbers in parentheses, separated by commas. Blanks may stand before a "
           "number but not before a comma: `(1, 2, 3)` is (1,2,3), `(1 ,2,3)` and `1,2,3` are (0,0,0). Anything "
           "short of three numbers is (0,0,0), not partly filled;\n"
           "- pair: `(a,b)` in the same way;\n"
           "- list: elements separated by `;` (`A;B`), each element of the kind named;\n"
           "- text: as written, up to 255 characters unless a shorter limit is given.\n\n"
           "File names (meshes, textures) are relative to the host folder's `Meshes` and `Textures` folders, "
           "without their endings, `\\` or `/` between folders, letter case not counting. `padsim check FILE` "
           "reads a file through its module and reports every key it does not read, every value it does not "
           "read as written and every number a gap in the sections hides.";
}

}  // namespace padsim::format
