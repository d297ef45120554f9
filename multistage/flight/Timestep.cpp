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

void LiftoffCheck(MultistageVessel& launcher, double simTime) {
    if (!(launcher.GetEngineLevel(ENGINE_MAIN) > LiftoffLevel)) return;
    for (int group = 1; group <= launcher.boosterCount; ++group) {
        const BoosterGroupRec& rec = launcher.boosters[group - 1];
        if (rec.burnDelay <= ZeroDelay) SetThrust(launcher, rec.thruster, 1.0);
    }
    launcher.launchTime = simTime;
    launcher.stack.LiftOff();
    // The first line comes one second into the flight, as after a reload.
    launcher.lastTelemetryTime = 0.0;
}

void BoosterPhase(MultistageVessel& launcher, double flightTime) {
    StackState& stack = launcher.stack;
    for (int group = stack.currentBooster(); group <= launcher.boosterCount; ++group) {
        const BoosterGroupRec& rec = launcher.boosters[group - 1];
        if (flightTime >= rec.burnDelay) SetThrust(launcher, rec.thruster, 1.0);
    }
    const BoosterGroupRec& lowest = launcher.boosters[stack.currentBooster() - 1];
    if (stack.jettisonRequested() || TankEmpty(launcher, lowest.tank)) {
        stack.TakeJettisonRequest();
        launcher.SeparateBoosterGroup();
        // The last group gone, the stage that burned with them burns on alone.
        if (stack.currentBooster() > launcher.boosterCount) stack.StageIgnited();
    }
}

void StagePhase(MultistageVessel& launcher, double simTime) {
    StackState& stack = launcher.stack;
    const int stage = stack.currentStage();
    StageRec& current = launcher.stages[stage - 1];
    switch (stack.sequencer()) {
        case SequencerState::InterstagePending: {
            const int piece = stage - 1;  // between the stage that went and this one
            if (piece < 1) {              // no stage below has gone: nothing to release
                stack.AwaitIgnition();
                break;
            }
            if (stack.jettisonRequested() ||
                simTime - launcher.lastSeparationTime >= launcher.interstages[piece - 1].separationDelay) {
                stack.TakeJettisonRequest();
                launcher.SeparateInterstage(piece);
                launcher.lastSeparationTime = simTime;
                stack.AwaitIgnition();  // also when no piece was there to release
            }
            break;
        }
        case SequencerState::IgnitionPending:
            if (simTime - launcher.lastSeparationTime >= current.igniteDelay) {
                SetThrust(launcher, current.thruster, 1.0);
                stack.StageIgnited();
            }
            break;
        case SequencerState::Burning:
            if (stage == launcher.stageCount) {
                stack.LastStageReached();
            } else if (TankEmpty(launcher, current.tank) || stack.jettisonRequested()) {
                stack.TakeJettisonRequest();
                SetThrust(launcher, current.thruster, 0.0);
                launcher.SeparateStage();
                launcher.lastSeparationTime = simTime;
            }
            break;
        case SequencerState::LastStage: break;
    }
}

// Payloads leave one per jettison request, once no fairing covers them.
void PayloadPhase(MultistageVessel& launcher) {
    StackState& stack = launcher.stack;
    if (stack.currentPayload() > launcher.payloadCount || stack.fairing() == FairingState::OnStack) return;
    if (stack.TakeJettisonRequest()) launcher.SeparatePayload(stack.currentPayload());
}

}  // namespace

void LauncherTimestep(MultistageVessel& launcher, double simTime) {
    if (launcher.telemetry != 0) launcher.telemetryLog.Start(TelemetryFileName);
    StackState& stack = launcher.stack;
    if (stack.autopilot() == AutopilotState::Engaged) AutopilotStep(launcher, simTime);
    if (stack.OnPad()) {
        LiftoffCheck(launcher, simTime);
        return;
    }

    const double flightTime = simTime - launcher.launchTime;
    if (launcher.telemetry != 0 &&
        std::fabs(flightTime - launcher.lastTelemetryTime) >= TelemetryPeriod - TelemetryTimeTolerance) {
        launcher.telemetryLog.Append(TelemetryFileName, SampleTelemetry(launcher, flightTime));
        launcher.lastTelemetryTime = flightTime;
    }
    if (stack.fairingRequested()) launcher.SeparateFairing();
    if (stack.currentBooster() >= 1 && stack.currentBooster() <= launcher.boosterCount) {
        BoosterPhase(launcher, flightTime);
        return;
    }
    if (stack.currentStage() >= 1 && stack.currentStage() <= launcher.stageCount &&
        stack.sequencer() != SequencerState::LastStage) {
        StagePhase(launcher, simTime);
        return;
    }
    PayloadPhase(launcher);
}

void ResumeLauncherFlight(MultistageVessel& launcher, double simTime, const LauncherLines& lines) {
    StackState& stack = launcher.stack;
    if (stack.OnPad()) return;
    const int gone = stack.currentBooster() - 1;  // groups already separated
    const double flightTime = lines.flightTime                             ? *lines.flightTime
                              : gone >= 1 && gone <= launcher.boosterCount ? launcher.boosters[gone - 1].burnDelay
                                                                           : 0.0;
    launcher.launchTime = simTime - flightTime;
    launcher.lastTelemetryTime = lines.telemetryTime.value_or(flightTime);
    launcher.lastSeparationTime = simTime - lines.sinceSeparation.value_or(0.0);

    // The saved state goes on as it was; the host gave the thrusters back
    // their saved levels, a stage cut off included.
    if (lines.sequencer) {
        stack.ResumeSequence(*lines.sequencer);
        return;
    }
    const int stage = stack.currentStage();
    if (stack.currentBooster() >= 1 && stack.currentBooster() <= launcher.boosterCount) {
        stack.ResumeSequence(SequencerState::Burning);  // as after lift-off
    } else if (stage < 1 || stage >= launcher.stageCount) {
        stack.ResumeSequence(SequencerState::LastStage);
    } else if (stage == 1) {
        // Stage 1 burns on the main-engine level, as the host restored it.
        stack.ResumeSequence(SequencerState::Burning);
    } else {
        // A later stage was lit by the sequence and has fuel left: light it
        // again. The interstage piece below it has gone (interstageIndex
        // starts at the current stage on a reload).
        SetThrust(launcher, launcher.stages[stage - 1].thruster, 1.0);
        stack.ResumeSequence(SequencerState::Burning);
    }
}

}  // namespace multistage
