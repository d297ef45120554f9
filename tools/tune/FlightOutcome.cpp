/*
 * Carries a flight's outcome to JSON text and back, and ranks outcomes against the targets. Score
 * gives a number where lower is better; DistanceFromTargets and DistanceLeft give kilometres.
 * Flights that end without an orbit are measured by their best moment instead of their end. Finite
 * bounds the apsides both in the JSON and in the distances.
 */
#include "tune/FlightOutcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "padsim/DisplayText.h"

namespace padsim::tune {

namespace {

// One degree of inclination weighs as much as this distance in apsides.
constexpr double kilometresPerDegree = 50.0;
constexpr double openApoapsis = 1e7;  // km, standing in for an open orbit's
constexpr double subOrbitalRank = 1e4;
constexpr double failedRank = 1e9;

const char* EndName(FlightEnd end) {
    switch (end) {
        case FlightEnd::Orbit: return "orbit";
        case FlightEnd::SubOrbital: return "sub-orbital";
        case FlightEnd::Crashed: return "crashed";
        case FlightEnd::Failed: return "failed";
    }
    return "failed";
}

// NaN and both infinities become +1e7. JSON has no such numbers: nlohmann would write null, which
// value() cannot read back as a double.
double Finite(double value) {
    return std::isfinite(value) ? std::clamp(value, -openApoapsis, openApoapsis) : openApoapsis;
}

// Root of the summed squares, in km. Off by 3 km in periapsis, 4 km in apoapsis and 0.24 degrees
// in inclination (12 km), a flight misses by 13 km.
double Misses(const FlightOutcome& o, const Targets& t) {
    const double inc = t.withInclination ? (o.inclination - t.inclination) * kilometresPerDegree : 0;
    return std::hypot(Finite(o.periapsis) - t.periapsis, Finite(o.apoapsis) - t.apoapsis, inc);
}

}  // namespace

std::string OutcomeToJson(const FlightOutcome& o) {
    nlohmann::json j;
    j["end"] = EndName(o.end);
    j["vessel"] = o.vessel;
    j["periapsis"] = Finite(o.periapsis);
    j["apoapsis"] = Finite(o.apoapsis);
    j["inclination"] = Finite(o.inclination);
    j["bestPeriapsis"] = Finite(o.bestPeriapsis);
    j["apoapsisAtBest"] = Finite(o.apoapsisAtBest);
    j["propellantLeft"] = Finite(o.propellantLeft);
    j["propellantAtStart"] = Finite(o.propellantAtStart);
    j["failure"] = o.failure;
    // Must come before dump(), which throws on a string that is not valid UTF-8.
    sim::MakeDisplayable(j);  // a vessel's name in Windows-1252
    return j.dump();
}

bool OutcomeFromJson(const std::string& text, FlightOutcome& o) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object; o
    // is then left untouched.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    o = FlightOutcome{};
    const std::string end = j.value("end", "failed");
    for (FlightEnd e : {FlightEnd::Orbit, FlightEnd::SubOrbital, FlightEnd::Crashed, FlightEnd::Failed}) {
        // EndName serves both directions, so its names must stay distinct. An unknown name leaves
        // the default end.
        if (end == EndName(e)) o.end = e;
    }
    o.vessel = j.value("vessel", "");
    o.periapsis = j.value("periapsis", 0.0);
    o.apoapsis = j.value("apoapsis", 0.0);
    o.inclination = j.value("inclination", 0.0);
    o.bestPeriapsis = j.value("bestPeriapsis", -1e9);
    o.apoapsisAtBest = j.value("apoapsisAtBest", 0.0);
    o.propellantLeft = j.value("propellantLeft", 0.0);
    o.propellantAtStart = j.value("propellantAtStart", 0.0);
    o.failure = j.value("failure", "");
    return true;
}

bool TargetsMet(const FlightOutcome& o, const Targets& t) {
    return WithinTolerance(o.end == FlightEnd::Orbit, o.periapsis, o.apoapsis, o.inclination, t);
}

double Score(const FlightOutcome& o, const Targets& t) {
    switch (o.end) {
        case FlightEnd::Orbit:
            // Negated share of propellant left, so among flights that meet the targets the
            // thriftier ranks first: 300 kg left of 1000 gives -0.3.
            if (TargetsMet(o, t)) return o.propellantAtStart > 0 ? -o.propellantLeft / o.propellantAtStart : 0;
            return Misses(o, t) / t.tolerance;
        case FlightEnd::SubOrbital:
        case FlightEnd::Crashed: {
            const double miss =
                std::hypot(Finite(o.bestPeriapsis) - t.periapsis, Finite(o.apoapsisAtBest) - t.apoapsis);
            // Inclination is left out, as the outcome keeps only apsides for the best moment. A
            // miss of 100 km scores 10100 here; an unmet orbit with the same miss and a tolerance
            // of 5 km scores 20.
            return subOrbitalRank + miss;
        }
        case FlightEnd::Failed: return failedRank;
    }
    return failedRank;
}

double DistanceFromTargets(const FlightOutcome& o, const Targets& t) { return Misses(o, t); }

// Unlike DistanceFromTargets, gives 0 once the targets are met, and infinity for a failed flight.
double DistanceLeft(const FlightOutcome& o, const Targets& t) {
    if (TargetsMet(o, t)) return 0;
    if (o.end == FlightEnd::Orbit) return Misses(o, t);
    if (o.end == FlightEnd::Failed) return std::numeric_limits<double>::infinity();
    return std::hypot(Finite(o.bestPeriapsis) - t.periapsis, Finite(o.apoapsisAtBest) - t.apoapsis);
}

// snprintf cuts a long vessel name to fit the buffer; the failure text is joined as a string and
// stays whole.
std::string DescribeOrbit(const FlightOutcome& o) {
    char text[160];
    switch (o.end) {
        case FlightEnd::Orbit:
            std::snprintf(text, sizeof text, "%.1f x %.1f km, %.2f deg (%s)", o.periapsis, o.apoapsis, o.inclination,
                          o.vessel.c_str());
            return text;
        case FlightEnd::SubOrbital:
            std::snprintf(text, sizeof text, "sub-orbital (%s; best periapsis %.1f km, apoapsis %.1f km)",
                          o.vessel.c_str(), o.bestPeriapsis, Finite(o.apoapsisAtBest));
            return text;
        case FlightEnd::Crashed:
            std::snprintf(text, sizeof text, "crashed (%s; best periapsis %.1f km, apoapsis %.1f km)", o.vessel.c_str(),
                          o.bestPeriapsis, Finite(o.apoapsisAtBest));
            return text;
        case FlightEnd::Failed: return "failed flight (" + o.failure + ")";
    }
    return "";
}

}  // namespace padsim::tune
