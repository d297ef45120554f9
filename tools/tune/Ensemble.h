#pragma once
// tune --ensemble N: each candidate file flown N times, with varied
// launchers and frame lengths, and judged by how many of the N flights end
// within tolerance. The N flights are the same N for every candidate
// (common random numbers: flight k of every candidate draws as run k of a
// dispersion with the ensemble's seed), so two candidates are compared on
// the same flights, and the search stays as deterministic as the nominal
// one.

#include <cstdint>
#include <string>
#include <vector>

#include "dispersion/Draws.h"
#include "dispersion/FrameLengths.h"
#include "dispersion/VariationOptions.h"
#include "tune/FlightOutcome.h"

namespace padsim::tune {

struct Ensemble {
    int size = 0;                                   // flights per candidate; 0: the nominal tune, one flight
    std::vector<dispersion::Variation> variations;  // --disperse, as dispersion --vary
    dispersion::FrameLengths frameLengths;
    std::uint64_t seed = 1;
    double share = 0.95;                   // of the flights within tolerance for the targets to count as met
    std::vector<std::string> vesselNames;  // of the scenario, in its order
};

// The draws of flight `member` of every candidate.
dispersion::RunDraws MemberDraws(const Ensemble& ensemble, int member);

// A candidate's flights, summed up.
struct EnsembleResult {
    std::size_t flights = 0, within = 0;
    double share = 0;         // within / flights
    double meanDistance = 0;  // km, of EnsembleDistance over the flights
    double propellant = 0;    // mean share of the launcher's propellant left, over the flights within
};

// A flight's distance from the targets, km, as the ensemble ranks it: an
// orbit's from its apsides (and inclination), within tolerance or not, so
// that the search centres the flights on the targets; a flight that falls back
// 1000 km more than its closest moment's, so that every orbit ranks ahead
// of it; a failed flight 10000 km.
double EnsembleDistance(const FlightOutcome& outcome, const Targets& targets);

EnsembleResult Summarise(const std::vector<FlightOutcome>& flights, const Targets& targets);

// Lower is better: by the share within tolerance first, then the mean
// distance, then the propellant left. The share counts in steps of 1/N;
// the rest is squeezed below one step, so no distance buys a flight.
double EnsembleScore(const EnsembleResult& result, const Targets& targets);

bool EnsembleMet(const EnsembleResult& result, double share);

}  // namespace padsim::tune
