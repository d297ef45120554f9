/*
 * Turns altitude, airspeed and pitch into a line of debug text and a movable nose touchdown point.
 * Until the main gear is down, frames below 30 m keep overwriting the nose angle and upper
 * reference speed in v.landingAid. Once the latch is set these values stay frozen and steer the
 * roll-out. The latch clears only at 30 m or higher, so a lower bounce does not restart the
 * capture.
 */
#include "flight/LandingAid.h"

#include <cmath>
#include <cstdio>

#include "assembly/Assembly.h"
#include "vessel/AngleUnits.h"

namespace spacecraft {
namespace {

constexpr double kAidBelowAltitude = 3000.0;  // m
constexpr double kNoseBelowAltitude = 30.0;   // m
constexpr double kMainGearDownBelow = 0.1;    // m

void WriteApproachLine(double altitude, double pathAngleRad, double verticalSpeed, double airspeed) {
    char* line = oapiDebugString();
    if (line == nullptr) return;
    std::snprintf(line, DEBUG_STRING_SIZE, "Alt=%04.0lf Slope=%04.1lf Rate=%04.1lf Spd=%04.1lf", altitude,
                  pathAngleRad * kDegreesPerRadian, verticalSpeed, airspeed);
}

void DeclareNose(SpacecraftVessel& v, double angleRad, double wheelbase) {
    const VECTOR3* p = v.config.landingPoints;
    v.SetTouchdownPoints(LoweredNosePoint(p[0], angleRad, wheelbase), p[1], p[2]);
}

}  // namespace

// Angle 0 gives the configured point back; 0.1 rad over a 10 m wheelbase lowers it by about 1 m.
VECTOR3 LoweredNosePoint(const VECTOR3& nose, double angleRad, double wheelbaseM) {
    return VECTOR3{nose.x, nose.y - std::tan(angleRad) * wheelbaseM, nose.z};
}

// With 80 m/s in the last frame before the latch, the limits are 40 and 20 m/s, so at 30 m/s half
// the touchdown angle is left.
double RollOutNoseAngle(const LandingAidMemory& m, double h) {
    if (h > m.upperReferenceSpeed) return m.noseAngleRad;
    if (h <= m.lowerReferenceSpeed) return 0.0;
    // Here lower < h <= upper, so the span is positive.
    return m.noseAngleRad * (h - m.lowerReferenceSpeed) / (m.upperReferenceSpeed - m.lowerReferenceSpeed);
}

void RunLandingAid(SpacecraftVessel& v) {
    const double altitude = v.GetAltitude();
    // Written as a negation so that a NaN altitude also ends the step here.
    if (!(altitude < kAidBelowAltitude)) return;
    VECTOR3 air{};
    v.GetHorizonAirspeedVector(air);
    const double vertical = air.y;
    const double h = std::sqrt(air.x * air.x + air.z * air.z);
    const double airspeed = std::sqrt(vertical * vertical + h * h);
    WriteApproachLine(altitude, std::atan2(vertical, h), vertical, airspeed);

    LandingAidMemory& m = v.landingAid;
    if (altitude >= kNoseBelowAltitude) {
        m.touchdownLatch = 0;
        return;
    }
    const VECTOR3* p = v.config.landingPoints;
    const double wheelbase = std::fabs(p[0].z - p[1].z);
    const double pitch = v.GetPitch();
    // Subtracts how far point 1 hangs down at this pitch. Level, with its y at -2.95 m, an
    // altitude of 3 m leaves 0.05 m and sets the latch.
    const double mainGearHeight = altitude - std::sin(pitch) * std::fabs(p[1].z) - std::cos(pitch) * std::fabs(p[1].y);
    if (mainGearHeight < kMainGearDownBelow) m.touchdownLatch = 1;

    if (m.touchdownLatch == 0) {
        if (pitch > 0.0) {
            m.upperReferenceSpeed = 0.5 * h;
            m.lowerReferenceSpeed = 0.5 * m.upperReferenceSpeed;
            m.noseAngleRad = std::atan2(std::fabs(p[0].y - p[1].y), wheelbase) + pitch;
            DeclareNose(v, m.noseAngleRad, wheelbase);
        } else {
            m.noseAngleRad = 0.0;
            // Lies below any horizontal speed, so the roll-out takes the angle 0 set above,
            // whatever lower speed an earlier approach left.
            m.upperReferenceSpeed = -1.0;
            SelectTouchdownPoints(v, true);
        }
        return;
    }
    if (h < m.lowerReferenceSpeed) return;
    DeclareNose(v, RollOutNoseAngle(m, h), wheelbase);
}

}  // namespace spacecraft
