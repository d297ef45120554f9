#pragma once
// std::fmod(angle, 2π), the same bits, without the call for the angles the
// orbital elements meet (within two turns either way): there one turn off
// is exact (Sterbenz's lemma), and a zero keeps the angle's sign as fmod's
// does. Any other angle goes to fmod itself.

#include <cmath>

#include "Earth.h"

namespace sim::physics {

inline double TurnRemainder(double angle) {
    constexpr double turn = 2 * kPi;
    const double size = std::fabs(angle);
    if (!(size >= turn)) return angle;  // a NaN too: fmod gives it back
    if (size < 2 * turn) return angle > 0 ? angle - turn : -(size - turn);
    return std::fmod(angle, turn);
}

}  // namespace sim::physics
