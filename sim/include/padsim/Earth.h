#pragma once
// Earth as the flight model sees it: a sphere that turns about the inertial
// y axis, its gravity, and its place around the Sun. Inertial frame as in
// World.h: Earth-centred, x toward the vernal equinox, y toward the north
// pole, longitude 90° east along +z at rotation angle 0.

#include <cmath>

#include "Angles.h"
#include "OrbiterTypes.h"
#include "World.h"

namespace sim::physics {

constexpr double kPi = config_text::Pi;               // the one value the modules use too
constexpr double kEarthRadius = 6371000.0;            // m, mean radius
constexpr double kEarthGM = 3.986004418e14;           // m³/s²
constexpr double kEarthRotationRate = 7.292115e-5;    // rad/s
constexpr double kAstronomicalUnit = 1.495978707e11;  // m
constexpr double kObliquity = 23.44 * kPi / 180.0;    // rad
constexpr double kMjdJ2000 = 51544.5;

// Rotation angle (rad, 0..2π) of Earth at a simulation time (s): the angle
// of the Greenwich meridian east of the vernal equinox.
double EarthAngle(const World& world, double simTime);

// Point of the turning sphere at a longitude and latitude (rad) and radius
// (m), inertial frame, for the rotation angle given.
VECTOR3 SurfacePoint(double longitude, double latitude, double radius, double earthAngle);

// Velocity (m/s, inertial frame) of the ground or the air carried round at
// an inertial position: the air turns with Earth.
inline VECTOR3 CorotatingVelocity(const VECTOR3& position) {
    return {-kEarthRotationRate * position.z, 0.0, kEarthRotationRate * position.x};
}

// Acceleration of a point at rest on the turning sphere (m/s², inertial).
inline VECTOR3 CorotatingAcceleration(const VECTOR3& position) {
    const double w2 = kEarthRotationRate * kEarthRotationRate;
    return {-w2 * position.x, 0.0, -w2 * position.z};
}

// Earth-fixed frame (x toward longitude 0, y north, z toward 90° east) to
// the inertial frame, for a rotation angle.
MATRIX3 EarthToInertial(double earthAngle);

// With the square of its distance from the centre (m²) already known.
inline VECTOR3 Gravity(const VECTOR3& position, double r2) {
    if (r2 == 0) return {0, 0, 0};
    const double r = std::sqrt(r2);
    return position * (-kEarthGM / (r2 * r));
}
inline VECTOR3 Gravity(const VECTOR3& position) { return Gravity(position, dotp(position, position)); }

// Longitude (rad, -π..π, east positive), latitude (rad) and radius (m) of
// an inertial position.
struct EquatorialPosition {
    double longitude = 0, latitude = 0, radius = 0;
};
EquatorialPosition ToEquatorial(const VECTOR3& position, double earthAngle);

// Unit vector from Earth toward the Sun, inertial frame: a circular orbit of
// one year at the obliquity of the ecliptic, mean longitude from the date.
VECTOR3 SunDirection(double mjd);
// Earth's position and velocity relative to the Sun (m, m/s), the global
// frame's origin.
VECTOR3 EarthHeliocentricPosition(double mjd);
VECTOR3 EarthHeliocentricVelocity(double mjd);

}  // namespace sim::physics
