/*
 * Models the ground as a sphere turning with Earth that a vessel meets only at its three touchdown
 * points. A landed vessel is placed, not simulated: the plane through its points gives a height
 * and an orientation, and its whole motion follows from longitude, latitude, heading and time. A
 * vessel in contact instead gets a spring, damper and friction force from each point below the
 * surface. Nothing is kept between calls, so changed points or landed coordinates count at the
 * next call.
 */
#include "GroundContact.h"

#include <algorithm>
#include <cmath>

#include "Earth.h"
#include "Linear.h"

namespace sim::physics {

namespace {
constexpr double kG0 = 9.80665;
}

TouchdownPlane TouchdownPlaneOf(const Vessel& vessel) {
    const VECTOR3& p1 = vessel.touchdownPoints[0];
    const VECTOR3& p2 = vessel.touchdownPoints[1];
    const VECTOR3& p3 = vessel.touchdownPoints[2];
    TouchdownPlane plane;
    // The order of the points decides which side is up: swapping p2 and p3 reverses this normal
    // and would rest the vessel upside down.
    const VECTOR3 normal = crossp(p3 - p1, p2 - p1);
    const double n = Norm(normal);
    if (n > 1e-12) {
        plane.up = normal / n;
    }
    plane.height = std::fabs(dotp(p1, plane.up));
    const VECTOR3 toward = p1 - (p2 + p3) * 0.5;
    // Removing the part along up keeps forward perpendicular to it, which RestingOrientation needs
    // for an orthonormal basis, also when collinear points leave up at its default.
    const VECTOR3 forward = toward - plane.up * dotp(toward, plane.up);
    if (Norm(forward) > 1e-12) {
        plane.forward = Unit(forward);
    } else {
        // Any direction in the plane: the one nearest to +z, else to +x.
        VECTOR3 f = VECTOR3{0, 0, 1} - plane.up * plane.up.z;
        if (Norm(f) < 1e-6) f = VECTOR3{1, 0, 0} - plane.up * plane.up.x;
        plane.forward = Unit(f);
    }
    return plane;
}

MATRIX3 RestingOrientation(const TouchdownPlane& plane, const HorizonFrame& horizon, double heading) {
    const VECTOR3 toward = horizon.east * std::sin(heading) + horizon.north * std::cos(heading);
    // Vessel basis (forward, up, forward × up) onto (toward, up,
    // toward × up): both bases have the same handedness, so the map is a
    // proper rotation.
    const MATRIX3 vesselBasis = FromColumns(plane.forward, plane.up, crossp(plane.forward, plane.up));
    const MATRIX3 worldBasis = FromColumns(toward, horizon.up, crossp(toward, horizon.up));
    // The transpose is the inverse here because the vessel basis is orthonormal.
    return Mul(worldBasis, Transposed(vesselBasis));
}

double RestingHeading(const TouchdownPlane& plane, const MATRIX3& rotation, const HorizonFrame& horizon) {
    const VECTOR3 f = Mul(rotation, plane.forward);
    double a = std::atan2(dotp(f, horizon.east), dotp(f, horizon.north));
    // atan2 gives -π to π; west comes out as -π/2 and becomes 3π/2.
    if (a < 0) a += 2 * kPi;
    return a;
}

VECTOR3 EarthRotationInVessel(const MATRIX3& rotation) {
    // dR/dt = [W]x R with W = (0, -Ω, 0) in the inertial frame's component
    // arithmetic (the surface at longitude 0 moves toward +z); then
    // Rᵀ dR/dt = [Rᵀ W]x for a rotation R.
    const VECTOR3 w{0, -kEarthRotationRate, 0};
    return MulTransposed(rotation, w);
}

// Reads only the landed coordinates and the time, never the previous position, so no error builds
// up over repeated calls. The position must be set first, since horizon, rotation and both
// velocities derive from it.
void RestOnGround(const World& world, Vessel& vessel, double simTime) {
    FlightState& s = vessel.state;
    const TouchdownPlane plane = TouchdownPlaneOf(vessel);
    const double angle = EarthAngle(world, simTime);
    s.position = SurfacePoint(s.landedLongitude, s.landedLatitude, kEarthRadius + plane.height, angle);
    const HorizonFrame horizon = HorizonAt(s.position);
    s.rotation = RestingOrientation(plane, horizon, s.landedHeading);
    s.velocity = CorotatingVelocity(s.position);
    s.angularVelocity = EarthRotationInVessel(s.rotation);
}

ContactForces TouchdownForces(const Vessel& vessel, double mass) {
    ContactForces out;
    const FlightState& s = vessel.state;
    // Three points pressed in by kStaticDeflection together carry the weight: 3000 kg gives k =
    // 196133 N/m, and 3 × 0.05 m × k = 29420 N.
    const double k = mass * kG0 / (3 * kStaticDeflection);
    // Critical damping for one point carrying a third of the mass.
    const double c = 2 * kDampingRatio * std::sqrt(k * mass / 3);
    const TouchdownPlane plane = TouchdownPlaneOf(vessel);
    const VECTOR3 forward = Mul(s.rotation, plane.forward);
    for (const VECTOR3& p : vessel.touchdownPoints) {
        const VECTOR3 at = s.position + Mul(s.rotation, p);
        const double radius = Norm(at);
        const double depth = kEarthRadius - radius;
        if (depth <= 0 || radius == 0) continue;
        ++out.pointsDown;
        const VECTOR3 n = at / radius;
        // Measured against the turning ground, so a vessel at rest on it has no slip and feels no
        // friction.
        const VECTOR3 pointVelocity =
            s.velocity + Mul(s.rotation, crossp(s.angularVelocity, p)) - CorotatingVelocity(at);
        const double vn = dotp(pointVelocity, n);
        const double normal = k * depth - c * vn;
        // A point rebounding fast enough would otherwise be pulled down by its damper; it still
        // counts in pointsDown.
        if (normal <= 0) continue;
        const VECTOR3 tangential = pointVelocity - n * vn;
        VECTOR3 rolling = forward - n * dotp(forward, n);
        rolling = Norm(rolling) > 1e-9 ? Unit(rolling) : Unit(crossp(n, VECTOR3{0, 1, 0}));
        const VECTOR3 sideways = crossp(n, rolling);
        auto friction = [&](double mu, double slip) {
            // Opposes the slip: 0.15 m/s gives half of mu times the normal force, 0.3 m/s and
            // above all of it.
            return -mu * normal * std::clamp(slip / kFrictionSlip, -1.0, 1.0);
        };
        const VECTOR3 f = n * normal + rolling * friction(kRollingFriction, dotp(tangential, rolling)) +
                          sideways * friction(kSidewaysFriction, dotp(tangential, sideways));
        out.force += f;
        out.torque += crossp(p, MulTransposed(s.rotation, f));
    }
    return out;
}

LowestPoint LowestPointOf(const Vessel& vessel) {
    const FlightState& s = vessel.state;
    LowestPoint lowest{1e300, 0};
    for (const VECTOR3& p : vessel.touchdownPoints) {
        const VECTOR3 at = s.position + Mul(s.rotation, p);
        const double altitude = Norm(at) - kEarthRadius;
        if (altitude >= lowest.altitude) continue;
        const VECTOR3 pointVelocity =
            s.velocity + Mul(s.rotation, crossp(s.angularVelocity, p)) - CorotatingVelocity(at);
        lowest = {altitude, -dotp(pointVelocity, Unit(at))};
    }
    return lowest;
}

double ContactStep(const Vessel& vessel) {
    const double reach = TouchdownReach(vessel);
    const double pmi = std::max(1e-3, std::min({vessel.pmi.x, vessel.pmi.y, vessel.pmi.z}));
    // How much more easily a point at full reach gives way than the centre of mass, because its
    // force also turns the vessel; the floor on pmi avoids dividing by zero.
    const double lever = std::max(1.0, reach * reach / pmi);
    const double spring = std::sqrt(kG0 / kStaticDeflection) * std::sqrt(lever);
    const double friction = kSidewaysFriction * kG0 / kFrictionSlip * lever;
    // The mass cancels out. With lever 1 the 5 ms cap decides (spring 14 ms, friction 19 ms); with
    // lever 10 friction does, at about 1.9 ms.
    return std::min({0.005, 0.2 / spring, 0.5 / friction});
}

}  // namespace sim::physics
