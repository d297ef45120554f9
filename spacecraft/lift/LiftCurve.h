#pragma once
// A lift curve: lift coefficient against angle of attack, linear between
// its points, the first segment extended below the first point and the last
// coefficient held beyond the last point.

namespace spacecraft {

constexpr int kLiftPointLimit = 10;

struct LiftCurve {
    int pointCount = 0;                        // 0..kLiftPointLimit; 0 = no curve
    double angleDeg[kLiftPointLimit] = {};     // angle of attack of each point, degrees
    double coefficient[kLiftPointLimit] = {};  // lift coefficient of each point
    double slopePerDeg[kLiftPointLimit] = {};  // slope of the segment starting at each point
};

// Puts the points in increasing angle and derives the slopes. Points given
// out of order would otherwise make the search below stop early and pair
// points that are not neighbours; the sort is stable, so points with equal
// angles keep the order they were written in. A segment of zero width (two
// points at one angle) gets slope 0: the search never evaluates it, and the
// curve steps from one coefficient to the next at that angle.
void FinishLiftCurve(LiftCurve& curve);

// The coefficient at an angle of attack in radians. A curve without points
// gives 0. Allocates nothing.
double EvaluateLiftCurve(const LiftCurve& curve, double angleOfAttackRad);

// Same points (count, angles and coefficients, compared exactly).
bool SameLiftCurve(const LiftCurve& a, const LiftCurve& b);

}  // namespace spacecraft
