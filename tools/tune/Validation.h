#pragma once
// The dispersion tune --ensemble flies when it ends: a fresh set of runs
// (another seed, the ensemble's variations and frame lengths) of one
// guidance text, judged against the targets, so that the author reads how
// the written file and the file as given fare in flights the search never
// saw.

#include <cstdint>
#include <string>

#include "dispersion/RunStatistics.h"
#include "flight/FlightPlan.h"
#include "tune/Ensemble.h"

namespace padsim::tune {

struct ValidationSettings {
    std::uint64_t runs = 1000;
    std::uint64_t seed = 2;
    int jobs = 1;
    double flightTimeoutSeconds = 300;
};

struct Validation {
    bool flown = false;
    std::string error;  // not flown: why
    dispersion::RunStatistics statistics;
    std::size_t warned = 0;    // runs the host warned in
    std::string firstWarning;  // of the first of them
};

// Flies the runs with the launcher reading `text` for its guidance file:
// from a scratch host made in scratchHost, or, with scratchHost empty, from
// the user's host folder as it is (the file as given).
Validation Validate(const FlightPlan& plan, const std::string& guidanceFile, const std::string& text,
                    const std::string& scratchHost, const Ensemble& ensemble, const Targets& targets,
                    const ValidationSettings& settings);

// "orbit 99.40 % (98.71 to 99.73 %), within tolerance 91.20 % (89.30 to 92.79 %)"
std::string ValidationText(const Validation& validation);

}  // namespace padsim::tune
