#pragma once
// The tower's scenario lines: for every arm, in the order of ArmNames, one
// line per entry below, named "<arm><suffix>" ("Viz1_STATUS"). The class
// set-up registers them from this table, and a reference walks the same
// table.

#include "arms/ArmRecord.h"

namespace talvane {

enum class ArmField { Status, Position };

struct ArmLineSpec {
    const char* suffix;
    ArmField field;
    const char* kind;  // as written: "integer", "number"
    const char* unit;
    const char* savedAs;      // how a save writes the value
    const char* defaultText;  // the value of a tower whose scenario has no such line
    const char* meaning;
};

inline constexpr ArmLineSpec ArmLines[] = {
    {"_STATUS", ArmField::Status, "integer", "", "%i", "3",
     "0 retracted, 1 retracting, 2 engaging, 3 engaged; any other value: at rest where it is"},
    {"_PROC", ArmField::Position, "number", "", "%.2f", "1.00",
     "position of the arm, 0 (swung back) to 1 (engaged, as modelled); a travel in progress goes on from it"},
};

}  // namespace talvane
