#pragma once
// Plots of many flights: a histogram of one figure and a scatter of two,
// each one standalone SVG element in the style of the line plots (round
// axes, a title, the nominal flight marked by a dashed line or a ring).

#include <string>
#include <vector>

#include "report/LinePlot.h"

namespace padsim::report {

// One kind of run in a histogram of stacked bars (the runs in orbit, those
// that fell back).
struct HistogramGroup {
    std::string label;
    std::string colour;
    std::vector<double> values;
};

struct Histogram {
    std::string id;  // element id, e.g. "histogram-periapsis"
    std::string title;
    std::string xLabel;          // "periapsis (km)"
    std::vector<double> values;  // values that are not finite are left out
    // Bars stacked by group, each in its colour, with a legend: drawn in
    // place of values when given.
    std::vector<HistogramGroup> groups;
    double nominal = 0;  // marked when finite
    bool hasNominal = false;
    int bins = 30;
    // Values worth a line across the bars (an orbit's 100 km), labelled;
    // the range widens to a line only as far as doubling it.
    std::vector<PlotMarker> lines;
    // What the plot leaves out, said under its title ("12 runs not in orbit").
    std::string note;
    double width = 760, height = 260;  // px
};

struct ScatterGroup {
    std::string label;  // "orbit"
    std::string colour;
    std::vector<double> x, y;
};

struct Scatter {
    std::string id, title, xLabel, yLabel;
    std::vector<ScatterGroup> groups;
    double nominalX = 0, nominalY = 0;
    bool hasNominal = false;
    std::vector<PlotLevel> levels;  // across, at a y value, as the histogram's lines
    std::string note;               // as the histogram's
    double width = 760, height = 420;
};

// "<svg ...>...</svg>", usable as a file or inline.
std::string HistogramSvg(const Histogram& histogram);
std::string ScatterSvg(const Scatter& scatter);

}  // namespace padsim::report
