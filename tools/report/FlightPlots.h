#pragma once
// The plots of one flight: altitude, vertical and horizontal speed, mass,
// thrust and (when sampled) dynamic pressure against time, and the ground
// track. Shared by padsim plot (a telemetry file) and the run report.

#include <string>
#include <vector>

#include "report/LinePlot.h"
#include "report/PlotSheet.h"

namespace padsim::report {

struct FlightSample {
    double time = 0;             // s
    double altitude = 0;         // m
    double verticalSpeed = 0;    // m/s, relative to the air
    double horizontalSpeed = 0;  // m/s, relative to the air
    double longitude = 0;        // rad
    double latitude = 0;         // rad
    double mass = 0;             // kg
    double thrust = 0;           // N
    double dynamicPressure = 0;  // Pa
};

struct FlightPlotOptions {
    std::string timeLabel = "flight time (s)";
    bool withDynamicPressure = true;
    std::vector<PlotMarker> markers;
    std::string idPrefix = "plot-";
};

std::vector<SheetPart> FlightPlots(const std::vector<FlightSample>& samples, const FlightPlotOptions& options);

}  // namespace padsim::report
