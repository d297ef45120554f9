#pragma once
// Which vessels have reached orbit in the run's sense (flying, bound, the
// periapsis at least report::orbitPeriapsisAltitude above the mean
// surface), kept once per frame for every observer of the run. A vessel
// that has reached orbit stays counted: the question is whether and when
// it got there. One flag per vessel, by its place in the world's list (in
// step with it: VesselRecords), so that a frame costs an energy test for
// each vessel not yet in orbit and nothing for those there: a search of a
// list of those in orbit made a frame quadratic in them.

#include <cstddef>
#include <vector>

#include "VesselRecords.h"
#include "padsim/World.h"

namespace padsim {

class OrbitsReached {
public:
    // After every frame: the vessels that reached orbit in it, in the
    // world's order; valid until the next call.
    const std::vector<const sim::Vessel*>& AfterFrame(const sim::World& world);

    // Whether the vessel at place `index` of world.vessels had reached
    // orbit by the last frame.
    bool Reached(std::size_t index) const { return index < reached_.size() && reached_[index] != 0; }

private:
    VesselRecords<unsigned char> reached_;  // 1: reached orbit; bytes, not bits, for the per-frame walk
    std::vector<const sim::Vessel*> newly_;
};

}  // namespace padsim
