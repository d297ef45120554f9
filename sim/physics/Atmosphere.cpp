#include "Atmosphere.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "Physics.h"
#include "ShortSeries.h"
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

std::size_t LayerAt(double h) {
    std::size_t i = kLayers.size() - 1;
    while (i > 0 && h < kLayers[i].baseHeight) --i;
    return i;
}

double GeopotentialHeight(double altitude) { return kR0 * altitude / (kR0 + altitude); }

// The layer's formulas at a geopotential height h (m).
AirState LayerAir(const Layer& layer, double h) {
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

// The pressure at knots every 250 m of geopotential height (the layers'
// bases among them), from the formulas once; between knots it is carried
// from the knot below by the series of the formula's own step, a small
// share of a scale height, instead of a call to pow or exp every substep:
//   lapse L:   p = p_k (1 + u)^e,  u = L (h - h_k) / T_k,  e = -g M / (R L)
//   isothermal: p = p_k exp(-g M (h - h_k) / (R T_k)),
// where |e u| = (h - h_k) / H stays below 0.04 for the scale height H.
constexpr double kKnotSpacing = 250.0;  // m, geopotential
constexpr std::size_t kKnots = 341;     // to 85 km, above the 84.852 km of 86 km geometric
// The binomial series' terms past 1, as LowerAtmosphere writes them out
// (the next is below 3e-20).
constexpr std::size_t kPowerTerms = 9;

struct Knot {
    std::size_t layer = 0;
    double pressure = 0;  // Pa
    double toStep = 0;    // L / T_k (1/m), or -g M / (R T_k) where isothermal
};

struct LowerTable {
    std::array<Knot, kKnots> knots{};
    // Per layer, binom(e, n) for n = 1.., the series of (1 + u)^e.
    std::array<std::array<double, kPowerTerms>, kLayers.size()> power{};
};

LowerTable BuildLowerTable() {
    LowerTable table;
    for (std::size_t l = 0; l < kLayers.size(); ++l) {
        if (kLayers[l].lapse == 0) continue;
        const double e = -kG0 * kMolarMass / (kGasConstant * kLayers[l].lapse);
        double c = 1;
        for (std::size_t n = 0; n < kPowerTerms; ++n) {
            c *= (e - static_cast<double>(n)) / static_cast<double>(n + 1);
            table.power[l][n] = c;
        }
    }
    for (std::size_t k = 0; k < kKnots; ++k) {
        const double h = kKnotSpacing * static_cast<double>(k);
        Knot& knot = table.knots[k];
        knot.layer = LayerAt(h);
        const Layer& layer = kLayers[knot.layer];
        const AirState air = LayerAir(layer, h);
        knot.pressure = air.pressure;
        knot.toStep =
            layer.lapse == 0 ? -kG0 * kMolarMass / (kGasConstant * air.temperature) : layer.lapse / air.temperature;
    }
    return table;
}

AirState LowerAtmosphere(double altitude) {
    static const LowerTable table = BuildLowerTable();
    const double h = GeopotentialHeight(altitude);
    const double at = h * (1 / kKnotSpacing);
    // Below the surface the lowest layer goes on, from its formula.
    if (!(at >= 0) || at >= static_cast<double>(kKnots - 1)) return LayerAir(kLayers[LayerAt(h)], h);
    const std::size_t k = static_cast<std::size_t>(at);
    const Knot& knot = table.knots[k];
    const Layer& layer = kLayers[knot.layer];
    const double step = knot.toStep * (h - kKnotSpacing * static_cast<double>(k));
    AirState air;
    air.temperature = layer.baseTemperature + layer.lapse * (h - layer.baseHeight);
    if (layer.lapse == 0) {
        air.pressure = knot.pressure * ExpNearZero(step);
    } else {
        const std::array<double, kPowerTerms>& c = table.power[knot.layer];
        const double u = step;
        air.pressure =
            knot.pressure *
            (1 +
             u * (c[0] +
                  u * (c[1] + u * (c[2] + u * (c[3] + u * (c[4] + u * (c[5] + u * (c[6] + u * (c[7] + u * c[8])))))))));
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
