// The spacecraft's format, taken from the spacecraft reader's own tables.

#include "check/ConfigFormat.h"
#include "config/ConfigKeys.h"
#include "config/SpacecraftConfig.h"

namespace padsim::check {

namespace {

// Empty text stands for no condition. The switch has no default, so a compiler can warn when a new
// condition is not handled here; the return after it covers values outside the enumeration.
const char* ConditionOf(spacecraft::KeyCondition condition) {
    using C = spacecraft::KeyCondition;
    switch (condition) {
        case C::Always: return "";
        case C::ChuteMeshGiven: return "it is read only when the parachute's MESHNAME is given";
        case C::PayloadsRead: return "it is read only when at least one payload is read";
        case C::Translation: return "it is read only when TYPE is TRANSLATE (letter case counts)";
        case C::Rotation: return "it is read only for a rotation (TYPE neither TRANSLATE nor SCALE)";
        case C::Scaling: return "it is read only when TYPE is SCALE (letter case counts)";
    }
    return "";
}

// Translates the reader's kinds one to one into the checker's forms; a value outside the
// enumeration is treated as plain text, which is why the last return is there.
ValueForm FormOf(spacecraft::ValueKind kind) {
    using K = spacecraft::ValueKind;
    switch (kind) {
        case K::Number: return ValueForm::Number;
        case K::Integer: return ValueForm::Integer;
        case K::WholeNumber: return ValueForm::WholeNumber;
        case K::Degrees: return ValueForm::Degrees;
        case K::Vector: return ValueForm::Vector;
        case K::ScaleFactors: return ValueForm::ScaleFactors;
        case K::Pair: return ValueForm::Pair;
        case K::Text: return ValueForm::Text;
        case K::AxisLetter: return ValueForm::AxisLetter;
        case K::KeyLetter: return ValueForm::KeyLetter;
        case K::GroupList: return ValueForm::GroupList;
    }
    return ValueForm::Text;
}

// Copies the reader's section and key tables into the checker's general form, so a key added to
// those tables appears here without a change. Only a new value kind or condition needs the two
// functions above extended.
ConfigFormat MakeSpacecraftFormat() {
    ConfigFormat format;
    format.moduleName = "spacecraft";
    format.what = "spacecraft";
    for (const spacecraft::SectionSpec& spec : spacecraft::SpacecraftSections()) {
        SectionFormat section;
        section.id = static_cast<int>(spec.kind);
        section.label = spec.about.label;
        section.about = spec.about.meaning;
        section.prefix = spec.name;
        section.numbered = spec.numbered;
        section.firstNumber = 0;
        section.limit = spec.limit;
        for (const spacecraft::KeySpec& key : spec.keys) {
            KeyFormat k;
            k.name = key.name;
            k.form = FormOf(key.kind);
            k.defaultText = key.defaultText != nullptr ? key.defaultText : "";
            // Separates two cases that both leave defaultText empty: a null pointer, where the
            // table has no fixed text, and a default that really is empty text. The gap rule below
            // depends on the difference.
            k.defaultMade = key.defaultText == nullptr;
            k.condition = ConditionOf(key.when);
            k.unit = key.unit;
            k.meaning = key.meaning;
            // One less than the size, since a character array needs a place for its terminating
            // zero.
            k.textLimit = spacecraft::kNameSize - 1;
            section.keys.push_back(std::move(k));
        }
        // The first key in the table is taken as the list key, so the order of keys there matters.
        // The test for emptiness is needed because front() on an empty list is undefined.
        if (!section.keys.empty()) section.listKey = section.keys.front().name;
        // A family whose list key defaults to empty text ends at the first
        // missing section; the flame families read every number.
        section.endsAtGap = spec.numbered && !section.keys.empty() && !section.keys.front().defaultMade &&
                            section.keys.front().defaultText.empty();
        format.sections.push_back(std::move(section));
    }
    return format;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference; the language makes this initialization happen once even with several threads.
const ConfigFormat& SpacecraftFormat() {
    static const ConfigFormat format = MakeSpacecraftFormat();
    return format;
}

}  // namespace padsim::check
