/*
 * Rebuilds the launcher's records from the recorded questions and answers of a module run, without
 * going back to the file. The multistage reader is run again on a source that replays those
 * answers, so its own limits and conversions apply. A second pass over the same lookups then adds
 * values as the file has them, which the findings compare with the records. The lift-off mass is
 * added up from the finished records.
 */
#include "check/LauncherModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ConfigText.h"
#include "check/ConfigFormat.h"
#include "padsim/CaseInsensitive.h"

namespace padsim::check {

using multistage::BoosterGroupRec;
using multistage::ConfigKey;
using multistage::ConfigKeys;
using multistage::ConfigSection;
using multistage::MaxBoosterGroups;
using multistage::MaxPayloadMeshes;
using multistage::MaxPayloads;
using multistage::MaxStages;
using multistage::ValueKind;

namespace {

// The answer the module got for section/key, as it asked them: the reader
// asks the same names again, so the replay gives it the same values.
const sim::ProfileLookup* Answer(const std::vector<sim::ProfileLookup>& lookups, sim::ProfileLookupKind kind,
                                 const char* section, const char* key) {
    // The first match wins, and names are compared with their letter case. The kind is part of the
    // match because one key can be asked for both as text and as a number. The result points into
    // the vector, which must not change while it is in use.
    for (const sim::ProfileLookup& lookup : lookups) {
        if (lookup.kind == kind && lookup.section == section && lookup.key == key) return &lookup;
    }
    return nullptr;
}

void ReplayText(const void* context, const char* section, const char* key, const char* defaultText, char* buffer,
                std::uint32_t size) {
    // With size 0 there is no room even for the terminating zero, and size - 1 below would wrap
    // round to a huge number.
    if (size == 0) return;
    const auto& lookups = *static_cast<const std::vector<sim::ProfileLookup>*>(context);
    const sim::ProfileLookup* answer = Answer(lookups, sim::ProfileLookupKind::Text, section, key);
    const std::string text = answer != nullptr ? answer->value : std::string(defaultText);
    // A longer answer is cut to leave room for the terminating zero: with size 8, a text of ten
    // characters keeps seven.
    const std::size_t kept = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), kept);
    buffer[kept] = '\0';
}

int ReplayCount(const void* context, const char* section, const char* key) {
    const auto& lookups = *static_cast<const std::vector<sim::ProfileLookup>*>(context);
    // A count that was never asked for reads as 0.
    const sim::ProfileLookup* answer = Answer(lookups, sim::ProfileLookupKind::Integer, section, key);
    // Recorded as the signed decimal text of what the module received.
    return answer != nullptr ? static_cast<int>(std::strtol(answer->value.c_str(), nullptr, 10)) : 0;
}

// The table holds numbered keys as patterns such as "ENG_%d", so a lookup of ENG_1 finds nothing
// here. Callers have to expect null.
const ConfigKey* KeyOf(ConfigSection section, const std::string& name) {
    for (const ConfigKey& key : ConfigKeys) {
        if (key.section == section && sim::EqualIgnoringCase(key.key, name)) return &key;
    }
    return nullptr;
}

}  // namespace

LauncherModel LauncherModelFromLookups(const std::vector<sim::ProfileLookup>& lookups) {
    LauncherModel model;
    multistage::ConfigSource source;
    source.context = &lookups;
    source.text = &ReplayText;
    source.count = &ReplayCount;
    source.hostEffects = false;
    multistage::ReadLauncherRecords(model, source);

    // What the records keep only after their limits and conversions: the
    // file as written, for the findings.
    for (const sim::ProfileLookup& lookup : lookups) {
        // Lookups in sections the launcher format does not know are passed over.
        const std::optional<SectionMatch> match = MatchSection(LauncherFormat(), lookup.section);
        if (!match) continue;
        // The cast is sound because the format stores each section's enumeration value as its id.
        const auto section = static_cast<ConfigSection>(match->format->id);
        const int n = match->number;
        const ConfigKey* key = KeyOf(section, lookup.key);
        const bool listKey = sim::EqualIgnoringCase(lookup.key, match->format->listKey);
        const bool burnTime = key != nullptr && sim::EqualIgnoringCase(key->key, "BurnTime");
        switch (section) {
            case ConfigSection::Misc:
                if (sim::EqualIgnoringCase(lookup.key, "FOCUS")) {
                    // The line is kept beside the value so that a FOCUS written in the file can be
                    // told from one that came from the default.
                    model.focusLine = lookup.line;
                    model.focusInFile = config_text::ParseInteger(lookup.value.c_str());
                }
                break;
            case ConfigSection::BoosterGroup:
                // The lookups can hold a group number beyond the arrays; without this test the n -
                // 1 below would write past their end. Stages and payloads are guarded in the same
                // way.
                if (n > MaxBoosterGroups) break;
                if (listKey) model.boostersInFile[n - 1] = config_text::ParseInteger(lookup.value.c_str());
                if (burnTime) model.boosterBurnTimes[n - 1] = config_text::ParseNumber(lookup.value.c_str());
                break;
            case ConfigSection::Stage:
                if (n <= MaxStages && burnTime)
                    model.stageBurnTimes[n - 1] = config_text::ParseNumber(lookup.value.c_str());
                break;
            case ConfigSection::Fairing:
                if (listKey) model.fairingPiecesInFile = config_text::ParseInteger(lookup.value.c_str());
                break;
            case ConfigSection::Payload:
                // Picks the key by its kind, not its name, so renaming it in the table does no
                // harm here.
                if (n <= MaxPayloads && key != nullptr && key->kind == ValueKind::MeshList) {
                    char element[multistage::NameSize];
                    std::size_t position = 0;
                    bool more = true;
                    for (int m = 0; more && m < MaxPayloadMeshes; ++m) {
                        // The element is stored even when SplitList returns false; the flag only
                        // stops the next round. Testing it before the store would lose that
                        // element. The list is also cut off at MaxPayloadMeshes.
                        more = multistage::SplitList(lookup.value.c_str(), position, element, sizeof element);
                        model.payloadMeshNames[n - 1][m] = element;
                    }
                }
                break;
            case ConfigSection::TextureList:
                // An empty answer names no texture and is left out, so the list holds only names
                // that can be matched.
                if (!lookup.value.empty()) model.exhaustTextures.push_back(lookup.value);
                break;
            case ConfigSection::Interstage:
            // Listed so that every section is named in the switch; the records already hold what
            // is needed of these two.
            case ConfigSection::ParticleStream: break;
        }
    }
    return model;
}

// Uses the counts the module kept, not those in the file, so boosters beyond the limit add no
// mass.
double LiftOffMass(const LauncherModel& model) {
    double mass = 0;
    for (int g = 0; g < model.boosterCount; ++g) {
        const BoosterGroupRec& group = model.boosters[g];
        // Masses are per booster: four with 10000 kg of propellant and 2000 kg empty add 48000 kg.
        mass += group.count * (group.fuelMass + group.emptyMass);
    }
    for (int s = 0; s < model.stageCount; ++s) {
        mass += model.stages[s].fuelMass + model.stages[s].emptyMass;
        // An interstage shares the index of its stage and counts only where the stage has one.
        if (model.stages[s].hasInterstage) mass += model.interstages[s].emptyMass;
    }
    // The mass is per piece, so two pieces of 500 kg add 1000 kg.
    if (model.fairing.count >= 1) mass += model.fairing.count * model.fairing.emptyMass;
    for (int p = 0; p < model.payloadCount; ++p) mass += model.payloads[p].mass;
    return mass;
}

}  // namespace padsim::check
