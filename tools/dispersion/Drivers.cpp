/*
 * Ranks the draws of a dispersion by how closely each goes along with the runs' result. DriversOf
 * picks one measure for the whole set, correlates each draw column with it row by row, and sorts.
 * DriversMeasure makes the same choice to name the measure, so the two conditions must change
 * together.
 */
#include "dispersion/Drivers.h"

#include <algorithm>
#include <cmath>

namespace padsim::dispersion {

double Correlation(const std::vector<double>& x, const std::vector<double>& y, std::size_t& pairs) {
    pairs = 0;
    double meanX = 0, meanY = 0;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        ++pairs;
        // A running mean; `pairs` already counts this pair, so the first divides by 1. A constant
        // column keeps its mean exact, and its sum of squares below is exactly 0.
        meanX += (x[i] - meanX) / static_cast<double>(pairs);
        meanY += (y[i] - meanY) / static_cast<double>(pairs);
    }
    if (pairs < 3) return NAN;
    double xx = 0, yy = 0, xy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        const double dx = x[i] - meanX, dy = y[i] - meanY;
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
    }
    if (xx <= 0 || yy <= 0) return NAN;
    // Rounding can carry a perfect correlation just past 1.
    return std::clamp(xy / std::sqrt(xx * yy), -1.0, 1.0);
}

std::vector<Driver> DriversOf(const RunStatistics& s) {
    const bool judged = s.judged() > 0;
    std::vector<double> measure;
    measure.reserve(s.figures().size());
    for (const RunFigures& f : s.figures()) measure.push_back(judged ? f.missedBy : f.periapsis);
    std::vector<Driver> drivers;
    for (const RunStatistics::DrawColumn& c : s.draws()) {
        Driver d{c.name, NAN, 0};
        d.correlation = Correlation(c.values, measure, d.runs);
        drivers.push_back(d);
    }
    std::stable_sort(drivers.begin(), drivers.end(), [](const Driver& a, const Driver& b) {
        // NaN would break the ordering the sort needs; -1 ranks it below any real |correlation|.
        // Ties keep the column order.
        const double x = std::isfinite(a.correlation) ? std::abs(a.correlation) : -1;
        const double y = std::isfinite(b.correlation) ? std::abs(b.correlation) : -1;
        return x > y;
    });
    return drivers;
}

std::string DriversMeasure(const RunStatistics& s) {
    return s.judged() > 0 ? "distance from the targets (km)" : "periapsis (km)";
}

}  // namespace padsim::dispersion
