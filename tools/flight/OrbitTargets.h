#pragma once
// The orbit an author asks for, in the words tune and dispersion share:
// --periapsis KM --apoapsis KM [--tolerance KM] [--inclination DEG]. One
// meaning for both: a flight is within tolerance when it ends in orbit with
// each apsis within the tolerance of its target (and the inclination within
// half a degree of its own, when one is given).

#include <string>

namespace padsim {

// A periapsis at least this high above the mean surface is above the
// atmosphere's top: the edge of space the flight report counts orbits from.
// The model's air thins on to 1000 km, but no orbit author aims between
// the two.
inline constexpr double atmosphereTop = 100.0;  // km
// Farther out the Sun, not Earth, holds the orbit: Earth's sphere of
// influence.
inline constexpr double escapeApoapsis = 924000.0;  // km
// Inclination within this of its target counts as met.
inline constexpr double inclinationTolerance = 0.5;  // deg
inline constexpr double defaultTolerance = 5;        // km

struct OrbitTargets {
    double periapsis = 0;                 // km above the mean surface
    double apoapsis = 0;                  // km
    double tolerance = defaultTolerance;  // km
    bool withInclination = false;
    double inclination = 0;  // deg
};

// false with one message naming the option: an apsis in the air or past
// escape, the periapsis above the apoapsis, a tolerance not above 0, an
// inclination outside 0..180 (NaN: not judged).
bool CheckOrbitTargets(double periapsis, double apoapsis, double tolerance, double inclination, std::string& error);

// In orbit, each apsis within the tolerance, and the inclination when asked.
bool WithinTolerance(bool inOrbit, double periapsis, double apoapsis, double inclination, const OrbitTargets& targets);

// The larger distance of the two apsides from their targets, km; NaN when
// either is not finite (an open orbit has no apoapsis).
double MissedBy(double periapsis, double apoapsis, const OrbitTargets& targets);

}  // namespace padsim
