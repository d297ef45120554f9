#include "Simulation.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "Callbacks.h"
#include "EngineLevels.h"
#include "EventList.h"
#include "FrameClock.h"
#include "LibraryTrust.h"
#include "Physics.h"
#include "ScenarioFile.h"
#include "ScenarioStreams.h"
#include "VesselFactory.h"
#include "api/HostCall.h"
#include "platform/HostFolder.h"
#include "platform/TrimBlanks.h"

namespace sim {

namespace {

// Scheduled times are met by the first frame starting at or after them; the
// margin absorbs the rounding of a time given in decimals.
constexpr double dueMargin = 1e-9;

// A part of a frame this small (relative to the frame) is no frame of its
// own: the frame before it ends the run.
constexpr double frameSliver = 1e-6;

template <class T>
void InsertByTime(std::vector<T>& list, const T& item) {
    auto at =
        std::upper_bound(list.begin(), list.end(), item.time, [](double t, const T& other) { return t < other.time; });
    list.insert(at, item);
}

// A saved line loses the indentation the module or the host gave it.
std::string Unindented(const std::string& line) { return std::string(TrimStart(line, " \t")); }

}  // namespace

struct Simulation::Impl {
    bool loaded = false;
    Scenario scenario;  // as read: description and environment lines are written back

    std::vector<ScheduledKey> keys;
    std::size_t nextKey = 0;
    bool keyHeld = false;  // the last key was pressed in the previous frame
    ScheduledKey heldKey;
    std::size_t heldKeyEvent = 0;  // its event in the world's list
    bool heldKeyTaken = false;     // the module took the press
    std::vector<ScheduledThrottle> throttles;
    std::size_t nextThrottle = 0;
    std::vector<ScheduledFocus> focusChanges;
    std::size_t nextFocus = 0;
    std::array<char, KEY_STATE_SIZE> keyState{};

    void* soundLibrary = nullptr;
    FrameClock clock;
};

Simulation::Simulation() : impl_(new Impl) { SetActiveWorld(&world_); }

Simulation::~Simulation() {
    {
        // The modules' exit callbacks act on this world; then the world
        // active before is again (none, when that was this one).
        ActiveWorldScope active(world_);
        DestroyAllVessels(world_);
    }
    delete impl_;
}

bool Simulation::LoadScenario(const std::string& scenarioPath, const std::string& hostFolder, std::string& error) {
    SetActiveWorld(&world_);
    if (impl_->loaded) {
        error = "a scenario is already loaded in this simulation";
        return false;
    }
    Scenario scenario;
    if (!ReadScenarioFile(scenarioPath, scenario, error)) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(hostFolder.empty() ? "." : hostFolder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        error = hostFolder + ": the host folder is not a folder";
        return false;
    }
    sim::SetHostFolder(world_, folder.lexically_normal().string());
    world_.mjdStart = scenario.mjd;
    world_.simTime = 0;
    RestartClock(impl_->clock, 0);

    for (const auto& sv : scenario.vessels) {
        VesselRequest request;
        request.name = sv.name;
        request.className = sv.className;
        request.scenarioLines = &sv.lines;
        request.scenarioFile = scenarioPath;
        request.scenarioLineNumbers = &sv.lineNumbers;
        std::string why;
        if (sim::CreateVessel(world_, request, why) == nullptr) {
            error = scenarioPath + ":" + std::to_string(sv.line) + ": vessel '" + sv.name + "': " + why;
            DestroyAllVessels(world_);
            return false;
        }
    }
    Vessel* focus = scenario.focus.empty() ? nullptr : FindVesselByName(world_, scenario.focus);
    if (focus == nullptr) {
        for (auto& v : world_.vessels) {
            if (!v->deleted) {
                focus = v.get();
                break;
            }
        }
    }
    SetFocus(world_, focus);
    DestroyDeletedVessels(world_);
    impl_->scenario = std::move(scenario);
    impl_->scenario.vessels.clear();
    impl_->loaded = true;
    return true;
}

void Simulation::SetHostFolder(const std::string& hostFolder) { sim::SetHostFolder(world_, hostFolder); }

Vessel* Simulation::CreateVessel(const VesselRequest& request, std::string& error) {
    SetActiveWorld(&world_);
    return sim::CreateVessel(world_, request, error);
}

bool Simulation::LoadSoundAddon(const std::string& libraryPath, std::string& error) {
    SetActiveWorld(&world_);
    if (!world_.vessels.empty() || impl_->loaded) {
        error = "the sound add-on must be loaded before the scenario";
        return false;
    }
    // The file named, never a name the system's loader would look up in its
    // own folders.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(libraryPath, ec).string();
    if (!std::filesystem::exists(file, ec)) {
        error = libraryPath + ": the sound add-on does not load: no such file";
        return false;
    }
    if (!LibraryTrusted(file, error)) {
        error = "the sound add-on: " + error;
        return false;
    }
    // Global, so that a module's sound kit finds it already loaded, as the
    // add-on would be in the simulator.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = libraryPath + ": the sound add-on does not load: " + (reason ? reason : "unknown reason");
        return false;
    }
    impl_->soundLibrary = library;
    world_.soundRecordCount = reinterpret_cast<int (*)()>(dlsym(library, "PadsimSoundRecordCount"));
    world_.soundRecord =
        reinterpret_cast<int (*)(int, const char**, int*, const char**, int*)>(dlsym(library, "PadsimSoundRecord"));
    return true;
}

void Simulation::ScheduleKey(const ScheduledKey& key) { InsertByTime(impl_->keys, key); }
void Simulation::ScheduleThrottle(const ScheduledThrottle& throttle) { InsertByTime(impl_->throttles, throttle); }
void Simulation::ScheduleFocus(const ScheduledFocus& focus) { InsertByTime(impl_->focusChanges, focus); }

void Simulation::RunFrame(double dt) {
    // A time set from outside starts the count again from there.
    if (world_.simTime != ClockTime(impl_->clock)) RestartClock(impl_->clock, world_.simTime);
    Step(dt, AdvanceClock(impl_->clock, dt));
}

void Simulation::Step(double dt, double endTime) {
    SetActiveWorld(&world_);
    World& w = world_;
    Impl& m = *impl_;
    w.simStep = dt;
    for (Vessel* v : w.moduleVessels) v->inFrames = true;

    // 1. Keys, throttle and focus that are due.
    const double due = w.simTime + dueMargin;
    while (m.nextFocus < m.focusChanges.size() && m.focusChanges[m.nextFocus].time <= due) {
        const auto& change = m.focusChanges[m.nextFocus++];
        if (Vessel* v = FindVesselByName(w, change.vessel)) {
            SetFocus(w, v);
        } else {
            Warn(w, "focus change at " + std::to_string(change.time) + " s: no vessel named '" + change.vessel + "'");
        }
    }
    m.keyState.fill(0);
    if (m.keyHeld) {
        // The release: the modifiers are still held, as a user lets go of
        // the key before the shift key.
        for (int modifier : m.heldKey.modifiers) m.keyState[modifier] = static_cast<char>(0x80);
        bool taken = m.heldKeyTaken;
        if (Vessel* focus = LookUpVessel(w, w.focus)) {
            taken =
                CallBufferedKey(*focus, static_cast<DWORD>(m.heldKey.scanCode), false, m.keyState.data()) != 0 || taken;
        }
        if (m.heldKeyEvent < w.events.size()) w.events[m.heldKeyEvent].keyTaken = taken ? 1 : 0;
        m.keyHeld = false;
    } else if (m.nextKey < m.keys.size() && m.keys[m.nextKey].time <= due) {
        m.heldKey = m.keys[m.nextKey++];
        m.keyHeld = true;
        for (int modifier : m.heldKey.modifiers) m.keyState[modifier] = static_cast<char>(0x80);
        m.keyState[m.heldKey.scanCode] = static_cast<char>(0x80);
        Vessel* focus = LookUpVessel(w, w.focus);
        Event& e = AppendEvent(w, EventKind::Key, w.simTime);
        if (focus != nullptr) e.vessel = focus->name;
        e.detail = m.heldKey.label;
        m.heldKeyEvent = w.events.size() - 1;
        m.heldKeyTaken = false;
        if (focus != nullptr) {
            m.heldKeyTaken =
                CallBufferedKey(*focus, static_cast<DWORD>(m.heldKey.scanCode), true, m.keyState.data()) != 0;
        } else {
            Warn(w, "key " + m.heldKey.label + " at " + std::to_string(w.simTime) + " s: no vessel has the focus");
        }
    }
    if (Vessel* focus = LookUpVessel(w, w.focus)) CallDirectKey(*focus, m.keyState.data());
    while (m.nextThrottle < m.throttles.size() && m.throttles[m.nextThrottle].time <= due) {
        const auto& throttle = m.throttles[m.nextThrottle++];
        if (Vessel* focus = LookUpVessel(w, w.focus)) {
            SetGroupLevel(*focus, THGROUP_MAIN, throttle.level);
        } else {
            Warn(w, "throttle at " + std::to_string(throttle.time) + " s: no vessel has the focus");
        }
    }
    DestroyDeletedVessels(w);

    // 2. Pre-step, in creation order, with the time at the frame's start.
    // A callback may create vessels: the list is read anew each time round.
    for (std::size_t i = 0; i < w.moduleVessels.size(); ++i) {
        Vessel& v = *w.moduleVessels[i];
        if (!v.deleted && v.inFrames && HasModule(v)) CallPreStep(v, w.simTime, dt, w.mjd());
    }
    DestroyDeletedVessels(w);

    // 3. The flight model.
    IntegrateFrame(w, dt);
    w.simTime = endTime;

    // 4. Post-step and 5. animations.
    for (std::size_t i = 0; i < w.moduleVessels.size(); ++i) {
        Vessel& v = *w.moduleVessels[i];
        if (!v.deleted && v.inFrames && HasModule(v)) CallPostStep(v, w.simTime, dt, w.mjd());
    }
    for (std::size_t i = 0; i < w.moduleVessels.size(); ++i) {
        Vessel& v = *w.moduleVessels[i];
        if (!v.deleted && v.inFrames && v.registeredAnimations > 0 && HasModule(v)) CallAnimate(v, w.simTime);
    }
    DestroyDeletedVessels(w);
}

bool Simulation::RunFrameToward(double until, double dt) {
    if (!(dt > 0)) return false;
    const double left = until - world_.simTime;
    if (!(left > dt * frameSliver)) return false;
    if (left > dt * (1 + frameSliver)) {
        RunFrame(dt);
        return true;
    }
    // The last frame: a whole one when until lies on the frame grid (within
    // the sliver), else the part of a frame that is left. Either ends at
    // until itself.
    const double length = left < dt * (1 - frameSliver) ? left : dt;
    Step(length, until);
    RestartClock(impl_->clock, until);
    return true;
}

void Simulation::RunUntil(double until, double dt) {
    while (RunFrameToward(until, dt)) {
    }
}

std::string Simulation::ScenarioText() {
    SetActiveWorld(&world_);
    Scenario s = impl_->scenario;
    s.mjd = world_.mjd();
    if (const Vessel* focus = LookUpVessel(world_, world_.focus)) s.focus = focus->name;
    for (auto& v : world_.vessels) {
        if (v->deleted) continue;
        ScenarioVessel sv;
        sv.name = v->name;
        sv.className = v->className;
        WriteStream out(world_);
        if (CallSaveState(*v, out.handle())) {
            for (const auto& line : out.lines()) sv.lines.push_back(Unindented(line));
        } else {
            for (const auto& line : DefaultStateLines(world_, *v)) sv.lines.push_back(Unindented(line));
            for (const auto& line : v->keptScenarioLines) sv.lines.push_back(line);
        }
        s.vessels.push_back(std::move(sv));
    }
    return ScenarioToText(s);
}

bool Simulation::SaveScenario(const std::string& path, std::string& error) {
    return WriteFileAtomically(path, ScenarioText(), error);
}

}  // namespace sim
