/*
 * Moves the arms as a small state machine: toggling changes only a status, and the frame-by-frame
 * advance turns that status into position and at last into a rest status. Withdrawal and vent look
 * at a group's first arm alone.
 */
#include "arms/ArmSequencing.h"

namespace talvane {

double TravelRateOf(int armIndex) { return armIndex < FirstArmOf(ArmGroup::Mach) ? VizTravelRate : MachTravelRate; }

void ToggleArm(ArmRecord& arm) {
    arm.status = (arm.status == Retracted || arm.status == Retracting) ? Engaging : Retracting;
}

void ToggleGroup(ArmSet& arms, ArmGroup group) {
    const int first = FirstArmOf(group);
    for (int i = first; i < first + ArmsPerGroup; ++i) ToggleArm(arms[i]);
}

bool AdvanceArm(ArmRecord& arm, double rate, double dt) {
    const double step = dt * rate;
    switch (arm.status) {
        case Retracting:
            if (arm.position <= 0.0) {
                arm.status = Retracted;
            } else {
                arm.position -= step;
                // Holds an overshoot at the limit: 0.3 less a step of 0.7 gives -0.4, which
                // becomes 0.
                if (arm.position < 0.0) arm.position = 0.0;
            }
            return true;
        case Engaging:
            if (arm.position >= 1.0) {
                arm.status = Engaged;
            } else {
                arm.position += step;
                if (arm.position > 1.0) arm.position = 1.0;
            }
            return true;
        default: return false;
    }
}

void WithdrawIfFiring(ArmSet& arms, double focusMainEngineLevel) {
    // Negated so that a NaN level returns here too.
    if (!(focusMainEngineLevel > WithdrawalEngineLevel)) return;
    // The toggle leaves the first arm Retracting, so the next frame does not turn the group back.
    if (arms[FirstArmOf(ArmGroup::Viz)].status == Engaged) ToggleGroup(arms, ArmGroup::Viz);
    if (arms[FirstArmOf(ArmGroup::Mach)].status == Engaged) ToggleGroup(arms, ArmGroup::Mach);
}

double VentLevel(const ArmSet& arms, double focusAltitude) {
    const bool running = arms[FirstArmOf(ArmGroup::Viz)].status == Engaged && focusAltitude < VentCeilingAltitude;
    return running ? VentRunningLevel : 0.0;
}

bool NextLightLevel(double level, double sunDirectionY, double& newLevel) {
    // A level between 0 and 1 passes both level tests, leaving the Sun's side to decide.
    if (level < 1.0 && sunDirectionY < 0.0) {
        newLevel = 1.0;
        return true;
    }
    if (level > 0.0 && sunDirectionY > 0.0) {
        newLevel = 0.0;
        return true;
    }
    return false;
}

}  // namespace talvane
