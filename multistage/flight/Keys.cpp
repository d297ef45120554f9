#include "flight/Autopilot.h"
#include "flight/LauncherFlight.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace {

bool ModifierHeld(const char* keyState) {
    return KEYMOD_SHIFT(keyState) || KEYMOD_CONTROL(keyState) || KEYMOD_ALT(keyState);
}

// P: engages the autopilot once per loaded scenario. A file that cannot be
// read leaves it disengaged, so the pilot may try again.
void ToggleAutopilot(MultistageVessel& launcher) {
    if (launcher.stack.autopilot() != AutopilotState::NotEngaged) {
        launcher.stack.SwitchOffAutopilot();
        return;
    }
    if (!LoadGuidanceFile(launcher.guidanceFile, launcher.guidance)) return;
    StartGuidanceClock(launcher.autopilot, launcher.guidance, oapiGetSimTime());
    launcher.stack.EngageAutopilot();
}

}  // namespace

int ConsumeLauncherKey(MultistageVessel& launcher, DWORD key, bool down, const char* keyState) {
    if (down) return 0;
    if (keyState != nullptr && ModifierHeld(keyState)) return 0;
    switch (key) {
        case OAPI_KEY_J: launcher.stack.RequestJettison(); return 1;
        case OAPI_KEY_F: launcher.stack.SendFairing(); return 1;
        case OAPI_KEY_P: ToggleAutopilot(launcher); return 1;
        default: return 0;
    }
}

}  // namespace multistage
