#pragma once
// What drives a dispersion's misses: for each draw, its correlation over
// the runs with the distance from the targets (missedBy), or with the
// periapsis when no target was given, largest first.

#include <string>
#include <vector>

#include "dispersion/RunStatistics.h"

namespace padsim::dispersion {

struct Driver {
    std::string draw;        // "DemoLauncher.thrust", "launch", "frameLength"
    double correlation = 0;  // Pearson's, -1..1; NaN when a side does not vary
    std::size_t runs = 0;    // with both figures
};

// Pearson's correlation of the pairs with both values finite; NaN for
// fewer than three or for a side that does not vary.
double Correlation(const std::vector<double>& x, const std::vector<double>& y, std::size_t& pairs);

// By |correlation|, largest first; those that do not vary last.
std::vector<Driver> DriversOf(const RunStatistics& statistics);

// What the drivers are measured against: "distance from the targets (km)"
// or "periapsis (km)".
std::string DriversMeasure(const RunStatistics& statistics);

}  // namespace padsim::dispersion
