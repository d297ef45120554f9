/*
 * Steps the arms between their two limits and works out the vent and light levels. Toggling
 * changes only an arm's status, which AdvanceArm turns into movement on later calls. Withdrawal
 * and the vent judge a group by its first arm alone, and all state stays in the caller's records.
 */
#include "arms/ArmSequencing.h"

namespace talvane {

void ToggleArm(ArmRecord& arm) {
    arm.status = (arm.status == Retracted || arm.status == Retracting) ? Engaging : Retracting;
}

void ToggleGroup(ArmSet& arms, ArmGroup group) {
    const int first = FirstArmOf(group);
    for (int i = first; i < first + ArmsPerGroup; ++i) ToggleArm(arms[i]);
}

bool AdvanceArm(ArmRecord& arm, double rate, double dt) {
    const double step = dt * rate;
    const double from = arm.position;
    switch (arm.status) {
        case Retracting:
            if (arm.position <= 0.0) {
                arm.status = Retracted;
            } else {
                arm.position -= step;
                // Landing exactly on the limit still counts as movement; at rate 4 and dt 0.1 the
                // position runs 1, 0.6, 0.2, 0, and the next call sets Retracted.
                if (arm.position < 0.0) arm.position = 0.0;
            }
            return arm.position != from;
        case Engaging:
            if (arm.position >= 1.0) {
                arm.status = Engaged;
            } else {
                arm.position += step;
                if (arm.position > 1.0) arm.position = 1.0;
            }
            return arm.position != from;
        default: return false;
    }
}

void WithdrawIfFiring(ArmSet& arms, double focusMainEngineLevel) {
    // Negated so that a NaN level also leaves the arms alone.
    if (!(focusMainEngineLevel > WithdrawalEngineLevel)) return;
    // Toggling leaves Engaged, so the next frame cannot reverse the withdrawal.
    if (arms[FirstArmOf(ArmGroup::Viz)].status == Engaged) ToggleGroup(arms, ArmGroup::Viz);
    if (arms[FirstArmOf(ArmGroup::Mach)].status == Engaged) ToggleGroup(arms, ArmGroup::Mach);
}

bool WithdrawalArmed(const ArmSet& arms) {
    return arms[FirstArmOf(ArmGroup::Viz)].status == Engaged || arms[FirstArmOf(ArmGroup::Mach)].status == Engaged;
}

double VentLevel(const ArmSet& arms, double focusAltitude) {
    const bool running = VentMayRun(arms) && focusAltitude < VentCeilingAltitude;
    return running ? VentRunningLevel : 0.0;
}

bool VentMayRun(const ArmSet& arms) { return arms[FirstArmOf(ArmGroup::Viz)].status == Engaged; }

bool NextLightLevel(double level, double sunDirectionY, double& newLevel) {
    if (level < 1.0 && sunDirectionY < 0.0) {
        newLevel = 1.0;
        return true;
    }
    if (level > 0.0 && sunDirectionY > 0.0) {
        newLevel = 0.0;
        return true;
    }
    // newLevel stays unwritten here.
    return false;
}

}  // namespace talvane
