#pragma once
// The flight report of padsim run --report: one self-contained HTML page
// (its plots inline as SVG, no file or network beside it) that opens with a
// summary card (outcome, loads, what was spent), then the table of events,
// the final orbits, the plots of the followed vessel and its ground track
// over the coastlines. Written as XHTML, so it is also well-formed XML.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/FlightEvents.h"
#include "report/FlightPlots.h"
#include "report/FlightSummary.h"

namespace padsim::report {

// Where a released part came down (or why it has no such place).
struct ImpactRow {
    std::string vessel;
    double time = notRecorded;       // s, simulation time
    double longitude = notRecorded;  // degrees east
    double latitude = notRecorded;   // degrees north
    double downrange = notRecorded;  // m over the mean surface from the launch site
    std::string note;                // "crashed", "landed, carried on after the stop", ...
};

struct ReportContent {
    std::string scenario;        // as run
    std::string followedVessel;  // whose samples are plotted
    std::vector<FlightSample> samples;
    double samplePeriod = 1;         // s, between samples
    bool samplesThinnedOut = false;  // a long flight's, to keep the page small
    std::vector<EventRow> events;
    nlohmann::json snapshot;  // the final one: orbits, warnings
    FlightSummary summary;
    std::vector<MapMark> mapMarks;  // the launch site, where released parts came down
    std::vector<ImpactRow> impacts;
    std::string impactsNote;  // how the parts were carried on after the stop, and any limit met
    // The guidance entries as they fell due, marked on the time axis.
    std::vector<PlotMarker> guidanceMarks;
    std::string guidanceLegend;
    std::string guidanceClock;            // "guidance times count from P at 1.02 s"
    double targetApoapsis = notRecorded;  // m above the mean surface
    // Figures a command adds after the flight's plots (tune: the search).
    struct Figure {
        std::string heading;
        std::string svg;
    };
    std::vector<Figure> figures;
    // Markup a command puts first on the page, before the flight's own card
    // (tune: the search's card).
    std::string openingCard;
};

std::string ReportHtml(const ReportContent& content);

}  // namespace padsim::report
