/*
 * Reads a telemetry file line by line into flights, and gives up with a message at the first line
 * that does not parse.
 */
#include "report/TelemetryFile.h"

#include <fstream>

namespace padsim::report {

bool ReadTelemetryFile(const std::string& path, std::vector<TelemetryFlight>& flights, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    flights.clear();
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        TelemetryLine line;
        if (!multistage::ParseTelemetryLine(text.c_str(), line)) {
            error = path + ":" + std::to_string(number) +
                    ": expected eight numbers separated by tabs (flight time, "
                    "altitude, vertical speed, horizontal speed, longitude, latitude, mass, thrust)";
            return false;
        }
        // An equal time stays in the same flight; times 1, 2, 3, 1, 2 make two flights.
        // lines.back() exists because each new flight gets its first line right below.
        if (flights.empty() || line.flightTime < flights.back().lines.back().flightTime) {
            flights.push_back(TelemetryFlight{number, {}});
        }
        flights.back().lines.push_back(line);
    }
    // getline ends the loop alike at the end of the file and on a read error; bad() tells them
    // apart.
    if (in.bad()) {
        error = path + ": reading failed";
        return false;
    }
    if (flights.empty()) {
        error = path + ": holds no telemetry line";
        return false;
    }
    return true;
}

}  // namespace padsim::report
