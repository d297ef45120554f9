#include "OrbiterAPI.h"
#include "arms/ArmKeys.h"
#include "arms/ArmSequencing.h"
#include "vessel/TalvaneArms.h"

namespace talvane {

void TalvaneArms::clbkPostStep(double, double simdt, double) {
    for (int i = 0; i < ArmCount; ++i) {
        ArmRecord& arm = arms_[i];
        if (AdvanceArm(arm, TravelRateOf(i), simdt)) SetAnimation(arm.animation, arm.position);
    }

    // Without a focus vessel the host reports nothing: the engine counts as
    // off and the altitude keeps its latest value.
    ENGINESTATUS focusEngines{};
    oapiGetFocusEngineStatus(&focusEngines);
    oapiGetFocusAltitude(&focusAltitude_);

    WithdrawIfFiring(arms_, focusEngines.main);
    SetThrusterLevel(ventThruster_, VentLevel(arms_, focusAltitude_));
    UpdateLights();
}

void TalvaneArms::UpdateLights() {
    // -p, taken into the tower's frame, points from the tower toward the
    // Sun (the global origin): below the tower's horizon means night.
    VECTOR3 position{};
    GetGlobalPos(position);
    VECTOR3 towardSun{};
    Global2Local(-position, towardSun);
    double level = 0;
    if (NextLightLevel(GetThrusterLevel(lightThruster_), towardSun.y, level)) {
        SetThrusterLevel(lightThruster_, level);
    }
}

int TalvaneArms::clbkConsumeDirectKey(char*) { return 0; }

int TalvaneArms::clbkConsumeBufferedKey(DWORD key, bool down, char* keyState) {
    switch (InterpretArmKey(key, down, keyState)) {
        case ArmKeyCommand::NotTaken: return 0;
        case ArmKeyCommand::TakenNoEffect: return 1;
        case ArmKeyCommand::ToggleVizGroup: ToggleGroup(arms_, ArmGroup::Viz); return 1;
        case ArmKeyCommand::ToggleMachGroup: ToggleGroup(arms_, ArmGroup::Mach); return 1;
    }
    return 0;
}

}  // namespace talvane
