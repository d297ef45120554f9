#pragma once
// The launcher's telemetry file: one line per second of flight, eight
// tab-separated numbers (flight time s, altitude m, vertical speed m/s,
// horizontal speed m/s, longitude rad, latitude rad, mass kg, thrust N).
// The launcher appends to it flight after flight; a flight time that goes
// back starts the next flight.

#include <string>
#include <vector>

#include "multistage/TelemetryLine.h"

namespace padsim::report {

// One line as the launcher writes it.
using TelemetryLine = multistage::TelemetrySample;

struct TelemetryFlight {
    int firstLine = 0;  // line of the file where it starts
    std::vector<TelemetryLine> lines;
};

// false with "file:line: ..." for a line that is not eight finite numbers
// separated by tabs, or "file: ..." when it cannot be read or holds none.
bool ReadTelemetryFile(const std::string& path, std::vector<TelemetryFlight>& flights, std::string& error);

}  // namespace padsim::report
