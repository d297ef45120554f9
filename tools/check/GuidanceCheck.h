#pragma once
// padsim check on a guidance file: every line as the launcher's guidance
// reader takes it, the mistakes it would fly without a word, and the
// program it will actually fly.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/Finding.h"
#include "multistage/Guidance.h"

namespace padsim::check {

// One entry of the program as the reader makes it.
struct GuidanceLineReading {
    int line = 0;
    double time = 0;                  // s, guidance time as read
    double afterP = 0;                // s after P at which it runs: when due, and not before the entry above it
    std::string command;              // "pitch(85, 85, 60)", or "nothing" for a word that is no command
    multistage::GuidanceEntry entry;  // as the reader made it
};

struct GuidanceCheckResult {
    std::string file;
    Findings findings;  // by line
    std::vector<GuidanceLineReading> program;
    int errors = 0;
    int warnings = 0;
};

// The text of a guidance file; never fails (a file that cannot be read, is
// empty or is not text is refused before it gets here).
GuidanceCheckResult CheckGuidanceText(const std::string& file, const std::string& text);

std::string GuidanceCheckText(const GuidanceCheckResult& result);
nlohmann::json GuidanceCheckJson(const GuidanceCheckResult& result);

}  // namespace padsim::check
