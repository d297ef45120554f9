#pragma once
// One line of the launcher's telemetry log: what the module writes and what
// padsim plot and the references read, in one place. Eight numbers in the
// order of TelemetrySample, separated by tabs, ended by a newline.

#include <cstdio>

namespace multistage {

struct TelemetrySample {
    double flightTime = 0;       // s since lift-off
    double altitude = 0;         // m above the mean surface
    double verticalSpeed = 0;    // m/s, up
    double horizontalSpeed = 0;  // m/s, along the surface
    double longitude = 0;        // rad
    double latitude = 0;         // rad
    double mass = 0;             // kg
    double thrust = 0;           // N: current stage, plus the booster groups while on stage 1
};

// The columns of a line, in the order of TelemetrySample, for a reference.
struct TelemetryColumn {
    const char* name;
    const char* unit;
    const char* meaning;
};
inline constexpr TelemetryColumn TelemetryColumns[] = {
    {"flight time", "s", "since lift-off"},
    {"altitude", "m", "above the mean surface"},
    {"vertical speed", "m/s", "up, relative to the ground"},
    {"horizontal speed", "m/s", "along the ground"},
    {"longitude", "rad", ""},
    {"latitude", "rad", ""},
    {"mass", "kg", "of the launcher, what is left of it"},
    {"thrust", "N", "of the current stage, plus the booster groups' while stage 1 is current"},
};

// One line: the eight values with "%lf", separated by tabs, ended by a
// newline. false when the stream reports an error.
bool WriteTelemetryLine(std::FILE* file, const TelemetrySample& sample);

// A line as WriteTelemetryLine writes it (a trailing carriage return
// aside): eight finite numbers separated by single tabs, nothing else.
bool ParseTelemetryLine(const char* text, TelemetrySample& sample);

}  // namespace multistage
