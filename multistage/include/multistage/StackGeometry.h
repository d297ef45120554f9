#pragma once
// The geometry the build, the drag and inertia sets and the separations share:
// where a part sits in the launcher's frame, how far it reaches along the
// axis and how much it weighs in the equivalent diameter.

#include "OrbiterTypes.h"
#include "multistage/LauncherRecords.h"

namespace multistage {

// Part j (from 1) of n identical parts spread evenly about z from angle A,
// degrees: A + (j - 1) / n × 360.
double SpreadAngle(double firstAngle, int j, int n);

// v turned about the z axis by angleDegrees.
VECTOR3 TurnAboutAxis(const VECTOR3& v, double angleDegrees);

// The configuration frame's z of the launcher's origin: the OFF z of the
// current stage (the last stage once currentStage is past it; 0 without
// stages). Subtracting it turns a configured position into the vessel frame.
double FrameOrigin(const LauncherRecords& records, int currentStage);

// A configured position in the launcher's vessel frame.
VECTOR3 ToVesselFrame(const LauncherRecords& records, int currentStage, const VECTOR3& configured);

// A closed interval of the long axis, m, and the bulk sum h × d², m³.
struct AxialRange {
    double low = 0;
    double high = 0;
    double bulk = 0;
};

// Widens the range to cover a part centred at z with height h.
void TakeExtent(AxialRange& range, double centreZ, double height);
// A range that is exactly the extent of one part.
AxialRange ExtentOf(double centreZ, double height);
// h × d²
double BulkOf(double height, double diameter);

}  // namespace multistage
