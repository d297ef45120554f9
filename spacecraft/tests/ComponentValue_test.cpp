/*
 * Feeds ComponentValue one component and one position per table row and compares the vector it
 * returns. The start value holds before the range, the end value after it, and the value moves
 * linearly in between. A range of zero or negative width must switch between the two without
 * dividing by that width.
 */
#include "animation/ComponentValue.h"

#include <gtest/gtest.h>

namespace spacecraft {
namespace {

struct ValueCase {
    const char* name;
    ComponentKind kind;
    double rangeStart, rangeEnd, position;
    VECTOR3 expected;
};

class ComponentValueAt : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ComponentValueAt, HoldsOutsideItsRangeAndIsLinearInside) {
    const ValueCase& c = GetParam();
    AnimComponent component;
    component.kind = c.kind;
    component.rangeStart = c.rangeStart;
    component.rangeEnd = c.rangeEnd;
    if (c.kind == Rotation) {
        component.a = {0, 1, 0};  // the axis and point are no values
        component.b = {5, 5, 5};
        // A rotation keeps its start and end angles in r.x and r.y and returns the angle in x:
        // halfway from 0.2 to 1.0 is 0.6.
        component.r = {0.2, 1.0, 0};
    } else {
        component.a = {1, 1, 1};
        component.b = {3, 1, -1};
    }
    const VECTOR3 v = ComponentValue(component, c.position);
    EXPECT_NEAR(v.x, c.expected.x, 1e-12);
    EXPECT_NEAR(v.y, c.expected.y, 1e-12);
    EXPECT_NEAR(v.z, c.expected.z, 1e-12);
}

// MidRange: (0.75 - 0.5) / (1 - 0.5) = 0.5, halfway from {1, 1, 1} to {3, 1, -1}, gives {2, 1, 0}.
// In the reversed row 0.5 is still below the start of 0.8, so the start value holds.
INSTANTIATE_TEST_SUITE_P(
    Table, ComponentValueAt,
    ::testing::Values(ValueCase{"StartValueUntilTheRangeBegins", Translation, 0.5, 1, 0.3, {1, 1, 1}},
                      ValueCase{"StartValueAtTheRangeStart", Scaling, 0.5, 1, 0.5, {1, 1, 1}},
                      ValueCase{"MidRange", Translation, 0.5, 1, 0.75, {2, 1, 0}},
                      ValueCase{"EndValueBeyondTheRange", Scaling, 0, 0.5, 0.9, {3, 1, -1}},
                      ValueCase{"RotationInterpolatesItsAngles", Rotation, 0, 1, 0.5, {0.6, 0, 0}},
                      ValueCase{"RotationBeforeItsRange", Rotation, 0.2, 0.4, 0.1, {0.2, 0, 0}},
                      ValueCase{"EmptyRangeSwitchesWithoutDividing", Translation, 0.5, 0.5, 0.6, {3, 1, -1}},
                      ValueCase{"ReversedRangeSwitchesWithoutDividing", Translation, 0.8, 0.2, 0.5, {1, 1, 1}}),
    [](const ::testing::TestParamInfo<ValueCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace spacecraft
