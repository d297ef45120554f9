/*
 * Builds the east, up and north axes at an inertial position and converts between a rotation
 * matrix and the pitch, heading and bank measured against them. AttitudeOf and OrientationOf undo
 * each other, so a sign changed in one must change in the other. PitchOf and AttitudeOf share the
 * same helpers, which keeps their pitches identical.
 */
#include "Horizon.h"

#include <cmath>

#include "Earth.h"
#include "Linear.h"

namespace sim::physics {

VECTOR3 HorizonUp(const VECTOR3& position) { return Unit(position); }

HorizonFrame HorizonAt(const VECTOR3& position) {
    HorizonFrame h;
    h.up = HorizonUp(position);
    h.east = crossp(h.up, VECTOR3{0, 1, 0});
    const double across = Norm(h.east);
    h.east = across > 1e-12 ? h.east / across : VECTOR3{0, 0, 1};
    // With up along +x, east is +z and this gives +y, the Earth's axis; swapping the operands
    // would point it south.
    h.north = crossp(h.east, h.up);
    return h;
}

namespace {
// The vessel's z axis against the local vertical: its component up and
// what is left of it along the horizon.
struct Lean {
    double up = 0;
    VECTOR3 level{};
};
Lean LeanOf(const VECTOR3& z, const VECTOR3& up) {
    const double zUp = dotp(z, up);
    return {zUp, z - up * zUp};
}

double PitchOfLean(const Lean& lean) {
    return std::atan2(lean.up, Norm(lean.level));  // exact at the vertical too, as asin is not
}

double Azimuth(const HorizonFrame& h, const VECTOR3& v) {
    double a = std::atan2(dotp(v, h.east), dotp(v, h.north));
    // atan2 gives -π..π, so due west comes out as -π/2 and becomes 3π/2.
    if (a < 0) a += 2 * kPi;
    return a;
}
}  // namespace

double PitchOf(const MATRIX3& rotation, const VECTOR3& up) { return PitchOfLean(LeanOf(Column(rotation, 2), up)); }

Attitude AttitudeOf(const MATRIX3& rotation, const HorizonFrame& horizon) {
    const VECTOR3 x = Column(rotation, 0), y = Column(rotation, 1), z = Column(rotation, 2);
    Attitude a;
    const Lean lean = LeanOf(z, horizon.up);
    const double zUp = lean.up;
    const VECTOR3& level = lean.level;
    a.pitch = PitchOfLean(lean);
    if (Norm(level) > 1e-9) {
        a.heading = Azimuth(horizon, level);
        // This difference is as long as level, so the test above also keeps Unit from a vanishing
        // vector.
        const VECTOR3 across = Unit(horizon.up - z * zUp);  // upward, across z
        a.bank = std::atan2(dotp(x, across), dotp(y, across));
    } else {
        // OrientationOf at pitch π/2 and bank 0 makes y the reverse of toward, so -y gives the
        // same heading back.
        a.heading = Azimuth(horizon, zUp > 0 ? -y : y);
        a.bank = 0;
    }
    return a;
}

MATRIX3 OrientationOf(const Attitude& attitude, const HorizonFrame& horizon) {
    const double cp = std::cos(attitude.pitch), sp = std::sin(attitude.pitch);
    const VECTOR3 toward = horizon.east * std::sin(attitude.heading) + horizon.north * std::cos(attitude.heading);
    const VECTOR3 z = horizon.up * sp + toward * cp;
    // The upward direction at right angles to z: up itself at pitch 0, the reverse of toward at
    // π/2.
    const VECTOR3 across = horizon.up * cp - toward * sp;
    const VECTOR3 xLevel = CompletedXAxis(across, z);
    const double cb = std::cos(attitude.bank), sb = std::sin(attitude.bank);
    // Along across, y keeps cb and x gets sb, the two values AttitudeOf feeds to atan2 for the
    // bank.
    const VECTOR3 y = across * cb - xLevel * sb;
    const VECTOR3 x = xLevel * cb + across * sb;
    return FromColumns(x, y, z);
}

}  // namespace sim::physics
