/*
 * Decides which module would serve a vessel class and turns whatever stands in the way into
 * findings. BindClass settles one class in a fixed order: the module its class file names, then a
 * class file without a module, then a module of the class's own name, and last a passive body.
 * PartClassFindings runs it over the parts of a launcher model and, for payloads that end at the
 * spacecraft module, asks SpacecraftFileOf for their configuration. Findings are appended to the
 * caller's list, so a caller that wants just the binding can pass a list it throws away.
 */
#include "check/PartClasses.h"

#include <filesystem>
#include <set>

#include "check/LookupIndex.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/ClassConfig.h"
#include "padsim/ModuleLoader.h"
#include "padsim/PathResolve.h"

namespace padsim::check {

ClassBinding BindClass(const std::string& hostFolder, const std::string& className, Findings& findings, int line,
                       const std::string& whose, Severity passiveBody) {
    ClassBinding binding;
    sim::ClassConfig config;
    std::string error;
    // A false return is a failure with its message; a class file that is merely absent comes back
    // as success with found unset and is dealt with further down.
    if (!sim::ReadClassConfig(hostFolder, className, config, error)) {
        Add(findings, line, Severity::Error, whose + "class " + className + ": " + error);
        binding.ok = false;
        return binding;
    }
    binding.classFile = config.found ? config.path : "";
    if (config.module) {
        // Set before the module is looked up, so a refused binding still carries the name; callers
        // have to test ok before they trust module.
        binding.module = *config.module;
        if (!sim::ModuleExists(*config.module, hostFolder)) {
            Add(findings, line, Severity::Error,
                whose + "class " + className + ": its class file " + config.path + " names module " + *config.module +
                    ", and no lib" + *config.module + ".so is found in the module folders");
            binding.ok = false;
        }
        return binding;
    }
    // A class file that names no module settles the matter: module stays empty, no finding is
    // added, and a module of the class's own name is not tried.
    if (config.found) return binding;
    if (sim::ModuleExists(className, hostFolder)) {
        binding.module = className;
        return binding;
    }
    // ok stays true here, since a passive body still flies; callers recognise it by the empty
    // module.
    Add(findings, line, passiveBody,
        whose + "class " + className + " has no class file (Config/Vessels/" + className + ".cfg) and no module lib" +
            className + ".so: it flies as a passive body without a mesh");
    return binding;
}

namespace {

std::string SpacecraftFileNamed(const std::string& hostFolder, const std::string& name) {
    // A name with a folder in it is no file of the spacecraft folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return "";
    const auto path = sim::FindInHostFolder(hostFolder, "Config/Spacecraft/" + name + ".ini");
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so such a path
    // counts as no file.
    return path && std::filesystem::is_regular_file(*path, ec) ? *path : std::string();
}

}  // namespace

std::string SpacecraftFileOf(const std::string& hostFolder, const std::string& vesselName,
                             const std::string& className) {
    // The vessel's own name wins: DemoSat_2 of class DemoSat reads DemoSat_2.ini when it exists
    // and DemoSat.ini otherwise.
    const std::string own = SpacecraftFileNamed(hostFolder, vesselName);
    return own.empty() ? SpacecraftFileNamed(hostFolder, className) : own;
}

Findings PartClassFindings(const LauncherModel& model, const sim::ProfileDocument& document,
                           const std::string& hostFolder) {
    Findings findings;
    std::set<std::string, std::less<>> seen;
    auto part = [&](const std::string& className, const std::string& section, const std::string& whose) {
        // Keyed by class name alone: two booster groups of one class give one finding, at the line
        // of the first group.
        if (!seen.insert(className).second) return;
        BindClass(hostFolder, className, findings, LineOf(document, section, "MODULE"), whose + ": ");
    };
    for (int g = 0; g < model.boosterCount; ++g) {
        part(model.boosters[g].module, "BOOSTER_" + std::to_string(g + 1), "booster group " + std::to_string(g + 1));
    }
    for (int s = 0; s < model.stageCount; ++s) {
        // The last stage never leaves the launcher.
        if (s + 1 < model.stageCount) {
            part(model.stages[s].module, "STAGE_" + std::to_string(s + 1), "stage " + std::to_string(s + 1));
        }
        if (model.stages[s].hasInterstage) {
            // Both stage numbers are joined without a separator: s = 0 gives SEPARATION_12, the
            // part between stages 1 and 2.
            part(model.interstages[s].module, "SEPARATION_" + std::to_string(s + 1) + std::to_string(s + 2),
                 "interstage " + std::to_string(s + 1));
        }
    }
    if (model.fairing.count > 0) part(model.fairing.module, "FAIRING", "fairing");
    for (int p = 0; p < model.payloadCount; ++p) {
        const multistage::PayloadRec& payload = model.payloads[p];
        const std::string className = payload.module;
        const std::string name = payload.name;
        if (className.empty()) continue;  // the host refuses the release and says so
        const std::string section = "PAYLOAD_" + std::to_string(p + 1);
        const int line = LineOf(document, section, "MODULE");
        const std::string whose = "payload " + std::to_string(p + 1) + " (" + name + "): ";
        // Every payload's class is bound again: each needs its own file. A
        // payload that flies as a passive body is lost to its user, which an
        // empty stage is not.
        const ClassBinding binding = BindClass(hostFolder, className, findings, line, whose, Severity::Error);
        seen.insert(className);
        // A refused class has its finding already, and a payload served by another module or by
        // none needs no spacecraft file.
        if (!binding.ok || !sim::EqualIgnoringCase(binding.module, "spacecraft")) continue;
        if (SpacecraftFileOf(hostFolder, name, className).empty()) {
            Add(findings, line, Severity::Error,
                whose + "its class makes it a spacecraft, which finds neither Config/Spacecraft/" + name +
                    ".ini nor Config/Spacecraft/" + className +
                    ".ini: released, it is built from the module's defaults (no mesh, no mass)");
        }
    }
    return findings;
}

}  // namespace padsim::check
