#pragma once
// The value a component takes at a position of its sequence.

#include "animation/AnimationRecords.h"

namespace spacecraft {

// Start value at or below the range start, end value at or beyond the range
// end, linear in between, component by component. A rotation's value is its
// angle (rad) in x.
VECTOR3 ComponentValue(const AnimComponent& component, double position);

}  // namespace spacecraft
