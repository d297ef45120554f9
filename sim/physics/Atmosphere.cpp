#include "Atmosphere.h"

#include <array>
#include <cmath>

namespace sim::physics {

namespace {

constexpr double kG0 = 9.80665;           // m/s²
constexpr double kMolarMass = 0.0289644;  // kg/mol
constexpr double kGasConstant = 8.31432;  // J/(mol K)
constexpr double kR0 = 6356766.0;         // m, the standard's Earth radius for geopotential height

struct Layer {
    double baseHeight;       // geopotential, m
    double baseTemperature;  // K
    double lapse;            // K/m
    double basePressure;     // Pa
};

constexpr std::array<Layer, 7> kLayers{{
    {0, 288.15, -0.0065, 101325.0},
    {11000, 216.65, 0.0, 22632.1},
    {20000, 216.65, 0.001, 5474.89},
    {32000, 228.65, 0.0028, 868.019},
    {47000, 270.65, 0.0, 110.906},
    {51000, 270.65, -0.0028, 66.9389},
    {71000, 214.65, -0.002, 3.95642},
}};

constexpr double kLowerTop = 86000.0;  // m, geometric

AirState LowerAtmosphere(double altitude) {
    const double h = kR0 * altitude / (kR0 + altitude);
    std::size_t i = kLayers.size() - 1;
    while (i > 0 && h < kLayers[i].baseHeight) --i;
    const Layer& layer = kLayers[i];
    const double dh = h - layer.baseHeight;
    AirState air;
    air.temperature = layer.baseTemperature + layer.lapse * dh;
    if (layer.lapse == 0) {
        air.pressure = layer.basePressure * std::exp(-kG0 * kMolarMass * dh / (kGasConstant * layer.baseTemperature));
    } else {
        air.pressure = layer.basePressure * std::pow(layer.baseTemperature / air.temperature,
                                                     kG0 * kMolarMass / (kGasConstant * layer.lapse));
    }
    air.density = air.pressure * kMolarMass / (kGasConstant * air.temperature);
    return air;
}

// Densities of the standard's upper tables, joined exponentially between
// the knots; the first knot is the lower model's own value at 86 km, so the
// two join without a step.
struct DensityKnot {
    double altitude;  // m
    double logDensity;
};

const std::array<DensityKnot, 12>& UpperKnots() {
    static const std::array<DensityKnot, 12> knots = [] {
        const std::array<std::array<double, 2>, 12> table{{
            {86e3, LowerAtmosphere(kLowerTop).density},
            {100e3, 5.604e-7},
            {150e3, 2.076e-9},
            {200e3, 2.541e-10},
            {300e3, 1.916e-11},
            {400e3, 2.803e-12},
            {500e3, 5.215e-13},
            {600e3, 1.137e-13},
            {700e3, 3.070e-14},
            {800e3, 1.136e-14},
            {900e3, 5.759e-15},
            {1000e3, 3.561e-15},
        }};
        std::array<DensityKnot, 12> k{};
        for (std::size_t i = 0; i < table.size(); ++i) k[i] = {table[i][0], std::log(table[i][1])};
        return k;
    }();
    return knots;
}

// The standard's thermosphere temperature: isothermal to 91 km, an
// elliptical arc to 110 km, 12 K/km to 120 km, then rising toward 1000 K.
double UpperTemperature(double altitude) {
    const double z = altitude / 1000.0;  // km
    if (z < 91) return 186.8673;
    if (z < 110) {
        const double u = (z - 91.0) / -19.9429;
        return 263.1905 - 76.3232 * std::sqrt(std::fmax(0.0, 1 - u * u));
    }
    if (z < 120) return 240.0 + 12.0 * (z - 110.0);
    const double xi = (z - 120.0) * (kR0 / 1000.0 + 120.0) / (kR0 / 1000.0 + z);
    return 1000.0 - 640.0 * std::exp(-0.01875 * xi);
}

}  // namespace

AirState StandardAtmosphere(double altitude) {
    if (altitude < kLowerTop) return LowerAtmosphere(altitude);
    if (altitude > kAtmosphereTop) return AirState{};
    const auto& knots = UpperKnots();
    std::size_t i = 1;
    while (i + 1 < knots.size() && altitude > knots[i].altitude) ++i;
    const DensityKnot& a = knots[i - 1];
    const DensityKnot& b = knots[i];
    const double f = (altitude - a.altitude) / (b.altitude - a.altitude);
    AirState air;
    air.density = std::exp(a.logDensity + f * (b.logDensity - a.logDensity));
    air.temperature = UpperTemperature(altitude);
    // With the sea-level molar mass: close enough for what pressure drives
    // up here (the isp of engines, all but vacuum ones by then).
    air.pressure = air.density * kGasConstant * air.temperature / kMolarMass;
    return air;
}

}  // namespace sim::physics
