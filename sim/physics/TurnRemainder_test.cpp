// The remainder of an angle after whole turns gives std::fmod's very bits,
// zeros' signs included, on both sides of every boundary it takes a short
// way for.

#include "TurnRemainder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sim::physics {
namespace {

TEST(TurnRemainder, GivesTheBitsOfFmod) {
    constexpr double turn = 2 * kPi;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double edges[] = {0, turn, 2 * turn, 3 * turn, kPi, 3 * kPi, 1e-300, 5e-324, 1e10, 1e300, inf};
    for (double edge : edges) {
        for (double a : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, inf)}) {
            for (double angle : {a, -a}) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(TurnRemainder(angle)),
                          std::bit_cast<std::uint64_t>(std::fmod(angle, turn)))
                    << "angle " << angle;
            }
        }
    }
    EXPECT_TRUE(std::isnan(TurnRemainder(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace sim::physics
