/*
 * Places the stack's parts: spreads copies round the axis, shifts configured positions into the
 * frame of the current stage, and measures extents along the axis for the drag and inertia sets.
 */
#include "multistage/StackGeometry.h"

#include "Angles.h"

#include <algorithm>
#include <cmath>

namespace multistage {

using config_text::DegreesToRadians;

// j counts from 1: with firstAngle 45 and n = 4, j = 3 gives 45 + 180 = 225.
double SpreadAngle(double firstAngle, int j, int n) {
    if (n < 1) return firstAngle;
    return firstAngle + static_cast<double>(j - 1) / static_cast<double>(n) * 360.0;
}

VECTOR3 TurnAboutAxis(const VECTOR3& v, double angleDegrees) {
    const double a = angleDegrees * DegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return VECTOR3{v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

double FrameOrigin(const LauncherRecords& records, int currentStage) {
    if (records.stageCount < 1) return 0.0;
    const int stage = std::clamp(currentStage, 1, records.stageCount);
    return records.stages[stage - 1].offset.z;
}

VECTOR3 ToVesselFrame(const LauncherRecords& records, int currentStage, const VECTOR3& configured) {
    return VECTOR3{configured.x, configured.y, configured.z - FrameOrigin(records, currentStage)};
}

AxialRange ExtentOf(double centreZ, double height) {
    // A negative height still covers its span, so no range is ever inverted.
    const double a = centreZ - height / 2.0;
    const double b = centreZ + height / 2.0;
    return AxialRange{std::min(a, b), std::max(a, b), 0.0};
}

// Whatever the range already holds stays covered, so start it from a real extent.
void TakeExtent(AxialRange& range, double centreZ, double height) {
    const AxialRange part = ExtentOf(centreZ, height);
    range.low = std::min(range.low, part.low);
    range.high = std::max(range.high, part.high);
}

// Leaves out π/4, so dividing by a length gives a squared diameter directly.
double BulkOf(double height, double diameter) { return height * diameter * diameter; }

}  // namespace multistage
