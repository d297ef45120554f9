#include "Orbit.h"

#include <cmath>
#include <limits>

#include "Earth.h"
#include "Linear.h"
#include "TurnRemainder.h"

namespace sim::physics {

// The textbook formulas are those of a right-handed frame; the inertial
// frame with its y and z swapped is one (x equinox, y 90° east, z north).
namespace {
VECTOR3 ToRightHanded(const VECTOR3& v) { return {v.x, v.z, v.y}; }
VECTOR3 FromRightHanded(const VECTOR3& v) { return {v.x, v.z, v.y}; }

// Into [0, 2π): a tiny negative angle plus 2π rounds to 2π itself, which
// is 0 again.
double Wrapped(double angle) {
    angle = TurnRemainder(angle);
    if (angle < 0) angle += 2 * kPi;
    return angle < 2 * kPi ? angle : 0;
}

// The hyperbolic anomaly H of the mean anomaly M: e sinh H - H = M.
double HyperbolicAnomalyOf(double meanAnomaly, double e) {
    // asinh(M / e) starts on the right side of the root for every M, and
    // Newton's steps then shrink monotonically.
    double hyperbolic = std::asinh(meanAnomaly / e);
    for (int k = 0; k < 100; ++k) {
        const double step = (e * std::sinh(hyperbolic) - hyperbolic - meanAnomaly) / (e * std::cosh(hyperbolic) - 1);
        hyperbolic -= step;
        if (std::fabs(step) <= 1e-15 * std::fmax(1.0, std::fabs(hyperbolic))) break;
    }
    return hyperbolic;
}

constexpr double kSmall = 1e-11;

// Size and shape of the orbit, the part of the elements that needs no
// angle: the apsides ask only this, every frame for every vessel.
struct Shape {
    double a = 0;  // m, semi-major axis
    VECTOR3 ev{};  // eccentricity vector, right-handed inertial frame
    double e = 0;
};

Shape ShapeOf(const VECTOR3& r, const VECTOR3& v, double rn) {
    Shape shape;
    const double mu = kEarthGM;
    const double energy = 0.5 * dotp(v, v) - mu / rn;
    shape.a = energy != 0 ? -mu / (2 * energy) : std::numeric_limits<double>::infinity();
    shape.ev = (r * (dotp(v, v) - mu / rn) - v * dotp(r, v)) / mu;
    shape.e = Norm(shape.ev);
    return shape;
}
}  // namespace

ELEMENTS ElementsOf(const VECTOR3& position, const VECTOR3& velocity) {
    ELEMENTS el{};
    const VECTOR3 r = ToRightHanded(position), v = ToRightHanded(velocity);
    const double rn = Norm(r);
    if (rn == 0) return el;
    const VECTOR3 h = crossp(r, v);
    const double hn = Norm(h);
    const Shape shape = ShapeOf(r, v, rn);
    el.a = shape.a;
    const VECTOR3& ev = shape.ev;
    el.e = shape.e;
    el.i = hn > 0 ? std::acos(std::fmax(-1.0, std::fmin(1.0, h.z / hn))) : 0;

    const VECTOR3 node{-h.y, h.x, 0};  // z × h
    const double nodeLength = Norm(node);
    const bool equatorial = hn == 0 || nodeLength <= kSmall * hn;
    el.theta = equatorial ? 0 : Wrapped(std::atan2(node.y, node.x));

    // True longitude of the vessel and longitude of periapsis, measured in
    // the orbit plane from the node (or the equinox) and offset by the node.
    const bool retrograde = h.z < 0;
    auto longitudeOf = [&](const VECTOR3& p) {
        if (equatorial) {
            const double a = std::atan2(p.y, p.x);
            return retrograde ? -a : a;
        }
        const VECTOR3 nodeUnit = node / nodeLength;
        const VECTOR3 inPlane = crossp(h / hn, nodeUnit);
        return el.theta + std::atan2(dotp(p, inPlane), dotp(p, nodeUnit));
    };
    const double trueLongitude = longitudeOf(r);
    const bool circular = el.e <= kSmall;
    el.omegab = circular ? el.theta : Wrapped(longitudeOf(ev));
    const double trueAnomaly = trueLongitude - el.omegab;

    double meanAnomaly = trueAnomaly;
    if (!circular && el.e < 1) {
        const double eccentric = 2 * std::atan(std::sqrt((1 - el.e) / (1 + el.e)) * std::tan(trueAnomaly / 2));
        meanAnomaly = eccentric - el.e * std::sin(eccentric);
    } else if (el.e > 1) {
        const double t = std::sqrt((el.e - 1) / (el.e + 1)) * std::tan(trueAnomaly / 2);
        const double hyperbolic = 2 * std::atanh(std::fmax(-1 + 1e-15, std::fmin(1 - 1e-15, t)));
        meanAnomaly = el.e * std::sinh(hyperbolic) - hyperbolic;
    }
    el.L = Wrapped(el.omegab + meanAnomaly);
    return el;
}

ELEMENTS SizeAndShapeOf(const VECTOR3& position, const VECTOR3& velocity) {
    ELEMENTS el{};
    const VECTOR3 r = ToRightHanded(position), v = ToRightHanded(velocity);
    const double rn = Norm(r);
    if (rn == 0) return el;
    const Shape shape = ShapeOf(r, v, rn);
    el.a = shape.a;
    el.e = shape.e;
    return el;
}

void StateOf(const ELEMENTS& el, VECTOR3& position, VECTOR3& velocity) {
    const double mu = kEarthGM;
    double meanAnomaly = el.L - el.omegab;
    double trueAnomaly = meanAnomaly;
    if (el.e > 1) {
        // L is wrapped into [0, 2π), so the mean anomaly of a hyperbola is
        // taken in (-π, π]: the inbound leg before periapsis is negative.
        meanAnomaly = std::remainder(meanAnomaly, 2 * kPi);
        const double hyperbolic = HyperbolicAnomalyOf(meanAnomaly, el.e);
        trueAnomaly = 2 * std::atan(std::sqrt((el.e + 1) / (el.e - 1)) * std::tanh(hyperbolic / 2));
    } else if (el.e > 0 && el.e < 1) {
        double eccentric = meanAnomaly;
        for (int k = 0; k < 50; ++k) {
            const double step =
                (eccentric - el.e * std::sin(eccentric) - meanAnomaly) / (1 - el.e * std::cos(eccentric));
            eccentric -= step;
            if (std::fabs(step) < 1e-15) break;
        }
        trueAnomaly = 2 * std::atan2(std::sqrt(1 + el.e) * std::sin(eccentric / 2),
                                     std::sqrt(1 - el.e) * std::cos(eccentric / 2));
    }
    const double p = el.a * (1 - el.e * el.e);
    const double rn = p / (1 + el.e * std::cos(trueAnomaly));
    const double argumentOfPeriapsis = el.omegab - el.theta;
    const double u = argumentOfPeriapsis + trueAnomaly;  // argument of latitude
    const double cO = std::cos(el.theta), sO = std::sin(el.theta);
    const double ci = std::cos(el.i), si = std::sin(el.i);
    const VECTOR3 nodeUnit{cO, sO, 0};
    const VECTOR3 inPlane{-sO * ci, cO * ci, si};
    const VECTOR3 radial = nodeUnit * std::cos(u) + inPlane * std::sin(u);
    const VECTOR3 along = nodeUnit * -std::sin(u) + inPlane * std::cos(u);
    const double vr = std::sqrt(mu / p) * el.e * std::sin(trueAnomaly);
    const double vt = std::sqrt(mu / p) * (1 + el.e * std::cos(trueAnomaly));
    position = FromRightHanded(radial * rn);
    velocity = FromRightHanded(radial * vr + along * vt);
}

Apsides ApsidesOf(const VECTOR3& position, const VECTOR3& velocity) {
    const VECTOR3 r = ToRightHanded(position), v = ToRightHanded(velocity);
    const double rn = Norm(r);
    // At the centre there is no orbit: a = e = 0, not bound.
    const Shape el = rn != 0 ? ShapeOf(r, v, rn) : Shape{};
    Apsides a;
    // Bound by its energy: a body at rest or moving straight up below escape
    // speed has e = 1 and no angular momentum, yet it falls back.
    a.bound = el.a > 0 && std::isfinite(el.a);
    // p / (1 + e) keeps its digits as e nears 1, where a (1 - e) loses them
    // to the cancellation in 1 - e; a radial orbit has p = 0, its periapsis
    // the centre.
    const VECTOR3 h = crossp(position, velocity);
    const double p = dotp(h, h) / kEarthGM;
    const double periapsisRadius = p / (1 + el.e);
    a.periapsisAltitude = periapsisRadius - kEarthRadius;
    // The apsides sum to the major axis: exact for the radial orbit, where
    // p / (1 - e) is 0 / 0.
    a.apoapsisAltitude = a.bound ? 2 * el.a - periapsisRadius - kEarthRadius : std::numeric_limits<double>::infinity();
    return a;
}

Apsides ApsidesOf(const Vessel& vessel) {
    const FlightState& s = CurrentState(vessel);
    return ApsidesOf(s.position, s.velocity);
}

}  // namespace sim::physics
