// The launcher's format, taken from the multistage reader's own tables.

#include <cstring>

#include "check/ConfigFormat.h"
#include "multistage/ConfigReader.h"
#include "multistage/ModuleTables.h"

namespace padsim::check {

using multistage::ChoiceList;
using multistage::ChoicesOf;
using multistage::ConfigKey;
using multistage::ConfigKeys;
using multistage::ConfigSection;
using multistage::ConfigSections;
using multistage::ConfigSectionSpec;
using multistage::ExhaustTextureNameSize;
using multistage::ExhaustTextureTable;
using multistage::KeyCondition;
using multistage::MaxPayloadMeshes;
using multistage::NameSize;
using multistage::ShortNameSize;
using multistage::ValueKind;

namespace {

// Numbered families that end at the first section whose list key is empty;
// the interstage pieces are read one per stage instead.
bool EndsAtGap(ConfigSection section) {
    // A kind not named here gives false, so a new numbered family that ends at a gap has to be
    // added by hand.
    return section == ConfigSection::BoosterGroup || section == ConfigSection::Stage ||
           section == ConfigSection::Payload || section == ConfigSection::ParticleStream;
}

const char* ConditionOf(KeyCondition condition) {
    // There is no default case, so a compiler can warn when KeyCondition gains a value. The return
    // after the switch serves values outside the enumeration.
    switch (condition) {
        case KeyCondition::Always: return "";
        case KeyCondition::WithEngines: return "it is read only when engine positions (ENG_1, ...) are given";
        case KeyCondition::WithPayloads: return "it is read only when at least one payload is read";
    }
    return "";
}

// Turns one row of the reader's key table into the form the checks use. Several kinds fall
// together into one form, and the limits come along so that a value too long for its record can be
// told.
KeyFormat KeyFormatOf(const ConfigKey& key) {
    KeyFormat format;
    format.name = key.key;
    format.defaultText = key.defaultText != nullptr ? key.defaultText : "";
    // A null default and an empty one mean different things. Null is turned into "" above, because
    // a std::string cannot be made from a null pointer, and this flag keeps the difference.
    format.defaultMade = key.defaultText == nullptr;
    format.condition = ConditionOf(key.condition);
    format.unit = key.unit;
    format.meaning = key.meaning;
    switch (key.kind) {
        case ValueKind::Number: format.form = ValueForm::Number; break;
        case ValueKind::Integer:
        // Count and Integer share a form, so the distinction between them is lost from here on.
        case ValueKind::Count: format.form = ValueForm::Integer; break;
        case ValueKind::Text:
        case ValueKind::ParticleTexture:
            format.form = ValueForm::Text;
            // One less than the array size leaves room for the terminating zero; the limits for
            // short and texture names are made the same way.
            format.textLimit = NameSize - 1;
            break;
        case ValueKind::ShortText:
            format.form = ValueForm::Text;
            format.textLimit = ShortNameSize - 1;
            break;
        case ValueKind::StreamName:
            format.form = ValueForm::Text;
            format.textLimit = 31;
            break;
        case ValueKind::Vector: format.form = ValueForm::Vector; break;
        case ValueKind::EngineList: format.form = ValueForm::Vector; break;
        case ValueKind::MeshList:
            format.form = ValueForm::MeshList;
            format.listLimit = MaxPayloadMeshes;
            break;
        case ValueKind::VectorList: format.form = ValueForm::VectorList; break;
        case ValueKind::TextureNames:
            format.form = ValueForm::Text;
            format.textLimit = ExhaustTextureNameSize - 1;
            break;
        case ValueKind::Lighting:
        case ValueKind::LevelMap:
        case ValueKind::AtmosphereMap: {
            format.form = ValueForm::Choice;
            // The words are copied from the reader's own list, so a choice added there appears
            // here without a change.
            const ChoiceList choices = ChoicesOf(key.kind);
            for (int i = 0; i < choices.count; ++i) format.choices.emplace_back(choices.names[i]);
            break;
        }
    }
    // "ENG_%d", "TEX_%d": numbered keys read from 1 up to the first empty one.
    const std::size_t number = format.name.find("%d");
    if (number != std::string::npos) {
        // Erases from the mark to the end: "ENG_%d" has it at 4 and becomes "ENG_". Anything after
        // the mark would be lost too.
        format.name.erase(number);
        format.numbered = true;
        format.firstNumber = 1;
    }
    return format;
}

// Walks the section table and gathers each section's keys from the key table, keeping the order of
// both. A row added to either table is picked up here.
ConfigFormat MakeLauncherFormat() {
    ConfigFormat format;
    format.moduleName = "multistage";
    format.what = "launcher";
    for (const ConfigSectionSpec& spec : ConfigSections) {
        SectionFormat section;
        section.id = static_cast<int>(spec.section);
        section.label = spec.label;
        section.about = spec.meaning;
        section.prefix = spec.pattern;
        section.limit = spec.limit;
        const std::size_t number = section.prefix.find("%d");
        if (number != std::string::npos) {
            section.numbered = true;
            // Looks for a second mark just past the first, and must do so before the erase, which
            // removes both. In a pattern such as "A_%d%d" the first is at 2, the search starts at
            // 4 and finds the other, and the prefix becomes "A_".
            section.pairNumbered = section.prefix.find("%d", number + 2) != std::string::npos;
            section.prefix.erase(number);
            section.firstNumber = 1;
        }
        section.endsAtGap = EndsAtGap(spec.section);
        for (const ConfigKey& key : ConfigKeys) {
            if (key.section != spec.section) continue;
            section.keys.push_back(KeyFormatOf(key));
        }
        // The first row of a section in ConfigKeys is its list key, so reordering the table
        // changes which key this is. A numbered key appears here with its mark already removed.
        if (!section.keys.empty()) section.listKey = section.keys.front().name;
        format.sections.push_back(std::move(section));
    }
    return format;
}

}  // namespace

const ConfigFormat& LauncherFormat() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The language makes this first build happen once even when several threads call together.
    static const ConfigFormat format = MakeLauncherFormat();
    return format;
}

}  // namespace padsim::check
