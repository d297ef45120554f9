#pragma once
// What one tuning flight gives back from its child: the orbit of the vessel
// in focus at the end, the closest the flight came to an orbit on the way,
// and the launcher's propellant; and how it ranks against the targets.

#include <string>

#include "flight/OrbitTargets.h"

namespace padsim::tune {

// The orbit targets and the edge of space are dispersion's too.
using padsim::atmosphereTop;
using padsim::escapeApoapsis;
using padsim::inclinationTolerance;
using Targets = padsim::OrbitTargets;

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

std::string OutcomeToJson(const FlightOutcome& outcome);
bool OutcomeFromJson(const std::string& text, FlightOutcome& outcome);

// Periapsis and apoapsis within the tolerance (and the inclination).
bool TargetsMet(const FlightOutcome& outcome, const Targets& targets);

// Lower is better. Met: minus the share of the launcher's propellant left
// (-1..0). An orbit not met: its distance from the targets over the
// tolerance. Sub-orbital and crashed: above every orbit, ranked by how
// close the best moment of the flight came. A failed flight ranks last.
double Score(const FlightOutcome& outcome, const Targets& targets);

// The distance of the end orbit from the targets, km: of the apsides, with
// a degree of inclination (when it is a target) as 50 km; met or not.
double DistanceFromTargets(const FlightOutcome& outcome, const Targets& targets);

// The distance left to the targets, km (0 when met), for the user.
double DistanceLeft(const FlightOutcome& outcome, const Targets& targets);

// "251.2 x 259.8 km", "sub-orbital (best periapsis -120.4 km)", "crashed", ...
std::string DescribeOrbit(const FlightOutcome& outcome);

}  // namespace padsim::tune
