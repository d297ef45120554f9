#pragma once
// What one tuning flight gives back from its child: the orbit of the vessel
// in focus at the end, the closest the flight came to an orbit on the way,
// and the launcher's propellant; and how it ranks against the targets.

#include <string>

namespace padsim::tune {

// A periapsis at least this high above the mean surface is above the
// atmosphere's top for tuning: the edge of space the flight report counts
// orbits from. The model's air thins on to 1000 km, but no orbit author
// aims between the two.
inline constexpr double atmosphereTop = 100.0;  // km
// Farther out the Sun, not Earth, holds the orbit: Earth's sphere of
// influence.
inline constexpr double escapeApoapsis = 924000.0;  // km

enum class FlightEnd {
    Orbit,       // in flight, bound, periapsis above the atmosphere's top
    SubOrbital,  // in flight, falling back or open
    Crashed,     // the vessel in focus at the end crashed or landed
    Failed,      // the flight did not run: its child crashed, threw or hung
};

struct FlightOutcome {
    FlightEnd end = FlightEnd::Failed;
    std::string vessel;            // in focus at the end
    double periapsis = 0;          // km above the mean surface, at the end
    double apoapsis = 0;           // km; very large when open
    double inclination = 0;        // deg
    double bestPeriapsis = -1e9;   // km: the highest periapsis of the vessel in focus over the flight
    double apoapsisAtBest = 0;     // km, at that moment
    double propellantLeft = 0;     // kg in the launcher at the end
    double propellantAtStart = 0;  // kg in the launcher at the start
    std::string failure;           // Failed: what went wrong
};

struct Targets {
    double periapsis = 0;  // km
    double apoapsis = 0;   // km
    double tolerance = 5;  // km
    bool withInclination = false;
    double inclination = 0;  // deg
};

// Inclination within this of its target counts as met.
inline constexpr double inclinationTolerance = 0.5;  // deg

std::string OutcomeToJson(const FlightOutcome& outcome);
bool OutcomeFromJson(const std::string& text, FlightOutcome& outcome);

// Periapsis and apoapsis within the tolerance (and the inclination).
bool TargetsMet(const FlightOutcome& outcome, const Targets& targets);

// Lower is better. Met: minus the share of the launcher's propellant left
// (-1..0). An orbit not met: its distance from the targets over the
// tolerance. Sub-orbital and crashed: above every orbit, ranked by how
// close the best moment of the flight came. A failed flight ranks last.
double Score(const FlightOutcome& outcome, const Targets& targets);

// The distance left to the targets, km (0 when met), for the user.
double DistanceLeft(const FlightOutcome& outcome, const Targets& targets);

// "251.2 x 259.8 km", "sub-orbital (best periapsis -120.4 km)", "crashed", ...
std::string DescribeOrbit(const FlightOutcome& outcome);

}  // namespace padsim::tune
