#pragma once
// Values the module does not read as they are written: text that is no
// number, a vector in another syntax, NaN or infinite numbers (read as 0),
// trailing text the conversion stops before, names cut to their fields,
// enumerated names that match none, empty values that do not give the
// default. Each value is tested against its key's kind with the same
// conversions the readers use.

#include <vector>

#include "check/ConfigFormat.h"
#include "check/Finding.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings ValueProblems(const ConfigFormat& format, const sim::ProfileDocument& document,
                       const std::vector<sim::ProfileLookup>& lookups);

// "%g" of a number, as findings quote values.
std::string Shown(double value);

}  // namespace padsim::check
