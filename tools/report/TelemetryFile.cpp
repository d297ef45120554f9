#include "report/TelemetryFile.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace padsim::report {

namespace {

bool ParseField(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    return begin != end && ec == std::errc() && stop == end && std::isfinite(value);
}

bool ParseLine(const std::string& text, TelemetryLine& line) {
    double* fields[] = {&line.flightTime, &line.altitude, &line.verticalSpeed, &line.horizontalSpeed,
                        &line.longitude,  &line.latitude, &line.mass,          &line.thrust};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t tab = text.find('\t', start);
        if ((i < 7) == (tab == std::string::npos)) return false;
        if (!ParseField(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start), *fields[i])) {
            return false;
        }
        start = tab + 1;
    }
    return true;
}

}  // namespace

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
        if (!ParseLine(text, line)) {
            error = path + ":" + std::to_string(number) +
                    ": expected eight numbers separated by tabs (flight time, "
                    "altitude, vertical speed, horizontal speed, longitude, latitude, mass, thrust)";
            return false;
        }
        if (flights.empty() || line.flightTime < flights.back().lines.back().flightTime) {
            flights.push_back(TelemetryFlight{number, {}});
        }
        flights.back().lines.push_back(line);
    }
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
