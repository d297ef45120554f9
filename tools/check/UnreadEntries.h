#pragma once
// The parts of a file a module never reads: unknown sections and keys (with
// the nearest name it does read), numbered sections and keys that a gap
// hides or that lie past the module's limits, keys whose condition is not
// met, keys given twice, keys outside any section and lines that are none
// of section, key or comment.

#include "check/ConfigFormat.h"
#include "check/Finding.h"
#include "check/LookupIndex.h"

namespace padsim::check {

Findings UnreadEntries(const ConfigFormat& format, const sim::ProfileDocument& document, const LookupIndex& index);

// "is missing", "is empty", "is 0": how a lookup that stopped a reading went.
std::string HowItStopped(const sim::ProfileLookup& lookup);

}  // namespace padsim::check
