/*
 * Holds, as constant data, the sections and keys the configuration reader asks for, so most
 * changes to what is read are made by editing rows here. Each key table is indexed by the matching
 * enum in ConfigKeys.h, and kSections ties a table to its section name, entry limit and help text.
 * The reader fetches a row through SectionFor and takes the keys from it. In a numbered family the
 * default of the first key also decides whether a missing section ends the family. Nothing here
 * changes at run time, so the spans and references handed out stay valid while the program runs.
 */
#include "config/ConfigKeys.h"

#include <array>

#include "animation/AnimationRecords.h"
#include "config/SpacecraftConfig.h"

namespace spacecraft {
namespace {

using K = ValueKind;
using D = DerivedDefault;
using C = KeyCondition;

// The row number is the point number, because ReadLift uses one index for the key and for the slot
// in the curve. The default is empty text so that a missing point can be told from a point at
// (0,0): with PT0, PT1 and PT3 given, the missing PT2 ends the curve at two points.
constexpr KeySpec kLiftKeys[] = {
    {"PT0", K::Pair, "deg", "",
     "lift curve point 0: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT1", K::Pair, "deg", "",
     "lift curve point 1: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT2", K::Pair, "deg", "",
     "lift curve point 2: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT3", K::Pair, "deg", "",
     "lift curve point 3: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT4", K::Pair, "deg", "",
     "lift curve point 4: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT5", K::Pair, "deg", "",
     "lift curve point 5: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT6", K::Pair, "deg", "",
     "lift curve point 6: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT7", K::Pair, "deg", "",
     "lift curve point 7: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT8", K::Pair, "deg", "",
     "lift curve point 8: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
    {"PT9", K::Pair, "deg", "",
     "lift curve point 9: (angle of attack in degrees, lift coefficient); the curve ends at the first missing or empty "
     "point"},
};
// The rows, the loop bound in ReadLift and kLiftPointLimit have to agree, so an eleventh point
// means changing all three together.
static_assert(std::size(kLiftKeys) == lift_key::Count && lift_key::Count == kLiftPointLimit);

// Row order carries meaning twice: it must match config_key, and a derived default needs its
// source read earlier. SIZE therefore stands before CAMERA, COG before the LAND_PT rows, and those
// before the LAUNCH_PT rows. With COG=2.5 and no touchdown points given, LAND_PT2 becomes
// (-1,-2.5,-1) and LAUNCH_PT2 then takes the same value. A derived row has a null default text,
// which is different from empty text. FOCUS carries its own condition, so the first pass over this
// section leaves it out.
constexpr KeySpec kConfigKeys[] = {
    {"MESHNAME", K::Text, "", "", "main mesh, Meshes\\NAME.msh"},
    {"SIZE", K::Number, "m", "0", "vessel size (mean radius)"},
    {"CAMERA", K::Vector, "m", nullptr, "cockpit camera position; default (0,0,SIZE)", D::CameraFromSize},
    {"VISIBLE", K::Integer, "", "0", "1: the main mesh is seen from the cockpit too; any other value: it is not"},
    {"EMPTY_MASS", K::Number, "kg", "0", "dry mass without payloads"},
    {"FUEL_MASS", K::Number, "kg", "0", "propellant of the one tank, full at the start"},
    {"MAIN_THRUST", K::Number, "N", "0", "main engine group, full thrust"},
    {"RETRO_THRUST", K::Number, "N", "0", "retro engine group, full thrust"},
    {"HOVER_THRUST", K::Number, "N", "0", "hover engine group, full thrust"},
    {"ATTITUDE_THRUST", K::Number, "N", "0", "each attitude thruster, full thrust"},
    {"ISP", K::Number, "m/s", "0", "specific impulse of every engine"},
    {"TRIM", K::Number, "", "0", "trim scale"},
    {"PMI", K::Vector, "m²", "(1,1,1)", "principal moments of inertia per unit mass"},
    {"CW_Z_POS", K::Number, "", "0", "drag coefficient, flying forward (+z)"},
    {"CW_Z_NEG", K::Number, "", "0", "drag coefficient, flying backward (-z)"},
    {"CW_X", K::Number, "", "0", "drag coefficient, sideways"},
    {"CW_Y", K::Number, "", "0", "drag coefficient, up and down"},
    {"CROSS_SECTION", K::Vector, "m²", "(0,0,0)", "cross sections seen along x, y and z"},
    {"COG", K::Number, "m", "0",
     "height of the centre of gravity above the ground when landed; only sets the LAND_PT defaults"},
    {"LAND_PT1", K::Vector, "m", nullptr, "landing touchdown point 1, the nose point; default (0,-COG,1)",
     D::NoseFromCog},
    {"LAND_PT2", K::Vector, "m", nullptr, "landing touchdown point 2; default (-1,-COG,-1)", D::LeftMainFromCog},
    {"LAND_PT3", K::Vector, "m", nullptr, "landing touchdown point 3; default (1,-COG,-1)", D::RightMainFromCog},
    {"LAUNCH_PT1", K::Vector, "m", nullptr, "launch touchdown point 1; default LAND_PT1 as read", D::SameAsLandPoint1},
    {"LAUNCH_PT2", K::Vector, "m", nullptr, "launch touchdown point 2; default LAND_PT2 as read", D::SameAsLandPoint2},
    {"LAUNCH_PT3", K::Vector, "m", nullptr, "launch touchdown point 3; default LAND_PT3 as read", D::SameAsLandPoint3},
    {"PITCH_MOMENT_SCALE", K::Number, "", "0", "pitch moment scale"},
    {"BANK_MOMENT_SCALE", K::Number, "", "0", "bank moment scale"},
    {"ROT_DRAG", K::Vector, "", "(0,0,0)", "rotational drag about x, y and z"},
    {"WING_ASPECT", K::Number, "", "0", "wing aspect ratio"},
    {"WING_EFFECTIVENESS", K::Number, "", "0", "wing effectiveness"},
    {"PLANE", K::Integer, "", "0",
     "non-zero: the landing aid is on (approach line and a nose point that follows the attitude)"},
    {"FOCUS", K::Integer, "", "-1",
     "number of the payload (from 0) that takes the input focus when it separates; -1: none", D::None, C::PayloadsRead},
};
// Only the number of rows is checked here. Two swapped rows would still compile and would put each
// value in the other's field, so a new key goes at the same place in the table and in config_key.
static_assert(std::size(kConfigKeys) == config_key::Count);

// MESHNAME has no condition because its text decides whether the other two are read; ReadChute
// asks for it first and stops when it is empty.
constexpr KeySpec kChuteKeys[] = {
    {"MESHNAME", K::Text, "", "", "parachute mesh; empty: no parachute, and the other keys are not read"},
    {"MESHOFFSET", K::Vector, "m", "(0,0,0)", "where the parachute mesh is attached", D::None, C::ChuteMeshGiven},
    {"CW_Z_POS", K::Number, "", "0", "forward drag coefficient while the parachute is out", D::None, C::ChuteMeshGiven},
};
// As with the other tables, a row added or removed without its chute_key entry stops the build
// here.
static_assert(std::size(kChuteKeys) == chute_key::Count);

// POS is the list key and defaults to empty text, so a gap in the numbering ends the ports: with
// DOCK_0 and DOCK_2 in the file, only DOCK_0 is read. A port that has POS but lacks DIR or ROT is
// still filed, with (0,0,0) for the missing vector.
constexpr KeySpec kDockKeys[] = {
    {"POS", K::Vector, "m", "", "port position; the ports end at the first DOCK_n without POS"},
    {"DIR", K::Vector, "", "", "approach direction"},
    {"ROT", K::Vector, "", "", "reference (up) direction"},
};
// POS must also stay the first row, since the family reader tests key 0 for the end of the list.
static_assert(std::size(kDockKeys) == dock_key::Count);

// The list key OFF defaults to a vector, not to empty text, so a missing
// exhaust section does not end its family.
constexpr KeySpec kEngineExhaustKeys[] = {
    {"OFF", K::Vector, "m", "(0,0,0)", "flame reference position"},
    {"DIR", K::Vector, "", "(0,0,0)", "flame direction"},
    {"LENGTH", K::Number, "m", "0", "flame length"},
    {"WIDTH", K::Number, "m", "0", "flame width"},
};
// The count is the index of RotAxis, which is 4, so the engine table has to stop just before the
// first key that only attitude thrusters have.
static_assert(std::size(kEngineExhaustKeys) == exhaust_key::kEngineExhaustKeyCount);

// The first four rows repeat the engine table in the same order, because ReadExhaustShape reads
// both kinds of section with the same indices. The axis default "-1" is text that starts with none
// of the letters x, y or z, so it converts to -1, no axis, just as an unknown letter does.
constexpr KeySpec kAttitudeExhaustKeys[] = {
    {"OFF", K::Vector, "m", "(0,0,0)", "flame reference position"},
    {"DIR", K::Vector, "", "(0,0,0)", "flame direction"},
    {"LENGTH", K::Number, "m", "0", "flame length"},
    {"WIDTH", K::Number, "m", "0", "flame width"},
    {"ROT_AXIS", K::AxisLetter, "", "-1", "rotation mode: X, Y or Z (first letter, any case); anything else: none"},
    {"ROT_CW", K::WholeNumber, "", "0", "sense of the rotation mode; the fraction is dropped"},
    {"LIN_AXIS", K::AxisLetter, "", "-1", "linear mode: X, Y or Z (first letter, any case); anything else: none"},
    {"LIN_CW", K::WholeNumber, "", "0", "sense of the linear mode; the fraction is dropped"},
};
// This table covers the whole of exhaust_key, eight keys, while the engine table covers only its
// first half.
static_assert(std::size(kAttitudeExhaustKeys) == exhaust_key::Count);

// An empty default for Name is not the final value: ReadPayloads replaces it with the MESHNAME
// text. MESHNAME is the list key, so a payload without a mesh ends the family even if its other
// keys are given.
constexpr KeySpec kPayloadKeys[] = {
    {"MESHNAME", K::Text, "", "", "payload mesh; the payloads end at the first PAYLOAD_n without it"},
    {"Name", K::Text, "", "", "name of the vessel made at separation; empty: the MESHNAME text"},
    {"OFF", K::Vector, "m", "(0,0,0)", "payload position on the spacecraft, also its mesh offset"},
    {"MASS", K::Number, "kg", "", "payload mass"},
    {"MODULE", K::Text, "", "", "class of the vessel made at separation (Config\\Vessels\\CLASS.cfg)"},
    {"SPEED", K::Vector, "m/s", "(0,1,0)", "separation velocity in the spacecraft's frame"},
    {"ROT_SPEED", K::Vector, "", "(0,45,0)", "added unchanged to the new vessel's rotation rates"},
};
// Name and MeshName are separate entries of payload_key, and their order here must follow that
// enum because ReadPayloads chooses between the two by index.
static_assert(std::size(kPayloadKeys) == payload_key::Count);

// KEY is the list key, and the end test looks at its text, not at the key it converts to. A
// sequence with an unusable letter such as KEY=Q therefore still takes its number, and the SEQ
// numbers of the components keep pointing at the right sequences.
constexpr KeySpec kSequenceKeys[] = {
    {"KEY", K::KeyLetter, "", "",
     "key that runs the sequence, first character only: 0-9 the keypad digits, taken only with the left Shift "
     "held (`padsim run --key T:shift+KP1`), G or K, taken without a modifier; anything else: no key"},
    {"DURATION", K::Number, "s", "10", "time of a full run from position 0 to 1"},
    {"REPEAT", K::Integer, "", "0", "0: run once and stop; 1: loop in the same direction; 2: loop back and forth"},
};
// A new sequence key also needs a line in ReadSequences, as this check only ties the table to its
// enum.
static_assert(std::size(kSequenceKeys) == sequence_key::Count);

// The keys without a condition are read first for each component, TYPE among them, and only then
// the group that TYPE selects. Thus a SCALE component never looks up ANGLE, and an ANGLE left in
// its section has no effect. Both angles are written in degrees and kept in radians, so ANGLE=90
// is stored as about 1.571.
constexpr KeySpec kComponentKeys[] = {
    {"SEQ", K::Integer, "", "",
     "number of the sequence that drives the component; the components end at the first ANIM_COMP_n without it"},
    {"RANGE", K::Pair, "", "(0,1)", "sequence positions (0 to 1) at which the motion begins and ends"},
    {"GROUPS", K::GroupList, "", "", "mesh-group indices of the main mesh, separated by commas"},
    {"TYPE", K::Text, "", "ROTATE", "TRANSLATE or SCALE, exactly so; any other text: a rotation"},
    {"SHIFT0", K::Vector, "m", "(0,0,0)", "translation: offset at the start of the range", D::None, C::Translation},
    {"SHIFT", K::Vector, "m", "(0,0,0)", "translation: offset at the end of the range", D::None, C::Translation},
    {"ROT_AXIS", K::Vector, "", "(0,1,0)", "rotation axis", D::None, C::Rotation},
    {"ROT_PNT", K::Vector, "m", "(0,0,0)", "point on the rotation axis", D::None, C::Rotation},
    {"ANGLE0", K::Degrees, "deg", "0", "rotation angle at the start of the range", D::None, C::Rotation},
    {"ANGLE", K::Degrees, "deg", "0", "rotation angle at the end of the range", D::None, C::Rotation},
    {"SCALE0", K::ScaleFactors, "", "(1,1,1)", "scale factors at the start of the range; each raised to at least 0.001",
     D::None, C::Scaling},
    {"SCALE", K::ScaleFactors, "", "(1,1,1)", "scale factors at the end of the range; each raised to at least 0.001",
     D::None, C::Scaling},
    {"REF", K::Vector, "m", "(0,0,0)", "scaling centre", D::None, C::Scaling},
};
// The motion-specific rows are found by their condition but stored by index, so they too must keep
// the order of component_key.
static_assert(std::size(kComponentKeys) == component_key::Count);

// Rows are found by kind, so their position does not affect a lookup, but the order shown to
// callers is the reading order. A numbered row's name is only the prefix, to which the reader adds
// the number. The limit stops the reader from asking for more entries than the records hold. The
// three engine flame families share one key table and differ only in prefix and help text.
constexpr SectionSpec kSections[] = {
    {SectionKind::Lift,
     "LIFT",
     false,
     1,
     kLiftKeys,
     {"lift curve", "the lift coefficient against the angle of attack, up to ten points"}},
    {SectionKind::Config,
     "CONFIG",
     false,
     1,
     kConfigKeys,
     {"general settings", "mass, engines, drag, touchdown points and the payload that takes the focus"}},
    {SectionKind::Chute, "CHUTE", false, 1, kChuteKeys, {"parachute", "a parachute mesh, opened and dropped by key"}},
    {SectionKind::Dock,
     "DOCK_",
     true,
     kDockLimit,
     kDockKeys,
     {"docking port", "one docking port per section, numbered from 0"}},
    {SectionKind::MainExhaust,
     "EX_MAIN_",
     true,
     kExhaustLimit,
     kEngineExhaustKeys,
     {"main engine flame",
      "one flame of the main engines per section, numbered from 0 up to 15; a missing number gives a zero-size flame "
      "at the origin. End the family with a section whose OFF is empty (`[EX_MAIN_2]` then `OFF=` after two "
      "flames; `[EX_MAIN_0]` `OFF=` for none): OFF defaults to a position, so without that section the reader goes "
      "on to the limit, every number after the last a zero-size flame (padsim check warns of it)"}},
    {SectionKind::HoverExhaust,
     "EX_HOVER_",
     true,
     kExhaustLimit,
     kEngineExhaustKeys,
     {"hover engine flame", "as EX_MAIN_n, for the hover engines"}},
    {SectionKind::RetroExhaust,
     "EX_RETRO_",
     true,
     kExhaustLimit,
     kEngineExhaustKeys,
     {"retro engine flame", "as EX_MAIN_n, for the retro engines"}},
    {SectionKind::AttitudeExhaust,
     "EX_ATT_",
     true,
     kAttitudeExhaustLimit,
     kAttitudeExhaustKeys,
     {"attitude thruster flame",
      "one attitude thruster with its flame per section, numbered from 0 up to 63; end the family with a section "
      "whose OFF is empty, as EX_MAIN_n, or the numbers after the last are thrusters of size 0"}},
    {SectionKind::Payload,
     "PAYLOAD_",
     true,
     kPayloadLimit,
     kPayloadKeys,
     {"payload", "a payload carried and released with J, numbered from 0"}},
    {SectionKind::AnimSequence,
     "ANIM_SEQ_",
     true,
     kSequenceLimit,
     kSequenceKeys,
     {"animation sequence", "a mesh animation run by one key"}},
    {SectionKind::AnimComponent,
     "ANIM_COMP_",
     true,
     kComponentLimit,
     kComponentKeys,
     {"animation component", "one motion of mesh groups within a sequence"}},
};

// ReadFamily cuts a key list at kMaxKeysPerSection, so keys beyond it would be skipped without a
// message. CONFIG is the longest table, with 32 keys, and sets that limit.
static_assert(std::size(kConfigKeys) <= kMaxKeysPerSection);

}  // namespace

// The span refers to the static table and copies nothing.
std::span<const SectionSpec> SpacecraftSections() { return kSections; }

// A linear search over eleven rows, returning a reference into the static table; callers keep it,
// and the key span inside it, while they read a section.
const SectionSpec& SectionFor(SectionKind kind) {
    for (const SectionSpec& section : kSections) {
        if (section.kind == kind) return section;
    }
    // A kind added to the enum without a row in kSections would be read as the LIFT section, so
    // the two must grow together.
    return kSections[0];  // unreachable: every kind has a row
}

}  // namespace spacecraft
