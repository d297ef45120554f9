#pragma once
// The launcher's telemetry file: one line per second of flight, eight
// tab-separated numbers (flight time s, altitude m, vertical speed m/s,
// horizontal speed m/s, longitude rad, latitude rad, mass kg, thrust N).
// The launcher appends to it flight after flight; a flight time that goes
// back starts the next flight.

#include <string>
#include <vector>

namespace padsim::report {

struct TelemetryLine {
    double flightTime = 0;       // s
    double altitude = 0;         // m
    double verticalSpeed = 0;    // m/s
    double horizontalSpeed = 0;  // m/s
    double longitude = 0;        // rad
    double latitude = 0;         // rad
    double mass = 0;             // kg
    double thrust = 0;           // N
};

struct TelemetryFlight {
    int firstLine = 0;  // line of the file where it starts
    std::vector<TelemetryLine> lines;
};

// false with "file:line: ..." for a line that is not eight finite numbers
// separated by tabs, or "file: ..." when it cannot be read or holds none.
bool ReadTelemetryFile(const std::string& path, std::vector<TelemetryFlight>& flights, std::string& error);

}  // namespace padsim::report
