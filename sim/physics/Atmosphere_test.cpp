#include "Atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sim::physics {
namespace {

struct TableRow {
    const char* name;
    double altitude;                        // m, geometric
    double temperature, pressure, density;  // density 0: not in the table
};

// The 1976 standard's values: its tables at geometric altitudes, and its
// layer bases (geopotential 47 km is geometric 47.350 km). Tolerance 0.5 %.
TEST(StandardAtmosphere, MatchesTheTableWithinHalfAPercent) {
    const TableRow rows[] = {
        {"sea level", 0, 288.15, 101325, 1.225},         {"11 km", 11000, 216.8, 22699, 0.3648},
        {"20 km", 20000, 216.6, 5529, 8.891e-2},         {"32 km", 32000, 228.5, 889.0, 1.355e-2},
        {"47 km layer base", 47350, 270.65, 110.906, 0}, {"51 km layer base", 51413, 270.65, 66.9389, 0},
        {"71 km layer base", 71802, 214.65, 3.95642, 0}, {"86 km", 86000, 186.9, 0.3732, 6.955e-6},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.name);
        const AirState air = StandardAtmosphere(row.altitude);
        EXPECT_NEAR(air.temperature, row.temperature, 0.005 * row.temperature);
        EXPECT_NEAR(air.pressure, row.pressure, 0.005 * row.pressure);
        const double density = row.density > 0 ? row.density : row.pressure * 0.0289644 / (8.31432 * row.temperature);
        EXPECT_NEAR(air.density, density, 0.005 * density);
    }
}

// Above 86 km: the densities of reference within 5 %, joined without a
// step at 86 km, falling all the way, and no air above 1000 km.
TEST(StandardAtmosphere, UpperAirFollowsTheFitAndEndsAt1000Km) {
    const struct { double altitude, density; } rows[] = {{100e3, 5.6e-7}, {150e3, 2.1e-9}, {200e3, 2.5e-10}};
    for (const auto& row : rows) {
        EXPECT_NEAR(StandardAtmosphere(row.altitude).density, row.density, 0.05 * row.density) << row.altitude;
    }
    const double below = StandardAtmosphere(86000 - 1e-6).density, above = StandardAtmosphere(86000 + 1e-6).density;
    EXPECT_NEAR(above, below, 1e-6 * below);
    double previous = StandardAtmosphere(0).density;
    for (double h = 1000; h <= 1000e3; h += 1000) {
        const AirState air = StandardAtmosphere(h);
        ASSERT_LT(air.density, previous) << h;
        ASSERT_GT(air.pressure, 0) << h;
        previous = air.density;
    }
    const AirState space = StandardAtmosphere(1000e3 + 1);
    EXPECT_EQ(space.density, 0);
    EXPECT_EQ(space.pressure, 0);
}

}  // namespace
}  // namespace sim::physics
