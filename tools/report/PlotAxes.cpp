/*
 * Chooses the range and tick positions of a plot's axis and turns tick positions into text. A
 * linear axis gets its step first, then has both ends moved outwards to multiples of it; a
 * logarithmic one holds exponents instead of values. The Axis carries its step and its logarithmic
 * flag along, and the TickText overload taking an Axis relies on both.
 */
#include "report/PlotAxes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace padsim::report {

namespace {

// The round step that divides the span into the number of intervals
// nearest to the one wanted.
double NiceStep(double span, int wanted) {
    const int intervals = std::max(1, wanted);
    // The largest power of ten not above the ideal step. A span of 94 in 5 intervals gives 18.8,
    // so power is 10; steps 10, 20, 50 and 100 give 9.4, 4.7, 1.88 and 0.94 intervals, and 20
    // wins.
    const double power = std::pow(10.0, std::floor(std::log10(span / intervals)));
    double best = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        const double step = factor * power;
        // Strictly less, so a tie keeps the smaller step.
        if (std::fabs(span / step - intervals) < std::fabs(span / best - intervals)) best = step;
    }
    return best;
}

}  // namespace

Axis NiceAxis(double low, double high, int wanted) {
    // One end that is not finite discards both.
    if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
    if (low > high) std::swap(low, high);
    // A zero span would send log10 to minus infinity in NiceStep. 5 to 5 becomes 4 to 6, and 500
    // to 500 becomes 450 to 550.
    if (high - low < 1e-9 * std::max(1.0, std::fabs(high))) {
        const double pad = std::max(1.0, std::fabs(high) * 0.1);
        low -= pad;
        high += pad;
    }
    Axis axis;
    axis.step = NiceStep(high - low, wanted);
    axis.low = std::floor(low / axis.step) * axis.step;
    axis.high = std::ceil(high / axis.step) * axis.step;
    // Rounded, since the quotient can fall just short of a whole number and truncation would lose
    // the last tick. Multiplying by i keeps rounding errors from adding up.
    const int count = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
    for (int i = 0; i <= count; ++i) axis.ticks.push_back(axis.low + i * axis.step);
    return axis;
}

Axis FixedAxis(double low, double high, double step) {
    Axis axis;
    axis.low = low;
    axis.high = high;
    axis.step = step;
    // The step must not be zero.
    const int count = static_cast<int>(std::lround((high - low) / step));
    for (int i = 0; i <= count; ++i) axis.ticks.push_back(low + i * step);
    return axis;
}

std::string TickText(double value, double step) {
    int decimals = 0;
    // Finds the fewest decimals that make the step whole, at most six: 0.25 needs two.
    while (decimals < 6 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6) {
        ++decimals;
    }
    // Rounding in low + i * step can leave a tiny negative number where zero belongs, which would
    // print as "-0".
    if (std::fabs(value) < step * 1e-9) value = 0;
    char buffer[400];  // room for the largest double
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace padsim::report

namespace padsim::report {

Axis DecadeAxis(double low, double high) {
    Axis a;
    a.logarithmic = true;
    // Values 3 to 2000 give exponents 0 to 4. A bound that is not positive has no logarithm and
    // counts as 1.
    a.low = std::floor(std::log10(low > 0 ? low : 1));
    a.high = std::ceil(std::log10(high > 0 ? high : 1));
    // Both ends at 100 would give 2 to 2, so a decade is added.
    if (a.high <= a.low) a.high = a.low + 1;
    a.step = 1;
    for (double t = a.low; t <= a.high + 0.5; t += 1) a.ticks.push_back(t);
    return a;
}

std::string TickText(const Axis& axis, double tick) {
    if (!axis.logarithmic) return TickText(tick, axis.step);
    const double value = std::pow(10.0, tick);
    // Below 1 the value serves as its own step, so exponent -2 prints as "0.01"; from 1 up no
    // decimals are needed.
    return TickText(value, tick >= 0 ? 1 : value);
}

}  // namespace padsim::report
