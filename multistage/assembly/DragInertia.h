#pragma once
// Drag and inertia of the stack at each step of the staging, worked out once
// per build so that a separation only applies the set of what is left.

#include "multistage/StackGeometry.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

// The one rule that turns a range and its bulk sum into a set. A range of
// zero length has an equivalent diameter of 0 rather than a division by zero.
DragInertiaSet MakeDragInertiaSet(const AxialRange& range);

// The set of the staging step the counters describe, the one the separations
// would have left applied: the lowest booster group still on; else, once a
// payload has gone, that of the next payload (the last one when all have
// gone, as the payload separation leaves it); else the interstage piece at the
// bottom while it is on; else the current stage. Null without any booster
// group or stage.
const DragInertiaSet* CurrentStepSet(const MultistageVessel& launcher);

}  // namespace multistage
