#include "Atmosphere.h"

#include <array>
#include <cmath>

#include "Physics.h"
#include "UpperAtmosphere.h"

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

constexpr double kBoltzmann = 1.380622e-23;  // J/K, the standard's

// The upper model's species at 86 km weigh 8 parts in a million more than
// the lower model's air there; its densities are scaled by that much, so
// the two join without a step.
double JoinScale() {
    static const double scale = LowerAtmosphere(kLowerTop).density / StandardUpperAir(kLowerTop).density;
    return scale;
}

}  // namespace

AirState StandardAtmosphere(double altitude) {
    if (altitude < kLowerTop) return LowerAtmosphere(altitude);
    if (altitude > kAtmosphereTop) return AirState{};
    const UpperAir upper = StandardUpperAir(altitude);
    const double scale = JoinScale();
    AirState air;
    air.temperature = upper.temperature;
    air.density = upper.density * scale;
    air.pressure = upper.numberDensity * scale * kBoltzmann * upper.temperature;
    return air;
}

}  // namespace sim::physics

namespace sim {

void PrepareFlightModel() { physics::StandardAtmosphere(physics::kAtmosphereTop); }

}  // namespace sim
