#include "Atmosphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ShortSeries.h"
#include "UpperAtmosphere.h"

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

// The standard's published densities above 86 km (kg/m³). A join of
// exponentials between knots 50-100 km apart is off by a factor of two
// near 120 km and by 15 % near 250 km; the standard's own equations stay
// within 1 % everywhere.
TEST(StandardAtmosphere, UpperDensityWithinOnePercentOfTheStandard) {
    const struct {
        double kilometres, density;
    } rows[] = {
        {86, 6.958e-6},   {90, 3.416e-6},   {95, 1.393e-6},    {100, 5.604e-7},  {105, 2.324e-7},  {110, 9.708e-8},
        {115, 4.288e-8},  {120, 2.222e-8},  {125, 1.291e-8},   {130, 8.152e-9},  {140, 3.831e-9},  {150, 2.076e-9},
        {160, 1.233e-9},  {170, 7.815e-10}, {180, 5.194e-10},  {190, 3.581e-10}, {200, 2.541e-10}, {250, 6.073e-11},
        {300, 1.916e-11}, {350, 7.014e-12}, {400, 2.803e-12},  {450, 1.184e-12}, {500, 5.215e-13}, {600, 1.137e-13},
        {700, 3.070e-14}, {800, 1.136e-14}, {1000, 3.561e-15},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(StandardAtmosphere(row.kilometres * 1000).density, row.density, 0.01 * row.density)
            << row.kilometres << " km";
    }
}

// Temperature and pressure up there are the standard's too, and consistent
// with the density through the air's mean molar mass (the standard's
// 28.95, 14.33 and 3.94 kg/kmol at 86, 500 and 1000 km), which is what the
// speed of sound follows from.
TEST(StandardAtmosphere, UpperTemperaturePressureAndMolarMassAreTheStandards) {
    const struct {
        double kilometres, temperature, pressure, molarMass;  // molar mass 0: not checked
    } rows[] = {
        {86, 186.87, 0.37338, 28.95},
        {100, 195.08, 3.2011e-2, 0},
        {110, 240.00, 0, 0},
        {120, 360.00, 0, 0},
        {150, 634.39, 4.5422e-4, 0},
        {200, 854.56, 8.4736e-5, 0},
        {500, 999.24, 3.0236e-7, 14.33},
        {1000, 1000.0, 7.5138e-9, 3.94},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.kilometres) + " km");
        const AirState air = StandardAtmosphere(row.kilometres * 1000);
        EXPECT_NEAR(air.temperature, row.temperature, 0.001 * row.temperature);
        if (row.pressure > 0) {
            EXPECT_NEAR(air.pressure, row.pressure, 0.005 * row.pressure);
        }
        if (row.molarMass > 0) {
            const double molarMass = air.density * 8.31432e3 * air.temperature / air.pressure;  // kg/kmol
            EXPECT_NEAR(molarMass, row.molarMass, 0.005 * row.molarMass);
        }
    }
}

// Joined without a step at 86 km, falling all the way, and no air above
// 1000 km.
TEST(StandardAtmosphere, UpperAirJoinsFallsAndEndsAt1000Km) {
    const AirState below = StandardAtmosphere(86000 - 1e-6), above = StandardAtmosphere(86000 + 1e-6);
    EXPECT_NEAR(above.density, below.density, 1e-6 * below.density);
    EXPECT_NEAR(above.pressure, below.pressure, 1e-3 * below.pressure);
    double previous = StandardAtmosphere(0).density;
    for (double h = 1000; h <= 1000e3; h += 250) {
        const AirState air = StandardAtmosphere(h);
        ASSERT_LT(air.density, previous) << h;
        ASSERT_GT(air.pressure, 0) << h;
        previous = air.density;
    }
    const AirState space = StandardAtmosphere(1000e3 + 1);
    EXPECT_EQ(space.density, 0);
    EXPECT_EQ(space.pressure, 0);
}

// exp near 0 from its series, on both sides of the series' end: to a
// rounding of exp's own.
TEST(StandardAtmosphere, ShortExpIsTheExponential) {
    for (const double u : {0.0, 1e-9, -3e-4, 0.03, -0.045, 0.0624, -0.0624, 0.0626, -0.5, 3.0}) {
        SCOPED_TRACE(std::to_string(u));
        EXPECT_NEAR(ExpNearZero(u), std::exp(u), 3.4e-16 * std::exp(u));
    }
}

// The layers' formulas, written here with pow and exp at every height, as
// the air below 86 km must give them (it tabulates them and steps from its
// knots by series): to rounding, every 7.3 m from below the surface to
// 86 km, layer bases included.
TEST(StandardAtmosphere, LowerAirIsTheLayersFormulasToRounding) {
    constexpr double g = 9.80665, molarMass = 0.0289644, gasConstant = 8.31432, radius = 6356766.0;
    const struct {
        double base, temperature, lapse, pressure;  // m geopotential, K, K/m, Pa
    } layers[] = {
        {0, 288.15, -0.0065, 101325.0},   {11000, 216.65, 0.0, 22632.1}, {20000, 216.65, 0.001, 5474.89},
        {32000, 228.65, 0.0028, 868.019}, {47000, 270.65, 0.0, 110.906}, {51000, 270.65, -0.0028, 66.9389},
        {71000, 214.65, -0.002, 3.95642},
    };
    auto formula = [&](double altitude) {
        const double h = radius * altitude / (radius + altitude);
        std::size_t i = std::size(layers) - 1;
        while (i > 0 && h < layers[i].base) --i;
        const auto& l = layers[i];
        AirState air;
        air.temperature = l.temperature + l.lapse * (h - l.base);
        air.pressure =
            l.lapse == 0
                ? l.pressure * std::exp(-g * molarMass * (h - l.base) / (gasConstant * l.temperature))
                : l.pressure * std::pow(l.temperature / air.temperature, g * molarMass / (gasConstant * l.lapse));
        air.density = air.pressure * molarMass / (gasConstant * air.temperature);
        return air;
    };
    std::vector<double> heights{-2000, 11019.0401, 20062.9627, 32161.9058, 47350.1, 51412.4776, 71802.0195};
    for (double z = -500; z < 86000; z += 7.3) heights.push_back(z);
    for (const double z : heights) {
        const AirState air = StandardAtmosphere(z), expected = formula(z);
        ASSERT_NEAR(air.temperature, expected.temperature, 1e-12 * expected.temperature) << z;
        ASSERT_NEAR(air.pressure, expected.pressure, 2e-14 * expected.pressure) << z;
        ASSERT_NEAR(air.density, expected.density, 2e-14 * expected.density) << z;
    }
}

// Above 86 km: the temperature from 120 km up is the standard's
// 1000 K - 640 K exp(-λ ξ) to rounding, and between the grid's heights
// (every 0.25 km to 150 km, every km above) the number density and the
// density are exponential, ln of each straight from one grid height to
// the next, whatever the look-up's own arithmetic.
TEST(StandardAtmosphere, UpperAirBetweenItsGridHeightsToRounding) {
    for (double z = 120; z <= 1000; z += 0.37) {
        const double xi = (z - 120) * (6356.766 + 120) / (6356.766 + z);
        const double expected = 1000 - 640 * std::exp(-0.01875 * xi);
        ASSERT_NEAR(StandardUpperAir(z * 1000).temperature, expected, 1e-13 * expected) << z << " km";
    }
    const struct {
        const char* name;
        double from, step;  // km
    } spans[] = {{"86 km", 86, 0.25},         {"the eddy's end", 114.75, 0.25},
                 {"149.75 km", 149.75, 0.25}, {"150 km", 150, 1},
                 {"400 km", 400, 1},          {"the top", 999, 1}};
    for (const auto& span : spans) {
        SCOPED_TRACE(span.name);
        const UpperAir low = StandardUpperAir(span.from * 1000),
                       high = StandardUpperAir((span.from + span.step) * 1000);
        for (const double f : {0.1, 0.5, 0.77}) {
            const UpperAir air = StandardUpperAir((span.from + f * span.step) * 1000);
            const double number = std::exp(std::log(low.numberDensity) +
                                           f * (std::log(high.numberDensity) - std::log(low.numberDensity)));
            const double density =
                std::exp(std::log(low.density) + f * (std::log(high.density) - std::log(low.density)));
            EXPECT_NEAR(air.numberDensity, number, 1e-13 * number) << f;
            EXPECT_NEAR(air.density, density, 1e-13 * density) << f;
        }
    }
}

}  // namespace
}  // namespace sim::physics
