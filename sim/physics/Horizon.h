#pragma once
// The local horizon and a vessel's attitude against it.
//
// Handedness. The vessel frame and the inertial frame are both left-handed,
// so a vessel's axes are laid into the inertial frame by a proper rotation
// (determinant +1) and x = y × z in either frame's components: a vessel
// standing level and facing north has its +x axis (its right) toward the
// east. Pitch-up (nose toward +y) raises the pitch, yaw-right (nose toward
// +x) raises the heading and bank-left (+x side toward +y) raises the bank.
// The mechanics (r × F torques, Euler's equations, the rotation update) is
// written in vessel components, the same formulas as in a right-handed frame.

#include "OrbiterTypes.h"

namespace sim::physics {

// Unit vectors of the local horizon at an inertial position (inertial
// frame). At the poles east is taken along +z.
struct HorizonFrame {
    VECTOR3 east, up, north;
};
HorizonFrame HorizonAt(const VECTOR3& position);
// Its up alone.
VECTOR3 HorizonUp(const VECTOR3& position);

// Inertial vector in horizon components: x east, y up, z north.
inline VECTOR3 ToHorizon(const HorizonFrame& h, const VECTOR3& v) {
    return {dotp(v, h.east), dotp(v, h.up), dotp(v, h.north)};
}

// The x axis of a vessel whose y and z axes are given (inertial frame).
inline VECTOR3 CompletedXAxis(const VECTOR3& yAxis, const VECTOR3& zAxis) { return crossp(yAxis, zAxis); }

// Attitude of the vessel's z axis against the horizon:
// - pitch: angle of z above the horizon, -π/2..π/2;
// - heading: azimuth of z projected on the horizon, clockwise from north,
//   0..2π; with z vertical, the azimuth of -y (nose up) or +y (nose down),
//   the direction a pitch-down or pitch-up (nose down) leans it toward, so
//   that the heading stays continuous through such a pitch-over;
// - bank: the angle from the upward direction across z to the vessel's y
//   axis, positive as +x turns toward +y; 0 with z vertical.
struct Attitude {
    double pitch = 0, heading = 0, bank = 0;  // rad
};
Attitude AttitudeOf(const MATRIX3& rotation, const HorizonFrame& horizon);

// The pitch alone, the same bits as AttitudeOf's (up from HorizonUp).
double PitchOf(const MATRIX3& rotation, const VECTOR3& up);

// The orientation (vessel frame -> inertial frame, a proper rotation) of a
// given attitude.
MATRIX3 OrientationOf(const Attitude& attitude, const HorizonFrame& horizon);

}  // namespace sim::physics
