/*
 * Draws the distance left to the targets against the candidate number, one series per start, as an
 * SVG line plot. Distances are held between convergenceFloor and convergenceCeiling, and the y
 * axis is fixed to that same span.
 */
#include "tune/ConvergencePlot.h"

#include <algorithm>
#include <cmath>

#include "report/LinePlot.h"

namespace padsim::tune {

std::string ConvergencePlotSvg(const SearchResult& search, double tolerance) {
    static constexpr const char* colours[] = {"#1f5fa8", "#c0392b", "#27ae60", "#8e44ad",
                                              "#d35400", "#16a085", "#7f8c8d", "#2c3e50"};
    report::LinePlot plot;
    plot.id = "plot-convergence";
    plot.title = "Search convergence: distance left to the targets";
    plot.xLabel = "candidates of the start";
    plot.yLabel = "km (log scale)";
    plot.logarithmicY = true;
    plot.levels.push_back({tolerance, "tolerance", "#1f8a3a"});
    for (std::size_t s = 0; s < search.starts.size(); ++s) {
        const StartResult& start = search.starts[s];
        report::PlotSeries series;
        // search.best is an index into starts, while start.start is the number shown in the label
        // and used to pick the colour.
        const bool written = s == search.best;
        series.label = "start " + std::to_string(start.start) + (written ? " (written)" : "");
        // The winning start in black, every other in its colour.
        series.colour = written ? "#000000" : colours[static_cast<std::size_t>(start.start) % std::size(colours)];
        for (std::size_t i = 0; i < start.bestDistance.size(); ++i) {
            const double d = start.bestDistance[i];
            series.x.push_back(static_cast<double>(i + 1));
            // A distance of 0 km is drawn at 0.1, which has a logarithm; 25000 km, infinity and
            // NaN are drawn at 10000.
            series.y.push_back(std::isfinite(d) ? std::clamp(d, convergenceFloor, convergenceCeiling)
                                                : convergenceCeiling);
        }
        if (!series.x.empty()) plot.series.push_back(std::move(series));
    }
    plot.ySpan = report::ValueSpan{convergenceFloor, convergenceCeiling};
    return report::LinePlotSvg(plot);
}

}  // namespace padsim::tune
