#pragma once
// The telemetry log: one tab-separated line per second of flight, appended
// to "telemetry.txt" in the working directory of the simulator process (for
// padsim, the directory it was started from). Each launcher opens the file
// at its first line and keeps it open until it goes away, flushing every
// line: a crash of the process loses at most the line being written, and a
// flight does not pay an open and a close per line. The file is never
// truncated, so successive flights follow each other in it; launchers
// flying at once each append whole lines.

#include <cstdio>

namespace multistage {

class MultistageVessel;

constexpr const char* TelemetryFileName = "telemetry.txt";
constexpr double TelemetryPeriod = 1.0;  // s of flight time between lines
// Frame times are sums of frame lengths: fifty frames of 0.02 s fall a
// rounding error short of one second. Without this allowance such a clock
// writes its lines a frame late, every second a frame later.
constexpr double TelemetryTimeTolerance = 1e-9;  // s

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

TelemetrySample SampleTelemetry(const MultistageVessel& launcher, double flightTime);

// One line: the eight values with "%lf", separated by tabs, ended by a
// newline. false when the stream reports an error.
bool WriteTelemetryLine(std::FILE* file, const TelemetrySample& sample);

// The open telemetry file of one launcher; closed with it.
class TelemetryLog {
public:
    TelemetryLog() = default;
    ~TelemetryLog();
    TelemetryLog(const TelemetryLog&) = delete;
    TelemetryLog& operator=(const TelemetryLog&) = delete;

    // Appends one line to the file at path, opening it for appending at the
    // first line. A file that cannot be opened loses this line and nothing
    // else (the next line tries again): it is never opened for writing,
    // which would empty it. A line the stream fails to write or flush
    // closes the file, so that the next line starts from a fresh open.
    bool Append(const char* path, const TelemetrySample& sample);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace multistage
