/*
 * Supplies the severity word used in text and JSON reports.
 */
#include "check/Finding.h"

namespace padsim::check {

const char* SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

}  // namespace padsim::check
