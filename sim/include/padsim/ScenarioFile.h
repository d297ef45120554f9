#pragma once
// Scenario files, the plain text format the simulator's users know:
//
//   BEGIN_DESC                  (optional, kept as written)
//   ...
//   END_DESC
//   BEGIN_ENVIRONMENT
//     DATE MJD 60310.5          (optional; MJD 51544.5 without it)
//   END_ENVIRONMENT
//   BEGIN_FOCUS
//     Ship Launcher             (optional; the first vessel without it)
//   END_FOCUS
//   BEGIN_SHIPS
//   Launcher:Multistage         name:class
//     STATUS Landed Earth       the vessel's lines, for its module
//     ...
//   END
//   END_SHIPS
//
// Section keywords are matched without regard to case; blank lines and,
// outside vessel blocks, lines starting with ';' are skipped. The host's own
// lines in a block (StandardLines.h) are checked as the file is read, so a
// malformed scenario is refused before any vessel exists.

#include <string>
#include <vector>

namespace sim {

constexpr double defaultScenarioMjd = 51544.5;

struct ScenarioVessel {
    std::string name;
    std::string className;
    int line = 0;                    // of the "name:class" line
    std::vector<std::string> lines;  // the block's lines, trimmed
    std::vector<int> lineNumbers;    // the file line of each of lines
};

struct Scenario {
    std::vector<std::string> description;  // BEGIN_DESC lines as written
    std::vector<std::string> environment;  // environment lines other than DATE (SYSTEM ...)
    double mjd = defaultScenarioMjd;
    std::string focus;  // empty: none named
    std::vector<ScenarioVessel> vessels;
};

// false with error "file:line: expected ..." (or "file: cannot be read").
bool ReadScenarioFile(const std::string& path, Scenario& scenario, std::string& error);
bool ParseScenarioText(const std::string& text, const std::string& fileName, Scenario& scenario, std::string& error);

std::string ScenarioToText(const Scenario& scenario);

// Writes a temporary file beside the target and renames it over the target,
// so a crash leaves either the old file or the new one, never half of one.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace sim
