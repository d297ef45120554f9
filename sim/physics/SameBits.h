#pragma once
// Whether two values hold the same bits: the test of a memo or a kept state
// that must be given exactly what it was made from. Unlike ==, it tells -0
// from 0 and a NaN equals itself, so an answer kept for a value is given
// again only for that very value. For types without padding: padding
// bytes hold no value to compare.

#include <cstring>

namespace sim::physics {

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace sim::physics
