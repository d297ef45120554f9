#pragma once
// One flight of a candidate guidance file, flown in the calling process
// (a forked child of the search): a scratch host folder that reads the
// candidate in place of the launcher's guidance file, the flight padsim run
// would fly, and its outcome.

#include <string>

#include "dispersion/Draws.h"
#include "flight/FlightPlan.h"
#include "tune/FlightOutcome.h"

namespace padsim::report {
class RunReport;
}

namespace padsim::tune {

struct Candidate {
    const FlightPlan* plan = nullptr;  // the user's flight, the user's host folder
    std::string guidanceFile;          // the launcher's guidance file, absolute
    std::string text;                  // what the launcher reads in its place
    std::string scratchFolder;         // made for this flight; the launcher's telemetry goes there too
    // A flight of an ensemble: its varied launcher, launch time and frame
    // length, as a dispersion run with these draws flies; null: the plan as it is.
    const dispersion::RunDraws* draws = nullptr;
};

// Throws std::runtime_error when the flight cannot be set up (the search
// counts it as a failed flight). With a report, records the flight for it
// (made before this is called) and writes it at the end.
FlightOutcome FlyCandidate(const Candidate& candidate, report::RunReport* flightReport = nullptr);

}  // namespace padsim::tune
