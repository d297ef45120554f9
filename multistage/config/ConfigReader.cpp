/*
 * Fills the launcher's records from a configuration source, walking the key table section by
 * section, and loads the meshes, textures and particle streams they name. ReadLauncherConfig wraps
 * a profile file as a ConfigSource, and ReadLauncherRecords then runs the section readers in a
 * fixed order. Each reader decides whether its section exists, lets ReadKeys store the plain keys,
 * and handles lists and derived values itself. Interstages need the stages read first, and the
 * late misc keys come after the payloads. Without hostEffects only the records are filled: mesh
 * handles are null and the module's texture and stream tables are not touched.
 */
#include "multistage/ConfigReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "ConfigText.h"
#include "OrbiterAPI.h"
#include "Platform.h"
#include "multistage/ModuleTables.h"
#include "multistage/PieceNames.h"

namespace multistage {
namespace {

// The size ConfigFile::Text assumes for a buffer; one of another size must pass its own, as the
// stream name does.
constexpr std::uint32_t ValueSize = 256;
constexpr std::uint32_t StreamNameBufferSize = 32;  // NAME: at most 31 characters
constexpr int SectionNameSize = 32;
constexpr int StreamSectionLimit = 10;
constexpr int TextureKeyLimit = 10;

// Keeps a reference to the source, which must outlive it.
struct ConfigFile {
    const ConfigSource& source;

    void Text(const char* section, const char* key, const char* defaultText, char* buffer,
              std::uint32_t size = ValueSize) const {
        source.text(source.context, section, key, defaultText != nullptr ? defaultText : "", buffer, size);
    }
    int Count(const char* section, const char* key) const { return source.count(source.context, section, key); }
    MESHHANDLE LoadMesh(const char* name) const { return source.hostEffects ? oapiLoadMeshGlobal(name) : nullptr; }
};

void ProfileText(const void* path, const char* section, const char* key, const char* defaultText, char* buffer,
                 std::uint32_t size) {
    GetPrivateProfileStringA(section, key, defaultText, buffer, size, static_cast<const char*>(path));
}

int ProfileCount(const void* path, const char* section, const char* key) {
    // The profile reader answers unsigned; "-1" comes back as its two's complement.
    return static_cast<int>(GetPrivateProfileIntA(section, key, 0, static_cast<const char*>(path)));
}

template <class Record>
void StoreCount(Record& record, const ConfigKey& key, int value) {
    if (auto integer = ConfigFieldAs<int Record::*>(key.field)) record.*(*integer) = value;
}

// Walks the section's keys in table order. special(key) takes the keys that
// need their section's own handling and returns true for them.
template <class Record, class Special>
void ReadKeys(Record& record, ConfigSection section, const char* sectionName, const ConfigFile& file,
              Special&& special) {
    char value[ValueSize];
    // Table order matters: a WithEngines key is tested against the engineCount that the engine
    // list key sets in this same walk, and payload offsets need the meshCount their mesh list
    // sets, so those list keys must come first.
    for (const ConfigKey& key : ConfigKeys) {
        if (key.section != section) continue;
        // Records without an engineCount member drop the condition at compile time and read the
        // key regardless.
        if constexpr (requires { record.engineCount; }) {
            if (key.condition == KeyCondition::WithEngines && record.engineCount < 1) continue;
        }
        if (special(key)) continue;
        if (key.kind == ValueKind::Count) {
            StoreCount(record, key, file.Count(sectionName, key.key));
            continue;
        }
        file.Text(sectionName, key.key, key.defaultText, value);
        StoreConfigValue(record, key, value);
    }
}

// ENG_1, ENG_2, ... up to the first empty value; positions beyond the
// record's room are ignored.
template <std::size_t N>
int ReadEngines(const ConfigFile& file, const char* sectionName, std::array<VECTOR3, N>& engines) {
    int count = 0;
    char key[16];
    char value[ValueSize];
    for (int i = 1; count < static_cast<int>(N); ++i) {
        std::snprintf(key, sizeof(key), "ENG_%d", i);
        file.Text(sectionName, key, "", value);
        // A gap ends the list: ENG_1, ENG_2 and ENG_4 give 2 engines.
        if (value[0] == '\0') break;
        config_text::ParseVector(value, engines[count++]);
    }
    return count;
}

double ReadBurnTime(const ConfigFile& file, const char* sectionName, const ConfigKey& key) {
    char value[ValueSize];
    file.Text(sectionName, key.key, key.defaultText, value);
    return config_text::ParseNumber(value);
}

// The keys of a booster group or a stage; its engine positions are read as
// a list, and its burn time gives the isp with its thrust and fuel.
template <class Record>
void ReadEngineKeys(Record& record, ConfigSection section, const char* sectionName, const ConfigFile& file) {
    double burnTime = 0;
    ReadKeys(record, section, sectionName, file, [&](const ConfigKey& key) {
        if (key.kind == ValueKind::EngineList) {
            record.engineCount = ReadEngines(file, sectionName, record.engines);
            return true;
        }
        if (std::strcmp(key.key, "BurnTime") == 0) {
            burnTime = ReadBurnTime(file, sectionName, key);
            return true;
        }
        return false;
    });
    // Worked out after the walk, when thrust and fuel mass are stored wherever their keys stand in
    // the table; a skipped BurnTime leaves 0 and so an isp of 0.
    record.isp = IspFromBurnTime(burnTime, record.thrust, record.fuelMass);
}

// Callers cap count to the array's size first; piece j goes to slot j - 1, and a count below 1
// loads nothing.
void LoadNumberedMeshes(const ConfigFile& file, const char* baseName, int count, MESHHANDLE* meshes) {
    char name[NameSize];
    for (int j = 1; j <= count; ++j) {
        PieceName(name, baseName, j);
        meshes[j - 1] = file.LoadMesh(name);
    }
}

void ReadBoosterGroups(LauncherRecords& records, const ConfigFile& file) {
    char sectionName[SectionNameSize];
    for (int i = 1; i <= MaxBoosterGroups; ++i) {
        std::snprintf(sectionName, sizeof(sectionName), "BOOSTER_%d", i);
        // The first group without an N of at least 1 ends the search: BOOSTER_1 and BOOSTER_3
        // alone give one group.
        if (file.Count(sectionName, "N") < 1) break;
        BoosterGroupRec& group = records.boosters[i - 1];
        ReadEngineKeys(group, ConfigSection::BoosterGroup, sectionName, file);
        // The cap must come before the mesh loading, which writes one slot per booster.
        group.count = std::min(group.count, MaxBoostersPerGroup);
        LoadNumberedMeshes(file, group.meshName, group.count, group.meshes.data());
        records.boosterCount = i;
    }
}

void ReadStages(LauncherRecords& records, const ConfigFile& file) {
    char sectionName[SectionNameSize];
    char meshName[ValueSize];
    for (int i = 1; i <= MaxStages; ++i) {
        std::snprintf(sectionName, sizeof(sectionName), "STAGE_%d", i);
        file.Text(sectionName, "MESHNAME", "", meshName);
        if (meshName[0] == '\0') break;
        StageRec& stage = records.stages[i - 1];
        ReadEngineKeys(stage, ConfigSection::Stage, sectionName, file);
        // Cleared here and set again by ReadInterstages, which therefore has to run afterwards.
        stage.hasInterstage = 0;
        stage.mesh = file.LoadMesh(stage.meshName);
        records.stageCount = i;
    }
}

void ReadInterstages(LauncherRecords& records, const ConfigFile& file) {
    char sectionName[SectionNameSize];
    char meshName[ValueSize];
    // k runs to the last stage too: with 3 stages, SEPARATION_34 is a piece above stage 3. A
    // missing section is skipped and does not end the search, as any stage may lack a piece.
    for (int k = 1; k <= records.stageCount; ++k) {
        std::snprintf(sectionName, sizeof(sectionName), "SEPARATION_%d%d", k, k + 1);
        file.Text(sectionName, "MeshName", "", meshName);
        if (meshName[0] == '\0') continue;
        InterstageRec& piece = records.interstages[k - 1];
        ReadKeys(piece, ConfigSection::Interstage, sectionName, file, [](const ConfigKey&) { return false; });
        piece.mesh = file.LoadMesh(piece.meshName);
        records.stages[k - 1].hasInterstage = 1;
    }
}

void ReadFairing(LauncherRecords& records, const ConfigFile& file) {
    FairingRec& fairing = records.fairing;
    if (file.Count("FAIRING", "N") < 1) {
        fairing.count = 0;
        return;
    }
    ReadKeys(fairing, ConfigSection::Fairing, "FAIRING", file, [](const ConfigKey&) { return false; });
    fairing.count = std::min(fairing.count, MaxFairingPieces);
    LoadNumberedMeshes(file, fairing.meshName, fairing.count, fairing.meshes.data());
}

void ReadPayloadMeshes(const ConfigFile& file, PayloadRec& payload, const char* list) {
    char element[NameSize];
    std::size_t position = 0;
    bool more = true;
    payload.meshCount = 0;
    // Names beyond the record's five meshes are ignored.
    while (more && payload.meshCount < MaxPayloadMeshes) {
        more = SplitList(list, position, element, sizeof(element));
        // Every element takes a slot, even an empty one, so mesh m and offset m stay paired.
        payload.meshes[payload.meshCount++] = file.LoadMesh(element);
    }
}

void ReadPayloadOffsets(PayloadRec& payload, const char* list) {
    char element[ValueSize];
    std::size_t position = 0;
    bool more = true;
    // Runs over the meshes, not the list: three meshes with two offsets put the third at the
    // origin, and surplus offsets are ignored.
    for (int m = 0; m < payload.meshCount; ++m) {
        if (more) {
            more = SplitList(list, position, element, sizeof(element));
            config_text::ParseVector(element, payload.offsets[m]);
        } else {
            payload.offsets[m] = VECTOR3{0, 0, 0};
        }
    }
}

void ReadPayloads(LauncherRecords& records, const ConfigFile& file) {
    char sectionName[SectionNameSize];
    char meshList[ValueSize];
    char value[ValueSize];
    for (int i = 1; i <= MaxPayloads; ++i) {
        std::snprintf(sectionName, sizeof(sectionName), "PAYLOAD_%d", i);
        file.Text(sectionName, "MESHNAME", "", meshList);
        if (meshList[0] == '\0') break;
        PayloadRec& payload = records.payloads[i - 1];
        ReadKeys(payload, ConfigSection::Payload, sectionName, file, [&](const ConfigKey& key) {
            switch (key.kind) {
                case ValueKind::MeshList: ReadPayloadMeshes(file, payload, meshList); return true;
                case ValueKind::VectorList:
                    file.Text(sectionName, key.key, key.defaultText, value);
                    ReadPayloadOffsets(payload, value);
                    return true;
                default: break;
            }
            // A null default would reach the source as an empty text, so the mesh list is passed
            // instead. Any other payload key with a null default that the switch did not take ends
            // up here too, whatever its kind.
            if (key.defaultText == nullptr) {  // Name: the whole mesh list by default
                file.Text(sectionName, key.key, meshList, value);
                StoreConfigValue(payload, key, value);
                return true;
            }
            return false;
        });
        records.payloadCount = i;
    }
}

void ReadMisc(LauncherRecords& records, const ConfigFile& file, bool afterPayloads) {
    ReadKeys(records, ConfigSection::Misc, FirstSectionRead, file, [&](const ConfigKey& key) {
        const bool late = key.condition == KeyCondition::WithPayloads;
        // True skips the key: the first pass leaves out the WithPayloads keys, the second reads
        // only those.
        return late != afterPayloads;
    });
    if (afterPayloads && records.payloadCount < 1) records.focusPayload = -1;
}

void ReadTextureList(const ConfigFile& file) {
    ExhaustTextureTable& table = ModuleExhaustTextures();
    char key[16];
    char name[ValueSize];
    for (int i = 1; i <= TextureKeyLimit; ++i) {
        std::snprintf(key, sizeof(key), "TEX_%d", i);
        file.Text("TEXTURE_LIST", key, "", name);
        if (name[0] == '\0') break;
        // The table outlasts a single read, so a name kept from an earlier one is not registered
        // again. Tested before the capacity, so that a known name does not end the loop when the
        // table is full.
        if (table.Find(name) != nullptr) continue;
        if (table.count >= ExhaustTextureCapacity) break;
        table.Add(name, oapiRegisterExhaustTexture(name));
    }
}

void ReadParticleStreams(const ConfigFile& file) {
    StreamTable& table = ModuleStreams();
    // Added first, so they take their slots before the file's streams can fill the table.
    table.Add("srb_contrail", BuiltInContrail());
    table.Add("srb_exhaust", BuiltInExhaust());

    // One working spec serves all sections: a field that no key sets carries over from the section
    // before.
    PARTICLESTREAMSPEC working = BuiltInExhaust();
    bool contrailTextureRegistered = false;
    char sectionName[SectionNameSize];
    char name[StreamNameBufferSize];
    char value[ValueSize];
    for (int i = 1; i <= StreamSectionLimit; ++i) {
        std::snprintf(sectionName, sizeof(sectionName), "PARTICLESTREAM_%d", i);
        file.Text(sectionName, "NAME", "", name, sizeof(name));
        if (name[0] == '\0') break;
        // Registered only once a stream needs it, so that a file without
        // streams asks the host for no texture.
        if (!contrailTextureRegistered) {
            working.tex = oapiRegisterParticleTexture("Contrail2");
            contrailTextureRegistered = true;
        }
        ReadKeys(working, ConfigSection::ParticleStream, sectionName, file, [&](const ConfigKey& key) {
            if (key.kind == ValueKind::StreamName) return true;
            if (key.kind == ValueKind::ParticleTexture) {
                file.Text(sectionName, key.key, key.defaultText, value);
                // An empty value keeps the texture in use, so such a stream takes that of the
                // stream before, or Contrail2 if it is the first.
                if (value[0] != '\0') working.tex = oapiRegisterParticleTexture(value);
                return true;
            }
            return false;
        });
        working.flags = 0;
        if (table.Add(name, working) == TableAdd::Full) break;
    }
}

}  // namespace

// Cuts out one element and moves position past its ';'. For "ab;c" the calls give "ab" with
// position 3 and true, then "c" with position 4 and false, so the last element comes with false.
// An element too long for the buffer is cut, but position still skips its full length.
bool SplitList(const char* text, std::size_t& position, char* element, std::size_t elementSize) {
    if (elementSize == 0) return false;
    element[0] = '\0';
    if (text == nullptr) return false;
    const char* start = text + std::min(position, std::strlen(text));
    const char* stop = std::strchr(start, ';');
    const std::size_t length = stop != nullptr ? static_cast<std::size_t>(stop - start) : std::strlen(start);
    const std::size_t kept = std::min(length, elementSize - 1);
    std::memcpy(element, start, kept);
    element[kept] = '\0';
    position = static_cast<std::size_t>(start - text) + length + (stop != nullptr ? 1 : 0);
    return stop != nullptr;
}

// Total impulse per unit of fuel: 100 s at 2000000 N on 80000 kg gives 2500. Without fuel the
// answer is 0, not a division by zero.
double IspFromBurnTime(double burnTime, double thrust, double fuelMass) {
    if (fuelMass <= 0.0) return 0.0;
    return burnTime * thrust / fuelMass;
}

// Booster, stage and payload counts are written only for sections found, so the records should
// come in with these at 0.
void ReadLauncherRecords(LauncherRecords& records, const ConfigSource& source) {
    const ConfigFile file{source};
    ReadMisc(records, file, false);
    ReadBoosterGroups(records, file);
    ReadStages(records, file);
    ReadInterstages(records, file);
    ReadFairing(records, file);
    ReadPayloads(records, file);
    ReadMisc(records, file, true);
    if (!source.hostEffects) return;
    ReadTextureList(file);
    ReadParticleStreams(file);
}

void ReadLauncherConfig(LauncherRecords& records, const char* configFile) {
    ConfigSource source;
    source.context = configFile;
    source.text = &ProfileText;
    source.count = &ProfileCount;
    ReadLauncherRecords(records, source);
}

}  // namespace multistage
