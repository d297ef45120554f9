#pragma once
// The answers a reader wants first from an ascent, for the report's summary
// card: how it ended, how hard it was on the vehicle (maximum dynamic
// pressure and acceleration), what it spent and what is left.

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace padsim::report {

inline constexpr double notRecorded = std::numeric_limits<double>::quiet_NaN();

// Gathered frame by frame from the followed vessel (the launcher).
struct FlightLoads {
    double maxDynamicPressure = 0;                    // Pa
    double maxDynamicPressureTime = notRecorded;      // s, simulation time
    double maxDynamicPressureAltitude = notRecorded;  // m
    double maxAcceleration = 0;                       // m/s², thrust and drag over mass
    double maxAccelerationTime = notRecorded;         // s
    double deltaVSpent = 0;                           // m/s, thrust over mass summed over the frames
    double liftoffThrustToWeight = notRecorded;       // at the frame of lift-off
};

enum class OutcomeKind { Orbit, Escape, Suborbital, Crashed, Landed, Unknown };

// How the flight ended, judged on the vessel in focus at the end (the
// released payload of an ascent).
struct FlightOutcome {
    OutcomeKind kind = OutcomeKind::Unknown;
    std::string vessel;
    double time = notRecorded;         // s: the crash, or the end of the run
    double periapsis = notRecorded;    // m above the mean surface
    double apoapsis = notRecorded;     // m above the mean surface (none on an open orbit)
    double inclination = notRecorded;  // rad
};

// orbitPeriapsis: a periapsis at least this high (m) counts as orbit.
FlightOutcome OutcomeOf(const nlohmann::json& snapshot, double orbitPeriapsis);

struct FlightSummary {
    FlightOutcome outcome;
    FlightLoads loads;
    double propellantLeft = notRecorded;  // kg aboard the followed vessel at the end
    int separations = 0;
    // When the vessel judged first had an orbit, its time aboard the vessel
    // that released it counted (s, simulation time); NaN: never.
    double orbitReached = notRecorded;
    // The cut-off that ended the powered flight; NaN time: none seen.
    double cutOffTime = notRecorded;
    std::string cutOffReason;
};

}  // namespace padsim::report
