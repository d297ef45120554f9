#pragma once
// exp near 0 from its Taylor series, cut where the next term is below the
// last bit of a double: for the air's per-substep look-ups, which step from
// a grid height by a small share of a scale height, at a fraction of a
// call to exp.

#include <cmath>

namespace sim::physics {

// exp(u). For |u| < 1/16 the series to the u⁹ term (the next term is below
// 3e-19); further out exp itself.
inline double ExpNearZero(double u) {
    constexpr double k2 = 1.0 / 2, k3 = 1.0 / 6, k4 = 1.0 / 24, k5 = 1.0 / 120, k6 = 1.0 / 720, k7 = 1.0 / 5040,
                     k8 = 1.0 / 40320, k9 = 1.0 / 362880;
    if (std::fabs(u) >= 0.0625) return std::exp(u);
    return 1 + u * (1 + u * (k2 + u * (k3 + u * (k4 + u * (k5 + u * (k6 + u * (k7 + u * (k8 + u * k9))))))));
}

}  // namespace sim::physics
