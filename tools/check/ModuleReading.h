#pragma once
// Running a module's own reader over one configuration file: a scratch
// world on the host folder, one vessel of the module's class whose load
// reads the file, and the profile reader's record of every lookup it made.
// What the module asked, and what it was told, is then the whole truth about
// how it reads the file.

#include <memory>
#include <string>
#include <vector>

#include "padsim/ProfileFile.h"

namespace padsim::check {

enum class ConfigKind { Launcher, Spacecraft };

struct ModuleReading {
    ConfigKind kind = ConfigKind::Launcher;
    std::string hostFolder;  // absolute
    std::string file;        // the file checked, resolved
    std::string moduleName;  // the module that served the vessel
    std::string vesselName;
    // The lookups of the file checked, in call order.
    std::vector<sim::ProfileLookup> lookups;
    std::shared_ptr<const sim::ProfileDocument> document;
    // The scratch world's warnings (missing meshes and textures, ...), without
    // the vessel's name in front.
    std::vector<std::string> hostWarnings;
    double builtMass = 0;  // kg, the vessel as the module built it
};

// The host folder for a configuration file: --root when given, else the
// folder above the nearest folder named Config that holds the file, else the
// current folder. false with one message.
bool ResolveConfigRoot(const std::string& given, const std::string& file, std::string& root, std::string& error);

// Tells a launcher file from a spacecraft file by the sections it has; a
// file whose sections say neither is taken by its folder (Config/Spacecraft)
// and otherwise refused. false with one message.
bool DetectConfigKind(const std::string& file, ConfigKind& kind, std::string& error);

// false with one message when the file cannot be read as that kind: not
// where the module looks for it, or the module cannot be loaded.
//
// The module stays loaded for the process, with its module-wide tables
// (the launcher's particle streams and exhaust textures): padsim check reads
// one file per process, so they start empty as in the simulator; a process
// that checks many files sees them fill.
//
// hostModules: whether the host folder's Modules/ may serve the classes,
// which only a folder the user named (--root) may; a folder found from where
// the file lies leaves the build's modules alone (World::hostModules).
bool ReadThroughModule(ConfigKind kind, const std::string& file, const std::string& root, bool hostModules,
                       ModuleReading& reading, std::string& error);

}  // namespace padsim::check
