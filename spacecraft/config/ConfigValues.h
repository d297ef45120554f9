#pragma once
// Reading one key of a profile file and converting it by its kind.

#include <span>

#include "OrbiterTypes.h"
#include "config/ConfigKeys.h"
#include "config/SpacecraftConfig.h"

namespace spacecraft {

struct ConfigValue {
    bool read = false;                // the key was looked up
    const KeySpec* readBy = nullptr;  // the key it was read as
    char text[kNameSize] = {};        // as the profile reader gave it
    double number = 0;                // Number, WholeNumber; Degrees in radians
    int integer = 0;                  // Integer, WholeNumber, AxisLetter, KeyLetter
    VECTOR3 vector{};                 // Vector, ScaleFactors
    double pair[2] = {};              // Pair
};

// The values of one section, indexed like its key table.
struct SectionValues {
    ConfigValue values[kMaxKeysPerSection];
    const ConfigValue& operator[](int key) const { return values[key]; }
};

// Looks up keys[key] in the section and converts it. A derived default is
// made from the values already read into `values`. An empty path stands for
// a file that cannot exist: every key gets its default. A value that this
// key read before from the same text is kept as it is.
void ReadKey(const char* path, const char* section, std::span<const KeySpec> keys, int key, SectionValues& values);

// Every key of the table whose condition is `when`, in table order.
void ReadKeys(const char* path, const char* section, std::span<const KeySpec> keys, KeyCondition when,
              SectionValues& values);

// Conversions of single values, by the rules of the key kinds.
int AxisFromLetter(const char* text);
int ScanCodeFromKeyLetter(const char* text);
VECTOR3 RaiseScaleFactors(const VECTOR3& factors);
int WholeNumber(double value);

}  // namespace spacecraft
