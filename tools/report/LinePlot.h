#pragma once
// A line plot as one standalone SVG element: a value against time, with
// axes at round numbers, a title, and dashed markers at the moments worth
// seeing (lift-off, separations).

#include <string>
#include <vector>

namespace padsim::report {

struct PlotSeries {
    std::vector<double> x, y;
    std::string label;
    std::string colour = "#1f5fa8";
};

struct PlotMarker {
    double x = 0;
    std::string label;
};

struct LinePlot {
    std::string id;      // element id, e.g. "plot-altitude"
    std::string title;   // "Altitude"
    std::string xLabel;  // "flight time (s)"
    std::string yLabel;  // "km"
    std::vector<PlotSeries> series;
    std::vector<PlotMarker> markers;
    // Moments marked on the time axis itself, each a small tick named by
    // its label (the guidance entries): too many for labelled lines.
    std::vector<PlotMarker> axisMarks;
    double width = 760, height = 280;  // px
};

// "<svg ...>...</svg>" with the SVG namespace, usable as a file or inline.
std::string LinePlotSvg(const LinePlot& plot);

}  // namespace padsim::report
