#include "check/LauncherModel.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "ConfigText.h"
#include "check/ConfigFormat.h"
#include "platform/CaseInsensitive.h"

namespace padsim::check {

using multistage::BoosterGroupRec;
using multistage::ConfigKey;
using multistage::ConfigKeys;
using multistage::ConfigSection;
using multistage::InterstageRec;
using multistage::IspFromBurnTime;
using multistage::MaxBoosterGroups;
using multistage::MaxBoostersPerGroup;
using multistage::MaxFairingPieces;
using multistage::MaxPayloadMeshes;
using multistage::MaxPayloads;
using multistage::MaxStages;
using multistage::PayloadRec;
using multistage::StageRec;
using multistage::StoreConfigValue;
using multistage::ValueKind;

namespace {

const ConfigKey* KeyOf(ConfigSection section, const std::string& name) {
    for (const ConfigKey& key : ConfigKeys) {
        if (key.section == section && sim::EqualIgnoringCase(key.key, name)) return &key;
    }
    return nullptr;
}

// ENG_n: its number, or 0.
int EngineNumber(const std::string& key) {
    if (key.size() < 5 || !sim::EqualIgnoringCase(key.substr(0, 4), "ENG_")) return 0;
    const std::string digits = key.substr(4);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.empty() || digits.size() > 3) return 0;
    return std::stoi(digits);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> elements;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = text.find(';', start);
        elements.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos) break;
        start = stop + 1;
    }
    return elements;
}

template <class Record, std::size_t N>
void StoreEngine(Record& record, std::array<VECTOR3, N>& engines, int number, const std::string& value) {
    if (number < 1 || number > static_cast<int>(N) || value.empty()) return;
    config_text::ParseVector(value.c_str(), engines[number - 1]);
    if (number == record.engineCount + 1) record.engineCount = number;
}

}  // namespace

LauncherModel LauncherModelFromLookups(const std::vector<sim::ProfileLookup>& lookups) {
    LauncherModel model;
    bool fairingRead = false;
    for (const sim::ProfileLookup& lookup : lookups) {
        const std::optional<SectionMatch> match = MatchSection(LauncherFormat(), lookup.section);
        if (!match) continue;
        const auto section = static_cast<ConfigSection>(match->format->id);
        const int n = match->number;
        const ConfigKey* key = KeyOf(section, lookup.key);
        const int engine = EngineNumber(lookup.key);
        const char* text = lookup.value.c_str();
        // A numbered section counts once the reader asks it for more than its list key.
        const bool listKey = sim::EqualIgnoringCase(lookup.key, match->format->listKey);
        switch (section) {
            case ConfigSection::Misc:
                if (sim::EqualIgnoringCase(lookup.key, "COG")) model.cog = config_text::ParseNumber(text);
                if (sim::EqualIgnoringCase(lookup.key, "TELEMETRY")) model.telemetry = config_text::ParseInteger(text);
                if (sim::EqualIgnoringCase(lookup.key, "FOCUS")) {
                    model.focusPayload = config_text::ParseInteger(text);
                    model.focusLine = lookup.line;
                }
                break;
            case ConfigSection::BoosterGroup: {
                if (n > MaxBoosterGroups) break;
                BoosterGroupRec& group = model.boosters[n - 1];
                if (listKey) {
                    model.boostersInFile[n - 1] = config_text::ParseInteger(text);
                    group.count = std::min(model.boostersInFile[n - 1], MaxBoostersPerGroup);
                    break;
                }
                model.boosterCount = std::max(model.boosterCount, n);
                if (engine > 0) StoreEngine(group, group.engines, engine, lookup.value);
                else if (key && sim::EqualIgnoringCase(key->key, "BurnTime")) model.boosterBurnTimes[n - 1] = config_text::ParseNumber(text);
                else if (key) StoreConfigValue(group, *key, text);
                break;
            }
            case ConfigSection::Stage: {
                if (n > MaxStages) break;
                StageRec& stage = model.stages[n - 1];
                if (!listKey) model.stageCount = std::max(model.stageCount, n);
                if (engine > 0) StoreEngine(stage, stage.engines, engine, lookup.value);
                else if (key && sim::EqualIgnoringCase(key->key, "BurnTime")) model.stageBurnTimes[n - 1] = config_text::ParseNumber(text);
                else if (key) StoreConfigValue(stage, *key, text);
                break;
            }
            case ConfigSection::Interstage: {
                if (n > MaxStages) break;
                InterstageRec& piece = model.interstages[n - 1];
                if (key) StoreConfigValue(piece, *key, text);
                if (!listKey) model.stages[n - 1].hasInterstage = 1;
                break;
            }
            case ConfigSection::Fairing:
                if (listKey) {
                    model.fairingPiecesInFile = config_text::ParseInteger(text);
                    model.fairing.count = std::min(model.fairingPiecesInFile, MaxFairingPieces);
                    break;
                }
                fairingRead = true;
                if (key) StoreConfigValue(model.fairing, *key, text);
                break;
            case ConfigSection::Payload: {
                if (n > MaxPayloads) break;
                PayloadRec& payload = model.payloads[n - 1];
                if (!listKey) model.payloadCount = std::max(model.payloadCount, n);
                if (key && key->kind == ValueKind::MeshList) {
                    const std::vector<std::string> names = SplitList(lookup.value);
                    payload.meshCount = std::min(static_cast<int>(names.size()), MaxPayloadMeshes);
                    for (int m = 0; m < payload.meshCount; ++m) model.payloadMeshNames[n - 1][m] = names[m];
                } else if (key && key->kind == ValueKind::VectorList) {
                    const std::vector<std::string> elements = SplitList(lookup.value);
                    for (int m = 0; m < payload.meshCount; ++m) {
                        payload.offsets[m] = VECTOR3{0, 0, 0};
                        if (m < static_cast<int>(elements.size())) config_text::ParseVector(elements[m].c_str(), payload.offsets[m]);
                    }
                } else if (key) {
                    StoreConfigValue(payload, *key, text);
                }
                break;
            }
            case ConfigSection::TextureList:
                if (!lookup.value.empty()) model.exhaustTextures.push_back(lookup.value);
                break;
            case ConfigSection::ParticleStream:
                break;
        }
    }
    if (!fairingRead) model.fairing.count = 0;
    for (int g = 0; g < model.boosterCount; ++g) {
        BoosterGroupRec& group = model.boosters[g];
        group.isp = IspFromBurnTime(model.boosterBurnTimes[g], group.thrust, group.fuelMass);
    }
    for (int s = 0; s < model.stageCount; ++s) {
        StageRec& stage = model.stages[s];
        stage.isp = IspFromBurnTime(model.stageBurnTimes[s], stage.thrust, stage.fuelMass);
    }
    return model;
}

double LiftOffMass(const LauncherModel& model) {
    double mass = 0;
    for (int g = 0; g < model.boosterCount; ++g) {
        const BoosterGroupRec& group = model.boosters[g];
        mass += group.count * (group.fuelMass + group.emptyMass);
    }
    for (int s = 0; s < model.stageCount; ++s) {
        mass += model.stages[s].fuelMass + model.stages[s].emptyMass;
        if (model.stages[s].hasInterstage) mass += model.interstages[s].emptyMass;
    }
    if (model.fairing.count >= 1) mass += model.fairing.count * model.fairing.emptyMass;
    for (int p = 0; p < model.payloadCount; ++p) mass += model.payloads[p].mass;
    return mass;
}

}  // namespace padsim::check
