#pragma once
// What the scratch world's host said while the module read the file: meshes
// and textures not found, pointed back at the line that names them.

#include <string>
#include <vector>

#include "check/Finding.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings HostWarningFindings(const std::vector<std::string>& warnings, const std::vector<sim::ProfileLookup>& lookups,
                             const sim::ProfileDocument& document);

}  // namespace padsim::check
