#pragma once
// The launcher configuration file: its sections, its keys and how each is
// read. The tables below are the whole format; the reader walks them, and a
// checker can walk the same tables to tell a user what the reader would do
// with a file.

#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <variant>

#include "ConfigText.h"
#include "multistage/LauncherRecords.h"

namespace multistage {

enum class ConfigSection {
    Misc,            // "MISC"
    BoosterGroup,    // "BOOSTER_%d", 1..10, counts while N >= 1
    Stage,           // "STAGE_%d", 1..10, counts while MESHNAME is not empty
    Interstage,      // "SEPARATION_%d%d" with k and k + 1, one per stage read
    Fairing,         // "FAIRING", a fairing when N >= 1
    Payload,         // "PAYLOAD_%d", 1..10, counts while MESHNAME is not empty
    TextureList,     // "TEXTURE_LIST"
    ParticleStream,  // "PARTICLESTREAM_%d", 1..10, until NAME is empty
};

struct ConfigSectionSpec {
    ConfigSection section;
    const char* pattern;     // printf pattern of the section name
    int limit;               // numbered sections read at most; 1 for single sections
};

inline constexpr ConfigSectionSpec ConfigSections[] = {
    {ConfigSection::Misc, "MISC", 1},
    {ConfigSection::BoosterGroup, "BOOSTER_%d", MaxBoosterGroups},
    {ConfigSection::Stage, "STAGE_%d", MaxStages},
    {ConfigSection::Interstage, "SEPARATION_%d%d", MaxStages},
    {ConfigSection::Fairing, "FAIRING", 1},
    {ConfigSection::Payload, "PAYLOAD_%d", MaxPayloads},
    {ConfigSection::TextureList, "TEXTURE_LIST", 1},
    {ConfigSection::ParticleStream, "PARTICLESTREAM_%d", 10},
};

enum class ValueKind {
    Number,          // leading decimal number; none: 0
    Integer,         // leading decimal integer; none: 0
    Count,           // integer read by the profile reader itself, default 0
    Text,            // a name of up to 255 characters
    ShortText,       // a texture or stream name, cut to 32 characters
    Vector,          // "(x,y,z)"; anything less: (0,0,0)
    EngineList,      // keys "ENG_1", "ENG_2", ... up to the first empty value
    MeshList,        // mesh names separated by ';'
    VectorList,      // vectors separated by ';', one per mesh
    TextureNames,    // keys "TEX_1" ... "TEX_10" up to the first empty value
    StreamName,      // read with room for 31 characters
    Lighting,        // "EMISSIVE", "DIFFUSE"
    LevelMap,        // "LVL_FLAT", "LVL_LIN", "LVL_SQRT", "LVL_PLIN", "LVL_PSQRT"
    AtmosphereMap,   // "ATM_FLAT", "ATM_PLIN", "ATM_PLOG"
    ParticleTexture, // registered as a particle texture when not empty
};

// When a key is read at all.
enum class KeyCondition {
    Always,
    WithEngines,   // only after at least one ENG_n was read
    WithPayloads,  // only when at least one payload was read (else -1)
};

// The field a key fills. Keys that the reader handles with their section
// (lists, stream texture, names of whole sections) have no field here.
using ConfigField = std::variant<std::monostate,
    double LauncherRecords::*, int LauncherRecords::*,
    int BoosterGroupRec::*, double BoosterGroupRec::*, VECTOR3 BoosterGroupRec::*,
    char (BoosterGroupRec::*)[NameSize], char (BoosterGroupRec::*)[ShortNameSize],
    double StageRec::*, VECTOR3 StageRec::*,
    char (StageRec::*)[NameSize], char (StageRec::*)[ShortNameSize],
    double InterstageRec::*, VECTOR3 InterstageRec::*, char (InterstageRec::*)[NameSize],
    int FairingRec::*, double FairingRec::*, VECTOR3 FairingRec::*, char (FairingRec::*)[NameSize],
    int PayloadRec::*, double PayloadRec::*, VECTOR3 PayloadRec::*, char (PayloadRec::*)[NameSize],
    double PARTICLESTREAMSPEC::*, PARTICLESTREAMSPEC::LTYPE PARTICLESTREAMSPEC::*,
    PARTICLESTREAMSPEC::LEVELMAP PARTICLESTREAMSPEC::*, PARTICLESTREAMSPEC::ATMSMAP PARTICLESTREAMSPEC::*>;

struct ConfigKey {
    ConfigSection section;
    const char* key;          // "ENG_%d" and "TEX_%d" stand for their numbered keys
    ValueKind kind;
    const char* defaultText;  // converted like a value from the file; null: see the key
    ConfigField field;
    KeyCondition condition = KeyCondition::Always;
};

// The keys of every section, in the order the reader handles them.
inline constexpr ConfigKey ConfigKeys[] = {
    {ConfigSection::Misc, "COG", ValueKind::Number, "0", &LauncherRecords::cog},
    {ConfigSection::Misc, "TELEMETRY", ValueKind::Integer, "0", &LauncherRecords::telemetry},
    // Read after the payloads; without any payload the focus is -1.
    {ConfigSection::Misc, "FOCUS", ValueKind::Integer, "-1", &LauncherRecords::focusPayload,
     KeyCondition::WithPayloads},

    {ConfigSection::BoosterGroup, "N", ValueKind::Count, "0", &BoosterGroupRec::count},
    {ConfigSection::BoosterGroup, "OFF", ValueKind::Vector, "(0,0,0)", &BoosterGroupRec::offset},
    {ConfigSection::BoosterGroup, "SPEED", ValueKind::Vector, "(3,0,1)", &BoosterGroupRec::separationVelocity},
    {ConfigSection::BoosterGroup, "ROT_SPEED", ValueKind::Vector, "(0,-0.1,0)", &BoosterGroupRec::separationRotationRate},
    {ConfigSection::BoosterGroup, "ANGLE", ValueKind::Number, "0", &BoosterGroupRec::angle},
    {ConfigSection::BoosterGroup, "THRUST", ValueKind::Number, "0", &BoosterGroupRec::thrust},
    {ConfigSection::BoosterGroup, "FuelMass", ValueKind::Number, "0", &BoosterGroupRec::fuelMass},
    {ConfigSection::BoosterGroup, "EmptyMass", ValueKind::Number, "0", &BoosterGroupRec::emptyMass},
    {ConfigSection::BoosterGroup, "BurnDelay", ValueKind::Number, "0", &BoosterGroupRec::burnDelay},
    // Only for the specific impulse: BurnTime × THRUST / FuelMass.
    {ConfigSection::BoosterGroup, "BurnTime", ValueKind::Number, "0", std::monostate{}},
    {ConfigSection::BoosterGroup, "DIAMETER", ValueKind::Number, "5.", &BoosterGroupRec::diameter},
    {ConfigSection::BoosterGroup, "HEIGHT", ValueKind::Number, "20.", &BoosterGroupRec::height},
    {ConfigSection::BoosterGroup, "MODULE", ValueKind::Text, "Stage", &BoosterGroupRec::module},
    // Booster j loads the mesh "<MESHNAME>_j".
    {ConfigSection::BoosterGroup, "MESHNAME", ValueKind::Text, "", &BoosterGroupRec::meshName},
    {ConfigSection::BoosterGroup, "ENG_TEX", ValueKind::ShortText, "", &BoosterGroupRec::exhaustTexture},
    {ConfigSection::BoosterGroup, "ENG_PSTREAM1", ValueKind::ShortText, "", &BoosterGroupRec::stream1},
    {ConfigSection::BoosterGroup, "ENG_PSTREAM2", ValueKind::ShortText, "", &BoosterGroupRec::stream2},
    {ConfigSection::BoosterGroup, "ENG_%d", ValueKind::EngineList, "", std::monostate{}},
    {ConfigSection::BoosterGroup, "ENG_DIAMETER", ValueKind::Number, "1.", &BoosterGroupRec::engineDiameter,
     KeyCondition::WithEngines},

    {ConfigSection::Stage, "MESHNAME", ValueKind::Text, "", &StageRec::meshName},
    {ConfigSection::Stage, "IGNITE_DELAY", ValueKind::Number, "1", &StageRec::igniteDelay},
    {ConfigSection::Stage, "OFF", ValueKind::Vector, "(0,0,0)", &StageRec::offset},
    {ConfigSection::Stage, "SPEED", ValueKind::Vector, "(0,0,-1)", &StageRec::separationVelocity},
    {ConfigSection::Stage, "ROT_SPEED", ValueKind::Vector, "(0.1,0,0)", &StageRec::separationRotationRate},
    {ConfigSection::Stage, "Thrust", ValueKind::Number, "0", &StageRec::thrust},
    {ConfigSection::Stage, "PitchThrust", ValueKind::Number, "-1.", &StageRec::pitchThrust},
    {ConfigSection::Stage, "YawThrust", ValueKind::Number, "-1.", &StageRec::yawThrust},
    {ConfigSection::Stage, "RollThrust", ValueKind::Number, "-1.", &StageRec::rollThrust},
    {ConfigSection::Stage, "FuelMass", ValueKind::Number, "0", &StageRec::fuelMass},
    {ConfigSection::Stage, "EmptyMass", ValueKind::Number, "0", &StageRec::emptyMass},
    {ConfigSection::Stage, "BurnTime", ValueKind::Number, "0", std::monostate{}},
    {ConfigSection::Stage, "MODULE", ValueKind::Text, "Stage", &StageRec::module},
    {ConfigSection::Stage, "DIAMETER", ValueKind::Number, "5.", &StageRec::diameter},
    {ConfigSection::Stage, "HEIGHT", ValueKind::Number, "20.", &StageRec::height},
    {ConfigSection::Stage, "ENG_TEX", ValueKind::ShortText, "", &StageRec::exhaustTexture},
    {ConfigSection::Stage, "ENG_PSTREAM1", ValueKind::ShortText, "", &StageRec::stream1},
    {ConfigSection::Stage, "ENG_PSTREAM2", ValueKind::ShortText, "", &StageRec::stream2},
    {ConfigSection::Stage, "ENG_%d", ValueKind::EngineList, "", std::monostate{}},
    {ConfigSection::Stage, "ENG_DIAMETER", ValueKind::Number, "1.", &StageRec::engineDiameter,
     KeyCondition::WithEngines},

    // The piece exists when MeshName is not empty.
    {ConfigSection::Interstage, "MeshName", ValueKind::Text, "", &InterstageRec::meshName},
    {ConfigSection::Interstage, "SEPARATION_DELAY", ValueKind::Number, "1", &InterstageRec::separationDelay},
    {ConfigSection::Interstage, "OFF", ValueKind::Vector, "(0,0,0)", &InterstageRec::offset},
    {ConfigSection::Interstage, "SPEED", ValueKind::Vector, "(0,0,-1)", &InterstageRec::separationVelocity},
    {ConfigSection::Interstage, "ROT_SPEED", ValueKind::Vector, "(0.1,0,0)", &InterstageRec::separationRotationRate},
    {ConfigSection::Interstage, "EmptyMass", ValueKind::Number, "0", &InterstageRec::emptyMass},
    {ConfigSection::Interstage, "DIAMETER", ValueKind::Number, "5.", &InterstageRec::diameter},
    {ConfigSection::Interstage, "HEIGHT", ValueKind::Number, "20.", &InterstageRec::height},
    {ConfigSection::Interstage, "MODULE", ValueKind::Text, "Stage", &InterstageRec::module},

    // N below 1: no fairing, and the other keys are not read.
    {ConfigSection::Fairing, "N", ValueKind::Count, "0", &FairingRec::count},
    {ConfigSection::Fairing, "EmptyMass", ValueKind::Number, "", &FairingRec::emptyMass},
    {ConfigSection::Fairing, "OFF", ValueKind::Vector, "(0,0,0)", &FairingRec::offset},
    {ConfigSection::Fairing, "SPEED", ValueKind::Vector, "(3,0,0.2)", &FairingRec::separationVelocity},
    {ConfigSection::Fairing, "ROT_SPEED", ValueKind::Vector, "(0,-0.1,0)", &FairingRec::separationRotationRate},
    {ConfigSection::Fairing, "ANGLE", ValueKind::Number, "0", &FairingRec::angle},
    {ConfigSection::Fairing, "DIAMETER", ValueKind::Number, "5.", &FairingRec::diameter},
    {ConfigSection::Fairing, "HEIGHT", ValueKind::Number, "20.", &FairingRec::height},
    {ConfigSection::Fairing, "MODULE", ValueKind::Text, "Stage", &FairingRec::module},
    // Piece j loads the mesh "<MESHNAME>_j".
    {ConfigSection::Fairing, "MESHNAME", ValueKind::Text, "", &FairingRec::meshName},

    // Up to five mesh names; the payload counts while the list is not empty.
    {ConfigSection::Payload, "MESHNAME", ValueKind::MeshList, "", std::monostate{}},
    // Without a Name the vessel is named by the whole MESHNAME text.
    {ConfigSection::Payload, "Name", ValueKind::Text, nullptr, &PayloadRec::name},
    {ConfigSection::Payload, "SPEED", ValueKind::Vector, "(0,0,1)", &PayloadRec::separationVelocity},
    {ConfigSection::Payload, "ROT_SPEED", ValueKind::Vector, "(0,0,0)", &PayloadRec::separationRotationRate},
    // One vector per mesh; missing ones are (0,0,0).
    {ConfigSection::Payload, "OFF", ValueKind::VectorList, "(0,0,0)", std::monostate{}},
    {ConfigSection::Payload, "MASS", ValueKind::Number, "", &PayloadRec::mass},
    {ConfigSection::Payload, "MODULE", ValueKind::Text, "", &PayloadRec::module},
    {ConfigSection::Payload, "DIAMETER", ValueKind::Number, "5.", &PayloadRec::diameter},
    {ConfigSection::Payload, "HEIGHT", ValueKind::Number, "20.", &PayloadRec::height},
    {ConfigSection::Payload, "RENDER", ValueKind::Integer, "0", &PayloadRec::render},

    // Exhaust textures to register, up to the first empty value or a full table.
    {ConfigSection::TextureList, "TEX_%d", ValueKind::TextureNames, "", std::monostate{}},

    // Each section overwrites one working spec key by key, starting from
    // "srb_exhaust" with the particle texture "Contrail2"; an enumerated value
    // that matches none of its names (case counts) and an empty TEX leave the
    // working value as the sections before left it.
    {ConfigSection::ParticleStream, "NAME", ValueKind::StreamName, "", std::monostate{}},
    {ConfigSection::ParticleStream, "SRCSIZE", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::srcsize},
    {ConfigSection::ParticleStream, "SRCRATE", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::srcrate},
    {ConfigSection::ParticleStream, "V0", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::v0},
    {ConfigSection::ParticleStream, "SRCSPREAD", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::srcspread},
    {ConfigSection::ParticleStream, "LIFETIME", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::lifetime},
    {ConfigSection::ParticleStream, "GROWTHRATE", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::growthrate},
    {ConfigSection::ParticleStream, "ATMSLOWDOWN", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::atmslowdown},
    {ConfigSection::ParticleStream, "LTYPE", ValueKind::Lighting, "DIFFUSE", &PARTICLESTREAMSPEC::ltype},
    {ConfigSection::ParticleStream, "LEVELMAP", ValueKind::LevelMap, "LVL_LIN", &PARTICLESTREAMSPEC::levelmap},
    {ConfigSection::ParticleStream, "LMIN", ValueKind::Number, "0.0", &PARTICLESTREAMSPEC::lmin},
    {ConfigSection::ParticleStream, "LMAX", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::lmax},
    {ConfigSection::ParticleStream, "ATMSMAP", ValueKind::AtmosphereMap, "ATM_FLAT", &PARTICLESTREAMSPEC::atmsmap},
    {ConfigSection::ParticleStream, "AMIN", ValueKind::Number, "0.0", &PARTICLESTREAMSPEC::amin},
    {ConfigSection::ParticleStream, "AMAX", ValueKind::Number, "1.0", &PARTICLESTREAMSPEC::amax},
    {ConfigSection::ParticleStream, "TEX", ValueKind::ParticleTexture, "", std::monostate{}},
};

// The names an enumerated kind accepts, in the order of the host's enumerators.
// Defined here so that a checker can tell a user which names are accepted
// without linking the module.
struct ChoiceList {
    const char* const* names;
    int count;
};
inline constexpr const char* LightingNames[] = {"EMISSIVE", "DIFFUSE"};
inline constexpr const char* LevelMapNames[] = {"LVL_FLAT", "LVL_LIN", "LVL_SQRT", "LVL_PLIN", "LVL_PSQRT"};
inline constexpr const char* AtmosphereMapNames[] = {"ATM_FLAT", "ATM_PLIN", "ATM_PLOG"};

constexpr ChoiceList ChoicesOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Lighting:
            return {LightingNames, static_cast<int>(std::size(LightingNames))};
        case ValueKind::LevelMap:
            return {LevelMapNames, static_cast<int>(std::size(LevelMapNames))};
        case ValueKind::AtmosphereMap:
            return {AtmosphereMapNames, static_cast<int>(std::size(AtmosphereMapNames))};
        default:
            return {nullptr, 0};
    }
}

// The position of text among the kind's accepted names (compared exactly,
// letter case included), or -1.
inline int ChoiceIndex(ValueKind kind, const char* text) {
    const ChoiceList choices = ChoicesOf(kind);
    for (int i = 0; i < choices.count; ++i) {
        if (std::strcmp(choices.names[i], text) == 0) return i;
    }
    return -1;
}

template <class T, class Variant>
struct IsConfigFieldAlternative;
template <class T, class... Alternatives>
struct IsConfigFieldAlternative<T, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};

// The key's field as a member pointer of type T, or null when it is another.
template <class T>
const T* ConfigFieldAs(const ConfigField& field) {
    if constexpr (IsConfigFieldAlternative<T, ConfigField>::value)
        return std::get_if<T>(&field);
    else
        return nullptr;
}

// Converts text by the key's kind into the key's field of record. The reader
// and a checker that models the file both convert through this one function.
template <class Record>
void StoreConfigValue(Record& record, const ConfigKey& key, const char* text) {
    const ConfigField& field = key.field;
    if (auto number = ConfigFieldAs<double Record::*>(field)) {
        record.*(*number) = config_text::ParseNumber(text);
    } else if (auto integer = ConfigFieldAs<int Record::*>(field)) {
        record.*(*integer) = config_text::ParseInteger(text);
    } else if (auto vector = ConfigFieldAs<VECTOR3 Record::*>(field)) {
        config_text::ParseVector(text, record.*(*vector));
    } else if (auto name = ConfigFieldAs<char (Record::*)[NameSize]>(field)) {
        config_text::CopyField(record.*(*name), NameSize, text);
    } else if (auto shortName = ConfigFieldAs<char (Record::*)[ShortNameSize]>(field)) {
        config_text::CopyField(record.*(*shortName), ShortNameSize, text);
    } else if (const int choice = ChoiceIndex(key.kind, text); choice >= 0) {
        // An unknown name keeps the working value.
        using Spec = PARTICLESTREAMSPEC;
        if (auto lighting = ConfigFieldAs<Spec::LTYPE Record::*>(field))
            record.*(*lighting) = static_cast<Spec::LTYPE>(choice);
        else if (auto level = ConfigFieldAs<Spec::LEVELMAP Record::*>(field))
            record.*(*level) = static_cast<Spec::LEVELMAP>(choice);
        else if (auto atmosphere = ConfigFieldAs<Spec::ATMSMAP Record::*>(field))
            record.*(*atmosphere) = static_cast<Spec::ATMSMAP>(choice);
    }
}

// Reads configFile (a completed path) into the records and counts and the
// module-wide stream and texture tables; loads the meshes the file names.
// Without a fairing section the fairing's count is 0.
void ReadLauncherConfig(LauncherRecords& records, const char* configFile);

// Where the reader's values come from. The module asks the profile reader;
// the tools replay what the module was told, so that the records they check,
// draw and report are the ones this reader made, by this code, not a copy.
struct ConfigSource {
    const void* context = nullptr;
    // The text of section/key into buffer (cut to size, terminated), or
    // defaultText when the file has none: GetPrivateProfileString's answer.
    void (*text)(const void* context, const char* section, const char* key, const char* defaultText, char* buffer,
                 std::uint32_t size) = nullptr;
    // GetPrivateProfileInt's answer with a default of 0.
    int (*count)(const void* context, const char* section, const char* key) = nullptr;
    // false: fill the records only; no mesh is loaded and the module-wide
    // stream and texture tables are left alone (handles stay null).
    bool hostEffects = true;
};

void ReadLauncherRecords(LauncherRecords& records, const ConfigSource& source);

// The reader asks this section before any other, so a reading that starts
// with it is a launcher's (the tools tell launcher files by it).
inline constexpr const char* FirstSectionRead = "MISC";

// One element of a ';' list: copies the text from position up to the next
// ';' or the end into element (cut to elementSize, always terminated) and
// moves position past the ';'. Returns whether another element follows.
bool SplitList(const char* text, std::size_t& position, char* element, std::size_t elementSize);

// Specific impulse, m/s, of a full tank burnt at full thrust for burnTime;
// 0 for no propellant.
double IspFromBurnTime(double burnTime, double thrust, double fuelMass);

}  // namespace multistage
