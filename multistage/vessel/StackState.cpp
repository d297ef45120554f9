/*
 * Tracks how far the launcher has come apart: the current booster group, stage and payload, the
 * interstage piece, and requests waiting to be carried out. Load takes saved numbers unchecked;
 * KeepWithin then fits them to the configured counts and derives interstageIndex_, which Load
 * leaves alone. In flight the Gone methods move the counters on.
 */
#include "multistage/StackState.h"

#include <algorithm>

namespace multistage {

FairingState FairingFromLine(int saved) { return saved != 0 ? FairingState::Gone : FairingState::OnStack; }

void StackState::Load(int configuration, int booster, int stage, int payload, FairingState fairing, bool pieceBelowOn) {
    configuration_ = static_cast<Configuration>(configuration);
    currentBooster_ = booster;
    currentStage_ = stage;
    currentPayload_ = payload;
    fairing_ = fairing;
    pieceBelowOn_ = pieceBelowOn;
    autopilot_ = AutopilotState::NotEngaged;
    jettisonRequest_ = false;
    fairingRequest_ = false;
}

void StackState::StartLaunch() {
    currentBooster_ = currentStage_ = currentPayload_ = interstageIndex_ = 1;
    pieceBelowOn_ = false;
}

// Boosters and payloads may stand one past their count, meaning none is left: with 2 groups a
// saved 5 becomes 3. The stage stops at the last one.
void StackState::KeepWithin(int boosterCount, int stageCount, int payloadCount) {
    const int savedStage = currentStage_;
    currentBooster_ = std::clamp(currentBooster_, 1, boosterCount + 1);
    currentStage_ = std::clamp(currentStage_, 1, std::max(stageCount, 1));
    currentPayload_ = std::clamp(currentPayload_, 1, payloadCount + 1);
    // The piece belongs to the saved stage, so a clamped stage drops it. Stage 3 with its piece on
    // gives index 2, without it 3.
    const bool pieceBelowOn = pieceBelowOn_ && currentStage_ >= 2 && currentStage_ == savedStage;
    interstageIndex_ = pieceBelowOn ? currentStage_ - 1 : currentStage_;
    pieceBelowOn_ = false;
}

void StackState::LiftOff() {
    configuration_ = Configuration::InFlight;
    sequencer_ = SequencerState::Burning;
}

void StackState::BoosterGroupGone() { ++currentBooster_; }

void StackState::StageGone(bool interstageFollows) {
    if (interstageFollows) {
        sequencer_ = SequencerState::InterstagePending;
    } else {
        sequencer_ = SequencerState::IgnitionPending;
        ++interstageIndex_;  // it keeps naming the first piece that may still be on
    }
    ++currentStage_;
}

void StackState::InterstageGone() {
    AwaitIgnition();
    ++interstageIndex_;
}

void StackState::PayloadGone() { ++currentPayload_; }

void StackState::FairingReleased() {
    fairing_ = FairingState::Gone;
    fairingRequest_ = false;
}

bool StackState::TakeJettisonRequest() {
    const bool requested = jettisonRequest_;
    jettisonRequest_ = false;
    return requested;
}

// Marks the fairing gone at once, while the request stays up until FairingReleased; RequestFairing
// leaves it on the stack meanwhile.
void StackState::SendFairing() {
    if (fairing_ == FairingState::Gone) return;
    fairing_ = FairingState::Gone;
    fairingRequest_ = true;
}

void StackState::RequestFairing() {
    if (fairing_ == FairingState::OnStack) fairingRequest_ = true;
}

void StackState::ResumeFairingRequest(FairingState saved) {
    fairingRequest_ = true;
    fairing_ = saved;
}

}  // namespace multistage
