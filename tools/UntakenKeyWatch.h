#pragma once
// A --key press that the focus vessel's module did not take (its key
// callback returned 0 for the press and for the release, where the modules
// act) does nothing, and the modules say nothing of it. padsim run warns
// at the key's time, naming the keys that vessel does take: the launcher's
// and the tower's own, the spacecraft's J and P and the animation keys its
// configuration binds, each with the modifiers it needs.

#include <string>
#include <vector>

#include "padsim/World.h"

namespace padsim {

// The keys a vessel takes, as --key writes them, each with what it does
// ("shift+KP1 (ANIM_SEQ_0)"); empty when it takes none or padsim does not
// know its module.
std::vector<std::string> KeysTaken(const std::string& hostFolder, const sim::Vessel& vessel);

class UntakenKeyWatch {
public:
    explicit UntakenKeyWatch(const sim::World& world) : next_(world.events.size()) {}

    void AfterFrame(sim::World& world);

private:
    std::size_t next_;  // the first event not yet looked at
};

}  // namespace padsim
