#include "OrbiterAPI.h"
#include "arms/ArmKeys.h"
#include "arms/ArmSequencing.h"
#include "vessel/TalvaneArms.h"

namespace talvane {

void TalvaneArms::clbkPostStep(double, double simdt, double) {
    for (int i = 0; i < ArmCount; ++i) {
        ArmRecord& arm = arms_[i];
        if (Travelling(arm) && AdvanceArm(arm, TravelRateOf(i), simdt)) SetAnimation(arm.animation, arm.position);
    }

    // The focus vessel is asked only what the arms can use this frame.
    // Without a focus vessel the host reports nothing: the engine counts as
    // off and the altitude keeps its latest value.
    if (WithdrawalArmed(arms_)) {
        ENGINESTATUS focusEngines{};
        oapiGetFocusEngineStatus(&focusEngines);
        WithdrawIfFiring(arms_, focusEngines.main);
    }
    if (VentMayRun(arms_)) oapiGetFocusAltitude(&focusAltitude_);
    UpdateVent(VentLevel(arms_, focusAltitude_));
    UpdateLights();
}

// Only this module sets the effect thrusters' levels once the frames run,
// so the level it set last is the thruster's level: a level that stays is
// not sent again.
void TalvaneArms::UpdateVent(double level) {
    if (ventThruster_ == nullptr || ventLevel_ == level) return;
    SetThrusterLevel(ventThruster_, level);
    ventLevel_ = level;
}

void TalvaneArms::UpdateLights() {
    if (lightThruster_ == nullptr) return;
    // The Sun stands at the global origin: its place in the tower's frame
    // above or below the tower's horizon tells day from night.
    VECTOR3 sun{};
    Global2Local(VECTOR3{0, 0, 0}, sun);
    // The scenario may have left the lights at any level.
    if (!lightLevel_) lightLevel_ = GetThrusterLevel(lightThruster_);
    double level = 0;
    if (NextLightLevel(*lightLevel_, sun.y, level)) {
        SetThrusterLevel(lightThruster_, level);
        lightLevel_ = level;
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
