#pragma once
// The flight report of padsim run --report: one self-contained HTML page
// (its plots inline as SVG, no file or network beside it) with the plots of
// the followed vessel, the ground track, the table of events and the final
// orbits. Written as XHTML, so it is also well-formed XML.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/FlightEvents.h"
#include "report/FlightPlots.h"

namespace padsim::report {

struct ReportContent {
    std::string scenario;           // as run
    std::string followedVessel;     // whose samples are plotted
    std::vector<FlightSample> samples;
    std::vector<EventRow> events;
    nlohmann::json snapshot;        // the final one: orbits, warnings
};

std::string ReportHtml(const ReportContent& content);

}  // namespace padsim::report
