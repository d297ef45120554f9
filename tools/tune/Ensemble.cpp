#include "tune/Ensemble.h"

#include <algorithm>
#include <cmath>

namespace padsim::tune {

namespace {

constexpr double fallingBackPenalty = 1000;  // km
constexpr double failedDistance = 10000;     // km, also the most any flight counts

}  // namespace

dispersion::RunDraws MemberDraws(const Ensemble& e, int member) {
    return dispersion::DrawRun(e.seed, static_cast<std::uint64_t>(member), e.variations, e.vesselNames, e.frameLengths);
}

double EnsembleDistance(const FlightOutcome& o, const Targets& t) {
    switch (o.end) {
        case FlightEnd::Orbit: return std::min(failedDistance, DistanceFromTargets(o, t));
        case FlightEnd::SubOrbital:
        case FlightEnd::Crashed: return std::min(failedDistance, fallingBackPenalty + DistanceLeft(o, t));
        case FlightEnd::Failed: break;
    }
    return failedDistance;
}

EnsembleResult Summarise(const std::vector<FlightOutcome>& flights, const Targets& t) {
    EnsembleResult r;
    r.flights = flights.size();
    double distance = 0, propellant = 0;
    for (const FlightOutcome& o : flights) {
        distance += EnsembleDistance(o, t);
        if (!TargetsMet(o, t)) continue;
        ++r.within;
        propellant += o.propellantAtStart > 0 ? o.propellantLeft / o.propellantAtStart : 0;
    }
    if (r.flights == 0) return r;
    r.share = static_cast<double>(r.within) / static_cast<double>(r.flights);
    r.meanDistance = distance / static_cast<double>(r.flights);
    r.propellant = r.within > 0 ? propellant / static_cast<double>(r.within) : 0;
    return r;
}

double EnsembleScore(const EnsembleResult& r, const Targets& t) {
    if (r.flights == 0) return 1e300;
    const double step = 1.0 / static_cast<double>(r.flights);
    // Both below 1, weighted to stay below one step of the share between
    // them: 0.9 + 0.09 < 1.
    const double distance = r.meanDistance / (r.meanDistance + t.tolerance);
    const double propellantSpent = 1 - std::clamp(r.propellant, 0.0, 1.0);
    return (1 - r.share) + step * (0.9 * distance + 0.09 * propellantSpent);
}

bool EnsembleMet(const EnsembleResult& r, double share) {
    // A share given as 0.95 of 16 flights asks for 15.2: 16. Compared in
    // flights, so no rounding of the fraction lets 15 pass.
    return r.flights > 0 && static_cast<double>(r.within) >= share * static_cast<double>(r.flights) - 1e-9;
}

}  // namespace padsim::tune
