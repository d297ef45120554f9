#pragma once
// Axis ranges and tick marks at round numbers (1, 2 or 5 times a power of
// ten), as a reader of a plot expects them.

#include <string>
#include <vector>

namespace padsim::report {

struct Axis {
    double low = 0, high = 1;   // the range drawn, on tick marks
    double step = 1;            // between ticks
    std::vector<double> ticks;  // from low to high
    // The values drawn are decimal logarithms: each tick reads as the
    // power of ten it stands for (2 reads 100).
    bool logarithmic = false;
};

// A logarithmic axis over [low, high] (both above 0, as values, not
// logarithms) on whole decades, a tick each.
Axis DecadeAxis(double low, double high);

// A range covering [low, high] with about `wanted` intervals between ticks;
// a range of no width is widened around its value.
Axis NiceAxis(double low, double high, int wanted);

// Ticks every step from low to high (both on the grid of step).
Axis FixedAxis(double low, double high, double step);

// Tick text: no more decimals than the step needs.
std::string TickText(double value, double step);

// A tick's text on its axis: a logarithmic one's as its power of ten.
std::string TickText(const Axis& axis, double tick);

}  // namespace padsim::report
