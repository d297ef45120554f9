/*
 * Moves an animation sequence's position between 0 and 1 as a function of time, not by adding
 * steps. ToggleSequence picks the direction and back-dates startTimeS through StartTimeFor;
 * AdvanceSequence then derives the position from the time elapsed since. Both change the sequence
 * in place and return whether its time steps should be registered, unregistered or left as they
 * are.
 */
#include "animation/SequenceMachine.h"

#include "OrbiterKeys.h"

namespace spacecraft {

namespace {

// A run at its end (position 1 going up, 0 going down): a single run stops
// there, back and forth turns, any other repeat starts again from the start.
AnimationCall ReachEnd(AnimSequence& sequence, double t, double endPosition, SeqState stopped, SeqState turned) {
    sequence.position = endPosition;
    // A one-way loop keeps its state, so this new start time alone sends the next step back to the
    // opposite end; any overshoot is dropped.
    sequence.startTimeS = t;
    if (sequence.repeat == 0) {
        sequence.state = stopped;
        return AnimationCall::Unregister;
    }
    if (sequence.repeat == 2) sequence.state = turned;
    return AnimationCall::None;
}

}  // namespace

bool SequenceAnswersKey(const AnimSequence& sequence, int scanCode, bool leftShiftHeld) {
    if (sequence.key == kNoKey || sequence.key != scanCode) return false;
    return leftShiftHeld || scanCode == OAPI_KEY_G || scanCode == OAPI_KEY_K;
}

double StartTimeFor(const AnimSequence& sequence, double t) {
    switch (sequence.state) {
        // At position 0.25 of a 10 s run, t = 100 gives 97.5 going up and 92.5 going down;
        // AdvanceSequence gets 0.25 back from either, so a reversal doesn't jump.
        case RunningUp: return t - sequence.position * sequence.durationS;
        case RunningDown: return t - (1.0 - sequence.position) * sequence.durationS;
        case StoppedUp:
        case StoppedDown: break;
    }
    return t;
}

AnimationCall ToggleSequence(AnimSequence& sequence, double t) {
    AnimationCall call = AnimationCall::Register;
    if (sequence.repeat == 0) {
        // A single run reverses wherever it is.
        sequence.state = (sequence.state < 0) ? RunningUp : RunningDown;
    } else {
        switch (sequence.state) {
            case RunningUp:
                sequence.state = StoppedUp;
                call = AnimationCall::None;
                break;
            case RunningDown:
                sequence.state = StoppedDown;
                call = AnimationCall::None;
                break;
            case StoppedUp: sequence.state = RunningUp; break;
            case StoppedDown: sequence.state = RunningDown; break;
        }
    }
    // Must follow the state change, as the new direction decides the result.
    sequence.startTimeS = StartTimeFor(sequence, t);
    return call;
}

AnimationCall AdvanceSequence(AnimSequence& sequence, double t) {
    // Negated so that a NaN duration also counts as instant, like zero or less, and is never
    // divided by.
    const bool instant = !(sequence.durationS > 0.0);
    const double elapsed = instant ? 0.0 : (t - sequence.startTimeS) / sequence.durationS;
    switch (sequence.state) {
        case RunningUp: {
            const double p = elapsed;
            // Exactly 1.0 still counts as running; the end is handled on the next later step.
            if (!instant && p <= 1.0) {
                sequence.position = p < 0.0 ? 0.0 : p;
                return AnimationCall::None;
            }
            return ReachEnd(sequence, t, 1.0, StoppedUp, RunningDown);
        }
        case RunningDown: {
            const double p = 1.0 - elapsed;
            if (!instant && p >= 0.0) {
                sequence.position = p > 1.0 ? 1.0 : p;
                return AnimationCall::None;
            }
            return ReachEnd(sequence, t, 0.0, StoppedDown, RunningUp);
        }
        case StoppedUp:
        case StoppedDown: return AnimationCall::None;
    }
    return AnimationCall::None;
}

bool IsSeqState(int value) {
    return value == StoppedDown || value == RunningDown || value == RunningUp || value == StoppedUp;
}

}  // namespace spacecraft
