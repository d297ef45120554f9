/*
 * Builds the east, up, north frame at an inertial position, and turns a vessel's rotation matrix
 * into pitch, heading and bank against it and back. Given the same frame, AttitudeOf and
 * OrientationOf undo each other away from the vertical; at the vertical any bank is folded into
 * the heading.
 */
#include "Horizon.h"

#include <cmath>

#include "Earth.h"
#include "Linear.h"

namespace sim::physics {

HorizonFrame HorizonAt(const VECTOR3& position) {
    HorizonFrame h;
    h.up = Unit(position);
    h.east = crossp(h.up, VECTOR3{0, 1, 0});
    const double across = Norm(h.east);
    // Over a pole the cross product vanishes, so dividing by its length would give no usable
    // direction.
    h.east = across > 1e-12 ? h.east / across : VECTOR3{0, 0, 1};
    h.north = crossp(h.east, h.up);
    return h;
}

namespace {
double Azimuth(const HorizonFrame& h, const VECTOR3& v) {
    double a = std::atan2(dotp(v, h.east), dotp(v, h.north));
    // atan2 gives -π..π: due west comes out as -π/2 and becomes 3π/2.
    if (a < 0) a += 2 * kPi;
    return a;
}
}  // namespace

Attitude AttitudeOf(const MATRIX3& rotation, const HorizonFrame& horizon) {
    const VECTOR3 x = Column(rotation, 0), y = Column(rotation, 1), z = Column(rotation, 2);
    Attitude a;
    const double zUp = dotp(z, horizon.up);
    const VECTOR3 level = z - horizon.up * zUp;
    a.pitch = std::atan2(zUp, Norm(level));  // exact at the vertical too, as asin is not
    if (Norm(level) > 1e-9) {
        a.heading = Azimuth(horizon, level);
        // Before Unit its length is cos(pitch), equal to Norm(level), so the branch's test also
        // keeps this division from zero.
        const VECTOR3 across = Unit(horizon.up - z * zUp);  // upward, across z
        a.bank = std::atan2(dotp(x, across), dotp(y, across));
    } else {
        a.heading = Azimuth(horizon, zUp > 0 ? -y : y);
        a.bank = 0;
    }
    return a;
}

MATRIX3 OrientationOf(const Attitude& attitude, const HorizonFrame& horizon) {
    const double cp = std::cos(attitude.pitch), sp = std::sin(attitude.pitch);
    const VECTOR3 toward = horizon.east * std::sin(attitude.heading) + horizon.north * std::cos(attitude.heading);
    const VECTOR3 z = horizon.up * sp + toward * cp;
    const VECTOR3 across = horizon.up * cp - toward * sp;
    const VECTOR3 xLevel = CompletedXAxis(across, z);
    const double cb = std::cos(attitude.bank), sb = std::sin(attitude.bank);
    const VECTOR3 y = across * cb - xLevel * sb;
    const VECTOR3 x = xLevel * cb + across * sb;
    return FromColumns(x, y, z);
}

}  // namespace sim::physics
