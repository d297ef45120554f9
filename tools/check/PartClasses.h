#pragma once
// The classes a launcher's parts become when they leave, as the engine will
// bind them: a class without a class file or module flies as a passive body
// without a mesh, a class file may name a module that is not there, and a
// payload served by the spacecraft module needs the spacecraft file of its
// own name or of its class's. Checked with the launcher file, since nothing
// else would say so before the part is released.

#include <string>

#include "check/Finding.h"
#include "check/LauncherModel.h"

namespace padsim::check {

struct ClassBinding {
    bool ok = true;         // false: the engine refuses the class (a finding says why)
    std::string module;     // the module serving it; empty for a passive body
    std::string classFile;  // the class file read; empty when there is none
};

// The class as the engine binds it; a finding at line for what is wrong,
// its text starting with whose; a class that flies as a passive body is a
// finding of passiveBody's severity.
ClassBinding BindClass(const std::string& hostFolder, const std::string& className, Findings& findings, int line,
                       const std::string& whose, Severity passiveBody = Severity::Warning);

// The spacecraft file a vessel of that name and class reads, resolved below
// the host folder: its name's, or its class's when that is missing (a
// renamed vessel); empty when neither exists.
std::string SpacecraftFileOf(const std::string& hostFolder, const std::string& vesselName,
                             const std::string& className);

// For every class of a part the launcher releases (each named once; the
// last stage stays) and every payload served by the spacecraft module,
// findings at the lines of the file that name them.
Findings PartClassFindings(const LauncherModel& model, const sim::ProfileDocument& document,
                           const std::string& hostFolder);

}  // namespace padsim::check
