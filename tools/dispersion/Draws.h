#pragma once
// The random draws of one run. A run's draws depend on the seed, the run's
// index, the variation's name and the vessel's name only: never on the
// shard, the number of runs or the order the children end in, so any run
// can be flown again alone and shards merge into exactly the whole set.
// Each draw has a generator of its own, std::mt19937_64 (the standard fixes
// its output) seeded from a hash of those four, and turns its raw 64-bit
// words into a normal deviate by Box–Muller, as the standard library's
// normal_distribution is not the same on every library.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dispersion/FrameLengths.h"
#include "dispersion/VariationOptions.h"
#include "padsim/Variations.h"

namespace padsim::dispersion {

// The first standard normal deviate (mean 0, standard deviation 1) of the
// draw named by these four.
double StandardNormal(std::uint64_t seed, std::uint64_t run, const std::string& variation, const std::string& vessel);

struct RunDraws {
    sim::VariationTable table;  // factors by scenario vessel
    double launchOffset = 0;    // s, added to every scheduled key and throttle time
    double frameLength = 0;     // s; 0: not drawn, the flight's own --dt
    // name -> factor or offset, in the order drawn: "Launcher.thrust",
    // "launch", "frameLength".
    std::vector<std::pair<std::string, double>> named;
    std::vector<std::string> vesselOf;  // beside named: the vessel drawn for, empty for launch and frameLength
};

// A relative variation's factor is 1 + sigma·z, z drawn again while the
// factor would be 0 or below (a normal cut at zero: no negative thrust or
// mass); an absolute one's offset is sigma·z. A sigma of 0 gives exactly 1
// or 0. The frame length, when its interval is given, is drawn last.
RunDraws DrawRun(std::uint64_t seed, std::uint64_t run, const std::vector<Variation>& variations,
                 const std::vector<std::string>& vesselNames, const FrameLengths& frameLengths = {});

}  // namespace padsim::dispersion
