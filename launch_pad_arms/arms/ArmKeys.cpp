#include "arms/ArmKeys.h"

#include "OrbiterKeys.h"

namespace talvane {

ArmKeyCommand InterpretArmKey(DWORD key, bool down, const char* keyState) {
    if (!down) return ArmKeyCommand::NotTaken;
    // The null test must come first, because the macro reads the array.
    const bool shift = keyState != nullptr && KEYMOD_SHIFT(keyState);
    const bool control = keyState != nullptr && KEYMOD_CONTROL(keyState);
    if (shift) {
        return key == OAPI_KEY_P ? ArmKeyCommand::TakenNoEffect : ArmKeyCommand::NotTaken;
    }
    if (control) {
        return (key == OAPI_KEY_E || key == OAPI_KEY_SPACE) ? ArmKeyCommand::TakenNoEffect : ArmKeyCommand::NotTaken;
    }
    switch (key) {
        case OAPI_KEY_I: return ArmKeyCommand::ToggleMachGroup;
        case OAPI_KEY_O: return ArmKeyCommand::ToggleVizGroup;
        default: return ArmKeyCommand::NotTaken;
    }
}

}  // namespace talvane
