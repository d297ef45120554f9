#pragma once
// The plots of one flight: altitude against time and against downrange
// distance, vertical and horizontal speed, mass, thrust, (when sampled)
// acceleration, dynamic pressure and Mach number against time, (when
// sampled) the pitch flown over the commanded one with their difference and
// the apsides with the orbit and target lines, and the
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
    // Pitch above the local horizon as flown, and as the guidance commands
    // it (NaN while no programme steers the pitch, or not recorded), rad.
    double pitch = std::numeric_limits<double>::quiet_NaN();
    double commandedPitch = std::numeric_limits<double>::quiet_NaN();
    // Apsides of the orbit through the present state, m above the mean
    // surface; the apoapsis NaN on an open orbit, both NaN when not recorded.
    double periapsisAltitude = std::numeric_limits<double>::quiet_NaN();
    double apoapsisAltitude = std::numeric_limits<double>::quiet_NaN();
};

struct FlightPlotOptions {
    std::string timeLabel = "flight time (s)";
    bool withDynamicPressure = true;
    bool withAcceleration = false;  // acceleration in g and the Mach number
    bool withGuidance = false;      // pitch commanded and flown, the apsides
    std::vector<PlotMarker> markers;
    // The guidance entries, marked on the time axis of every time plot,
    // and the legend line that says what the marks are.
    std::vector<PlotMarker> guidanceMarks;
    std::string guidanceLegend;
    // The guidance's cut-off apoapsis, m above the mean surface; NaN: none.
    double targetApoapsis = std::numeric_limits<double>::quiet_NaN();
    // The places shown on the ground track beside the track itself.
    std::vector<MapMark> mapMarks;
    std::string trackEndLabel;  // "DemoLauncher at 800.0 s"
    std::string idPrefix = "plot-";
};

// Great-circle distance over the mean surface between two places (rad), m.
double SurfaceDistance(double longitude0, double latitude0, double longitude1, double latitude1);

// Great-circle distance over the mean surface from the first sample's
// place, m.
std::vector<double> DownrangeDistances(const std::vector<FlightSample>& samples);

// The apsides plot's value span, km: from -100 km (or the lowest apsis when
// all are above it) to the highest apsis, or up to the 100 km orbit line
// and the target's when the flight stays below them; so a periapsis climbing
// from the Earth's centre does not squash the approach to orbit.
ValueSpan ApsidesSpan(const std::vector<FlightSample>& samples, double targetApoapsis);

std::vector<SheetPart> FlightPlots(const std::vector<FlightSample>& samples, const FlightPlotOptions& options);

}  // namespace padsim::report
