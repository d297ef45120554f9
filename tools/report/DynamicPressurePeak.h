#pragma once
// The highest dynamic pressure a vessel meets, followed frame by frame
// without asking for the air every frame. The dynamic pressure costs the
// standard atmosphere at the vessel's height, and past the highest one
// (soon after lift-off) no frame of an ascent sets a new highest. The air's
// density falls with height, so where the airspeed gives no more than the
// highest so far even at the density last worked out below, the frame
// cannot pass it and the host is not asked. A vessel falling back, or one
// newly followed, is asked every frame.

#include <cstdint>
#include <optional>

#include "padsim/World.h"

namespace padsim::report {

// Slacks on that bound, so that rounding and the seams between the
// standard atmosphere's layers cannot break it (DynamicPressurePeak_test
// checks the atmosphere against them).
inline constexpr double densityBoundSlack = 1.01;    // of the density where last worked out
inline constexpr double densityAltitudeSlack = 1.0;  // m below that height

class DynamicPressurePeak {
public:
    // The vessel's dynamic pressure at the end of the frame just flown
    // (Pa), as the host answers it, when it may exceed highest (Pa);
    // nothing when it cannot.
    std::optional<double> Above(sim::Vessel& vessel, double highest);

private:
    std::uint64_t vessel_ = 0;    // whose density is known; 0: none
    double densityAltitude_ = 0;  // m above the mean surface
    double density_ = 0;          // kg/m³, there
};

}  // namespace padsim::report
