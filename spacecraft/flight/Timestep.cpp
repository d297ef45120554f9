/*
 * Drives a vessel from two entry points, the frame step and the key handler. Keys for the
 * parachute and the jettison only leave a request in the vessel, which a later Timestep carries
 * out. Sequence keys act at once on the sequence, and Timestep then advances it frame by frame.
 */
#include "flight/Timestep.h"

#include "animation/SequenceMachine.h"
#include "assembly/Assembly.h"
#include "flight/LandingAid.h"
#include "flight/Parachute.h"
#include "flight/PayloadSeparation.h"

namespace spacecraft {
namespace {

constexpr double kLaunchPointsUpTo = 100.0;  // m

// The sequence functions see only a sequence and a time; they return the registration change that
// is due, and it is made on the vessel here.
void MakeCall(const SpacecraftVessel& v, AnimationCall call) {
    switch (call) {
        case AnimationCall::Register: v.RegisterAnimation(); return;
        case AnimationCall::Unregister: v.UnregisterAnimation(); return;
        case AnimationCall::None: return;
    }
}

void ServeJettisonRequest(SpacecraftVessel& v) {
    if (v.jettisonRequest != 1) return;
    // Cleared before the checks, so a request that cannot be served now is dropped instead of
    // firing later.
    v.jettisonRequest = 0;
    if (v.currentPayload >= 0 && v.currentPayload < v.config.payloadCount &&
        v.configuration == kSeparationConfiguration) {
        SeparatePayload(v, v.currentPayload);
    }
}

bool ToggleSequencesForKey(SpacecraftVessel& v, int scanCode, const char* keyState) {
    const bool leftShift = keyState != nullptr && KEYDOWN(keyState, OAPI_KEY_LSHIFT);
    bool toggled = false;
    double t = 0;
    for (int i = 0; i < v.animation.sequenceCount; ++i) {
        AnimSequence& sequence = v.animation.sequences[i];
        if (!SequenceAnswersKey(sequence, scanCode, leftShift)) continue;
        // Read once, at the first match, so sequences sharing a key start from the same time.
        if (!toggled) t = oapiGetSimTime();
        MakeCall(v, ToggleSequence(sequence, t));
        toggled = true;
    }
    return toggled;
}

}  // namespace

void Timestep(SpacecraftVessel& v, double t) {
    if (!v.onLandingPoints && v.GetAltitude() > kLaunchPointsUpTo) SelectTouchdownPoints(v, true);
    ServeJettisonRequest(v);
    StepParachute(v);
    if (v.config.plane != 0) RunLandingAid(v);
    for (int i = 0; i < v.animation.sequenceCount; ++i) MakeCall(v, AdvanceSequence(v.animation.sequences[i], t));
}

int ConsumeBufferedKey(SpacecraftVessel& v, DWORD key, bool down, const char* keyState) {
    if (down) return 0;
    // A P the chute does not take falls through to the sequences, whereas J is consumed even when
    // nothing can be released.
    if (key == OAPI_KEY_P && PressChuteKey(v.chuteState)) return 1;
    if (key == OAPI_KEY_J) {
        v.jettisonRequest = 1;
        return 1;
    }
    if (key >= KEY_STATE_SIZE) return 0;
    return ToggleSequencesForKey(v, static_cast<int>(key), keyState) ? 1 : 0;
}

}  // namespace spacecraft
