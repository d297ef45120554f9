/*
 * Builds and combines 4x4 transforms held as 16 numbers, with row i, column j at index i * 4 + j.
 * Rotation and scaling are first formed about the origin, then placed between two translations so
 * that the point ref stays fixed.
 */
#include "GroupMatrix.h"

#include <cmath>

namespace sim {

GroupMatrix IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Compares exactly, so a product that is off by rounding does not count as the identity.
bool IsIdentity(const GroupMatrix& m) { return m == IdentityMatrix(); }

GroupMatrix Multiply(const GroupMatrix& a, const GroupMatrix& b) {
    GroupMatrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    }
    return r;
}

GroupMatrix TranslationMatrix(const VECTOR3& shift) {
    GroupMatrix m = IdentityMatrix();
    m[3] = shift.x;
    m[7] = shift.y;
    m[11] = shift.z;
    return m;
}

GroupMatrix RotationMatrix(const VECTOR3& ref, const VECTOR3& axis, double angle) {
    const double norm = std::sqrt(dotp(axis, axis));
    // A zero axis has no direction, and dividing by its length would fill the matrix with NaN.
    if (norm == 0 || angle == 0) return IdentityMatrix();
    const double x = axis.x / norm, y = axis.y / norm, z = axis.z / norm;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    GroupMatrix r = {t * x * x + c,
                     t * x * y - s * z,
                     t * x * z + s * y,
                     0,
                     t * x * y + s * z,
                     t * y * y + c,
                     t * y * z - s * x,
                     0,
                     t * x * z - s * y,
                     t * y * z + s * x,
                     t * z * z + c,
                     0,
                     0,
                     0,
                     0,
                     1};
    // Applied from right to left: ref moves to the origin, the turn is made, and ref moves back.
    return Multiply(TranslationMatrix(ref), Multiply(r, TranslationMatrix(-ref)));
}

GroupMatrix ScaleMatrix(const VECTOR3& ref, const VECTOR3& factors) {
    GroupMatrix s = IdentityMatrix();
    s[0] = factors.x;
    s[5] = factors.y;
    s[10] = factors.z;
    // With ref.x = 1 and a factor of 2, x = 3 goes to 2, then 4, then 5.
    return Multiply(TranslationMatrix(ref), Multiply(s, TranslationMatrix(-ref)));
}

}  // namespace sim
