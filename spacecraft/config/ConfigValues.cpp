/*
 * Turns one key of a profile section into a typed value: the text is fetched from the file or
 * taken from a default, then converted by the key's kind into one slot of SectionValues. Slots
 * filled earlier feed the derived defaults of later keys, so the order of reading is part of the
 * result. The same SectionValues can serve several sections in turn, and a slot is converted again
 * only when its key or text differs.
 */
#include "config/ConfigValues.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ConfigText.h"
#include "OrbiterKeys.h"
#include "Platform.h"
#include "animation/AnimationRecords.h"
#include "vessel/AngleUnits.h"

namespace spacecraft {
namespace {

constexpr double kSmallestScaleFactor = 0.001;

// %.17g keeps a derived default exactly the value it was made from.
void MakeDerivedDefault(DerivedDefault rule, const SectionValues& values, char* out, std::size_t size) {
    // Size, Cog and the landing points must have been read into values by now; a slot never read
    // counts as 0 and gives a default such as (0,0,0) without any sign of it.
    const double size_m = values[config_key::Size].number;
    const double cog = values[config_key::Cog].number;
    auto vector = [&](int key) {
        const VECTOR3& v = values[key].vector;
        std::snprintf(out, size, "(%.17g,%.17g,%.17g)", v.x, v.y, v.z);
    };
    switch (rule) {
        case DerivedDefault::None: out[0] = '\0'; return;
        case DerivedDefault::CameraFromSize: std::snprintf(out, size, "(0,0,%.17g)", size_m); return;
        // Cog is a height above the ground, so the point lies that far below the origin: Cog 2.5
        // gives (0,-2.5,1).
        case DerivedDefault::NoseFromCog: std::snprintf(out, size, "(0,%.17g,1)", -cog); return;
        case DerivedDefault::LeftMainFromCog: std::snprintf(out, size, "(-1,%.17g,-1)", -cog); return;
        case DerivedDefault::RightMainFromCog: std::snprintf(out, size, "(1,%.17g,-1)", -cog); return;
        case DerivedDefault::SameAsLandPoint1: vector(config_key::LandPt1); return;
        case DerivedDefault::SameAsLandPoint2: vector(config_key::LandPt2); return;
        case DerivedDefault::SameAsLandPoint3: vector(config_key::LandPt3); return;
    }
    out[0] = '\0';
}

// Fills only the fields that belong to the kind; Text and GroupList stay as text for the caller to
// take apart.
void Convert(ValueKind kind, ConfigValue& value) {
    const char* text = value.text;
    switch (kind) {
        case ValueKind::Number: value.number = config_text::ParseNumber(text); return;
        case ValueKind::Integer: value.integer = config_text::ParseInteger(text); return;
        case ValueKind::WholeNumber:
            value.number = config_text::ParseNumber(text);
            // Both forms are kept: 2.9 leaves 2.9 in number and 2 in integer.
            value.integer = WholeNumber(value.number);
            return;
        case ValueKind::Degrees: value.number = config_text::ParseNumber(text) * kRadiansPerDegree; return;
        case ValueKind::Vector: config_text::ParseVector(text, value.vector); return;
        case ValueKind::ScaleFactors:
            config_text::ParseVector(text, value.vector);
            value.vector = RaiseScaleFactors(value.vector);
            return;
        case ValueKind::Pair: config_text::ParsePair(text, value.pair[0], value.pair[1]); return;
        case ValueKind::Text: return;
        case ValueKind::AxisLetter: value.integer = AxisFromLetter(text); return;
        case ValueKind::KeyLetter: value.integer = ScanCodeFromKeyLetter(text); return;
        case ValueKind::GroupList: return;
    }
}

// The key's text from the file, or its default, into text.
void ReadText(const char* path, const char* section, const KeySpec& spec, const char* defaultText,
              char (&text)[kNameSize]) {
    if (path != nullptr && path[0] != '\0') {
        GetPrivateProfileStringA(section, spec.name, defaultText, text, sizeof(text), path);
        // ReadKey runs strcmp and strlen over this buffer, so it must end in a zero even when a
        // value fills it.
        text[sizeof(text) - 1] = '\0';
    } else {
        config_text::CopyField(text, sizeof(text), defaultText);
    }
}

// A key whose default is made from values read before it; apart, so that
// the other keys do not set up its buffer.
[[gnu::noinline]] void ReadDerivedText(const char* path, const char* section, const KeySpec& spec,
                                       const SectionValues& values, char (&text)[kNameSize]) {
    char derived[kNameSize];
    MakeDerivedDefault(spec.derived, values, derived, sizeof(derived));
    ReadText(path, section, spec, derived, text);
}

}  // namespace

void ReadKey(const char* path, const char* section, std::span<const KeySpec> keys, int key, SectionValues& values) {
    // The index must fit both the key table and the fixed array of slots; otherwise values is left
    // untouched.
    if (key < 0 || key >= static_cast<int>(keys.size()) || key >= kMaxKeysPerSection) return;
    const KeySpec& spec = keys.data()[key];
    char text[kNameSize];
    if (spec.derived != DerivedDefault::None) {
        ReadDerivedText(path, section, spec, values, text);
    } else {
        ReadText(path, section, spec, spec.defaultText != nullptr ? spec.defaultText : "", text);
    }
    ConfigValue& value = values.values[key];
    // The value this key read last time, from the same text, converts the
    // same: a family's absent entries give one default after another.
    if (value.read && value.readBy == &spec && std::strcmp(value.text, text) == 0) return;
    // Cleared first because Convert leaves the fields of other kinds alone, and they would keep
    // what an earlier read put there.
    value = ConfigValue{};
    value.read = true;
    // Keys are told apart by address, so the key table must outlive values.
    value.readBy = &spec;
    std::memcpy(value.text, text, std::strlen(text) + 1);
    Convert(spec.kind, value);
}

void ReadKeys(const char* path, const char* section, std::span<const KeySpec> keys, KeyCondition when,
              SectionValues& values) {
    // Table order matters: a key with a derived default has to stand after the keys it is made
    // from.
    for (int key = 0; key < static_cast<int>(keys.size()); ++key) {
        if (keys[key].when == when) ReadKey(path, section, keys, key, values);
    }
}

// Only the first character counts: "Yaw" gives 1, while "-X", empty and null give kNoAxis.
int AxisFromLetter(const char* text) {
    switch (text != nullptr ? text[0] : '\0') {
        case 'X':
        case 'x': return 0;
        case 'Y':
        case 'y': return 1;
        case 'Z':
        case 'z': return 2;
        default: return kNoAxis;
    }
}

// Digits mean the numeric keypad, and only the first character counts, so "12" gives keypad 1.
int ScanCodeFromKeyLetter(const char* text) {
    switch (text != nullptr ? text[0] : '\0') {
        case '0': return OAPI_KEY_NUMPAD0;
        case '1': return OAPI_KEY_NUMPAD1;
        case '2': return OAPI_KEY_NUMPAD2;
        case '3': return OAPI_KEY_NUMPAD3;
        case '4': return OAPI_KEY_NUMPAD4;
        case '5': return OAPI_KEY_NUMPAD5;
        case '6': return OAPI_KEY_NUMPAD6;
        case '7': return OAPI_KEY_NUMPAD7;
        case '8': return OAPI_KEY_NUMPAD8;
        case '9': return OAPI_KEY_NUMPAD9;
        case 'G':
        case 'g': return OAPI_KEY_G;
        case 'K':
        case 'k': return OAPI_KEY_K;
        default: return kNoKey;
    }
}

VECTOR3 RaiseScaleFactors(const VECTOR3& factors) {
    VECTOR3 raised = factors;
    for (int i = 0; i < 3; ++i) {
        // Written as a negated comparison so that NaN is raised too: (-2, 0.5, NaN) becomes
        // (0.001, 0.5, 0.001).
        if (!(raised[i] >= kSmallestScaleFactor)) raised[i] = kSmallestScaleFactor;
    }
    return raised;
}

int WholeNumber(double value) {
    // Infinities give 0 like NaN, not the nearest limit.
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(value);
    // Casting a double outside the range of int is undefined, so the limits are applied first: 3e9
    // gives INT_MAX, -2.7 gives -2.
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

}  // namespace spacecraft
