#pragma once
// The 1976 standard's air from 86 to 1000 km: its temperature profile and
// the number densities of N2, O, O2, Ar, He and H that its diffusion
// equations give, integrated once from the 86 km values.

namespace sim::physics {

struct UpperAir {
    double temperature = 0;    // K, kinetic
    double numberDensity = 0;  // 1/m³, all species
    double density = 0;        // kg/m³
};

// Geometric altitude, m, within [86 km, 1000 km].
UpperAir StandardUpperAir(double altitude);

}  // namespace sim::physics
