// The scenario's AROT angles (a, b, c) give the orientation
// Rx(a) Ry(b) Rz(c) of the vessel frame (elementary rotations of the
// component arithmetic, Rx(a) turning y toward z), so AROT (0,0,0) lays the
// vessel's axes along the inertial ones.

#include <cmath>

#include "Linear.h"
#include "Physics.h"

namespace sim {

using namespace physics;

MATRIX3 ArotToRotation(const VECTOR3& arot) {
    const double ca = std::cos(arot.x), sa = std::sin(arot.x);
    const double cb = std::cos(arot.y), sb = std::sin(arot.y);
    const double cc = std::cos(arot.z), sc = std::sin(arot.z);
    const MATRIX3 rx{1, 0, 0, 0, ca, -sa, 0, sa, ca};
    const MATRIX3 ry{cb, 0, sb, 0, 1, 0, -sb, 0, cb};
    const MATRIX3 rz{cc, -sc, 0, sc, cc, 0, 0, 0, 1};
    return Mul(rx, Mul(ry, rz));
}

VECTOR3 RotationToArot(const MATRIX3& rotation) {
    const MATRIX3& m = rotation;
    const double sb = std::fmax(-1.0, std::fmin(1.0, m.m13));
    VECTOR3 arot{0, std::asin(sb), 0};
    if (std::fabs(sb) < 1 - 1e-12) {
        arot.x = std::atan2(-m.m23, m.m33);
        arot.z = std::atan2(-m.m12, m.m11);
    } else {
        // b = ±90°: only a ± c is defined; c is taken as 0.
        arot.x = std::atan2(m.m32, m.m22);
    }
    return arot;
}

}  // namespace sim
