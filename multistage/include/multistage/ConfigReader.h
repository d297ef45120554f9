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
    const char* pattern;  // printf pattern of the section name
    int limit;            // numbered sections read at most; 1 for single sections
    const char* label;    // what one section is, in the user's words ("booster group")
    const char* meaning;  // what the section is for
};

inline constexpr ConfigSectionSpec ConfigSections[] = {
    {ConfigSection::Misc, "MISC", 1, "general settings", "settings of the whole launcher"},
    {ConfigSection::BoosterGroup, "BOOSTER_%d", MaxBoosterGroups, "booster group",
     "strap-on boosters that burn together and separate together, numbered from 1"},
    {ConfigSection::Stage, "STAGE_%d", MaxStages, "stage", "the core stages from the bottom up, numbered from 1"},
    {ConfigSection::Interstage, "SEPARATION_%d%d", MaxStages, "interstage piece",
     "SEPARATION_12 is the piece between stages 1 and 2, SEPARATION_23 between 2 and 3, ..."},
    {ConfigSection::Fairing, "FAIRING", 1, "fairing",
     "the payload fairing, dropped by F or the guidance command fairing()"},
    {ConfigSection::Payload, "PAYLOAD_%d", MaxPayloads, "payload",
     "payloads from the bottom up, numbered from 1, released one per J (or jettison()) once the stages are used and "
     "the fairing has gone"},
    {ConfigSection::TextureList, "TEXTURE_LIST", 1, "exhaust texture list", "the exhaust textures ENG_TEX may name"},
    {ConfigSection::ParticleStream, "PARTICLESTREAM_%d", 10, "particle stream",
     "particle streams ENG_PSTREAM1 and ENG_PSTREAM2 may name, besides the built-in srb_contrail and srb_exhaust"},
};

enum class ValueKind {
    Number,           // leading decimal number; none: 0
    Integer,          // leading decimal integer; none: 0
    Count,            // integer read by the profile reader itself, default 0
    Text,             // a name of up to 255 characters
    ShortText,        // a texture or stream name, cut to 32 characters
    Vector,           // "(x,y,z)"; anything less: (0,0,0)
    EngineList,       // keys "ENG_1", "ENG_2", ... up to the first empty value
    MeshList,         // mesh names separated by ';'
    VectorList,       // vectors separated by ';', one per mesh
    TextureNames,     // keys "TEX_1" ... "TEX_10" up to the first empty value
    StreamName,       // read with room for 31 characters
    Lighting,         // "EMISSIVE", "DIFFUSE"
    LevelMap,         // "LVL_FLAT", "LVL_LIN", "LVL_SQRT", "LVL_PLIN", "LVL_PSQRT"
    AtmosphereMap,    // "ATM_FLAT", "ATM_PLIN", "ATM_PLOG"
    ParticleTexture,  // registered as a particle texture when not empty
};

// When a key is read at all.
enum class KeyCondition {
    Always,
    WithEngines,   // only after at least one ENG_n was read
    WithPayloads,  // only when at least one payload was read (else -1)
};

// The field a key fills. Keys that the reader handles with their section
// (lists, stream texture, names of whole sections) have no field here.
using ConfigField =
    std::variant<std::monostate, double LauncherRecords::*, int LauncherRecords::*, int BoosterGroupRec::*,
                 double BoosterGroupRec::*, VECTOR3 BoosterGroupRec::*, char (BoosterGroupRec::*)[NameSize],
                 char (BoosterGroupRec::*)[ShortNameSize], double StageRec::*, VECTOR3 StageRec::*,
                 char (StageRec::*)[NameSize], char (StageRec::*)[ShortNameSize], double InterstageRec::*,
                 VECTOR3 InterstageRec::*, char (InterstageRec::*)[NameSize], int FairingRec::*, double FairingRec::*,
                 VECTOR3 FairingRec::*, char (FairingRec::*)[NameSize], int PayloadRec::*, double PayloadRec::*,
                 VECTOR3 PayloadRec::*, char (PayloadRec::*)[NameSize], double PARTICLESTREAMSPEC::*,
                 PARTICLESTREAMSPEC::LTYPE PARTICLESTREAMSPEC::*, PARTICLESTREAMSPEC::LEVELMAP PARTICLESTREAMSPEC::*,
                 PARTICLESTREAMSPEC::ATMSMAP PARTICLESTREAMSPEC::*>;

struct ConfigKey {
    ConfigSection section;
    const char* key;  // "ENG_%d" and "TEX_%d" stand for their numbered keys
    ValueKind kind;
    const char* unit;         // of the value as written in the file; empty when it has none
    const char* defaultText;  // converted like a value from the file; null: see the key
    ConfigField field;
    const char* meaning;  // one line for the author of a file
    KeyCondition condition = KeyCondition::Always;
};

// The keys of every section, in the order the reader handles them.
inline constexpr ConfigKey ConfigKeys[] = {
    {ConfigSection::Misc, "COG", ValueKind::Number, "m", "0", &LauncherRecords::cog,
     "height of the stack above the ground on the pad: its touchdown points lie COG below its lowest point"},
    {ConfigSection::Misc, "TELEMETRY", ValueKind::Integer, "", "0", &LauncherRecords::telemetry,
     "non-zero: append one line per second of flight to telemetry.txt (see Telemetry)"},
    // Read after the payloads; without any payload the focus is -1.
    {ConfigSection::Misc, "FOCUS", ValueKind::Integer, "", "-1", &LauncherRecords::focusPayload,
     "number of the payload (from 1) that takes the input focus when it is released; -1: none",
     KeyCondition::WithPayloads},

    {ConfigSection::BoosterGroup, "N", ValueKind::Count, "", "0", &BoosterGroupRec::count,
     "boosters in the group, spread evenly about the axis; the groups end at the first BOOSTER_n whose N is below 1"},
    {ConfigSection::BoosterGroup, "OFF", ValueKind::Vector, "m", "(0,0,0)", &BoosterGroupRec::offset,
     "position of the first booster; booster j is turned about the axis by ANGLE + (j-1) x 360/N degrees"},
    {ConfigSection::BoosterGroup, "SPEED", ValueKind::Vector, "m/s", "(3,0,1)", &BoosterGroupRec::separationVelocity,
     "push of each booster at separation, turned with it"},
    {ConfigSection::BoosterGroup, "ROT_SPEED", ValueKind::Vector, "rad/s", "(0,-0.1,0)",
     &BoosterGroupRec::separationRotationRate, "spin of each booster at separation, turned with it"},
    {ConfigSection::BoosterGroup, "ANGLE", ValueKind::Number, "deg", "0", &BoosterGroupRec::angle,
     "angle about the axis of the first booster"},
    {ConfigSection::BoosterGroup, "THRUST", ValueKind::Number, "N", "0", &BoosterGroupRec::thrust,
     "full thrust of one booster (the group gives N times it)"},
    {ConfigSection::BoosterGroup, "FuelMass", ValueKind::Number, "kg", "0", &BoosterGroupRec::fuelMass,
     "propellant of one booster (the group's tank holds N times it)"},
    {ConfigSection::BoosterGroup, "EmptyMass", ValueKind::Number, "kg", "0", &BoosterGroupRec::emptyMass,
     "dry mass of one booster"},
    {ConfigSection::BoosterGroup, "BurnDelay", ValueKind::Number, "s", "0", &BoosterGroupRec::burnDelay,
     "ignition after lift-off; 0: at lift-off"},
    // Only for the specific impulse: BurnTime × THRUST / FuelMass.
    {ConfigSection::BoosterGroup, "BurnTime", ValueKind::Number, "s", "0", std::monostate{},
     "burn time of a full tank at full thrust; only sets the isp (BurnTime x THRUST / FuelMass): the group burns until "
     "its tank is empty"},
    {ConfigSection::BoosterGroup, "DIAMETER", ValueKind::Number, "m", "5.", &BoosterGroupRec::diameter,
     "diameter of one booster, for drag, inertia and its flame"},
    {ConfigSection::BoosterGroup, "HEIGHT", ValueKind::Number, "m", "20.", &BoosterGroupRec::height,
     "height of one booster, for drag, inertia and the stack's size"},
    {ConfigSection::BoosterGroup, "MODULE", ValueKind::Text, "", "Stage", &BoosterGroupRec::module,
     "class of the vessels the boosters become when they separate"},
    // Booster j loads the mesh "<MESHNAME>_j".
    {ConfigSection::BoosterGroup, "MESHNAME", ValueKind::Text, "", "", &BoosterGroupRec::meshName,
     "booster j shows the mesh MESHNAME_j and is released as the vessel MESHNAME_j"},
    {ConfigSection::BoosterGroup, "ENG_TEX", ValueKind::ShortText, "", "", &BoosterGroupRec::exhaustTexture,
     "exhaust texture of the flames, from TEXTURE_LIST"},
    {ConfigSection::BoosterGroup, "ENG_PSTREAM1", ValueKind::ShortText, "", "", &BoosterGroupRec::stream1,
     "first particle stream at each flame: srb_contrail, srb_exhaust or a PARTICLESTREAM_n NAME"},
    {ConfigSection::BoosterGroup, "ENG_PSTREAM2", ValueKind::ShortText, "", "", &BoosterGroupRec::stream2,
     "second particle stream at each flame"},
    {ConfigSection::BoosterGroup, "ENG_%d", ValueKind::EngineList, "m", "", std::monostate{},
     "engine positions of one booster, from ENG_1 up to the first missing one; none: one flame at the booster's "
     "bottom"},
    {ConfigSection::BoosterGroup, "ENG_DIAMETER", ValueKind::Number, "m", "1.", &BoosterGroupRec::engineDiameter,
     "flame width of each engine position", KeyCondition::WithEngines},

    {ConfigSection::Stage, "MESHNAME", ValueKind::Text, "", "", &StageRec::meshName,
     "the stage's mesh, also the name of the vessel it becomes at separation; the stages end at the first STAGE_n "
     "without it"},
    {ConfigSection::Stage, "IGNITE_DELAY", ValueKind::Number, "s", "1", &StageRec::igniteDelay,
     "ignition after the stage (or interstage piece) below has gone"},
    {ConfigSection::Stage, "OFF", ValueKind::Vector, "m", "(0,0,0)", &StageRec::offset,
     "position of the stage's centre in the stack"},
    {ConfigSection::Stage, "SPEED", ValueKind::Vector, "m/s", "(0,0,-1)", &StageRec::separationVelocity,
     "push of the spent stage at separation"},
    {ConfigSection::Stage, "ROT_SPEED", ValueKind::Vector, "rad/s", "(0.1,0,0)", &StageRec::separationRotationRate,
     "spin of the spent stage at separation"},
    {ConfigSection::Stage, "Thrust", ValueKind::Number, "N", "0", &StageRec::thrust, "full thrust of the stage"},
    {ConfigSection::Stage, "PitchThrust", ValueKind::Number, "N", "-1.", &StageRec::pitchThrust,
     "each pitch attitude thruster; negative: made from the stage's mass and inertia; 0: none"},
    {ConfigSection::Stage, "YawThrust", ValueKind::Number, "N", "-1.", &StageRec::yawThrust,
     "each yaw attitude thruster; negative: automatic; 0: none"},
    {ConfigSection::Stage, "RollThrust", ValueKind::Number, "N", "-1.", &StageRec::rollThrust,
     "each roll attitude thruster; negative: automatic; 0: none"},
    {ConfigSection::Stage, "FuelMass", ValueKind::Number, "kg", "0", &StageRec::fuelMass, "propellant of the stage"},
    {ConfigSection::Stage, "EmptyMass", ValueKind::Number, "kg", "0", &StageRec::emptyMass, "dry mass of the stage"},
    {ConfigSection::Stage, "BurnTime", ValueKind::Number, "s", "0", std::monostate{},
     "burn time of a full tank at full thrust; only sets the isp (BurnTime x Thrust / FuelMass): the stage burns until "
     "its tank is empty"},
    {ConfigSection::Stage, "MODULE", ValueKind::Text, "", "Stage", &StageRec::module,
     "class of the vessel the spent stage becomes"},
    {ConfigSection::Stage, "DIAMETER", ValueKind::Number, "m", "5.", &StageRec::diameter,
     "diameter, for drag and inertia"},
    {ConfigSection::Stage, "HEIGHT", ValueKind::Number, "m", "20.", &StageRec::height,
     "height, for drag, inertia and the stack's size"},
    {ConfigSection::Stage, "ENG_TEX", ValueKind::ShortText, "", "", &StageRec::exhaustTexture,
     "exhaust texture of the flames, from TEXTURE_LIST"},
    {ConfigSection::Stage, "ENG_PSTREAM1", ValueKind::ShortText, "", "", &StageRec::stream1,
     "first particle stream at each flame"},
    {ConfigSection::Stage, "ENG_PSTREAM2", ValueKind::ShortText, "", "", &StageRec::stream2,
     "second particle stream at each flame"},
    {ConfigSection::Stage, "ENG_%d", ValueKind::EngineList, "m", "", std::monostate{},
     "engine positions, from ENG_1 up to the first missing one; none: one flame at the stage's bottom"},
    {ConfigSection::Stage, "ENG_DIAMETER", ValueKind::Number, "m", "1.", &StageRec::engineDiameter,
     "flame width of each engine position", KeyCondition::WithEngines},

    // The piece exists when MeshName is not empty.
    {ConfigSection::Interstage, "MeshName", ValueKind::Text, "", "", &InterstageRec::meshName,
     "the piece's mesh, also the name of the vessel it becomes; empty: no piece between these stages"},
    {ConfigSection::Interstage, "SEPARATION_DELAY", ValueKind::Number, "s", "1", &InterstageRec::separationDelay,
     "release after the stage below has gone"},
    {ConfigSection::Interstage, "OFF", ValueKind::Vector, "m", "(0,0,0)", &InterstageRec::offset,
     "position of the piece in the stack"},
    {ConfigSection::Interstage, "SPEED", ValueKind::Vector, "m/s", "(0,0,-1)", &InterstageRec::separationVelocity,
     "push at release"},
    {ConfigSection::Interstage, "ROT_SPEED", ValueKind::Vector, "rad/s", "(0.1,0,0)",
     &InterstageRec::separationRotationRate, "spin at release"},
    {ConfigSection::Interstage, "EmptyMass", ValueKind::Number, "kg", "0", &InterstageRec::emptyMass,
     "mass of the piece"},
    {ConfigSection::Interstage, "DIAMETER", ValueKind::Number, "m", "5.", &InterstageRec::diameter,
     "diameter, for drag and inertia"},
    {ConfigSection::Interstage, "HEIGHT", ValueKind::Number, "m", "20.", &InterstageRec::height,
     "height, for drag, inertia and the stack's size"},
    {ConfigSection::Interstage, "MODULE", ValueKind::Text, "", "Stage", &InterstageRec::module,
     "class of the vessel the piece becomes"},

    // N below 1: no fairing, and the other keys are not read.
    {ConfigSection::Fairing, "N", ValueKind::Count, "", "0", &FairingRec::count,
     "fairing pieces, spread evenly about the axis; below 1: no fairing, and the other keys are not read"},
    {ConfigSection::Fairing, "EmptyMass", ValueKind::Number, "kg", "", &FairingRec::emptyMass, "mass of one piece"},
    {ConfigSection::Fairing, "OFF", ValueKind::Vector, "m", "(0,0,0)", &FairingRec::offset,
     "position of the first piece; piece j is turned by ANGLE + (j-1) x 360/N degrees"},
    {ConfigSection::Fairing, "SPEED", ValueKind::Vector, "m/s", "(3,0,0.2)", &FairingRec::separationVelocity,
     "push of each piece at separation, turned with it"},
    {ConfigSection::Fairing, "ROT_SPEED", ValueKind::Vector, "rad/s", "(0,-0.1,0)", &FairingRec::separationRotationRate,
     "spin of each piece at separation, turned with it"},
    {ConfigSection::Fairing, "ANGLE", ValueKind::Number, "deg", "0", &FairingRec::angle,
     "angle about the axis of the first piece"},
    {ConfigSection::Fairing, "DIAMETER", ValueKind::Number, "m", "5.", &FairingRec::diameter,
     "diameter of the whole fairing, for drag and inertia"},
    {ConfigSection::Fairing, "HEIGHT", ValueKind::Number, "m", "20.", &FairingRec::height, "height of the fairing"},
    {ConfigSection::Fairing, "MODULE", ValueKind::Text, "", "Stage", &FairingRec::module,
     "class of the vessels the pieces become"},
    // Piece j loads the mesh "<MESHNAME>_j".
    {ConfigSection::Fairing, "MESHNAME", ValueKind::Text, "", "", &FairingRec::meshName,
     "piece j shows the mesh MESHNAME_j and is released as the vessel MESHNAME_j"},

    // Up to five mesh names; the payload counts while the list is not empty.
    {ConfigSection::Payload, "MESHNAME", ValueKind::MeshList, "", "", std::monostate{},
     "up to five meshes separated by ';'; the payloads end at the first PAYLOAD_n without it"},
    // Without a Name the vessel is named by the whole MESHNAME text.
    {ConfigSection::Payload, "Name", ValueKind::Text, "", nullptr, &PayloadRec::name,
     "name of the vessel made at release; a spacecraft of that name reads Config\\Spacecraft\\Name.ini (else its "
     "class's file); default: the whole MESHNAME text"},
    {ConfigSection::Payload, "SPEED", ValueKind::Vector, "m/s", "(0,0,1)", &PayloadRec::separationVelocity,
     "push at release"},
    {ConfigSection::Payload, "ROT_SPEED", ValueKind::Vector, "rad/s", "(0,0,0)", &PayloadRec::separationRotationRate,
     "spin at release"},
    // One vector per mesh; missing ones are (0,0,0).
    {ConfigSection::Payload, "OFF", ValueKind::VectorList, "m", "(0,0,0)", std::monostate{},
     "one position per mesh, separated by ';'; missing ones are (0,0,0); the first is where the vessel is released"},
    {ConfigSection::Payload, "MASS", ValueKind::Number, "kg", "", &PayloadRec::mass, "mass of the payload"},
    {ConfigSection::Payload, "MODULE", ValueKind::Text, "", "", &PayloadRec::module,
     "class of the vessel made at release (Config\\Vessels\\CLASS.cfg)"},
    {ConfigSection::Payload, "DIAMETER", ValueKind::Number, "m", "5.", &PayloadRec::diameter,
     "diameter, for drag and inertia"},
    {ConfigSection::Payload, "HEIGHT", ValueKind::Number, "m", "20.", &PayloadRec::height,
     "height, for the stack's size once it shows"},
    {ConfigSection::Payload, "RENDER", ValueKind::Integer, "", "0", &PayloadRec::render,
     "non-zero: drawn inside the fairing; 0: shown once the fairing has gone"},

    // Exhaust textures to register, up to the first empty value or a full table.
    {ConfigSection::TextureList, "TEX_%d", ValueKind::TextureNames, "", "", std::monostate{},
     "exhaust textures, Textures\\NAME.dds, from TEX_1 up to the first missing one (at most nine names in all "
     "launchers of a run)"},

    // Each section overwrites one working spec key by key, starting from
    // "srb_exhaust" with the particle texture "Contrail2"; an enumerated value
    // that matches none of its names (case counts) and an empty TEX leave the
    // working value as the sections before left it.
    {ConfigSection::ParticleStream, "NAME", ValueKind::StreamName, "", "", std::monostate{},
     "name ENG_PSTREAM1 and ENG_PSTREAM2 use; the streams end at the first PARTICLESTREAM_n without it; a name already "
     "known keeps its first definition"},
    {ConfigSection::ParticleStream, "SRCSIZE", ValueKind::Number, "m", "1.0", &PARTICLESTREAMSPEC::srcsize,
     "particle size at the source"},
    {ConfigSection::ParticleStream, "SRCRATE", ValueKind::Number, "1/s", "1.0", &PARTICLESTREAMSPEC::srcrate,
     "particles emitted per second"},
    {ConfigSection::ParticleStream, "V0", ValueKind::Number, "m/s", "1.0", &PARTICLESTREAMSPEC::v0, "emission speed"},
    {ConfigSection::ParticleStream, "SRCSPREAD", ValueKind::Number, "", "1.0", &PARTICLESTREAMSPEC::srcspread,
     "spread of the emission"},
    {ConfigSection::ParticleStream, "LIFETIME", ValueKind::Number, "s", "1.0", &PARTICLESTREAMSPEC::lifetime,
     "particle lifetime"},
    {ConfigSection::ParticleStream, "GROWTHRATE", ValueKind::Number, "m/s", "1.0", &PARTICLESTREAMSPEC::growthrate,
     "growth of a particle's size"},
    {ConfigSection::ParticleStream, "ATMSLOWDOWN", ValueKind::Number, "1/s", "1.0", &PARTICLESTREAMSPEC::atmslowdown,
     "slowdown in the atmosphere"},
    {ConfigSection::ParticleStream, "LTYPE", ValueKind::Lighting, "", "DIFFUSE", &PARTICLESTREAMSPEC::ltype,
     "lighting; an unknown name keeps the value before"},
    {ConfigSection::ParticleStream, "LEVELMAP", ValueKind::LevelMap, "", "LVL_LIN", &PARTICLESTREAMSPEC::levelmap,
     "how the engine level maps to the stream's opacity; an unknown name keeps the value before"},
    {ConfigSection::ParticleStream, "LMIN", ValueKind::Number, "", "0.0", &PARTICLESTREAMSPEC::lmin,
     "level at which the stream starts"},
    {ConfigSection::ParticleStream, "LMAX", ValueKind::Number, "", "1.0", &PARTICLESTREAMSPEC::lmax,
     "level at which it is full"},
    {ConfigSection::ParticleStream, "ATMSMAP", ValueKind::AtmosphereMap, "", "ATM_FLAT", &PARTICLESTREAMSPEC::atmsmap,
     "how the air pressure maps to the opacity; an unknown name keeps the value before"},
    {ConfigSection::ParticleStream, "AMIN", ValueKind::Number, "", "0.0", &PARTICLESTREAMSPEC::amin,
     "lower end of the pressure map"},
    {ConfigSection::ParticleStream, "AMAX", ValueKind::Number, "", "1.0", &PARTICLESTREAMSPEC::amax,
     "upper end of the pressure map"},
    {ConfigSection::ParticleStream, "TEX", ValueKind::ParticleTexture, "", "", std::monostate{},
     "particle texture, Textures\\NAME.dds; empty: the one before (first: Contrail2)"},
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
        case ValueKind::Lighting: return {LightingNames, static_cast<int>(std::size(LightingNames))};
        case ValueKind::LevelMap: return {LevelMapNames, static_cast<int>(std::size(LevelMapNames))};
        case ValueKind::AtmosphereMap: return {AtmosphereMapNames, static_cast<int>(std::size(AtmosphereMapNames))};
        default: return {nullptr, 0};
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
    } else if (auto name = ConfigFieldAs<char(Record::*)[NameSize]>(field)) {
        config_text::CopyField(record.*(*name), NameSize, text);
    } else if (auto shortName = ConfigFieldAs<char(Record::*)[ShortNameSize]>(field)) {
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
