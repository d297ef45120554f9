/*
 * Computes the offset, angle or scale factors that a component has at a sequence position, and the
 * neutral value of each kind.
 */
#include "animation/ComponentValue.h"

namespace spacecraft {

VECTOR3 RestingValue(ComponentKind kind) { return kind == Scaling ? VECTOR3{1, 1, 1} : VECTOR3{0, 0, 0}; }

VECTOR3 ComponentValue(const AnimComponent& component, double position) {
    VECTOR3 start = component.a;
    VECTOR3 end = component.b;
    if (component.kind == Rotation) {
        start = VECTOR3{component.r.x, 0, 0};
        end = VECTOR3{component.r.y, 0, 0};
    }
    if (position <= component.rangeStart) return start;
    if (position >= component.rangeEnd) return end;
    // Here rangeStart < position < rangeEnd, so the width is positive.
    const double f = (position - component.rangeStart) / (component.rangeEnd - component.rangeStart);
    // With a range of 0.2 to 0.6, position 0.3 gives f = 0.25, so an angle running from 0 to 2 rad
    // stands at 0.5.
    return start + (end - start) * f;
}

}  // namespace spacecraft
