#pragma once
// A vessel whose state is no longer a number (a part of 1e308 m, a date
// beyond any clock) cannot fly on: every frame after would spread the NaN
// and a save would write it. The flight model stops such a vessel at its
// last finite state and says so once.

#include "padsim/World.h"

namespace sim::physics {

// The name of the first field of the vessel's state, or of a tank's mass,
// that is not finite ("velocity.x", "propellant 2 mass"); null when all are.
const char* FirstNonFiniteField(const Vessel& vessel, int& tank);

// Puts back the state of the frame's start (its tanks' masses that are not
// finite become 0), stops the vessel's flight for good and warns, naming
// the vessel, the time and the field.
void StopNonFinite(World& world, Vessel& vessel, const FlightState& before, double time);

// A vessel a module made from a state that is not finite (a release offset
// or spin of 1e308): its position and velocity that are not are its
// creator's (or the Earth's surface below nothing: the origin's, when it
// has none), its turn rate that is not is 0, and the user hears which.
void SettleCreatedState(World& world, Vessel& vessel, const Vessel* creator);

}  // namespace sim::physics
