#include "Earth.h"

#include <cmath>

#include "Physics.h"

namespace sim {

// The Greenwich sidereal angle: 280.46061837° at J2000.0 (MJD 51544.5),
// advancing at Earth's rotation rate, so that the date and the longitude
// give the local time of day.
double EarthRotationAngle(double mjd) {
    using namespace physics;
    const double atEpoch = 280.46061837 * kPi / 180.0;
    const double turned = kEarthRotationRate * 86400.0 * (mjd - kMjdJ2000);
    double angle = std::fmod(atEpoch + turned, 2 * kPi);
    if (angle < 0) angle += 2 * kPi;
    return angle;
}

namespace physics {

double EarthAngle(const World& world, double simTime) {
    // The start angle once, then the turn since the start: a day of flight
    // keeps the precision of a second's. Every frame asks for the same
    // start date: its angle is kept for the date last asked (one thread per
    // process, so a plain memo).
    static bool known = false;
    static double knownMjd = 0, startAngle = 0;
    if (!known || !(world.mjdStart == knownMjd)) {
        startAngle = EarthRotationAngle(world.mjdStart);
        knownMjd = world.mjdStart;
        known = true;
    }
    double angle = std::fmod(startAngle + kEarthRotationRate * simTime, 2 * kPi);
    if (angle < 0) angle += 2 * kPi;
    return angle;
}

VECTOR3 SurfacePoint(double longitude, double latitude, double radius, double earthAngle) {
    const double across = radius * std::cos(latitude);
    const double a = longitude + earthAngle;
    return {across * std::cos(a), radius * std::sin(latitude), across * std::sin(a)};
}

MATRIX3 EarthToInertial(double earthAngle) {
    const double c = std::cos(earthAngle), s = std::sin(earthAngle);
    return {c, 0, -s, 0, 1, 0, s, 0, c};
}

EquatorialPosition ToEquatorial(const VECTOR3& position, double earthAngle) {
    EquatorialPosition e;
    e.radius = std::sqrt(dotp(position, position));
    if (e.radius == 0) return e;
    e.latitude = std::asin(std::fmax(-1.0, std::fmin(1.0, position.y / e.radius)));
    double longitude = std::atan2(position.z, position.x) - earthAngle;
    longitude = std::remainder(longitude, 2 * kPi);
    e.longitude = longitude;
    return e;
}

namespace {
// Mean longitude of the Sun (rad) and its rate (rad/day).
constexpr double kSunLongitudeAtEpoch = 280.460 * kPi / 180.0;
constexpr double kSunLongitudeRate = 0.9856474 * kPi / 180.0;

double SunLongitude(double mjd) { return kSunLongitudeAtEpoch + kSunLongitudeRate * (mjd - kMjdJ2000); }
}  // namespace

VECTOR3 SunDirection(double mjd) {
    // Asked by every position query of the frame at the same date.
    struct Memo {
        bool valid = false;
        double mjd = 0;
        VECTOR3 direction{};
    };
    static Memo memo;
    if (memo.valid && memo.mjd == mjd) return memo.direction;
    const double l = SunLongitude(mjd);
    // Ecliptic to equator: turn about the equinox by the obliquity; the
    // inertial y axis is the north pole, z the equator at 90° of right
    // ascension.
    memo.direction = {std::cos(l), std::sin(kObliquity) * std::sin(l), std::cos(kObliquity) * std::sin(l)};
    memo.mjd = mjd;
    memo.valid = true;
    return memo.direction;
}

VECTOR3 EarthHeliocentricPosition(double mjd) { return SunDirection(mjd) * -kAstronomicalUnit; }

VECTOR3 EarthHeliocentricVelocity(double mjd) {
    const double l = SunLongitude(mjd);
    const double rate = kSunLongitudeRate / 86400.0;  // rad/s
    const VECTOR3 dDirection{-std::sin(l), std::sin(kObliquity) * std::cos(l), std::cos(kObliquity) * std::cos(l)};
    return dDirection * (-kAstronomicalUnit * rate);
}

}  // namespace physics
}  // namespace sim
