#pragma once
// The keys of a spacecraft configuration file: one table per section kind,
// in reading order, with each key's value kind, default and the condition
// under which it is read. The reader is driven by these tables, so a checker
// that walks them sees exactly what the module reads.

#include <span>

namespace spacecraft {

enum class ValueKind {
    Number,        // decimal text to double, 0 without a number
    Integer,       // decimal text to int
    WholeNumber,   // a number with its fraction dropped
    Degrees,       // a number of degrees, stored in radians
    Vector,        // "(x,y,z)", (0,0,0) unless all three are read
    ScaleFactors,  // a vector whose factors are raised to at least 0.001
    Pair,          // "(a,b)", both 0 unless both are read
    Text,          // as read, up to 255 characters
    AxisLetter,    // first character x, y or z (any case) gives 0, 1, 2; else -1
    KeyLetter,     // first character names the key that toggles a sequence
    GroupList,     // mesh-group indices separated by commas; empty fields skipped
};

// When a key is read at all.
enum class KeyCondition {
    Always,
    ChuteMeshGiven,  // CHUTE keys after MESHNAME, only when it is not empty
    PayloadsRead,    // CONFIG FOCUS: after the payloads, only when there is one
    Translation,     // ANIM_COMP keys of one TYPE only
    Rotation,
    Scaling,
};

// Defaults made from values read before them in the same section.
enum class DerivedDefault {
    None,
    CameraFromSize,    // (0,0,SIZE)
    NoseFromCog,       // (0,-COG,1)
    LeftMainFromCog,   // (-1,-COG,-1)
    RightMainFromCog,  // (1,-COG,-1)
    SameAsLandPoint1,  // LAUNCH_PTn: LAND_PTn as read
    SameAsLandPoint2,
    SameAsLandPoint3,
};

struct KeySpec {
    const char* name;
    ValueKind kind;
    const char* unit;         // of the value as written in the file; empty when it has none
    const char* defaultText;  // the default as text (empty text is one too); null when derived
    const char* meaning;      // one line for the author of a file
    DerivedDefault derived = DerivedDefault::None;
    KeyCondition when = KeyCondition::Always;
};

// Sections say what they are for; a reference prints it above their keys.
struct SectionAbout {
    const char* label;    // "docking port"
    const char* meaning;  // what the section does, in the user's terms
};

enum class SectionKind {
    Lift,
    Config,
    Chute,
    Dock,
    MainExhaust,
    HoverExhaust,
    RetroExhaust,
    AttitudeExhaust,
    Payload,
    AnimSequence,
    AnimComponent,
};

// A single section is named as it stands; a numbered family is its prefix
// followed by the decimal number from 0 ("DOCK_0", "DOCK_1", ...). A family
// ends at the first number whose list key, its first key, reads as empty
// text, or at its limit.
struct SectionSpec {
    SectionKind kind;
    const char* name;  // "CONFIG", or a family's prefix such as "DOCK_"
    bool numbered;
    int limit;  // entries the records hold; 1 for a single section
    std::span<const KeySpec> keys;
    SectionAbout about;
};

// Every section kind, in the order the reader reads them (CONFIG FOCUS aside,
// which is read after the payloads).
std::span<const SectionSpec> SpacecraftSections();
const SectionSpec& SectionFor(SectionKind kind);

// Indices into the key tables, in table order.
namespace lift_key {
enum : int { Count = 10 };  // PT0 to PT9
}
namespace config_key {
enum : int {
    MeshName,
    Size,
    Camera,
    Visible,
    EmptyMass,
    FuelMass,
    MainThrust,
    RetroThrust,
    HoverThrust,
    AttitudeThrust,
    Isp,
    Trim,
    Pmi,
    CwZPos,
    CwZNeg,
    CwX,
    CwY,
    CrossSection,
    Cog,
    LandPt1,
    LandPt2,
    LandPt3,
    LaunchPt1,
    LaunchPt2,
    LaunchPt3,
    PitchMomentScale,
    BankMomentScale,
    RotDrag,
    WingAspect,
    WingEffectiveness,
    Plane,
    Focus,
    Count
};
}
namespace chute_key {
enum : int { MeshName, MeshOffset, CwZPos, Count };
}
namespace dock_key {
enum : int { Pos, Dir, Rot, Count };
}
namespace exhaust_key {
enum : int { Off, Dir, Length, Width, RotAxis, RotCw, LinAxis, LinCw, Count };
// The main, hover and retro families have the first four keys only.
constexpr int kEngineExhaustKeyCount = RotAxis;
}  // namespace exhaust_key
namespace payload_key {
enum : int { MeshName, Name, Off, Mass, Module, Speed, RotSpeed, Count };
}
namespace sequence_key {
enum : int { Key, Duration, Repeat, Count };
}
namespace component_key {
enum : int { Seq, Range, Groups, Type, Shift0, Shift, RotAxis, RotPnt, Angle0, Angle, Scale0, Scale, Ref, Count };
}

constexpr int kMaxKeysPerSection = config_key::Count;

}  // namespace spacecraft
