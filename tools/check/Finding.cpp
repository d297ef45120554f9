#include "check/Finding.h"

namespace padsim::check {

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    return "warning";
}

}  // namespace padsim::check
