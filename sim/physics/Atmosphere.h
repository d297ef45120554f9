#pragma once
// The U.S. Standard Atmosphere 1976: its layers of constant lapse rate up
// to 86 km, its diffusing species above to 1000 km, and no air beyond.

namespace sim::physics {

// p / ρ = R* T / M with the air's own mean molar mass M, which falls from
// 28.96 kg/kmol at 86 km to about 4 at 1000 km: the speed of sound is
// √(γ p / ρ) at every height.
struct AirState {
    double temperature = 0;  // K (the molecular-scale temperature below 86 km, as the standard tabulates it)
    double pressure = 0;     // Pa
    double density = 0;      // kg/m³
};

constexpr double kAtmosphereTop = 1000e3;  // m

// Air at a geometric altitude (m above the mean surface). Below the surface
// the lowest layer goes on.
AirState StandardAtmosphere(double altitude);

}  // namespace sim::physics
