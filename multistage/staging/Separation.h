#pragma once
// Putting a part that leaves the stack back into the simulation as a vessel
// of its own.

#include "vessel/MultistageVessel.h"

namespace multistage {

// A copy of the launcher's status for a piece at offset (vessel frame, m)
// with the launcher's motion plus push (vessel frame, m/s) and spin
// (rad/s, about the piece's axes, which are the launcher's).
VESSELSTATUS PieceStatus(const MultistageVessel& launcher, const VESSELSTATUS& launcherStatus, const VECTOR3& offset,
                         const VECTOR3& push, const VECTOR3& spin);

}  // namespace multistage
