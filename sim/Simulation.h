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
//  3. IntegrateFrame over dt; the simulation time advances by dt;
//  4. clbkPostStep of each VESSEL2 vessel in creation order;
//  5. ovcAnimate / clbkAnimate of every vessel with an outstanding
//     RegisterAnimation.
// Vessels created during a frame take part from the next frame on.

#include <optional>
#include <string>
#include <vector>

#include "World.h"

namespace sim {

struct ScheduledKey {
    double time = 0;       // s
    int scanCode = 0;
    std::vector<int> modifiers;  // scan codes held with it (shift, ctrl, ...)
    std::string label;     // as given, e.g. "shift+J"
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
    bool LoadScenario(const std::string& scenarioPath, const std::string& hostFolder,
                      std::string& error);
    // Loads a sound add-on library before any vessel exists (--sound).
    bool LoadSoundAddon(const std::string& libraryPath, std::string& error);

    void ScheduleKey(const ScheduledKey& key);
    void ScheduleThrottle(const ScheduledThrottle& throttle);
    void ScheduleFocus(const ScheduledFocus& focus);

    void RunFrame(double dt);
    // Frames of dt until the simulation time reaches until (the last frame
    // may be shorter so that the end is met exactly).
    void RunUntil(double until, double dt);

    // Writes the scenario atomically (temporary file, then rename).
    bool SaveScenario(const std::string& path, std::string& error);
    std::string ScenarioText();

    World& world() { return world_; }
    const World& world() const { return world_; }

private:
    struct Impl;
    World world_;
    Impl* impl_ = nullptr;
};

// The length of the next frame of RunUntil: dt, or what is left to until
// when that is less (a remainder within a millionth of dt is folded into the
// frame, so no sliver of a frame follows); 0 once until is reached.
double NextFrameLength(double now, double until, double dt);

// Key names of --key: A-Z, 0-9, KP0-KP9, SPACE, with modifiers shift,
// rshift, ctrl, rctrl, alt, ralt joined by '+'. false for an unknown name.
bool ParseKeyName(const std::string& text, int& scanCode, std::vector<int>& modifiers);

}  // namespace sim
