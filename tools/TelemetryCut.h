#pragma once
// The launcher writes its telemetry lines itself and, as a module must,
// says nothing when one cannot be written. padsim run looks at the file
// after the flight: one that grew during the run and now ends in a cut line,
// or stands at the process's file-size limit, lost lines, and padsim says so.

#include <string>

namespace padsim {

class TelemetryWatch {
public:
    // Notes the file as it stands before the flight (in the working folder,
    // where the launcher writes it).
    explicit TelemetryWatch(std::string path = "telemetry.txt");
    // After the flight: empty, or "telemetry.txt: ..." saying how it was cut.
    std::string Cut() const;

private:
    std::string path_;
    long long sizeBefore_ = -1;  // bytes, -1: no file
};

}  // namespace padsim
