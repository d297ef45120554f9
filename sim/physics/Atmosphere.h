#pragma once
// The U.S. Standard Atmosphere 1976 up to 86 km, a fitted exponential
// density above it, and no air above 1000 km.

namespace sim::physics {

struct AirState {
    double temperature = 0;  // K
    double pressure = 0;     // Pa
    double density = 0;      // kg/m³
};

constexpr double kAtmosphereTop = 1000e3;  // m

// Air at a geometric altitude (m above the mean surface). Below the surface
// the lowest layer goes on.
AirState StandardAtmosphere(double altitude);

}  // namespace sim::physics
