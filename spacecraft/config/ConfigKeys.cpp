#include "config/ConfigKeys.h"

#include <array>

#include "animation/AnimationRecords.h"
#include "config/SpacecraftConfig.h"

namespace spacecraft {
namespace {

using K = ValueKind;
using D = DerivedDefault;
using C = KeyCondition;

constexpr KeySpec kLiftKeys[] = {
    {"PT0", K::Pair, ""}, {"PT1", K::Pair, ""}, {"PT2", K::Pair, ""}, {"PT3", K::Pair, ""},
    {"PT4", K::Pair, ""}, {"PT5", K::Pair, ""}, {"PT6", K::Pair, ""}, {"PT7", K::Pair, ""},
    {"PT8", K::Pair, ""}, {"PT9", K::Pair, ""},
};
static_assert(std::size(kLiftKeys) == lift_key::Count && lift_key::Count == kLiftPointLimit);

constexpr KeySpec kConfigKeys[] = {
    {"MESHNAME", K::Text, ""},
    {"SIZE", K::Number, "0"},
    {"CAMERA", K::Vector, nullptr, D::CameraFromSize},
    {"VISIBLE", K::Integer, "0"},
    {"EMPTY_MASS", K::Number, "0"},
    {"FUEL_MASS", K::Number, "0"},
    {"MAIN_THRUST", K::Number, "0"},
    {"RETRO_THRUST", K::Number, "0"},
    {"HOVER_THRUST", K::Number, "0"},
    {"ATTITUDE_THRUST", K::Number, "0"},
    {"ISP", K::Number, "0"},
    {"TRIM", K::Number, "0"},
    {"PMI", K::Vector, "(1,1,1)"},
    {"CW_Z_POS", K::Number, "0"},
    {"CW_Z_NEG", K::Number, "0"},
    {"CW_X", K::Number, "0"},
    {"CW_Y", K::Number, "0"},
    {"CROSS_SECTION", K::Vector, "(0,0,0)"},
    {"COG", K::Number, "0"},
    {"LAND_PT1", K::Vector, nullptr, D::NoseFromCog},
    {"LAND_PT2", K::Vector, nullptr, D::LeftMainFromCog},
    {"LAND_PT3", K::Vector, nullptr, D::RightMainFromCog},
    {"LAUNCH_PT1", K::Vector, nullptr, D::SameAsLandPoint1},
    {"LAUNCH_PT2", K::Vector, nullptr, D::SameAsLandPoint2},
    {"LAUNCH_PT3", K::Vector, nullptr, D::SameAsLandPoint3},
    {"PITCH_MOMENT_SCALE", K::Number, "0"},
    {"BANK_MOMENT_SCALE", K::Number, "0"},
    {"ROT_DRAG", K::Vector, "(0,0,0)"},
    {"WING_ASPECT", K::Number, "0"},
    {"WING_EFFECTIVENESS", K::Number, "0"},
    {"PLANE", K::Integer, "0"},
    {"FOCUS", K::Integer, "-1", D::None, C::PayloadsRead},
};
static_assert(std::size(kConfigKeys) == config_key::Count);

constexpr KeySpec kChuteKeys[] = {
    {"MESHNAME", K::Text, ""},
    {"MESHOFFSET", K::Vector, "(0,0,0)", D::None, C::ChuteMeshGiven},
    {"CW_Z_POS", K::Number, "0", D::None, C::ChuteMeshGiven},
};
static_assert(std::size(kChuteKeys) == chute_key::Count);

constexpr KeySpec kDockKeys[] = {
    {"POS", K::Vector, ""},
    {"DIR", K::Vector, ""},
    {"ROT", K::Vector, ""},
};
static_assert(std::size(kDockKeys) == dock_key::Count);

// The list key OFF defaults to a vector, not to empty text, so a missing
// exhaust section does not end its family.
constexpr KeySpec kEngineExhaustKeys[] = {
    {"OFF", K::Vector, "(0,0,0)"},
    {"DIR", K::Vector, "(0,0,0)"},
    {"LENGTH", K::Number, "0"},
    {"WIDTH", K::Number, "0"},
};
static_assert(std::size(kEngineExhaustKeys) == exhaust_key::kEngineExhaustKeyCount);

constexpr KeySpec kAttitudeExhaustKeys[] = {
    {"OFF", K::Vector, "(0,0,0)"},
    {"DIR", K::Vector, "(0,0,0)"},
    {"LENGTH", K::Number, "0"},
    {"WIDTH", K::Number, "0"},
    {"ROT_AXIS", K::AxisLetter, "-1"},
    {"ROT_CW", K::WholeNumber, "0"},
    {"LIN_AXIS", K::AxisLetter, "-1"},
    {"LIN_CW", K::WholeNumber, "0"},
};
static_assert(std::size(kAttitudeExhaustKeys) == exhaust_key::Count);

constexpr KeySpec kPayloadKeys[] = {
    {"MESHNAME", K::Text, ""},
    {"Name", K::Text, ""},
    {"OFF", K::Vector, "(0,0,0)"},
    {"MASS", K::Number, ""},
    {"MODULE", K::Text, ""},
    {"SPEED", K::Vector, "(0,1,0)"},
    {"ROT_SPEED", K::Vector, "(0,45,0)"},
};
static_assert(std::size(kPayloadKeys) == payload_key::Count);

constexpr KeySpec kSequenceKeys[] = {
    {"KEY", K::KeyLetter, ""},
    {"DURATION", K::Number, "10"},
    {"REPEAT", K::Integer, "0"},
};
static_assert(std::size(kSequenceKeys) == sequence_key::Count);

constexpr KeySpec kComponentKeys[] = {
    {"SEQ", K::Integer, ""},
    {"RANGE", K::Pair, "(0,1)"},
    {"GROUPS", K::GroupList, ""},
    {"TYPE", K::Text, "ROTATE"},
    {"SHIFT0", K::Vector, "(0,0,0)", D::None, C::Translation},
    {"SHIFT", K::Vector, "(0,0,0)", D::None, C::Translation},
    {"ROT_AXIS", K::Vector, "(0,1,0)", D::None, C::Rotation},
    {"ROT_PNT", K::Vector, "(0,0,0)", D::None, C::Rotation},
    {"ANGLE0", K::Degrees, "0", D::None, C::Rotation},
    {"ANGLE", K::Degrees, "0", D::None, C::Rotation},
    {"SCALE0", K::ScaleFactors, "(1,1,1)", D::None, C::Scaling},
    {"SCALE", K::ScaleFactors, "(1,1,1)", D::None, C::Scaling},
    {"REF", K::Vector, "(0,0,0)", D::None, C::Scaling},
};
static_assert(std::size(kComponentKeys) == component_key::Count);

constexpr SectionSpec kSections[] = {
    {SectionKind::Lift, "LIFT", false, 1, kLiftKeys},
    {SectionKind::Config, "CONFIG", false, 1, kConfigKeys},
    {SectionKind::Chute, "CHUTE", false, 1, kChuteKeys},
    {SectionKind::Dock, "DOCK_", true, kDockLimit, kDockKeys},
    {SectionKind::MainExhaust, "EX_MAIN_", true, kExhaustLimit, kEngineExhaustKeys},
    {SectionKind::HoverExhaust, "EX_HOVER_", true, kExhaustLimit, kEngineExhaustKeys},
    {SectionKind::RetroExhaust, "EX_RETRO_", true, kExhaustLimit, kEngineExhaustKeys},
    {SectionKind::AttitudeExhaust, "EX_ATT_", true, kAttitudeExhaustLimit, kAttitudeExhaustKeys},
    {SectionKind::Payload, "PAYLOAD_", true, kPayloadLimit, kPayloadKeys},
    {SectionKind::AnimSequence, "ANIM_SEQ_", true, kSequenceLimit, kSequenceKeys},
    {SectionKind::AnimComponent, "ANIM_COMP_", true, kComponentLimit, kComponentKeys},
};

static_assert(std::size(kConfigKeys) <= kMaxKeysPerSection);

}  // namespace

std::span<const SectionSpec> SpacecraftSections() { return kSections; }

const SectionSpec& SectionFor(SectionKind kind) {
    for (const SectionSpec& section : kSections) {
        if (section.kind == kind) return section;
    }
    return kSections[0];  // unreachable: every kind has a row
}

}  // namespace spacecraft
