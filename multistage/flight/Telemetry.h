#pragma once
// The telemetry log: one tab-separated line per second of flight, appended
// to "telemetry.txt" in the working directory of the simulator process (for
// padsim, the directory it was started from). Each launcher opens the file
// at its first time step and keeps it open until it goes away, flushing
// every line: a crash of the process loses at most the line being written,
// and a flight does not pay an open and a close per line. The file is never
// truncated, so successive flights follow each other in it; launchers
// flying at once each append whole lines.

#include <cstdio>

#include "multistage/TelemetryLine.h"

namespace multistage {

class MultistageVessel;

constexpr const char* TelemetryFileName = "telemetry.txt";
constexpr double TelemetryPeriod = 1.0;  // s of flight time between lines
// Frame times are sums of frame lengths: fifty frames of 0.02 s fall a
// rounding error short of one second. Without this allowance such a clock
// writes its lines a frame late, every second a frame later.
constexpr double TelemetryTimeTolerance = 1e-9;  // s

TelemetrySample SampleTelemetry(const MultistageVessel& launcher, double flightTime);

// The open telemetry file of one launcher; closed with it.
class TelemetryLog {
public:
    TelemetryLog() = default;
    ~TelemetryLog();
    TelemetryLog(const TelemetryLog&) = delete;
    TelemetryLog& operator=(const TelemetryLog&) = delete;

    // Opens the file at path for appending, at the first call only; the
    // launcher calls it at every time step with telemetry on. Opening makes
    // the stream, which allocates: so that happens in the launcher's first
    // frame, not in the frame of its first line, a second into the flight.
    // The file therefore exists from that first frame on, even for a
    // launcher that never lifts off and writes no line.
    void Start(const char* path);

    // Appends one line to the file at path. A file that cannot be opened
    // loses this line and nothing else: it is never opened for writing,
    // which would empty it, and the next line tries again. A name that is
    // a symbolic link, a pipe or a device is not opened at all. A line the
    // stream fails to write or flush closes the file, so that the next line
    // starts from a fresh open.
    bool Append(const char* path, const TelemetrySample& sample);

private:
    // The file opened for appending with the standard library's stream, as
    // every file the module writes. A failed open makes and drops a stream,
    // one allocation a line for as long as the file stays out of reach; a
    // flight whose file opens allocates only at its first frame.
    bool Open(const char* path);

    std::FILE* file_ = nullptr;
    bool started_ = false;
    // The stream's buffer, so that opening allocates only the stream
    // itself; it holds a line, which is flushed whole.
    char buffer_[1024] = {};
};

}  // namespace multistage
