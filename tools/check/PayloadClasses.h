#pragma once
// Findings about what serves each payload once it is released: a class with
// neither a class file nor a module of its name flies as a passive body, a
// class file may name a module that is not there, and a payload served by
// the spacecraft module without a configuration file is built from the
// module's defaults (no mesh, no mass).

#include <string>

#include "check/Finding.h"
#include "check/LauncherModel.h"
#include "padsim/ProfileFile.h"

namespace padsim::check {

Findings PayloadClassFindings(const LauncherModel& model, const sim::ProfileDocument& document,
                              const std::string& hostFolder);

}  // namespace padsim::check
