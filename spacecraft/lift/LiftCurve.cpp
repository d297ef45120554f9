/*
 * Prepares lift curves and evaluates them by linear interpolation. FinishLiftCurve must run before
 * EvaluateLiftCurve, which relies on sorted angles and stored slopes. Points (0, 0), (10, 1) and
 * (20, 1.2) get slopes 0.1, 0.02 and 0.
 */
#include "lift/LiftCurve.h"

#include "vessel/AngleUnits.h"

namespace spacecraft {

void FinishLiftCurve(LiftCurve& curve) {
    if (curve.pointCount < 0) curve.pointCount = 0;
    if (curve.pointCount > kLiftPointLimit) curve.pointCount = kLiftPointLimit;
    const int n = curve.pointCount;
    // Insertion sort: at most ten points, and stable.
    for (int i = 1; i < n; ++i) {
        const double angle = curve.angleDeg[i];
        const double coefficient = curve.coefficient[i];
        int j = i - 1;
        while (j >= 0 && curve.angleDeg[j] > angle) {
            curve.angleDeg[j + 1] = curve.angleDeg[j];
            curve.coefficient[j + 1] = curve.coefficient[j];
            --j;
        }
        curve.angleDeg[j + 1] = angle;
        curve.coefficient[j + 1] = coefficient;
    }
    // Runs over the whole array, so the last point and unused entries get slope 0; that zero holds
    // the last coefficient beyond the curve's end.
    for (int i = 0; i < kLiftPointLimit; ++i) {
        const bool hasNext = i < n - 1;
        const double width = hasNext ? curve.angleDeg[i + 1] - curve.angleDeg[i] : 0.0;
        curve.slopePerDeg[i] =
            (hasNext && width > 0.0) ? (curve.coefficient[i + 1] - curve.coefficient[i]) / width : 0.0;
    }
}

double EvaluateLiftCurve(const LiftCurve& curve, double angleOfAttackRad) {
    if (curve.pointCount <= 0) return 0.0;
    const double a = angleOfAttackRad * kDegreesPerRadian;
    int i = 0;
    while (i < curve.pointCount - 1 && curve.angleDeg[i + 1] < a) ++i;
    // With the points above, 15 degrees stops at i = 1 and gives 5 * 0.02 + 1 = 1.1, while -5
    // stays at i = 0 and gives -0.5.
    return (a - curve.angleDeg[i]) * curve.slopePerDeg[i] + curve.coefficient[i];
}

// Slopes are left out because they follow from the points once both curves are finished.
bool SameLiftCurve(const LiftCurve& a, const LiftCurve& b) {
    if (a.pointCount != b.pointCount) return false;
    for (int i = 0; i < a.pointCount; ++i) {
        if (a.angleDeg[i] != b.angleDeg[i] || a.coefficient[i] != b.coefficient[i]) return false;
    }
    return true;
}

}  // namespace spacecraft
