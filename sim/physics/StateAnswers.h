#pragma once
// Answers the host calls derive from a vessel's state alone (attitude, air,
// orbital elements).
// Modules ask for them several times a frame, through
// several calls (GetPitch, GetBank, oapiGetHeading, the focus queries): the
// last answer of each kind is kept, keyed by the very bits it was computed
// from, so no change of the state, by whatever path, can leave it stale,
// and a kept answer is exactly the one a fresh computation gives.

#include "Atmosphere.h"
#include "Horizon.h"
#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

// Pitch, heading and bank (rad) of the vessel against its local horizon.
Attitude AttitudeOfVessel(const Vessel& vessel);
// Its pitch alone, the same bits, for less.
double PitchOfVessel(const Vessel& vessel);

// The standard atmosphere at the vessel's altitude; none above its top.
AirState AirOfVessel(const Vessel& vessel);

// The vessel's orbital elements (ElementsOf).
ELEMENTS ElementsOfVessel(const Vessel& vessel);

}  // namespace sim::physics
