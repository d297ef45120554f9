#pragma once
// One thing padsim check found in a configuration file: where it is, how bad
// it is and what it means for the module that reads the file.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace padsim::check {

// An error makes the vessel fly otherwise than the file says (a value read
// as 0, a stage never read, a stack that cannot lift off); a warning is
// worth a look but may be meant; a note says what the file means in the
// figures padsim shows (where a launcher heads, what a target stands for),
// and is counted as neither.
enum class Severity { Error, Warning, Note };

struct Finding {
    int line = 0;  // 1-based line of the file; 0: the file as a whole
    Severity severity = Severity::Warning;
    std::string text;
};

using Findings = std::vector<Finding>;

const char* SeverityName(Severity severity);

// Adds the finding to the count of its severity; a note counts in neither.
inline void Count(const Finding& finding, int& errors, int& warnings) {
    if (finding.severity == Severity::Error) ++errors;
    if (finding.severity == Severity::Warning) ++warnings;
}

inline void Add(Findings& findings, int line, Severity severity, std::string text) {
    findings.push_back(Finding{line, severity, std::move(text)});
}

// Adds the findings' errors and warnings to the counts (notes in neither).
void Tally(const Findings& findings, int& errors, int& warnings);

// One line a finding, "file:line: severity: text" (no line number for the
// file as a whole), as padsim check prints them.
std::string FindingLines(const std::string& file, const Findings& findings);

// [{"file", "line", "severity", "text"}], as padsim check --json writes them.
nlohmann::json FindingsJson(const std::string& file, const Findings& findings);

// "1 error, 2 warnings".
std::string CountText(int errors, int warnings);

}  // namespace padsim::check
