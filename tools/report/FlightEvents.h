#pragma once
// The table of a run's events: lift-off, every separation (named after the
// launcher part it was when the launcher's configuration tells), the
// fairing, engine cut-offs, vessels reaching orbit, focus changes,
// landings and crashes, in time order.

#include <string>
#include <vector>

#include "check/LauncherModel.h"
#include "padsim/World.h"
#include "report/FlightRecorder.h"

namespace padsim::report {

struct EventRow {
    double time = 0;     // s, simulation time
    std::string vessel;  // the vessel it happened to (the releasing one for a separation)
    std::string text;
    bool separation = false;  // a part left: worth a marker on the plots
};

// The parts a launcher releases, by the vessel name each gets.
struct ReleasedPart {
    std::string vesselName;
    std::string part;  // "booster group 1", "stage 2", "fairing", ...
    std::string verb;  // "separated", "released", "jettisoned"
};
std::vector<ReleasedPart> ReleasedParts(const check::LauncherModel& model);

std::vector<EventRow> EventTable(const std::vector<sim::Event>& events, const std::vector<RecordedEvent>& recorded,
                                 const std::vector<ReleasedPart>& parts);

}  // namespace padsim::report
