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

// Rotation by the vector angle (rad) about its own direction, as it turns
// vectors v into v + sin(a) (u × v) + (1 - cos(a)) u × (u × v): the motion
// d/dt v = w × v over one unit of time for w = angle.
inline MATRIX3 RotationOfVector(const VECTOR3& angle) {
    const double a = Norm(angle);
    if (a == 0) return MATRIX3{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const VECTOR3 u = angle / a;
    const double s = std::sin(a), c = 1 - std::cos(a);
    // K = [u]x, the matrix of v -> u × v; result = I + s K + c K², with K
    // and K² written out rather than multiplied (the zero entries cost
    // nothing then; the others are the same products in the same order).
    const double xx = -u.z * u.z - u.y * u.y, yy = -u.z * u.z - u.x * u.x, zz = -u.y * u.y - u.x * u.x;
    return {1 + c * xx, -(s * u.z) + c * (u.y * u.x), s * u.y + c * (u.z * u.x),    s * u.z + c * (u.x * u.y),
            1 + c * yy, -(s * u.x) + c * (u.z * u.y), -(s * u.y) + c * (u.x * u.z), s * u.x + c * (u.y * u.z),
            1 + c * zz};
}

// v turned by the vector angle (rad) about its own direction, as
// Mul(RotationOfVector(angle), v) turns it, without building the matrix.
inline VECTOR3 Rotated(const VECTOR3& v, const VECTOR3& angle) {
    const double a = Norm(angle);
    if (a == 0) return v;
    const VECTOR3 u = angle / a;
    const VECTOR3 uv = crossp(u, v);
    return v + uv * std::sin(a) + crossp(u, uv) * (1 - std::cos(a));
}

// Gram-Schmidt on the columns in the order z, y, x: keeps the z axis (the
// one thrust usually acts along) and the handedness the matrix had.
// Run on every substep's attitude: one division per axis, not three.
inline MATRIX3 Orthonormalized(const MATRIX3& m) {
    auto unit = [](const VECTOR3& v) {
        const double n = Norm(v);
        return n > 0 ? v * (1 / n) : VECTOR3{0, 0, 0};
    };
    const VECTOR3 z = unit(Column(m, 2));
    VECTOR3 y = Column(m, 1);
    y = unit(y - z * dotp(y, z));
    VECTOR3 x = Column(m, 0);
    x = x - z * dotp(x, z) - y * dotp(x, y);
    x = unit(x);
    return FromColumns(x, y, z);
}

// The axial vector w of a skew-symmetric matrix [w]x.
inline VECTOR3 AxialVector(const MATRIX3& m) {
    return {0.5 * (m.m32 - m.m23), 0.5 * (m.m13 - m.m31), 0.5 * (m.m21 - m.m12)};
}

}  // namespace sim::physics
