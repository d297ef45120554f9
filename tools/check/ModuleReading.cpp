/*
 * Loads a configuration file as a flight would, through the module that reads it, and keeps the
 * lookups that hit that file. ReadThroughModule takes a host folder and a kind, which the other
 * two functions can supply. It checks that the file lies where the module would look, makes up
 * matching scenario lines, creates one vessel with lookup recording on, then filters the record
 * down to this file. The simulation is local to the call, so whatever the caller needs is put into
 * ModuleReading. Failures return false with a message in error.
 */
#include "check/ModuleReading.h"

#include <filesystem>

#include "HostPaths.h"
#include "check/ConfigFormat.h"
#include "padsim/CaseInsensitive.h"
#include "padsim/HostContainment.h"
#include "padsim/PathResolve.h"
#include "padsim/Propulsion.h"
#include "padsim/Simulation.h"

namespace padsim::check {

namespace fs = std::filesystem;

namespace {

// The launcher's vessel: any name will do, its file comes from CONFIG_FILE.
constexpr const char* launcherVesselName = "CheckedLauncher";

// The file name goes in as it is, so the caller must have ruled out blanks in it.
std::vector<std::string> LauncherLines(const std::string& configName) {
    return {"STATUS Landed Earth", "POS 0 0", "HEADING 0", "CONFIG_FILE " + configName, "CONFIGURATION 0"};
}

std::vector<std::string> SpacecraftLines() { return {"STATUS Landed Earth", "POS 0 0", "HEADING 0"}; }

// Compares the files themselves, not their spelling, so case or separators that differ in the text
// do no harm. An empty path equals nothing, and a failed comparison counts as different, because
// the error_code overload returns false instead of throwing.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// The name as a scenario gives it: relative to the host folder, with the
// backslashes of the simulator's paths.
std::string HostRelativeName(const fs::path& file, const fs::path& root) {
    std::string name = file.lexically_relative(root).generic_string();
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

}  // namespace

bool ResolveConfigRoot(const std::string& given, const std::string& file, std::string& root, std::string& error) {
    return ResolveRootAbove(given, file, "Config", root, error);
}

// Each section that exactly one format knows gives that format a vote, and the majority decides. A
// tie, 0 to 0 included, falls through to the name of the folder holding the file.
bool DetectConfigKind(const std::string& file, ConfigKind& kind, std::string& error) {
    const std::shared_ptr<const sim::ProfileDocument> document = sim::ProfileDocumentFor(file);
    if (!document) {
        error = file + ": cannot be read";
        return false;
    }
    int launcher = 0, spacecraft = 0;
    for (const sim::ProfileSection& section : document->sections) {
        const bool inLauncher = MatchSection(LauncherFormat(), section.name).has_value();
        const bool inSpacecraft = MatchSection(SpacecraftFormat(), section.name).has_value();
        // A name neither format knows is skipped here too, so stray sections cannot tip the count.
        if (inLauncher == inSpacecraft) continue;  // PAYLOAD_n is in both
        (inLauncher ? launcher : spacecraft) += 1;
    }
    if (launcher != spacecraft) {
        kind = launcher > spacecraft ? ConfigKind::Launcher : ConfigKind::Spacecraft;
        return true;
    }
    // Made absolute first, so that a bare file name still has a parent folder to look at. Only the
    // innermost folder counts.
    std::error_code ec;
    const fs::path folder = fs::absolute(file, ec).lexically_normal().parent_path();
    if (sim::EqualIgnoringCase(folder.filename().string(), "Spacecraft")) {
        kind = ConfigKind::Spacecraft;
        return true;
    }
    if (sim::EqualIgnoringCase(folder.filename().string(), "Multistage")) {
        kind = ConfigKind::Launcher;
        return true;
    }
    error = file +
            ": neither a launcher file (MISC, BOOSTER_n, STAGE_n, ...) nor a spacecraft file "
            "(CONFIG, DOCK_n, EX_MAIN_n, ...) by its sections; with [SECTION] lines it is no guidance file, "
            "and without a BEGIN_SHIPS line no scenario";
    return false;
}

bool ReadThroughModule(ConfigKind kind, const std::string& file, const std::string& root, bool hostModules,
                       ModuleReading& reading, std::string& error) {
    std::error_code ec;
    const fs::path rootPath = fs::absolute(root, ec).lexically_normal();
    const fs::path filePath = fs::absolute(file, ec).lexically_normal();
    if (!fs::is_regular_file(filePath, ec)) {
        error = file + ": no such file";
        return false;
    }
    // Reset only once the file is known to exist: an earlier failure leaves the caller's reading
    // untouched, a later one leaves it partly filled.
    reading = ModuleReading{};
    reading.kind = kind;
    reading.hostFolder = rootPath.string();
    reading.file = filePath.string();

    sim::VesselRequest request;
    std::vector<std::string> lines;
    // The module reads only inside the host folder (its CONFIG_FILE is a
    // name below it), so a file elsewhere cannot be checked as it would fly.
    if (!sim::InsideFolder(rootPath.c_str(), filePath.c_str())) {
        error = file + ": not inside the host folder " + rootPath.string() +
                ", where a scenario's files must lie; give the host folder that holds it with --root";
        return false;
    }
    if (kind == ConfigKind::Launcher) {
        // For example Config\Multistage\Demo.ini for a file two folders below the root. The
        // containment check above ensures the relative name does not climb out with "..".
        const std::string name = HostRelativeName(filePath, rootPath);
        // The scenario line's value is one blank-delimited word.
        if (name.find_first_of(" \t") != std::string::npos) {
            error = file + ": its name below the host folder (" + name +
                    ") holds a blank, and a scenario's CONFIG_FILE keeps only the part before it";
            return false;
        }
        reading.vesselName = launcherVesselName;
        request.className = "Multistage";
        lines = LauncherLines(name);
    } else {
        // The spacecraft finds its file from its name alone.
        reading.vesselName = filePath.stem().string();
        // Config/Spacecraft/Foo.ini gives a vessel named Foo, and the search for that name must
        // lead back to the same file. Otherwise the module would read another file, and the
        // findings would be about that one.
        const auto expected =
            sim::FindInHostFolder(rootPath.string(), "Config/Spacecraft/" + reading.vesselName + ".ini");
        if (!expected || !SameFile(*expected, reading.file)) {
            error = file + ": a spacecraft named " + reading.vesselName + " reads Config\\Spacecraft\\" +
                    reading.vesselName + ".ini below the host folder " + rootPath.string() +
                    ", which is not this file (give the host folder with --root)";
            return false;
        }
        request.className = "Spacecraft";
        lines = SpacecraftLines();
    }
    request.name = reading.vesselName;
    // The request only points at lines, which therefore has to live until CreateVessel returns.
    request.scenarioLines = &lines;

    sim::Simulation simulation;
    sim::World& world = simulation.world();
    // The folder and the hostModules choice must be in place before CreateVessel, which loads the
    // module and makes it read its file.
    simulation.SetHostFolder(rootPath.string());
    world.hostModules = hostModules;

    // Recording spans just the vessel's creation, and stops before the null check so that a failed
    // creation does not leave it switched on.
    sim::StartRecordingLookups();
    sim::Vessel* vessel = simulation.CreateVessel(request, error);
    std::vector<sim::ProfileLookup> lookups = sim::StopRecordingLookups();
    if (vessel == nullptr) {
        error = "the " + std::string(kind == ConfigKind::Launcher ? "launcher" : "spacecraft") +
                " cannot be made: " + error;
        return false;
    }
    reading.moduleName = vessel->moduleName;
    // The host folder may have another module serve the class. Its lookups would say nothing about
    // how the expected module reads the file, so that is refused.
    const std::string wanted = kind == ConfigKind::Launcher ? "multistage" : "spacecraft";
    if (!sim::EqualIgnoringCase(reading.moduleName, wanted)) {
        error = "class " + request.className + " in " + rootPath.string() + " is served by " +
                (reading.moduleName.empty() ? std::string("no module") : "the module " + reading.moduleName) +
                ", not by " + wanted;
        return false;
    }
    // The module may have looked into other files as well; those lookups are dropped and the rest
    // keep their call order.
    for (auto& lookup : lookups) {
        if (SameFile(lookup.resolvedFile, reading.file)) reading.lookups.push_back(std::move(lookup));
    }
    if (reading.lookups.empty()) {
        error = "the " + wanted + " module did not read " + file;
        return false;
    }
    reading.document = sim::ProfileDocumentFor(reading.file);
    if (!reading.document) {
        error = file + ": cannot be read";
        return false;
    }
    // The prefix is cut only at the very start of a warning: for a vessel Foo, "Foo: no mesh"
    // becomes "no mesh", while a warning naming Foo further on stays whole.
    const std::string prefix = reading.vesselName + ": ";
    for (const std::string& warning : world.warnings) {
        reading.hostWarnings.push_back(warning.rfind(prefix, 0) == 0 ? warning.substr(prefix.size()) : warning);
    }
    reading.builtMass = sim::physics::TotalMass(*vessel);
    return true;
}

}  // namespace padsim::check
