/*
 * Works out which mesh and texture files a vessel or a released launcher part will look for, and
 * whether each is there. FilesLookedFor chooses the names from the module or the class file, and
 * Look turns each into a path below the host folder and searches for it. PartFilesLookedFor
 * collects the classes of a launcher model and sends the passive ones through FilesLookedFor.
 * AddLookedForFindings then reports the entries, all at the one line it is given.
 */
#include "check/FilesLookedFor.h"

#include <filesystem>
#include <set>

#include "padsim/CaseInsensitive.h"
#include "padsim/ClassConfig.h"
#include "padsim/PathResolve.h"
#include "vessel/TowerLayout.h"

namespace padsim::check {

namespace {

// Demo\DemoSat with Meshes and .msh becomes Meshes/Demo/DemoSat.msh. That path is kept in relative
// even when nothing is found, for the warning to show.
LookedForFile Look(const std::string& hostFolder, const std::string& what, const std::string& folder, std::string name,
                   const char* extension) {
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    LookedForFile file{what, folder + "/" + name + extension, ""};
    const auto path = sim::FindHostPath(hostFolder + "/" + file.relative);
    std::error_code ec;
    // A folder of that name does not count as found, and the error code keeps a failed query from
    // throwing.
    if (path && std::filesystem::is_regular_file(*path, ec)) file.found = *path;
    return file;
}

}  // namespace

std::vector<LookedForFile> FilesLookedFor(const std::string& hostFolder, const std::string& className,
                                          const std::string& module) {
    std::vector<LookedForFile> files;
    if (sim::EqualIgnoringCase(module, "TalvaneArms")) {
        files.push_back(
            Look(hostFolder, std::string("mesh ") + talvane::TowerMeshName, "Meshes", talvane::TowerMeshName, ".msh"));
        files.push_back(Look(hostFolder, std::string("texture ") + talvane::LightTextureName + " (the lights)",
                             "Textures", talvane::LightTextureName, ".dds"));
    } else if (module.empty()) {
        sim::ClassConfig config;
        std::string error;
        // A class file that cannot be read or has no MeshName adds nothing, and its error is not
        // passed on.
        if (sim::ReadClassConfig(hostFolder, className, config, error) && config.meshName) {
            files.push_back(Look(hostFolder, "mesh " + *config.meshName + " of class " + className + " (MeshName)",
                                 "Meshes", *config.meshName, ".msh"));
        }
    }
    return files;
}

std::vector<LookedForFile> PartFilesLookedFor(const std::string& hostFolder, const LauncherModel& model) {
    std::vector<std::string> classes;
    for (int g = 0; g < model.boosterCount; ++g) classes.emplace_back(model.boosters[g].module);
    for (int s = 0; s < model.stageCount; ++s) {
        // The last stage's own class is left out, though its interstage is not: of three stages,
        // only the first two are added here.
        if (s + 1 < model.stageCount) classes.emplace_back(model.stages[s].module);
        if (model.stages[s].hasInterstage) classes.emplace_back(model.interstages[s].module);
    }
    if (model.fairing.count > 0) classes.emplace_back(model.fairing.module);
    std::vector<LookedForFile> files;
    std::set<std::string> seen;
    for (const std::string& className : classes) {
        // The lower-case copy serves only to spot repeats, so DemoSat and demosat are handled
        // once. Messages keep the spelling met first.
        std::string folded = className;
        for (char& c : folded) c = sim::AsciiLower(c);
        if (className.empty() || !seen.insert(folded).second) continue;
        sim::ClassConfig config;
        std::string error;
        // A class with a module is that module's to furnish.
        if (!sim::ReadClassConfig(hostFolder, className, config, error) || config.module) continue;
        // The empty module selects the branch for passive bodies, which reads the class file's
        // MeshName.
        for (LookedForFile& f : FilesLookedFor(hostFolder, className, "")) files.push_back(std::move(f));
    }
    return files;
}

void AddLookedForFindings(const std::string& whose, const std::vector<LookedForFile>& files, int line,
                          Findings& findings) {
    for (const LookedForFile& f : files) {
        if (!f.found.empty()) {
            Add(findings, line, Severity::Note, whose + " will look for the " + f.what + ": found, " + f.found);
        } else {
            Add(findings, line, Severity::Warning,
                whose + " will look for the " + f.what + ", " + f.relative +
                    " below the host folder: missing (run warns when the vessel is made, and it goes without)");
        }
    }
}

}  // namespace padsim::check
