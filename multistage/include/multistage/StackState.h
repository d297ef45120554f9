#pragma once
// The launcher's flight state: where the stack stands in its ascent, as the
// time step, the separations, the keys and the autopilot move it on and as
// the scenario saves it. The enums' values are the numbers the scenario lines
// hold; the fields change only through the operations below, each one step
// of the ascent, so that the counters only move forward.
//
// No host call is made here: the module applies each step to the host
// vessel, and the tools read the state to report it.

namespace multistage {

// CONFIGURATION: where the launcher stands.
enum class Configuration : int {
    OnPad = 0,
    InFlight = 1,
};

// SEQUENCER: the staging sequence of the stage phase.
enum class SequencerState : int {
    InterstagePending = 0,  // a stage has gone; the piece above it waits for its delay
    IgnitionPending = 1,    // the current stage waits for its ignition delay
    Burning = 2,            // the current stage burns until its tank is empty
    LastStage = 3,          // the current stage is the last and never leaves
};

// FAIRING: whether the fairing still covers the payloads.
enum class FairingState : int {
    OnStack = 0,
    Gone = 1,  // jettisoned, sent by the F key, or none configured
};

// AUTOPILOT: engaged once per loaded scenario, at most.
enum class AutopilotState : int {
    SwitchedOff = -1,  // for good: P does not engage it again
    NotEngaged = 0,
    Engaged = 1,
};

// The number a FAIRING line holds: 0 keeps the fairing on, any other number
// counts as gone and is saved back as 1.
FairingState FairingFromLine(int saved);

class StackState {
public:
    // The saved numbers.
    Configuration configuration() const { return configuration_; }
    const int& currentBooster() const { return currentBooster_; }  // next group to leave; past the last: none left
    const int& currentStage() const { return currentStage_; }      // stage at the bottom of the stack
    int currentPayload() const { return currentPayload_; }         // next payload to leave
    FairingState fairing() const { return fairing_; }
    // Not saved as such: the staging sequence, the first interstage piece
    // that may still be on (element k - 1 lies between stage k and k + 1),
    // the autopilot and the requests are the ascent lines' business.
    SequencerState sequencer() const { return sequencer_; }
    int interstageIndex() const { return interstageIndex_; }
    AutopilotState autopilot() const { return autopilot_; }
    bool jettisonRequested() const { return jettisonRequest_; }
    bool fairingRequested() const { return fairingRequest_; }

    // A CONFIGURATION line's number other than 0 flies as in flight; it is
    // kept as read, so that the save writes it back unchanged.
    bool OnPad() const { return configuration_ == Configuration::OnPad; }
    // The fairing's pieces are still on the stack: it covers the payloads,
    // or a request to release them waits for the first frame in flight (the
    // F key counts the fairing as gone at once).
    bool FairingPiecesOn() const { return fairing_ == FairingState::OnStack || fairingRequest_; }

    // A scenario block's lines, as read: any number. pieceBelowOn: the block
    // says the sequence still waited to release the interstage piece below
    // its current stage. The autopilot is not engaged and no request is
    // pending until the block's ascent lines say otherwise.
    void Load(int configuration, int booster, int stage, int payload, FairingState fairing, bool pieceBelowOn);
    // The build: a launcher on the pad starts a fresh launch; one in flight
    // keeps its counters within the records, so that they index them. The
    // piece below the current stage stays on only for the stage the block
    // named: a counter out of the records' range keeps none.
    void StartLaunch();
    void KeepWithin(int boosterCount, int stageCount, int payloadCount);
    // A configuration without a fairing has none to jettison.
    void NoFairing() { fairing_ = FairingState::Gone; }

    // Lift-off: in flight, the lowest stage burns with the boosters.
    void LiftOff();
    // A block loaded in flight takes up the staging sequence it saved, or
    // the one its counters imply.
    void ResumeSequence(SequencerState state) { sequencer_ = state; }

    // The separations, each moving its counter on by one.
    void BoosterGroupGone();
    // The stage at the bottom has gone: the next waits for the interstage
    // piece above the dropped stage when there is one, else for its ignition.
    void StageGone(bool interstageFollows);
    void InterstageGone();
    void PayloadGone();
    // The fairing's pieces have left, or there were none to leave.
    void FairingReleased();

    // The stage sequence.
    void AwaitIgnition() { sequencer_ = SequencerState::IgnitionPending; }
    void StageIgnited() { sequencer_ = SequencerState::Burning; }
    void LastStageReached() { sequencer_ = SequencerState::LastStage; }

    // Requests: J and "jettison" drop the lowest part; F counts the fairing
    // as gone at once and sends its pieces at the next frame in flight;
    // "fairing" only sends them, and only while the fairing is on.
    void RequestJettison() { jettisonRequest_ = true; }
    // Consumes the jettison request: true when one was pending.
    bool TakeJettisonRequest();
    void SendFairing();
    void RequestFairing();
    // A block saved with the fairing's pieces about to leave: they leave at
    // the first frame in flight, and the fairing counts as the block says.
    void ResumeFairingRequest(FairingState saved);

    // P engages the autopilot once; a second P switches it off for good.
    void EngageAutopilot() { autopilot_ = AutopilotState::Engaged; }
    void SwitchOffAutopilot() { autopilot_ = AutopilotState::SwitchedOff; }

private:
    Configuration configuration_ = Configuration::OnPad;
    SequencerState sequencer_ = SequencerState::InterstagePending;
    int currentBooster_ = 1;
    int currentStage_ = 1;
    int currentPayload_ = 1;
    int interstageIndex_ = 1;
    FairingState fairing_ = FairingState::OnStack;
    AutopilotState autopilot_ = AutopilotState::NotEngaged;
    bool jettisonRequest_ = false;
    bool fairingRequest_ = false;
    bool pieceBelowOn_ = false;  // as loaded, until the build keeps the counters within range
};

}  // namespace multistage
