/*
 * Draws one or more series as an SVG line plot. The finite values of the series give the ranges,
 * the ranges give two rounded axes, and the position functions built on those axes place the grid,
 * markers, axis marks and lines. The lines come after the grid and markers so that they are
 * painted over them. Markers do not widen the axes; those that fall outside are left out.
 */
#include "report/LinePlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/Markup.h"
#include "report/PlotAxes.h"

namespace padsim::report {

namespace {

constexpr double left = 70, right = 20, top = 34, bottom = 46;

// Starts inside out, so the first finite value sets both ends and a range that took none reports
// itself empty. A single value gives low equal to high, which is not empty.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Take(double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool Empty() const { return low > high; }
};

}  // namespace

std::string LinePlotSvg(const LinePlot& plot) {
    Range xs, ys;
    for (const PlotSeries& s : plot.series) {
        // The x and y values are taken separately, so an x counts towards the range even when its
        // y is NaN and the point is never drawn.
        for (double v : s.x) xs.Take(v);
        for (double v : s.y) ys.Take(v);
    }
    const double w = plot.width, h = plot.height;
    const double plotWidth = w - left - right, plotHeight = h - top - bottom;

    Markup m;
    m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"class", "plot"},
                   {"id", plot.id},
                   {"width", Number(w)},
                   {"height", Number(h)},
                   {"viewBox", "0 0 " + Number(w) + " " + Number(h)},
                   {"font-family", "sans-serif"},
                   {"font-size", "12"}});
    m.Element("title", {}, plot.title);
    m.Empty("rect", {{"x", "0"}, {"y", "0"}, {"width", Number(w)}, {"height", Number(h)}, {"fill", "#ffffff"}});
    m.Element("text", {{"x", Number(left)}, {"y", "20"}, {"font-size", "14"}, {"font-weight", "bold"}}, plot.title);
    if (xs.Empty() || ys.Empty()) {
        m.Element("text", {{"x", Number(w / 2)}, {"y", Number(h / 2)}, {"text-anchor", "middle"}, {"fill", "#777777"}},
                  "no data");
        return m.Finish();
    }
    // The position functions divide by the axis span, so NiceAxis has to return a high above its
    // low even for a constant series.
    const Axis xAxis = NiceAxis(xs.low, xs.high, 8);
    const Axis yAxis = NiceAxis(ys.low, ys.high, 5);
    // Scaled by the axis, not by the data. On a plot 690 wide the plot area is 600, so 25 on an
    // axis from 0 to 100 falls at 70 + 150 = 220.
    auto px = [&](double x) { return left + (x - xAxis.low) / (xAxis.high - xAxis.low) * plotWidth; };
    auto py = [&](double y) { return top + plotHeight - (y - yAxis.low) / (yAxis.high - yAxis.low) * plotHeight; };

    m.Open("g", {{"class", "grid"}, {"stroke", "#e2e2e2"}, {"stroke-width", "1"}});
    for (double t : xAxis.ticks) {
        m.Empty("line",
                {{"x1", Number(px(t))}, {"y1", Number(top)}, {"x2", Number(px(t))}, {"y2", Number(top + plotHeight)}});
    }
    for (double t : yAxis.ticks) {
        m.Empty("line",
                {{"x1", Number(left)}, {"y1", Number(py(t))}, {"x2", Number(left + plotWidth)}, {"y2", Number(py(t))}});
    }
    m.Close();

    m.Open("g", {{"class", "axes"}, {"fill", "#333333"}});
    m.Empty("rect", {{"x", Number(left)},
                     {"y", Number(top)},
                     {"width", Number(plotWidth)},
                     {"height", Number(plotHeight)},
                     {"fill", "none"},
                     {"stroke", "#888888"}});
    for (double t : xAxis.ticks) {
        m.Element("text", {{"x", Number(px(t))}, {"y", Number(top + plotHeight + 16)}, {"text-anchor", "middle"}},
                  TickText(t, xAxis.step));
    }
    for (double t : yAxis.ticks) {
        m.Element("text", {{"x", Number(left - 6)}, {"y", Number(py(t) + 4)}, {"text-anchor", "end"}},
                  TickText(t, yAxis.step));
    }
    m.Element("text", {{"x", Number(left + plotWidth / 2)}, {"y", Number(h - 8)}, {"text-anchor", "middle"}},
              plot.xLabel);
    m.Element("text",
              {{"x", "14"},
               {"y", Number(top + plotHeight / 2)},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 14 " + Number(top + plotHeight / 2) + ")"}},
              plot.yLabel);
    m.Close();

    m.Open("g", {{"class", "markers"}, {"stroke", "#b05a00"}, {"stroke-dasharray", "4 3"}, {"font-size", "10"}});
    // Each line labelled up its side; a label that would overlap the one
    // before moves right by a line's height, so close separations stay legible.
    double lastLabel = -1e9;
    for (const PlotMarker& marker : plot.markers) {
        // Tested against the rounded axis, so a marker slightly past the data can still be shown.
        if (!std::isfinite(marker.x) || marker.x < xAxis.low || marker.x > xAxis.high) continue;
        const double x = px(marker.x);
        m.Open("g", {});
        m.Element("title", {}, marker.label);
        m.Empty("line", {{"x1", Number(x)}, {"y1", Number(top)}, {"x2", Number(x)}, {"y2", Number(top + plotHeight)}});
        if (!marker.label.empty()) {
            // Lines at 100, 104 and 150 get labels at 103, 114 and 153: the second would start at
            // 107 but has to stay 11 clear of the first. This expects markers in rising x; one
            // further left would have its label pushed away from its line.
            const double labelX = std::max(x + 3, lastLabel + 11);
            lastLabel = labelX;
            const double labelY = top + 4;
            m.Element("text",
                      {{"class", "marker-label"},
                       {"x", Number(labelX)},
                       {"y", Number(labelY)},
                       {"transform", "rotate(90 " + Number(labelX) + " " + Number(labelY) + ")"},
                       {"stroke", "none"},
                       {"fill", "#8a4700"}},
                      marker.label);
        }
        m.Close();
    }
    m.Close();

    m.Open("g", {{"class", "axis-marks"}, {"fill", "#2e7d32"}});
    for (const PlotMarker& mark : plot.axisMarks) {
        if (!std::isfinite(mark.x) || mark.x < xAxis.low || mark.x > xAxis.high) continue;
        const double x = px(mark.x), y = top + plotHeight;
        // A small triangle below the axis with its tip on the axis line at the mark's x.
        m.Open("polygon", {{"points", Number(x) + "," + Number(y) + " " + Number(x - 4) + "," + Number(y + 7) + " " +
                                          Number(x + 4) + "," + Number(y + 7)}});
        // The text adds " s" to the value, so axis marks only suit a plot whose x is in seconds.
        m.Element("title", {}, Number(mark.x) + " s: " + mark.label);
        m.Close();
    }
    m.Close();

    m.Open("g", {{"class", "series"}, {"fill", "none"}, {"stroke-width", "1.6"}});
    for (const PlotSeries& s : plot.series) {
        std::string points;
        // With lists of unequal length the surplus values are not drawn, though they have already
        // counted towards the ranges.
        const std::size_t n = std::min(s.x.size(), s.y.size());
        for (std::size_t i = 0; i < n; ++i) {
            // A point that is not finite is left out and its neighbours are joined, so a gap in
            // the data shows as a straight line.
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            if (!points.empty()) points += ' ';
            points += Number(px(s.x[i])) + "," + Number(py(s.y[i]));
        }
        m.Open("polyline", {{"points", points}, {"stroke", s.colour}});
        m.Element("title", {}, s.label);
        m.Close();
    }
    m.Close();
    if (plot.series.size() > 1) {
        m.Open("g", {{"class", "legend"}});
        double x = left + plotWidth;
        // The legend is set from the right edge leftwards, so going through the series backwards
        // makes it read in their order.
        for (auto s = plot.series.rbegin(); s != plot.series.rend(); ++s) {
            m.Element("text", {{"x", Number(x)}, {"y", "20"}, {"text-anchor", "end"}, {"fill", s->colour}}, s->label);
            // The text width is only estimated, at 7 units a byte plus a gap of 12: "speed" moves
            // the next label 47 to the left. A label with characters of several bytes takes more
            // room than it needs.
            x -= 12.0 + 7.0 * static_cast<double>(s->label.size());
        }
        m.Close();
    }
    return m.Finish();
}

}  // namespace padsim::report
