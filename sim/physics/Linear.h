#pragma once
// Small vector and matrix arithmetic for the flight model. Component
// formulas only: the frames are left-handed, and the same formulas hold in
// them as long as every operand is in the same frame.

#include <cmath>

#include "OrbiterTypes.h"

namespace sim::physics {

inline double Norm(const VECTOR3& v) { return std::sqrt(dotp(v, v)); }

// v / |v|, or the zero vector for a zero v.
inline VECTOR3 Unit(const VECTOR3& v) {
    const double n = Norm(v);
    return n > 0 ? v / n : VECTOR3{0, 0, 0};
}

inline VECTOR3 Mul(const MATRIX3& m, const VECTOR3& v) {
    return {m.m11 * v.x + m.m12 * v.y + m.m13 * v.z, m.m21 * v.x + m.m22 * v.y + m.m23 * v.z,
            m.m31 * v.x + m.m32 * v.y + m.m33 * v.z};
}

// Transpose times v: the inverse of an orthogonal matrix.
inline VECTOR3 MulTransposed(const MATRIX3& m, const VECTOR3& v) {
    return {m.m11 * v.x + m.m21 * v.y + m.m31 * v.z, m.m12 * v.x + m.m22 * v.y + m.m32 * v.z,
            m.m13 * v.x + m.m23 * v.y + m.m33 * v.z};
}

inline MATRIX3 Mul(const MATRIX3& a, const MATRIX3& b) {
    return {a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31, a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32,
            a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33, a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31,
            a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32, a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33,
            a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31, a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32,
            a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33};
}

inline MATRIX3 Transposed(const MATRIX3& m) { return {m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33}; }

inline VECTOR3 Column(const MATRIX3& m, int c) {
    switch (c) {
        case 0: return {m.m11, m.m21, m.m31};
        case 1: return {m.m12, m.m22, m.m32};
        default: return {m.m13, m.m23, m.m33};
    }
}

inline MATRIX3 FromColumns(const VECTOR3& a, const VECTOR3& b, const VECTOR3& c) {
    return {a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z};
}

inline double Determinant(const MATRIX3& m) { return dotp(Column(m, 0), crossp(Column(m, 1), Column(m, 2))); }

// sin(a) / a and (1 - cos(a)) / a² of a turn by a (rad), from a² alone:
// the coefficients of w × v and w × (w × v) in the turn of v by the vector
// angle w. The rotation step asks them for every substep of every turning
// vessel, where a stays below the 0.1 rad a substep may turn and mostly
// below 0.01 rad: there the Taylor series are exact to the last bit of a
// double and cost neither a square root, a division nor a call to sin or
// cos. Below a = 0.01 the series to the a⁶ term (the next is below 3e-22);
// below a = 0.25 to the a¹⁰ term (the next is below 1e-17). A longer turn
// takes them from the half angle, 1 - cos(a) = 2 sin²(a/2), which keeps its
// digits as a shrinks.
struct TurnCoefficients {
    double sine = 1;       // sin(a) / a
    double versine = 0.5;  // (1 - cos(a)) / a²
};

inline TurnCoefficients TurnCoefficientsOf(double angleSquared) {
    const double x = angleSquared;
    // 1/n! for the series' terms, rounded once here rather than divided
    // by at every term.
    constexpr double k3 = 1.0 / 6, k4 = 1.0 / 24, k5 = 1.0 / 120, k6 = 1.0 / 720, k7 = 1.0 / 5040, k8 = 1.0 / 40320,
                     k9 = 1.0 / 362880, k10 = 1.0 / 3628800, k11 = 1.0 / 39916800, k12 = 1.0 / 479001600;
    if (x < 1e-4) return {1 - x * (k3 - x * (k5 - x * k7)), 0.5 - x * (k4 - x * (k6 - x * k8))};
    if (x < 0.0625) {
        return {1 - x * (k3 - x * (k5 - x * (k7 - x * (k9 - x * k11)))),
                0.5 - x * (k4 - x * (k6 - x * (k8 - x * (k10 - x * k12))))};
    }
    const double a = std::sqrt(x);
    const double s = std::sin(0.5 * a), c = std::cos(0.5 * a);
    return {2 * s * c / a, 2 * s * s / x};
}

// Rotation by the vector angle w (rad) about its own direction, as it turns
// vectors v into v + sin(a)/a (w × v) + (1 - cos(a))/a² w × (w × v) for
// a = |w|: the motion d/dt v = w × v over one unit of time.
inline MATRIX3 RotationOfVector(const VECTOR3& angle) {
    const VECTOR3& w = angle;
    const TurnCoefficients k = TurnCoefficientsOf(dotp(w, w));
    const double s = k.sine, c = k.versine;
    // K = [w]x, the matrix of v -> w × v; result = I + s K + c K², with K
    // and K² written out rather than multiplied (the zero entries cost
    // nothing then).
    const double xx = -w.z * w.z - w.y * w.y, yy = -w.z * w.z - w.x * w.x, zz = -w.y * w.y - w.x * w.x;
    return {1 + c * xx, -(s * w.z) + c * (w.y * w.x), s * w.y + c * (w.z * w.x),    s * w.z + c * (w.x * w.y),
            1 + c * yy, -(s * w.x) + c * (w.z * w.y), -(s * w.y) + c * (w.x * w.z), s * w.x + c * (w.y * w.z),
            1 + c * zz};
}

// v turned by the vector angle (rad) about its own direction, as
// Mul(RotationOfVector(angle), v) turns it, without building the matrix.
inline VECTOR3 Rotated(const VECTOR3& v, const VECTOR3& angle) {
    const TurnCoefficients k = TurnCoefficientsOf(dotp(angle, angle));
    const VECTOR3 wv = crossp(angle, v);
    return v + wv * k.sine + crossp(angle, wv) * k.versine;
}

// 1 / |v|, or 0 for a zero v. Near a unit length, where every column of an
// attitude stays between substeps, from the series of 1 / sqrt(1 + d) for
// d = |v|² - 1 to the d³ term, exact to the last bit for |d| < 1e-4 (the
// next term is below 3e-17), without a square root or a division.
inline double InverseLength(const VECTOR3& v) {
    const double n2 = dotp(v, v);
    const double d = n2 - 1;
    if (std::fabs(d) < 1e-4) return 1 - d * (0.5 - d * (0.375 - d * 0.3125));
    return n2 > 0 ? 1 / std::sqrt(n2) : 0;
}

// Gram-Schmidt on the columns in the order z, y, x: keeps the z axis (the
// one thrust usually acts along) and the handedness the matrix had.
inline MATRIX3 Orthonormalized(const MATRIX3& m) {
    const VECTOR3 zIn = Column(m, 2);
    const VECTOR3 z = zIn * InverseLength(zIn);
    VECTOR3 y = Column(m, 1);
    y = y - z * dotp(y, z);
    y = y * InverseLength(y);
    VECTOR3 x = Column(m, 0);
    x = x - z * dotp(x, z) - y * dotp(x, y);
    x = x * InverseLength(x);
    return FromColumns(x, y, z);
}

// The axial vector w of a skew-symmetric matrix [w]x.
inline VECTOR3 AxialVector(const MATRIX3& m) {
    return {0.5 * (m.m32 - m.m23), 0.5 * (m.m13 - m.m31), 0.5 * (m.m21 - m.m12)};
}

}  // namespace sim::physics
