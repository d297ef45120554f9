#pragma once
// The search's convergence for the tune report: the distance left to the
// targets after each candidate (an ensemble's mean distance), one line per
// start, on a logarithmic scale from a thousand kilometres down to the last
// few, with the tolerance drawn across and the start whose file was written
// drawn bold.

#include <string>

#include "tune/TuneSearch.h"

namespace padsim::tune {

// Distances above this are drawn at it, and those below the floor (a met
// flight's 0 km) at the floor, which a logarithmic axis needs.
inline constexpr double convergenceCeiling = 10000.0;  // km
inline constexpr double convergenceFloor = 0.1;        // km

std::string ConvergencePlotSvg(const SearchResult& search, double tolerance);

}  // namespace padsim::tune
