#pragma once
// Running a world: load a scenario, fly frames, script keys and throttle,
// save. padsim's run command, the tests and the benchmarks all drive worlds
// through this one interface.
//
// Frame order, every frame of length dt:
//  1. deliver the buffered keys that are due to the focus vessel (a press in
//     this frame, its release in the next) and the throttle settings due;
//  2. each vessel's pre-step callback (ovcTimestep or clbkPreStep) in creation
//     order, with the simulation time at the start of the frame;
//  3. IntegrateFrame over dt; the simulation time advances by dt (counted
//     in frames: after k frames of dt it is start + k × dt, rounded once);
//  4. clbkPostStep of each VESSEL2 vessel in creation order;
//  5. ovcAnimate / clbkAnimate of every vessel with an outstanding
//     RegisterAnimation.
// Vessels created during a frame take part from the next frame on.

#include <optional>
#include <string>
#include <vector>

#include "VesselRequest.h"
#include "World.h"

namespace sim {

struct ScheduledKey {
    double time = 0;  // s
    int scanCode = 0;
    std::vector<int> modifiers;  // scan codes held with it (shift, ctrl, ...)
    std::string label;           // as given, e.g. "shift+J"
};

struct ScheduledThrottle {
    double time = 0;   // s
    double level = 0;  // main engine level of the focus vessel, 0..1
};

struct ScheduledFocus {
    double time = 0;
    std::string vessel;
};

class Simulation {
public:
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // hostFolder: the folder holding Config/, Meshes/, Scenarios/ (and
    // Modules/). Loads the scenario, creates its vessels through their
    // modules. false with error = "file:line: what was expected" on failure.
    bool LoadScenario(const std::string& scenarioPath, const std::string& hostFolder, std::string& error);
    // The host folder of a world that reads no scenario (LoadScenario sets
    // it); relative to the current directory, empty: that directory.
    void SetHostFolder(const std::string& hostFolder);
    // One vessel made outside any scenario, through its module as a
    // scenario's would be (padsim check's scratch world). Null with error
    // when it cannot be made.
    Vessel* CreateVessel(const VesselRequest& request, std::string& error);

    // Loads a sound add-on library before any vessel exists (--sound).
    bool LoadSoundAddon(const std::string& libraryPath, std::string& error);

    void ScheduleKey(const ScheduledKey& key);
    void ScheduleThrottle(const ScheduledThrottle& throttle);
    void ScheduleFocus(const ScheduledFocus& focus);

    void RunFrame(double dt);
    // The next frame of a run to until: a frame of dt, or the last one,
    // which ends at until exactly. That last frame is a whole frame when
    // until lies within a millionth of dt of the frame grid, else the part
    // of a frame that is left. false, and no frame run, once until is
    // reached.
    bool RunFrameToward(double until, double dt);
    // Frames of RunFrameToward until the simulation time reaches until.
    void RunUntil(double until, double dt);

    // Writes the scenario atomically (temporary file, then rename).
    bool SaveScenario(const std::string& path, std::string& error);
    std::string ScenarioText();

    World& world() { return world_; }
    const World& world() const { return world_; }

private:
    // One frame of dt, after which the time reads endTime.
    void Step(double dt, double endTime);
    struct Impl;
    World world_;
    Impl* impl_ = nullptr;
};

// Key names of --key: A-Z, 0-9, KP0-KP9, SPACE, with modifiers shift,
// rshift, ctrl, rctrl, alt, ralt joined by '+'. false for an unknown name.
bool ParseKeyName(const std::string& text, int& scanCode, std::vector<int>& modifiers);

}  // namespace sim
