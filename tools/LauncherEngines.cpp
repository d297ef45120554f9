/*
 * Picks the launchers out of the world and works out their main engines' output each frame.
 * AfterFrame keeps one mark per vessel, turns the marks into a list of places when Follow returns
 * true, and refills now_ from those places through MainEngineOutput.
 */
#include "LauncherEngines.h"

#include <algorithm>

#include "padsim/CaseInsensitive.h"

namespace padsim {

bool IsLauncher(const sim::Vessel& vessel) { return sim::EqualIgnoringCase(vessel.moduleName, "multistage"); }

double MainEngineOutput(const sim::Vessel& vessel, double& level) {
    double output = 0;
    level = 0;
    // The handles looked up, not searched.
    for (std::uint64_t id : vessel.groups[THGROUP_MAIN].thrusters) {
        const sim::Thruster* t = vessel.thrusterIndex.Find(vessel.thrusters, id);
        if (t == nullptr) continue;
        // Taken before the propellant test, so an engine at level 1 on an empty tank gives level 1
        // but output 0.
        level = std::max(level, t->level);
        const sim::Propellant* p = vessel.propellantIndex.Find(vessel.propellants, t->propellant);
        if (p != nullptr && p->mass > 0) output += t->level * t->maxThrust0;
    }
    return output;
}

const std::vector<LauncherEngine>& LauncherEngines::AfterFrame(const sim::World& world) {
    if (launcher_.Follow(world, [](const sim::Vessel& v) { return static_cast<unsigned char>(IsLauncher(v)); })) {
        indices_.clear();
        for (std::size_t i = 0; i < launcher_.size(); ++i) {
            if (launcher_[i] != 0) indices_.push_back(i);
        }
    }
    // Refilled every call, even with the places unchanged, since levels and propellant change
    // between frames.
    now_.clear();
    for (std::size_t i : indices_) {
        sim::Vessel& v = *world.vessels[i];
        if (v.deleted || v.object == nullptr) continue;
        LauncherEngine& engine = now_.emplace_back();
        engine.vessel = &v;
        engine.output = MainEngineOutput(v, engine.level);
    }
    return now_;
}

}  // namespace padsim
