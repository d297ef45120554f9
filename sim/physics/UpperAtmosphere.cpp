#include "UpperAtmosphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "ShortSeries.h"

namespace sim::physics {

namespace {

// The standard's own constants, in its units (kmol, km where it says so).
constexpr double kGasConstant = 8.31432e3;  // J/(kmol K)
constexpr double kAvogadro = 6.022169e26;   // 1/kmol
constexpr double kG0 = 9.80665;             // m/s²
constexpr double kRadius = 6356.766;        // km, the standard's Earth radius
constexpr double kSeaLevelMolarMass = 28.9644;
constexpr double kNitrogenMolarMass = 28.0134;
constexpr double kNitrogenAt86 = 1.129794e20;  // 1/m³

constexpr double kBottom = 86.0;     // km
constexpr double kMixedTop = 100.0;  // km: N2 mixed with the rest below, in its own equilibrium above
constexpr double kTop = 1000.0;      // km

// A species that diffuses through the main gas: its number density at
// 86 km, its thermal diffusion factor α, its molecular diffusion
// coefficient D = a/n (T/273.15)^b (n the nitrogen for O and O2, the
// nitrogen and both oxygens for Ar and He), and the standard's fitted
// vertical flux term Q (z-U)² exp(-W (z-U)³) + q (u-z)² exp(-w (u-z)³),
// the second below u only (km⁻¹).
struct Diffusing {
    double molarMass;  // kg/kmol
    double at86;       // 1/m³
    bool throughOxygen;
    double thermalDiffusion;
    double a;  // 1/(m s)
    double b;
    double Q, U, W, q, u, w;
};

constexpr std::array<Diffusing, 4> kDiffusing{{
    {15.9994, 8.6e16, false, 0.0, 6.986e20, 0.750, -5.809644e-4, 56.90311, 2.706240e-5, -3.416248e-3, 97.0,
     5.008765e-4},
    {31.9988, 3.030898e19, false, 0.0, 4.863e20, 0.750, 1.366212e-4, 86.0, 8.333333e-5, 0, 0, 0},
    {39.948, 1.351400e18, true, 0.0, 4.487e20, 0.870, 9.434079e-5, 86.0, 8.333333e-5, 0, 0, 0},
    {4.0026, 7.5817e14, true, -0.40, 1.700e21, 0.691, -2.457369e-4, 86.0, 6.666667e-4, 0, 0, 0},
}};

// Hydrogen, from 150 km up: fixed at 500 km and carried by an escape flux.
constexpr double kHydrogenMolarMass = 1.00797;
constexpr double kHydrogenFrom = 150.0;       // km
constexpr double kHydrogenAnchor = 500.0;     // km
constexpr double kHydrogenAtAnchor = 8.0e10;  // 1/m³
constexpr double kHydrogenFlux = 7.2e11;      // 1/(m² s)
constexpr double kHydrogenThermalDiffusion = -0.25;
constexpr double kHydrogenA = 3.305e21, kHydrogenB = 0.500;

struct Temperature {
    double value;  // K
    double slope;  // K/km
};

// Above 120 km the temperature rises toward the exospheric 1000 K as
// 1000 - 640 exp(-λ ξ), with ξ the height above 120 km scaled by the
// Earth's radius (km).
constexpr double kExospheric = 1000.0, kAt120 = 360.0, kLambda = 0.01875;  // K, K, 1/km

double ScaledHeightAbove120(double z) { return (z - 120.0) * ((kRadius + 120.0) / (kRadius + z)); }

// Isothermal to 91 km, an elliptical arc to 110 km, 12 K/km to 120 km,
// then rising exponentially toward 1000 K.
Temperature TemperatureAt(double z) {
    if (z < 91.0) return {186.8673, 0.0};
    if (z < 110.0) {
        constexpr double base = 263.1905, amplitude = -76.3232, width = -19.9429;
        const double u = (z - 91.0) / width;
        const double root = std::sqrt(std::max(1e-300, 1.0 - u * u));
        return {base + amplitude * root, -amplitude / width * u / root};
    }
    if (z < 120.0) return {240.0 + 12.0 * (z - 110.0), 12.0};
    const double ratio = (kRadius + 120.0) / (kRadius + z);
    const double value = kExospheric - (kExospheric - kAt120) * std::exp(-kLambda * (z - 120.0) * ratio);
    return {value, kLambda * (kExospheric - value) * ratio * ratio};
}

double GravityAt(double z) {  // m/s²
    const double ratio = kRadius / (kRadius + z);
    return kG0 * ratio * ratio;
}

// Eddy diffusion coefficient, m²/s: constant to 95 km, gone by 115 km.
constexpr double kEddyTop = 115.0;  // km

double EddyDiffusion(double z) {
    if (z < 95.0) return 120.0;
    if (z < kEddyTop) {
        const double d = z - 95.0;
        return 120.0 * std::exp(1.0 - 400.0 / (400.0 - d * d));
    }
    return 0.0;
}

constexpr std::size_t kSpecies = 1 + kDiffusing.size();  // N2 first
using LogDensities = std::array<double, kSpecies>;       // ln(1/m³)

// Exponents below this give exp() = 0: a flux term that small is left out.
constexpr double kExpUnderflow = -746.0;

// d ln n / dz (1/km) of each species at z.
LogDensities Slopes(double z, const LogDensities& logN) {
    const Temperature t = TemperatureAt(z);
    const double weightPerMass = GravityAt(z) * 1000.0 / (kGasConstant * t.value);  // kmol/(kg km)
    const double thermal = t.slope / t.value;
    LogDensities slope{};
    // The mixed gas weighs as air at sea level up to 100 km, as nitrogen above.
    const double mixedMolarMass = z <= kMixedTop ? kSeaLevelMolarMass : kNitrogenMolarMass;
    slope[0] = -thermal - mixedMolarMass * weightPerMass;
    const double eddy = EddyDiffusion(z);
    // Without eddy diffusion every species diffuses on its own, share 1 as
    // molecular / (molecular + 0) gives it: its molecular coefficient, and
    // with it the densities, do not matter.
    double nitrogen = 0, nitrogenAndOxygen = 0;
    if (eddy > 0) {
        nitrogen = std::exp(logN[0]);
        nitrogenAndOxygen = nitrogen + std::exp(logN[1]) + std::exp(logN[2]);
    }
    for (std::size_t i = 0; i < kDiffusing.size(); ++i) {
        const Diffusing& s = kDiffusing[i];
        double share = 1.0;
        if (eddy > 0) {
            const double through = s.throughOxygen ? nitrogenAndOxygen : nitrogen;
            const double molecular = s.a / through * std::pow(t.value / 273.15, s.b);
            share = molecular / (molecular + eddy);
        }
        const double above = z - s.U;
        const double exponent = -s.W * above * above * above;
        double flux = exponent < kExpUnderflow ? 0.0 : s.Q * above * above * std::exp(exponent);
        if (z < s.u) {
            const double below = s.u - z;
            flux += s.q * below * below * std::exp(-s.w * below * below * below);
        }
        slope[i + 1] = -thermal - share * (s.thermalDiffusion * thermal + s.molarMass * weightPerMass) -
                       (1.0 - share) * mixedMolarMass * weightPerMass - flux;
    }
    return slope;
}

// Above the eddy diffusion the slopes depend on the height alone: a height
// met twice, as a step's middle is and as one step's end and the next
// one's start are, is worked out once. That halves the grid's cost.
struct SlopeCache {
    double z = -1;  // km, of `slope`
    LogDensities slope{};
};

LogDensities SlopesOnce(double z, const LogDensities& logN, SlopeCache& cache) {
    if (z < kEddyTop) return Slopes(z, logN);
    if (z != cache.z) {
        cache.z = z;
        cache.slope = Slopes(z, logN);
    }
    return cache.slope;
}

LogDensities Step(double z, const LogDensities& y, double h, SlopeCache& cache) {
    auto along = [&](const LogDensities& k, double f) {
        LogDensities r = y;
        for (std::size_t i = 0; i < kSpecies; ++i) r[i] += f * k[i];
        return r;
    };
    const LogDensities k1 = SlopesOnce(z, y, cache);
    const LogDensities k2 = SlopesOnce(z + h / 2, along(k1, h / 2), cache);
    const LogDensities k3 = SlopesOnce(z + h / 2, along(k2, h / 2), cache);
    const LogDensities k4 = SlopesOnce(z + h, along(k3, h), cache);
    LogDensities r = y;
    for (std::size_t i = 0; i < kSpecies; ++i) r[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
    return r;
}

// The grid: fine where the scale height changes fastest, then by the km.
constexpr double kFineStep = 0.25;   // km, 86-150 km
constexpr double kCoarseStep = 1.0;  // km, 150-1000 km
constexpr std::size_t kFinePoints = static_cast<std::size_t>((kHydrogenFrom - kBottom) / kFineStep);
constexpr std::size_t kPoints = kFinePoints + static_cast<std::size_t>((kTop - kHydrogenFrom) / kCoarseStep) + 1;

double GridAltitude(std::size_t i) {
    return i <= kFinePoints ? kBottom + kFineStep * static_cast<double>(i)
                            : kHydrogenFrom + kCoarseStep * static_cast<double>(i - kFinePoints);
}

// At each grid height, with the rise of its logarithm to the next height:
// between them ln n and ln ρ run straight, so a look-up takes a grid
// value times exp of a small share of the rise (below 0.06), which the
// series gives. The temperature's exponential likewise, from 120 km up.
struct Table {
    std::array<double, kPoints> number{};        // 1/m³, all species
    std::array<double, kPoints> numberRise{};    // ln(number[i + 1] / number[i])
    std::array<double, kPoints> density{};       // kg/m³
    std::array<double, kPoints> densityRise{};   // ln(density[i + 1] / density[i])
    std::array<double, kPoints> scaledHeight{};  // km, ScaledHeightAbove120
    std::array<double, kPoints> approach{};      // exp(-λ ξ) there
};

// Hydrogen on the coarse grid, from the total of the other species there:
// diffusive equilibrium about its 500 km value, plus what the escape flux
// through the gas below adds.
void AddHydrogen(std::array<double, kPoints>& number, std::array<double, kPoints>& mass) {
    constexpr std::size_t first = kFinePoints;
    constexpr std::size_t anchor = first + static_cast<std::size_t>((kHydrogenAnchor - kHydrogenFrom) / kCoarseStep);
    const double anchorTemperature = TemperatureAt(kHydrogenAnchor).value;
    // The temperature and hydrogen's weight per scale height (1/km) at each
    // coarse grid height, each worked out once.
    std::array<double, kPoints> temperature{}, weight{};
    for (std::size_t i = first; i < kPoints; ++i) {
        const double z = GridAltitude(i);
        temperature[i] = TemperatureAt(z).value;
        weight[i] = kHydrogenMolarMass * GravityAt(z) * 1000.0 / (kGasConstant * temperature[i]);
    }
    std::array<double, kPoints> tau{}, fluxIntegrand{};
    for (std::size_t i = anchor + 1; i < kPoints; ++i)
        tau[i] = tau[i - 1] + kCoarseStep / 2 * (weight[i - 1] + weight[i]);
    for (std::size_t i = anchor; i-- > first;) tau[i] = tau[i + 1] - kCoarseStep / 2 * (weight[i] + weight[i + 1]);
    for (std::size_t i = first; i < kPoints; ++i) {
        const double t = temperature[i];
        const double diffusion = kHydrogenA / number[i] * std::pow(t / 273.15, kHydrogenB);
        fluxIntegrand[i] =
            std::pow(t / anchorTemperature, 1.0 + kHydrogenThermalDiffusion) * std::exp(tau[i]) / diffusion;
    }
    // ∫ from z to 500 km, in m.
    std::array<double, kPoints> toAnchor{};
    for (std::size_t i = anchor; i-- > first;)
        toAnchor[i] = toAnchor[i + 1] + kCoarseStep * 500.0 * (fluxIntegrand[i] + fluxIntegrand[i + 1]);
    for (std::size_t i = anchor + 1; i < kPoints; ++i)
        toAnchor[i] = toAnchor[i - 1] - kCoarseStep * 500.0 * (fluxIntegrand[i - 1] + fluxIntegrand[i]);
    for (std::size_t i = first; i < kPoints; ++i) {
        const double t = temperature[i];
        const double hydrogen = (kHydrogenAtAnchor + kHydrogenFlux * toAnchor[i]) *
                                std::pow(anchorTemperature / t, 1.0 + kHydrogenThermalDiffusion) * std::exp(-tau[i]);
        number[i] += hydrogen;
        mass[i] += hydrogen * kHydrogenMolarMass;
    }
}

Table Build() {
    std::array<double, kPoints> number{}, mass{};  // 1/m³; kg/kmol per m³
    LogDensities y{std::log(kNitrogenAt86)};
    for (std::size_t i = 0; i < kDiffusing.size(); ++i) y[i + 1] = std::log(kDiffusing[i].at86);
    SlopeCache cache;
    for (std::size_t p = 0; p < kPoints; ++p) {
        if (p > 0) {
            const double from = GridAltitude(p - 1), to = GridAltitude(p);
            // Half a step of the grid's own: the species' slopes turn
            // within a quarter of a km near 95-115 km.
            const double h = (to - from) / 2;
            y = Step(from + h, Step(from, y, h, cache), h, cache);
        }
        number[p] = std::exp(y[0]);
        mass[p] = number[p] * kNitrogenMolarMass;
        for (std::size_t i = 0; i < kDiffusing.size(); ++i) {
            const double species = std::exp(y[i + 1]);
            number[p] += species;
            mass[p] += species * kDiffusing[i].molarMass;
        }
    }
    AddHydrogen(number, mass);
    Table table;
    for (std::size_t p = 0; p < kPoints; ++p) {
        table.number[p] = number[p];
        table.density[p] = mass[p] / kAvogadro;
        table.scaledHeight[p] = ScaledHeightAbove120(GridAltitude(p));
        table.approach[p] = std::exp(-kLambda * table.scaledHeight[p]);
    }
    double logNumber = std::log(table.number[0]), logDensity = std::log(table.density[0]);
    for (std::size_t p = 0; p + 1 < kPoints; ++p) {
        const double nextNumber = std::log(table.number[p + 1]), nextDensity = std::log(table.density[p + 1]);
        table.numberRise[p] = nextNumber - logNumber;
        table.densityRise[p] = nextDensity - logDensity;
        logNumber = nextNumber;
        logDensity = nextDensity;
    }
    return table;
}

}  // namespace

UpperAir StandardUpperAir(double altitude) {
    static const Table table = Build();
    const double z = std::clamp(altitude / 1000.0, kBottom, kTop);
    std::size_t i = z < kHydrogenFrom ? static_cast<std::size_t>((z - kBottom) / kFineStep)
                                      : kFinePoints + static_cast<std::size_t>((z - kHydrogenFrom) / kCoarseStep);
    i = std::min(i, kPoints - 2);
    // The grid's steps are powers of two: a product, exact as the division.
    const double f = (z - GridAltitude(i)) * (i < kFinePoints ? 1 / kFineStep : 1 / kCoarseStep);
    UpperAir air;
    if (z < 120.0) {
        air.temperature = TemperatureAt(z).value;
    } else {
        const double fromGrid = ScaledHeightAbove120(z) - table.scaledHeight[i];
        air.temperature = kExospheric - (kExospheric - kAt120) * table.approach[i] * ExpNearZero(-kLambda * fromGrid);
    }
    air.numberDensity = table.number[i] * ExpNearZero(f * table.numberRise[i]);
    air.density = table.density[i] * ExpNearZero(f * table.densityRise[i]);
    return air;
}

}  // namespace sim::physics
