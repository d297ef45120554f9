#pragma once
// The landing aid of aircraft-like vessels (PLANE): a line of approach data
// in the host's debug text below 3000 m, and below 30 m a nose touchdown
// point that follows the attitude, so the vessel touches down nose-high on
// its main gear and lowers its nose as it slows down.

#include "vessel/SpacecraftVessel.h"

namespace spacecraft {

void RunLandingAid(SpacecraftVessel& vessel);

// The nose point lowered so the touchdown triple matches a nose-up angle
// (rad) over the wheelbase (m).
VECTOR3 LoweredNosePoint(const VECTOR3& nose, double angleRad, double wheelbaseM);

// The nose angle while the main gear rolls at horizontal speed h (m/s): the
// touchdown angle above the upper speed, 0 at the lower one, linear between.
double RollOutNoseAngle(const LandingAidMemory& memory, double horizontalSpeed);

}  // namespace spacecraft
