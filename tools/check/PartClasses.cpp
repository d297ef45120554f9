#include "check/PartClasses.h"

#include <filesystem>
#include <set>

#include "padsim/ClassConfig.h"
#include "padsim/ModuleLoader.h"
#include "check/LookupIndex.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/PathResolve.h"

namespace padsim::check {

ClassBinding BindClass(const std::string& hostFolder, const std::string& className, Findings& findings, int line,
                       const std::string& whose) {
    ClassBinding binding;
    sim::ClassConfig config;
    std::string error;
    if (!sim::ReadClassConfig(hostFolder, className, config, error)) {
        Add(findings, line, Severity::Error, whose + "class " + className + ": " + error);
        binding.ok = false;
        return binding;
    }
    binding.classFile = config.found ? config.path : "";
    if (config.module) {
        binding.module = *config.module;
        if (!sim::ModuleExists(*config.module, hostFolder)) {
            Add(findings, line, Severity::Error,
                whose + "class " + className + " (" + config.path + ") is served by the module " + *config.module +
                    ", and no lib" + *config.module + ".so is in the module folders");
            binding.ok = false;
        }
        return binding;
    }
    if (config.found) return binding;
    if (sim::ModuleExists(className, hostFolder)) {
        binding.module = className;
        return binding;
    }
    Add(findings, line, Severity::Warning,
        whose + "class " + className + " has no class file (Config/Vessels/" + className + ".cfg) and no module lib" +
            className + ".so: it flies as a passive body without a mesh");
    return binding;
}

std::string SpacecraftFileOf(const std::string& hostFolder, const std::string& vesselName) {
    const auto path = sim::FindHostPath(hostFolder + "/Config/Spacecraft/" + vesselName + ".ini");
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec) ? *path : std::string();
}

Findings PartClassFindings(const LauncherModel& model, const sim::ProfileDocument& document,
                           const std::string& hostFolder) {
    Findings findings;
    std::set<std::string, std::less<>> seen;
    auto part = [&](const std::string& className, const std::string& section, const std::string& whose) {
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
            part(model.interstages[s].module, "SEPARATION_" + std::to_string(s + 1) + std::to_string(s + 2),
                 "interstage " + std::to_string(s + 1));
        }
    }
    if (model.fairing.count > 0) part(model.fairing.module, "FAIRING", "fairing");
    for (int p = 0; p < model.payloadCount; ++p) {
        const multistage::PayloadRec& payload = model.payloads[p];
        const std::string section = "PAYLOAD_" + std::to_string(p + 1);
        const std::string whose = "payload " + std::to_string(p + 1) + " (" + payload.name + "): ";
        // Every payload's class is bound again: each needs its own file.
        const ClassBinding binding = BindClass(hostFolder, payload.module, findings, LineOf(document, section, "MODULE"), whose);
        seen.insert(payload.module);
        if (!binding.ok || !sim::EqualIgnoringCase(binding.module, "spacecraft")) continue;
        if (SpacecraftFileOf(hostFolder, payload.name).empty()) {
            const int nameLine = LineOf(document, section, "Name");
            Add(findings, nameLine, Severity::Error,
                whose + "its class makes it a spacecraft, which reads Config\\Spacecraft\\" + payload.name +
                    ".ini, and there is no such file: it is built from the defaults, without mesh or mass");
        }
    }
    return findings;
}

}  // namespace padsim::check
