#pragma once
// A host folder for one test: Config/Vessels, Modules, Meshes and Scenarios
// in a scratch folder, with the engine's test modules copied in on demand
// (a fresh copy per test, so each test gets its own module-wide state).

#include <dlfcn.h>

#include <string>

#include "Simulation.h"
#include "test_support/HostFolder.h"

namespace sim::test_host {

class TestHost {
public:
    const std::string root() const { return folder_.root(); }

    // Copies lib<name>.so of the test modules into Modules/; returns its path.
    std::string InstallModule(const std::string& name) const {
        return folder_.InstallModule(std::string(PADSIM_TEST_MODULE_DIR) + "/lib" + name + ".so");
    }

    std::string Write(const std::string& relative, const std::string& text) const {
        return folder_.Write(relative, text);
    }

    std::string WriteScenario(const std::string& name, const std::string& text) const {
        return folder_.WriteScenario(name, text);
    }

private:
    test_support::HostFolder folder_;
};

// The callbacks a loaded test module noted, through its ProbeLog export.
inline std::string ProbeLogOf(const std::string& libraryPath) {
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return "(not loaded)";
    auto log = reinterpret_cast<const char* (*)()>(dlsym(library, "ProbeLog"));
    std::string text = log ? log() : "(no log)";
    dlclose(library);  // drops only the reference taken here
    return text;
}

inline void ClearProbeLog(const std::string& libraryPath) {
    void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return;
    if (auto clear = reinterpret_cast<void (*)()>(dlsym(library, "ProbeClearLog"))) clear();
    dlclose(library);
}

}  // namespace sim::test_host
