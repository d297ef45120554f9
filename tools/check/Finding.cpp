/*
 * Turns findings into lines of text or a JSON array, and counts and words their totals. Both forms
 * take the file name from the caller and the severity from SeverityName, so they use the same
 * words.
 */
#include "check/Finding.h"

#include <nlohmann/json.hpp>

namespace padsim::check {

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    return "warning";
}

void Tally(const Findings& findings, int& errors, int& warnings) {
    for (const Finding& f : findings) Count(f, errors, warnings);
}

std::string FindingLines(const std::string& file, const Findings& findings) {
    std::string out;
    for (const Finding& f : findings) {
        out += file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + SeverityName(f.severity) +
               ": " + f.text + "\n";
    }
    return out;
}

nlohmann::json FindingsJson(const std::string& file, const Findings& findings) {
    nlohmann::json out = nlohmann::json::array();
    for (const Finding& f : findings) {
        out.push_back({{"file", file}, {"line", f.line}, {"severity", SeverityName(f.severity)}, {"text", f.text}});
    }
    return out;
}

// One error and no warnings gives "1 error, 0 warnings".
std::string CountText(int errors, int warnings) {
    return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
           (warnings == 1 ? " warning" : " warnings");
}

}  // namespace padsim::check
