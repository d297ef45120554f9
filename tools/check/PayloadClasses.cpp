/*
 * Follows each payload the launcher model counts to whatever would serve it after release, and
 * records an error where that ends in nothing or in bare defaults. The steps run in a fixed order:
 * class file, then module, then spacecraft configuration file. The first step that fails ends the
 * work on that payload, so a payload gets at most one finding. Findings sit at the MODULE line of
 * the payload's section.
 */
#include "check/PayloadClasses.h"

#include "padsim/ClassConfig.h"
#include "padsim/ModuleLoader.h"
#include "check/LookupIndex.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/PathResolve.h"

namespace padsim::check {

namespace {

// A name with a slash or backslash counts as having no file, which keeps the lookup directly
// inside Config/Spacecraft.
bool SpacecraftFileExists(const std::string& hostFolder, const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           sim::FindHostPath(hostFolder + "/Config/Spacecraft/" + name + ".ini").has_value();
}

}  // namespace

Findings PayloadClassFindings(const LauncherModel& model, const sim::ProfileDocument& document,
                              const std::string& hostFolder) {
    Findings findings;
    // Sections count from 1 but the array from 0: PAYLOAD_1 is payloads[0].
    for (int k = 1; k <= model.payloadCount; ++k) {
        const multistage::PayloadRec& payload = model.payloads[k - 1];
        const std::string section = "PAYLOAD_" + std::to_string(k);
        const std::string className = payload.module;
        const std::string name = payload.name;
        if (className.empty()) continue;  // the host refuses the release and says so
        const int line = LineOf(document, section, "MODULE");
        const std::string which = "payload " + std::to_string(k) + " ('" + name + "', class " + className + ")";

        sim::ClassConfig classFile;
        std::string error;
        if (!sim::ReadClassConfig(hostFolder, className, classFile, error)) {
            Add(findings, line, Severity::Error, which + ": its class file does not read: " + error);
            continue;
        }
        // Stays empty when a class file is found but gives no module; such a payload then passes
        // the remaining tests without a finding.
        std::string module = classFile.module.value_or(std::string());
        if (classFile.module && !sim::ModuleExists(module, hostFolder)) {
            Add(findings, line, Severity::Error,
                which + ": its class file " + classFile.path + " names module " + module + ", and no lib" + module +
                    ".so is found: the payload is not released");
            continue;
        }
        // Without a class file the class name doubles as the module name, so a class called
        // Spacecraft still reaches the configuration file test below.
        if (!classFile.found) {
            if (!sim::ModuleExists(className, hostFolder)) {
                Add(findings, line, Severity::Error,
                    which + ": the class has no class file (Config/Vessels/" + className + ".cfg) and no module lib" +
                        className + ".so: released, the payload flies as a passive body");
                continue;
            }
            module = className;
        }
        // The spacecraft module reads the file of the vessel's name, or of
        // its class's name when that has none.
        if (sim::EqualIgnoringCase(module, "spacecraft") && !SpacecraftFileExists(hostFolder, name) &&
            !SpacecraftFileExists(hostFolder, className)) {
            Add(findings, line, Severity::Error,
                which + ": served by the spacecraft module, which finds neither Config/Spacecraft/" + name +
                    ".ini nor Config/Spacecraft/" + className +
                    ".ini: released, the payload is built from the module's defaults (no mesh, no mass)");
        }
    }
    return findings;
}

}  // namespace padsim::check
