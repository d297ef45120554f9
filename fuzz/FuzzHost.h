#pragma once
// What every fuzz target shares: one host folder for the whole process (the
// examples' class files, configurations and meshes), flights of a scenario
// through sim::Simulation with scripted keys, and the checks every flight
// must pass whatever its input was. A failed check aborts, so libFuzzer keeps
// the input as a crash.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "OrbiterKeys.h"
#include "padsim/ProfileFile.h"
#include "padsim/ScenarioFile.h"
#include "padsim/Simulation.h"
#include "padsim/World.h"

namespace fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The host folder, made on first use below the temporary folder under a
// short name (the modules cut their paths at 255 characters), and the
// working directory of the process, where the launcher appends its
// telemetry. Removed when the process ends.
class Host {
public:
    static Host& Get() {
        static Host host;
        return host;
    }

    const std::string& root() const { return root_; }

    // Rewritten in place through a descriptor kept open, and cut only when
    // the text is shorter than the file: a file truncated to nothing and
    // written again is flushed to the disk on close by ext4 (its guard for
    // files replaced that way), which costs a parse-only target most of its
    // time, and a parse-only target writes the same file for every input,
    // where each open, close and cut is a system call.
    void Write(const std::string& relative, const std::string& text) {
        auto known = written_.find(relative);
        if (known == written_.end()) {
            const std::filesystem::path path = std::filesystem::path(root_) / relative;
            std::filesystem::create_directories(path.parent_path());
            const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            struct stat info {};
            if (file < 0 || ::fstat(file, &info) != 0) Fail("cannot write " + path.string());
            known = written_.emplace(relative, WrittenFile{path.string(), file, static_cast<std::size_t>(info.st_size)})
                        .first;
        }
        WrittenFile& file = known->second;
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n =
                ::pwrite(file.descriptor, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n <= 0) Fail("cannot write " + file.path);
            done += static_cast<std::size_t>(n);
        }
        if (text.size() < file.size && ::ftruncate(file.descriptor, static_cast<off_t>(text.size())) != 0) {
            Fail("cannot cut " + file.path);
        }
        file.size = text.size();
    }

    // Called before every input, so that nothing one input wrote is read by
    // the next: the profile cache notices a rewrite only by size and time.
    void StartInput() const {
        sim::ForgetProfileFiles();
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(root_) / "telemetry.txt", ignored);
    }

private:
    Host() {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        for (unsigned attempt = 0; root_.empty(); ++attempt) {
            const std::string name = std::to_string(::getpid()) + "-" + std::to_string(attempt);
            const std::string path = (temporary / name).string();
            if (::mkdir(path.c_str(), 0700) == 0) {
                root_ = path;
            } else if (errno != EEXIST || attempt > 1000) {
                Fail("no temporary host folder");
            }
        }
        for (const char* folder : {"Config", "Meshes", "Textures", "Sound"}) {
            std::filesystem::copy(std::filesystem::path(PADSIM_EXAMPLES_DIR) / folder,
                                  std::filesystem::path(root_) / folder, std::filesystem::copy_options::recursive);
        }
        // A passive class for every part a fuzzed configuration releases
        // under the default class name.
        Write("Config/Vessels/Stage.cfg", "Mass = 100\nSize = 2\n");
        if (::chdir(root_.c_str()) != 0) Fail("cannot work in the host folder");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Get().root_, ignored);
        });
    }

    struct WrittenFile {
        std::string path;
        int descriptor = -1;
        std::size_t size = 0;  // bytes, as last written
    };

    std::string root_;
    std::map<std::string, WrittenFile> written_;  // by relative name
};

// PADSIM_FUZZ_VERBOSE=1 tells why an input was refused and what its flight
// warned and saved, for looking at one input by hand.
inline bool Verbose() {
    static const bool verbose = std::getenv("PADSIM_FUZZ_VERBOSE") != nullptr;
    return verbose;
}

inline sim::ScheduledKey Key(double time, int scanCode, std::vector<int> modifiers = {}) {
    sim::ScheduledKey key;
    key.time = time;
    key.scanCode = scanCode;
    key.modifiers = std::move(modifiers);
    key.label = std::to_string(scanCode);
    return key;
}

struct Script {
    std::vector<sim::ScheduledKey> keys;
    std::vector<sim::ScheduledThrottle> throttles;
    std::vector<sim::ScheduledFocus> focus;
    double until = 2;  // s
    double dt = 0.1;   // s
};

inline bool Finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A number read from any input must never poison a flight: every vessel's
// state, masses and levels stay finite.
inline void CheckFinite(const sim::World& world, const char* when) {
    for (const auto& owned : world.vessels) {
        const sim::Vessel& v = *owned;
        if (v.deleted) continue;
        const sim::FlightState& s = v.state;
        bool rotation = true;
        for (double m : {s.rotation.m11, s.rotation.m12, s.rotation.m13, s.rotation.m21, s.rotation.m22, s.rotation.m23,
                         s.rotation.m31, s.rotation.m32, s.rotation.m33}) {
            rotation = rotation && std::isfinite(m);
        }
        bool masses = std::isfinite(v.emptyMass);
        for (const auto& p : v.propellants) masses = masses && std::isfinite(p.mass) && std::isfinite(p.maxMass);
        bool levels = true;
        for (const auto& t : v.thrusters) levels = levels && std::isfinite(t.level);
        const char* what = !Finite(s.position)          ? "position"
                           : !Finite(s.velocity)        ? "velocity"
                           : !Finite(s.angularVelocity) ? "angular velocity"
                           : !rotation                  ? "attitude"
                           : !masses                    ? "mass"
                           : !levels                    ? "thruster level"
                                                        : nullptr;
        if (what != nullptr)
            Fail(std::string(when) + ": vessel '" + v.name + "' has a " + what + " that is not finite");
    }
}

// A scenario of one launcher, in focus on its pad, with its configuration
// and guidance files (host-folder paths as a scenario writes them).
inline std::string LauncherOnPad(const std::string& configFile, const std::string& guidanceFile) {
    return "BEGIN_FOCUS\n  Ship Launcher\nEND_FOCUS\n"
           "BEGIN_SHIPS\nLauncher:Multistage\n  STATUS Landed Earth\n  POS -80.604 28.5\n  HEADING 90\n"
           "  CONFIG_FILE " +
           configFile + "\n  GUIDANCE_FILE " + guidanceFile + "\n  CONFIGURATION 0\nEND\nEND_SHIPS\n";
}

// Loads the scenario text (written as a file in the host folder), flies the
// script and checks the flight. Returns false when the scenario was refused.
// A scenario that loaded saves a text that loads again.
inline bool Fly(const std::string& scenarioText, const Script& script, bool reloadSave = false) {
    Host& host = Host::Get();
    host.StartInput();
    host.Write("Scenarios/Fuzz.scn", scenarioText);
    std::string saved;
    {
        sim::Simulation simulation;
        std::string error;
        if (!simulation.LoadScenario(host.root() + "/Scenarios/Fuzz.scn", host.root(), error)) {
            if (Verbose()) std::fprintf(stderr, "refused: %s\n", error.c_str());
            return false;
        }
        CheckFinite(simulation.world(), "after the load");
        for (const auto& k : script.keys) simulation.ScheduleKey(k);
        for (const auto& t : script.throttles) simulation.ScheduleThrottle(t);
        for (const auto& f : script.focus) simulation.ScheduleFocus(f);
        while (simulation.RunFrameToward(script.until, script.dt)) CheckFinite(simulation.world(), "after a frame");
        saved = simulation.ScenarioText();
        if (Verbose()) {
            for (const auto& w : simulation.world().warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
            std::fprintf(stderr, "saved:\n%s", saved.c_str());
        }
        sim::Scenario parsed;
        if (!sim::ParseScenarioText(saved, "saved", parsed, error)) {
            Fail("the saved scenario does not read back: " + error + "\n" + saved);
        }
    }
    if (reloadSave) {
        host.StartInput();
        host.Write("Scenarios/Saved.scn", saved);
        sim::Simulation again;
        std::string error;
        if (!again.LoadScenario(host.root() + "/Scenarios/Saved.scn", host.root(), error)) {
            Fail("the saved scenario does not load: " + error + "\n" + saved);
        }
        again.RunFrame(script.dt);
        CheckFinite(again.world(), "after a frame of the reloaded scenario");
    }
    return true;
}

}  // namespace fuzz
