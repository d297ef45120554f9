#pragma once
// The sequence state machine: key toggles and progress over time. Pure: the
// caller makes the host call each step asks for.

#include "animation/AnimationRecords.h"

namespace spacecraft {

enum class AnimationCall { None, Register, Unregister };

// Whether a key release toggles this sequence. Keypad keys need the left
// Shift key held; G and K act with or without it.
bool SequenceAnswersKey(const AnimSequence& sequence, int scanCode, bool leftShiftHeld);

// Toggles the sequence at sim time t (s), keeping its position.
AnimationCall ToggleSequence(AnimSequence& sequence, double t);

// Advances a running sequence to sim time t (s). A run that ends leaves the
// position exactly at the end it reached (1 running up, 0 running down), so
// a finished door is fully open or shut whatever the frame length. A zero
// or negative duration is an instant run: it ends at the first step.
AnimationCall AdvanceSequence(AnimSequence& sequence, double t);

// Start time that makes a sequence in this state continue from its position.
double StartTimeFor(const AnimSequence& sequence, double t);

bool IsSeqState(int value);

}  // namespace spacecraft
