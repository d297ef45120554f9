#pragma once
// The search's convergence for the tune report: the distance left to the
// targets after each flight, one line per start.

#include <string>

#include "tune/TuneSearch.h"

namespace padsim::tune {

// Distances above this are drawn at it, so the last kilometres stay visible
// after a start that began thousands of kilometres off.
inline constexpr double convergenceCeiling = 500.0;  // km

std::string ConvergencePlotSvg(const SearchResult& search);

}  // namespace padsim::tune
