#pragma once
// The spacecraft's scenario lines: CONFIGURATION, CURRENT_PAYLOAD and one
// SEQ line per sequence, after the host's own lines.

#include "vessel/SpacecraftVessel.h"

namespace spacecraft {

// Reads the vessel's lines; every line but the SEQ lines also goes to the
// host. Values that name nothing are not used: a SEQ line for a sequence
// the vessel does not have, with fewer than three values or with an unknown
// state is ignored; CURRENT_PAYLOAD is held within 0..payload count and a
// SEQ position within 0..1. Payloads already gone leave the empty mass.
void LoadState(SpacecraftVessel& vessel, FILEHANDLE scenario, VESSELSTATUS* status);

void SaveState(const SpacecraftVessel& vessel, FILEHANDLE scenario);

// One SEQ line's value applied to the sequences; false when it is ignored.
// t is the sim time (s) the running sequence continues from.
bool ApplySequenceLine(AnimationSet& animation, const char* value, double t);

}  // namespace spacecraft
