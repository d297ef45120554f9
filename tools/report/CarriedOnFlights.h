#pragma once
// Where the parts still in flight at the stop come down, for the report
// only: the world is flown on in a forked child (the same modules, the same
// frames, as a longer run would fly it) until every released part still
// flying has reached the ground or an orbit, or for a bounded time. The
// child works in a scratch folder of its own and hands back only the
// impacts, so the flight, its snapshot, its saved scenario and the
// launcher's telemetry stay exactly as they were.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "padsim/Simulation.h"

namespace padsim::report {

enum class PartEnd { CameDown, InOrbit, StillFlying, Gone };

struct PartImpact {
    std::string vessel;
    PartEnd end = PartEnd::StillFlying;
    std::string how;                                         // "crashed", "landed" when it came down
    double time = std::numeric_limits<double>::quiet_NaN();  // s, simulation time of the end
    double longitude = 0, latitude = 0;                      // rad, where it came down
};

struct CarryOnLimits {
    std::size_t parts = 100;     // carried on at most; the rest are counted
    double flightSeconds = 1e4;  // s of simulation time past the stop
    double wallSeconds = 20;     // s the child may take before it stops and reports
};

struct CarriedOn {
    std::vector<PartImpact> parts;  // each part carried on, in the order they were released
    std::size_t notCarried = 0;     // still flying at the stop but over the parts limit
    double stop = 0;                // s, the flight's end
    double reached = 0;             // s, where the carried-on flight ended
    bool wallCapped = false;        // it stopped on the wall-clock limit
    std::string failure;            // the child failed: why (then parts is empty)
};

// The released vessels flying at the stop and not in orbit; the
// simulation is not changed (the child flies a copy of the process).
CarriedOn CarryOnParts(sim::Simulation& simulation, double dt, const CarryOnLimits& limits = {});

}  // namespace padsim::report
