#pragma once
// The table of a run's events: lift-off, every separation (named after the
// launcher part it was when the launcher's configuration tells), the
// fairing, engine cut-offs, vessels reaching orbit, focus changes,
// landings and crashes, in time order.

#include <string>
#include <vector>

#include "EngineAndOrbitWatch.h"
#include "check/LauncherModel.h"
#include "padsim/World.h"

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

// watched: the cut-offs with their reason and the orbits reached.
std::vector<EventRow> EventTable(const std::vector<sim::Event>& events, const std::vector<WatchedEvent>& watched,
                                 const std::vector<ReleasedPart>& parts);

// The vessel and the ones that released it, nearest first: the payload, its
// launcher, the launcher's own carrier.
std::vector<std::string> Lineage(const std::vector<sim::Event>& events, const std::string& vessel);

// When the vessel first had an orbit (periapsis of 100 km or more),
// counting the time it rode on the vessel that released it; NaN: never.
double FirstInOrbit(const std::vector<sim::Event>& events, const std::vector<WatchedEvent>& watched,
                    const std::string& vessel);

// The cut-off that ended the vessel's powered flight: the last of its own or
// of the vessels that carried it, else the last of any; false when none.
bool LastCutOff(const std::vector<sim::Event>& events, const std::vector<WatchedEvent>& watched,
                const std::string& vessel, WatchedEvent& cutOff);

// "main engine cut-off: REASON" gives REASON.
inline constexpr const char* cutOffWords = "main engine cut-off: ";

}  // namespace padsim::report
