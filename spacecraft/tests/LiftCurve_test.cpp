/*
 * Checks piecewise linear lift curves and the slots that hand them to the host as plain functions.
 * Curve points are in degrees, but evaluation takes radians, so the tests convert in between. A
 * curve has to be finished before it is evaluated, since that step sorts the points and derives
 * the slopes. A finished curve can then be given a slot, whose index yields an entry function
 * until the last user releases it. Slots are shared across the module, so one left taken by a test
 * would shrink the supply for the next.
 */
#include "lift/LiftCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "lift/LiftSlots.h"
#include "vessel/AngleUnits.h"

namespace spacecraft {
namespace {

struct Point {
    double angleDeg, coefficient;
};

// Appends the points in the order given, counting on a fresh curve having a pointCount of 0. Order
// does not matter to the caller, as FinishLiftCurve sorts them.
LiftCurve MakeCurve(const std::vector<Point>& points) {
    LiftCurve curve;
    for (const Point& p : points) {
        curve.angleDeg[curve.pointCount] = p.angleDeg;
        curve.coefficient[curve.pointCount] = p.coefficient;
        ++curve.pointCount;
    }
    FinishLiftCurve(curve);
    return curve;
}

struct LiftCase {
    const char* name;
    std::vector<Point> points;
    double aoaDeg;
    double expected;
};

class LiftCurveEvaluation : public ::testing::TestWithParam<LiftCase> {};

TEST_P(LiftCurveEvaluation, GivesTheCoefficientOfThePiecewiseLinearCurve) {
    const LiftCase& c = GetParam();
    const LiftCurve curve = MakeCurve(c.points);
    EXPECT_NEAR(EvaluateLiftCurve(curve, c.aoaDeg * kRadiansPerDegree), c.expected, 1e-12);
}

// Slope 0.05 per degree. The ends differ: at 30° the last value 0.5 holds, while at -30° the first
// segment is extended to -0.5 - 20 * 0.05 = -1.5.
const std::vector<Point> kSymmetric = {{-10, -0.5}, {10, 0.5}};
const std::vector<Point> kWing = {{-20, -0.8}, {0, 0.1}, {15, 1.2}, {25, 0.6}};

// A repeated angle makes a step. Exactly at 10° the value before the step, 1.0, counts; at 15° the
// curve continues from the value after it, 2 + 5 * 0.1 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Table, LiftCurveEvaluation,
    ::testing::Values(LiftCase{"OnePointHoldsEverywhere", {{10, 0.5}}, -40, 0.5},
                      LiftCase{"OnePointAtItsAngle", {{10, 0.5}}, 10, 0.5},
                      LiftCase{"MidwayBetweenTwoPoints", kSymmetric, 0, 0.0},
                      LiftCase{"BeyondTheLastPointHolds", kSymmetric, 30, 0.5},
                      LiftCase{"BelowTheFirstPointExtends", kSymmetric, -30, -1.5},
                      LiftCase{"AtAnInnerPoint", kWing, 15, 1.2}, LiftCase{"OnTheFallingSegment", kWing, 20, 0.9},
                      LiftCase{"OnTheRisingSegment", kWing, -10, -0.35},
                      LiftCase{"OutOfOrderPointsAreSorted", {{10, 0.5}, {-10, -0.5}}, 5, 0.25},
                      LiftCase{"StepAtARepeatedAngleBelow", {{0, 0}, {10, 1}, {10, 2}, {20, 3}}, 10, 1.0},
                      LiftCase{"StepAtARepeatedAngleAbove", {{0, 0}, {10, 1}, {10, 2}, {20, 3}}, 15, 2.5},
                      LiftCase{"NoPointsGiveNoLift", {}, 12, 0.0}),
    [](const ::testing::TestParamInfo<LiftCase>& testCase) { return testCase.param.name; });

TEST(LiftCurveSlopes, ARepeatedAngleGivesAFiniteZeroSlope) {
    const LiftCurve curve = MakeCurve({{0, 0}, {10, 1}, {10, 2}});
    // The segment from 10° to 10° has no width, and dividing by it would give an infinite slope.
    EXPECT_EQ(curve.slopePerDeg[1], 0.0);
    EXPECT_EQ(curve.slopePerDeg[2], 0.0);  // the last point's segment
}

// Slots are module-wide; every test gives back what it takes.
class LiftSlotsTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a failing test does not starve the ones after it.
    void TearDown() override {
        for (int slot : taken) ReleaseLiftSlot(slot);
    }
    int Take(const LiftCurve& curve) {
        const int slot = AcquireLiftSlot(curve);
        // A refused curve gives -1, which is not recorded because there is nothing to give back.
        if (slot >= 0) taken.push_back(slot);
        return slot;
    }
    std::vector<int> taken;
};

TEST_F(LiftSlotsTest, EveryVesselFliesItsOwnCurve) {
    // Far more vessels than the ten slots of old: each entry function
    // answers with its own vessel's curve.
    constexpr int kVessels = 40;
    int slots[kVessels];
    // Each curve has one point with its own value, so no two can share a slot and the angle passed
    // below makes no difference.
    for (int i = 0; i < kVessels; ++i) slots[i] = Take(MakeCurve({{0, 0.01 * i}}));
    for (int i = 0; i < kVessels; ++i) {
        ASSERT_GE(slots[i], 0) << i;
        EXPECT_DOUBLE_EQ(LiftEntryFunction(slots[i])(0.1), 0.01 * i) << "vessel " << i;
    }
}

TEST_F(LiftSlotsTest, IdenticalCurvesShareASlotUntilTheLastUserLeaves) {
    const LiftCurve curve = MakeCurve({{-10, -0.5}, {10, 0.5}});
    // Acquired directly, not through Take, because this test releases both uses itself and
    // TearDown would release them again.
    const int first = AcquireLiftSlot(curve);
    const int second = AcquireLiftSlot(curve);
    ASSERT_GE(first, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(LiftSlotUsers(first), 2);
    ReleaseLiftSlot(first);
    EXPECT_EQ(LiftSlotUsers(first), 1);
    EXPECT_NEAR(LiftEntryFunction(first)(5 * kRadiansPerDegree), 0.25, 1e-12);
    ReleaseLiftSlot(second);
    EXPECT_EQ(LiftSlotUsers(first), 0);
}

TEST_F(LiftSlotsTest, WhenEverySlotHoldsAnotherCurveTheVesselGetsNoLiftFunction) {
    // Filling the table with distinct curves needs every slot free at the start. The value -7
    // below matches none of them, so sharing cannot help it.
    for (int i = 0; i < kLiftSlotCount; ++i) ASSERT_GE(Take(MakeCurve({{0, 1.0 + i}})), 0);
    const LiftCurve extra = MakeCurve({{0, -7}});
    EXPECT_EQ(AcquireLiftSlot(extra), -1);
    EXPECT_EQ(LiftEntryFunction(-1), nullptr);
    // A slot given back is used again, and keeps the earlier curves intact.
    ReleaseLiftSlot(taken.back());
    // Already released, so it must leave the list before TearDown goes through it.
    taken.pop_back();
    const int reused = Take(extra);
    ASSERT_GE(reused, 0);
    EXPECT_DOUBLE_EQ(LiftEntryFunction(reused)(0), -7);
    EXPECT_DOUBLE_EQ(LiftEntryFunction(taken.front())(0), 1.0);
}

TEST_F(LiftSlotsTest, ACurveWithoutPointsTakesNoSlot) {
    EXPECT_EQ(AcquireLiftSlot(LiftCurve{}), -1);
    // The slot count is one past the last valid index, so both ends of the range are covered.
    EXPECT_EQ(LiftEntryFunction(kLiftSlotCount), nullptr);
    ReleaseLiftSlot(-1);  // ignored
    ReleaseLiftSlot(kLiftSlotCount);
}

}  // namespace
}  // namespace spacecraft
