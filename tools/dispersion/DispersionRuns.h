#pragma once
// Flying the runs of a dispersion: each run in a forked child of its own
// (its own padsim world), the lines written in run order as they come, and
// the statistics taken as they stream past. Each child runs in a scratch
// folder of its own, removed after it: the launcher appends its telemetry
// to the folder it runs in, and ten thousand flights interleaved in one
// telemetry.txt would only fill the disc.

#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "dispersion/DispersionSetup.h"
#include "dispersion/Draws.h"
#include "dispersion/RunStatistics.h"

namespace padsim::dispersion {

// The flight of a run: every scheduled time moved by its launch offset, at
// its frame length when one is drawn.
FlightPlan PlanOfRun(const FlightPlan& plan, const RunDraws& draws);

// Flies run `run` in this process and gives its JSON line (without the
// newline). Throws std::runtime_error when the flight cannot be loaded.
// For a child: a process must not fly two worlds.
std::string FlyRun(const DispersionSetup& setup, std::uint64_t run);

// The line of a run that did not finish: its draws, outcome "error" and
// the reason.
std::string ErrorLine(const DispersionSetup& setup, std::uint64_t run, const std::string& reason);

struct RunOptions {
    int jobs = 1;
    double timeoutSeconds = 0;         // wall time one run may take; 0: no bound
    std::ostream* progress = nullptr;  // standard error, or null
    // The flight of one run in its child: FlyRun, unless a test stands in
    // for it (to crash or hang one run).
    std::function<std::string(const DispersionSetup&, std::uint64_t run)> fly;
};

// Flies the selected runs of the setup, hands each line to onLine in run
// order (the line's text and its parsed form).
void FlyRuns(const DispersionSetup& setup, const RunOptions& options,
             const std::function<void(const std::string& text, const nlohmann::json& line)>& onLine);

// The nominal flight's line (every sigma 0), flown in a child; false with
// the reason when it did not finish, which for the nominal means the flight
// cannot be flown at all (a module missing, a scenario its host refuses).
bool FlyNominal(const DispersionSetup& setup, double timeoutSeconds, nlohmann::json& line, std::string& error);

// The scenario vessels a line lists draws for (DrawnVessels.h).
std::set<std::string> DrawnVesselsOf(const DispersionSetup& setup, const nlohmann::json& line);

}  // namespace padsim::dispersion
