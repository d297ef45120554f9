#include <cmath>

#include "flight/Autopilot.h"
#include "flight/LauncherFlight.h"
#include "flight/Telemetry.h"
#include "multistage/LauncherLines.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace {

// A part without a tank (none declared) has nothing to burn.
bool TankEmpty(const MultistageVessel& launcher, PROPELLANT_HANDLE tank) {
    return tank == nullptr || launcher.GetPropellantMass(tank) < EmptyTankMass;
}

void SetThrust(MultistageVessel& launcher, THRUSTER_HANDLE thruster, double level) {
    if (thruster != nullptr) launcher.SetThrusterLevel(thruster, level);
}

// Consumes the jettison request: true when one was pending.
bool TakeJettisonRequest(MultistageVessel& launcher) {
    const bool requested = launcher.jettisonRequest;
    launcher.jettisonRequest = false;
    return requested;
}

void LiftoffCheck(MultistageVessel& launcher, double simTime) {
    if (!(launcher.GetEngineLevel(ENGINE_MAIN) > LiftoffLevel)) return;
    for (int group = 1; group <= launcher.boosterCount; ++group) {
        const BoosterGroupRec& rec = launcher.boosters[group - 1];
        if (rec.burnDelay <= ZeroDelay) SetThrust(launcher, rec.thruster, 1.0);
    }
    launcher.launchTime = simTime;
    launcher.configuration = 1;
    launcher.sequencerState = Burning;
    // The first line comes one second into the flight, as after a reload.
    launcher.lastTelemetryTime = 0.0;
}

void BoosterPhase(MultistageVessel& launcher, double flightTime) {
    for (int group = launcher.currentBooster; group <= launcher.boosterCount; ++group) {
        const BoosterGroupRec& rec = launcher.boosters[group - 1];
        if (flightTime >= rec.burnDelay) SetThrust(launcher, rec.thruster, 1.0);
    }
    const BoosterGroupRec& lowest = launcher.boosters[launcher.currentBooster - 1];
    if (launcher.jettisonRequest || TankEmpty(launcher, lowest.tank)) {
        launcher.jettisonRequest = false;
        launcher.SeparateBoosterGroup();
        if (launcher.currentBooster > launcher.boosterCount) launcher.sequencerState = Burning;
    }
}

void StagePhase(MultistageVessel& launcher, double simTime) {
    const int stage = launcher.currentStage;
    StageRec& current = launcher.stages[stage - 1];
    switch (launcher.sequencerState) {
        case InterstagePending: {
            const int piece = stage - 1;  // between the stage that went and this one
            if (piece < 1) {              // no stage below has gone: nothing to release
                launcher.sequencerState = IgnitionPending;
                break;
            }
            if (launcher.jettisonRequest ||
                simTime - launcher.lastSeparationTime >= launcher.interstages[piece - 1].separationDelay) {
                launcher.jettisonRequest = false;
                launcher.SeparateInterstage(piece);
                launcher.lastSeparationTime = simTime;
                launcher.sequencerState = IgnitionPending;
            }
            break;
        }
        case IgnitionPending:
            if (simTime - launcher.lastSeparationTime >= current.igniteDelay) {
                SetThrust(launcher, current.thruster, 1.0);
                launcher.sequencerState = Burning;
            }
            break;
        case Burning:
            if (stage == launcher.stageCount) {
                launcher.sequencerState = LastStage;
            } else if (TankEmpty(launcher, current.tank) || launcher.jettisonRequest) {
                launcher.jettisonRequest = false;
                SetThrust(launcher, current.thruster, 0.0);
                launcher.SeparateStage();
                launcher.lastSeparationTime = simTime;
            }
            break;
        default: break;
    }
}

// Payloads leave one per jettison request, once no fairing covers them.
void PayloadPhase(MultistageVessel& launcher) {
    if (launcher.currentPayload > launcher.payloadCount || launcher.fairingGone == 0) return;
    if (TakeJettisonRequest(launcher)) launcher.SeparatePayload(launcher.currentPayload);
}

}  // namespace

void LauncherTimestep(MultistageVessel& launcher, double simTime) {
    if (launcher.telemetry != 0) launcher.telemetryLog.Start(TelemetryFileName);
    if (launcher.autopilotState == 1) AutopilotStep(launcher, simTime);
    if (launcher.configuration == 0) {
        LiftoffCheck(launcher, simTime);
        return;
    }

    const double flightTime = simTime - launcher.launchTime;
    if (launcher.telemetry != 0 &&
        std::fabs(flightTime - launcher.lastTelemetryTime) >= TelemetryPeriod - TelemetryTimeTolerance) {
        launcher.telemetryLog.Append(TelemetryFileName, SampleTelemetry(launcher, flightTime));
        launcher.lastTelemetryTime = flightTime;
    }
    if (launcher.fairingRequest) {
        launcher.fairingRequest = false;
        launcher.SeparateFairing();
    }
    if (launcher.currentBooster >= 1 && launcher.currentBooster <= launcher.boosterCount) {
        BoosterPhase(launcher, flightTime);
        return;
    }
    if (launcher.currentStage >= 1 && launcher.currentStage <= launcher.stageCount &&
        launcher.sequencerState != LastStage) {
        StagePhase(launcher, simTime);
        return;
    }
    PayloadPhase(launcher);
}

void ResumeLauncherFlight(MultistageVessel& launcher, double simTime, const LauncherLines& lines) {
    if (launcher.configuration == 0) return;
    const int gone = launcher.currentBooster - 1;  // groups already separated
    const double flightTime = lines.flightTime                             ? *lines.flightTime
                              : gone >= 1 && gone <= launcher.boosterCount ? launcher.boosters[gone - 1].burnDelay
                                                                           : 0.0;
    launcher.launchTime = simTime - flightTime;
    launcher.lastTelemetryTime = lines.telemetryTime.value_or(flightTime);
    launcher.lastSeparationTime = simTime - lines.sinceSeparation.value_or(0.0);

    // The saved state goes on as it was; the host gave the thrusters back
    // their saved levels, a stage cut off included.
    if (lines.sequencer) {
        launcher.sequencerState = *lines.sequencer;
        return;
    }
    const int stage = launcher.currentStage;
    if (launcher.currentBooster >= 1 && launcher.currentBooster <= launcher.boosterCount) {
        launcher.sequencerState = Burning;  // as after lift-off
    } else if (stage < 1 || stage >= launcher.stageCount) {
        launcher.sequencerState = LastStage;
    } else if (stage == 1) {
        // Stage 1 burns on the main-engine level, as the host restored it.
        launcher.sequencerState = Burning;
    } else {
        // A later stage was lit by the sequence and has fuel left: light it
        // again. The interstage piece below it has gone (interstageIndex
        // starts at the current stage on a reload).
        SetThrust(launcher, launcher.stages[stage - 1].thruster, 1.0);
        launcher.sequencerState = Burning;
    }
}

}  // namespace multistage
