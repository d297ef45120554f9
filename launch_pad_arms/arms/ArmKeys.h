#pragma once
// The tower's keyboard commands, taken on key presses while it has the
// input focus.

#include "OrbiterTypes.h"

namespace talvane {

enum class ArmKeyCommand {
    NotTaken,         // the host may give the key to others
    TakenNoEffect,    // swallowed so that the host's own binding does not fire
    ToggleVizGroup,   // O
    ToggleMachGroup,  // I
};

// keyState: one byte per scan code, bit 7 set while held. A null array
// counts as no modifier held.
ArmKeyCommand InterpretArmKey(DWORD key, bool down, const char* keyState);

}  // namespace talvane
