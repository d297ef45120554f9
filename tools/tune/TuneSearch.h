#pragma once
// The search of padsim tune: several starts, each a local derivative-free
// search run in a forked child of its own, each of whose flights is a
// forked child in turn (a fresh world every flight: the modules keep
// module-wide state, the autopilot's record among it). The starts run in
// parallel; their results are combined in start order, so the same inputs
// give the same tuned file whatever the number of jobs.

#include <ostream>
#include <string>
#include <vector>

#include "flight/FlightPlan.h"
#include "tune/Ensemble.h"
#include "tune/FlightOutcome.h"
#include "tune/TuneSpace.h"

namespace padsim::tune {

// Starts whatever the number of jobs, so that --jobs changes the wall time
// and never the result.
inline constexpr int searchStarts = 8;

struct SearchSettings {
    Targets targets;
    long budget = 2000;  // candidate files in all, shared out among the starts
    int jobs = 1;        // flights at once: starts at once, each flying its ensemble's flights with a share of them
    Ensemble ensemble;   // size 0: each candidate flown once, as the nominal tune
    // The starts spread round the file's values as read, its target too,
    // instead of round them with the target at the apoapsis asked for: the
    // ensemble's search begins where the nominal tune ended.
    bool fromValuesAsRead = false;
    double flightTimeoutSeconds = 300;
    std::string guidanceFile;   // the launcher's, absolute
    std::string scratchFolder;  // for the flights' host folders, made and removed
    std::string keptFolder;     // where the guidance of a flight that failed is kept
};

struct StartResult {
    int start = 0;
    long flights = 0;
    double bestScore = 1e300;
    std::vector<double> bestValues;
    FlightOutcome bestOutcome;         // of the best candidate: its flight, or its ensemble's first
    EnsembleResult bestEnsemble;       // of the best candidate, with an ensemble
    std::vector<double> bestDistance;  // km left after each candidate of this start (an ensemble's mean distance)
    std::string failure;               // the start itself failed (not one flight)
};

struct SearchResult {
    std::vector<StartResult> starts;  // in start order
    std::size_t best = 0;             // index into starts
    long flights = 0;
    double seconds = 0;  // wall time
};

// The unit-cube point a start begins from: start 0 the file as read, the
// others spread round it by a fixed low-discrepancy sequence.
std::vector<double> StartPoint(const std::vector<double>& asRead, int start);

// The folder of one flight below the scratch folder; its host folder is
// "host" below it.
std::string ScratchFolderOf(const std::string& scratchFolder, int start, long flight);

// Whether a start's best candidate meets the targets: its flight within
// tolerance, or the share of its ensemble's flights asked for.
bool StartMet(const StartResult& result, const SearchSettings& settings);

// Starts at once and the children each flies at once for its candidate's
// ensemble, out of the jobs: the result is the same for any split.
int StartsAtOnce(const SearchSettings& settings);
int FlightsAtOnce(const SearchSettings& settings);

// The ensemble's flights of one guidance text (the file as given), flown
// as a candidate's are, in scratch folders of a start of their own.
EnsembleResult FlyEnsemble(const GuidanceFile& file, const std::string& text, const FlightPlan& plan,
                           const SearchSettings& settings);

// Progress lines go to progress (flights flown, best orbit, elapsed time);
// failed flights are named there with the file their guidance is kept in.
SearchResult Search(const GuidanceFile& file, const TuneSpace& space, const FlightPlan& plan,
                    const SearchSettings& settings, std::ostream& progress);

}  // namespace padsim::tune
