#pragma once
// The module-wide lift-curve slots. The host's lift callback receives only
// the angle of attack, so each slot has its own entry function and a vessel
// registers the function of the slot that holds its curve.
//
// Every vessel flies its own curve: vessels whose curves are identical share
// a slot, a slot is given back when its last vessel is deleted, and there are
// kLiftSlotCount slots. Only when that many different curves are in use at
// once does a further vessel get no slot; it then flies without lift (a null
// lift function) rather than with another vessel's curve.

#include "OrbiterTypes.h"
#include "lift/LiftCurve.h"

namespace spacecraft {

constexpr int kLiftSlotCount = 64;

// The slot holding this curve, shared when an identical curve is in use,
// else a free one filled with it; -1 for a curve without points or when every
// slot holds another curve. Each successful call must be matched by one
// ReleaseLiftSlot.
int AcquireLiftSlot(const LiftCurve& curve);

// Gives back one use of a slot; out-of-range slots are ignored.
void ReleaseLiftSlot(int slot);

// The entry function bound to a slot, null outside 0..kLiftSlotCount-1.
LiftCoeffFunc LiftEntryFunction(int slot);

// Number of vessels using a slot (0 for a free or out-of-range slot).
int LiftSlotUsers(int slot);

}  // namespace spacecraft
