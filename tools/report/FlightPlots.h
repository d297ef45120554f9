#pragma once
// The plots of one flight: altitude against time and against downrange
// distance, vertical and horizontal speed, mass, thrust, (when sampled)
// acceleration, dynamic pressure and Mach number against time, and the
// ground track over the coastlines. Shared by padsim plot (a telemetry file) and the run report.

#include <limits>
#include <string>
#include <vector>

#include "report/GroundTrack.h"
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
    // Thrust and aerodynamic force together over the mass (what an
    // accelerometer aboard reads, less the ground's push), m/s²; NaN where
    // not recorded (a telemetry file).
    double acceleration = std::numeric_limits<double>::quiet_NaN();
    // Airspeed over the speed of sound of the air around; NaN with no air.
    double mach = std::numeric_limits<double>::quiet_NaN();
};

struct FlightPlotOptions {
    std::string timeLabel = "flight time (s)";
    bool withDynamicPressure = true;
    bool withAcceleration = false;  // acceleration in g and the Mach number
    std::vector<PlotMarker> markers;
    // The places shown on the ground track beside the track itself.
    std::vector<MapMark> mapMarks;
    std::string idPrefix = "plot-";
};

// Great-circle distance over the mean surface from the first sample's
// place, m.
std::vector<double> DownrangeDistances(const std::vector<FlightSample>& samples);

std::vector<SheetPart> FlightPlots(const std::vector<FlightSample>& samples, const FlightPlotOptions& options);

}  // namespace padsim::report
