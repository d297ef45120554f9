#pragma once
// A line plot as one standalone SVG element: a value against time, with
// axes at round numbers, a title, dashed markers at the moments worth
// seeing (lift-off, separations), levels worth seeing (an orbit's 100 km)
// and the guidance entries as small marks on the time axis.

#include <optional>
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

// A value drawn across the whole plot as a dashed line, labelled.
struct PlotLevel {
    double y = 0;
    std::string label;
    std::string colour = "#555555";
};

// The span of the value axis when the data's own would hide what matters;
// data outside it is cut at the box.
struct ValueSpan {
    double low = 0, high = 1;
};

struct LinePlot {
    std::string id;      // element id, e.g. "plot-altitude"
    std::string title;   // "Altitude"
    std::string xLabel;  // "flight time (s)"
    std::string yLabel;  // "km"
    std::vector<PlotSeries> series;
    std::vector<PlotMarker> markers;
    std::vector<PlotLevel> levels;
    std::optional<ValueSpan> ySpan;
    // The value axis on whole decades (1, 10, 100 ...), for values above 0
    // that span several of them (a search's distance left).
    bool logarithmicY = false;
    std::optional<ValueSpan> xSpan;  // the time axis of the plots beside it
    // Moments marked on the time axis itself, each a small tick named by
    // its label (the guidance entries): too many for labelled lines. Marks
    // closer than a tick's width share one tick whose tooltip lists them.
    std::vector<PlotMarker> axisMarks;
    // The line under the plot that says what the marks are; none when empty.
    std::string axisMarksLegend;
    double width = 760, height = 280;  // px, the legend line's adds to the height
};

// "<svg ...>...</svg>" with the SVG namespace, usable as a file or inline.
std::string LinePlotSvg(const LinePlot& plot);

// The height LinePlotSvg gives the plot, px.
double LinePlotHeight(const LinePlot& plot);

}  // namespace padsim::report
