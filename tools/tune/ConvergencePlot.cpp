/*
 * Turns each start's list of distances into one line of an SVG plot, with flights counted from 1
 * along x and kilometres along y. A start without flights gets no line.
 */
#include "tune/ConvergencePlot.h"

#include <algorithm>
#include <cmath>

#include "report/LinePlot.h"

namespace padsim::tune {

std::string ConvergencePlotSvg(const SearchResult& search) {
    static constexpr const char* colours[] = {"#1f5fa8", "#c0392b", "#27ae60", "#8e44ad",
                                              "#d35400", "#16a085", "#7f8c8d", "#2c3e50"};
    report::LinePlot plot;
    plot.id = "plot-convergence";
    plot.title = "Search convergence: distance left to the targets (drawn at most " +
                 std::to_string(static_cast<int>(convergenceCeiling)) + " km)";
    plot.xLabel = "flights of the start";
    plot.yLabel = "km";
    for (const StartResult& start : search.starts) {
        report::PlotSeries series;
        series.label = "start " + std::to_string(start.start);
        // Colours repeat after eight starts: start 9 is drawn like start 1.
        series.colour = colours[static_cast<std::size_t>(start.start) % std::size(colours)];
        for (std::size_t i = 0; i < start.bestDistance.size(); ++i) {
            const double d = start.bestDistance[i];
            series.x.push_back(static_cast<double>(i + 1));
            // A failed flight's distance is infinite and has no place on an axis, so it is drawn
            // at the ceiling, as 3200 km would be.
            series.y.push_back(std::isfinite(d) ? std::min(d, convergenceCeiling) : convergenceCeiling);
        }
        if (!series.x.empty()) plot.series.push_back(std::move(series));
    }
    return report::LinePlotSvg(plot);
}

}  // namespace padsim::tune
