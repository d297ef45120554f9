#include "report/LinePlot.h"

#include <algorithm>
#include <cmath>

#include "report/MapLabels.h"
#include "report/Markup.h"
#include "report/PlotFrame.h"

namespace padsim::report {

namespace {

constexpr double legendLine = 18;    // px added under the plot for the marks' legend
constexpr double markHalfWidth = 4;  // px, half the base of an axis mark

bool WithMarksLegend(const LinePlot& plot) { return !plot.axisMarksLegend.empty() && !plot.axisMarks.empty(); }

// A mark's tooltip names at most this many entries and counts the rest: a
// guidance file with thousands of entries due at one time would otherwise
// repeat them all in every time plot, megabytes of page no one can read.
constexpr int listedPerMark = 12;

// Axis marks within a mark's width of each other, as one mark listing all.
struct MarkGroup {
    double x = 0;  // px of the first
    std::string tooltip;
    int entries = 1;
};

std::vector<MarkGroup> GroupMarks(const LinePlot& plot, const Frame& f) {
    std::vector<MarkGroup> groups;
    for (const PlotMarker& mark : plot.axisMarks) {
        if (!std::isfinite(mark.x) || mark.x < f.x.low || mark.x > f.x.high) continue;
        const double x = f.Px(mark.x);
        if (!groups.empty() && x - groups.back().x < 2 * markHalfWidth) {
            MarkGroup& group = groups.back();
            if (group.entries++ < listedPerMark) group.tooltip += "\n" + mark.label;
        } else {
            groups.push_back({x, mark.label});
        }
    }
    for (MarkGroup& group : groups) {
        if (group.entries > listedPerMark) {
            group.tooltip += "\n… and " + std::to_string(group.entries - listedPerMark) + " more";
        }
    }
    return groups;
}

}  // namespace

double LinePlotHeight(const LinePlot& plot) { return plot.height + (WithMarksLegend(plot) ? legendLine : 0); }

namespace {

// The plot with its values as decimal logarithms, for a logarithmic value
// axis: a value at or below 0 has no place on it and is left out.
LinePlot InLogarithms(const LinePlot& plot) {
    LinePlot log = plot;
    log.logarithmicY = false;
    const auto logOf = [](double v) { return v > 0 ? std::log10(v) : NAN; };
    for (PlotSeries& s : log.series) {
        for (double& y : s.y) y = logOf(y);
    }
    for (PlotLevel& level : log.levels) level.y = logOf(level.y);
    if (log.ySpan) log.ySpan = ValueSpan{logOf(log.ySpan->low), logOf(log.ySpan->high)};
    return log;
}

}  // namespace

std::string LinePlotSvg(const LinePlot& given) {
    const LinePlot& plot = given.logarithmicY ? InLogarithms(given) : given;
    Range xs, ys;
    for (const PlotSeries& s : plot.series) {
        const std::size_t n = std::min(s.x.size(), s.y.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            xs.Take(s.x[i]);
            ys.Take(s.y[i]);
        }
    }
    const double w = plot.width, h = LinePlotHeight(plot);
    Markup m;
    OpenPlotSvg(m, plot.id, plot.title, w, h);
    if (xs.Empty() || ys.Empty()) {
        NoData(m, w, h);
        return m.Finish();
    }
    Frame f;
    f.width = w;
    f.height = plot.height;
    // The legend beside the title when both fit on its line, else under it.
    double legendWidth = 0;
    if (plot.series.size() > 1) {
        for (const PlotSeries& s : plot.series) legendWidth += 12.0 + TextWidth(s.label, 12);
    }
    const double titleWidth = TextWidth(plot.title, 14) * 1.1;  // bold
    const bool legendRow = legendWidth > 0 && f.margins.left + titleWidth + 16 + legendWidth > f.Right();
    if (legendRow) f.margins.top += 16;
    f.x = plot.xSpan ? NiceAxis(plot.xSpan->low, plot.xSpan->high, 8) : NiceAxis(xs.low, xs.high, 8);
    f.y = plot.ySpan ? NiceAxis(plot.ySpan->low, plot.ySpan->high, 5) : NiceAxis(ys.low, ys.high, 5);
    if (given.logarithmicY) {
        const double low = plot.ySpan ? plot.ySpan->low : ys.low, high = plot.ySpan ? plot.ySpan->high : ys.high;
        f.y = DecadeAxis(std::pow(10.0, low), std::pow(10.0, high));
    }
    const double top = f.margins.top, bottom = f.Bottom();
    DrawFrame(m, f, plot.xLabel, plot.yLabel);

    m.Open("g", {{"class", "markers"}, {"stroke", "#b05a00"}, {"stroke-dasharray", "4 3"}, {"font-size", "10"}});
    // Each line labelled up its side; a label that would overlap the one
    // before moves right by a line's height, so close separations stay legible.
    double lastLabel = -1e9;
    std::vector<LabelBox> taken;  // the marker labels' boxes, for the levels' labels to keep clear of
    for (const PlotMarker& marker : plot.markers) {
        if (!std::isfinite(marker.x) || marker.x < f.x.low || marker.x > f.x.high) continue;
        const double x = f.Px(marker.x);
        m.Open("g", {});
        m.Element("title", {}, marker.label);
        m.Empty("line", {{"x1", Number(x)}, {"y1", Number(top)}, {"x2", Number(x)}, {"y2", Number(bottom)}});
        if (!marker.label.empty()) {
            const double labelX = std::max(x + 3, lastLabel + 11);
            lastLabel = labelX;
            const double labelY = top + 4;
            // Turned a quarter clockwise: the text runs down, its letters right of x.
            taken.push_back({labelX - 3, labelY, labelX + 9, labelY + TextWidth(marker.label, 9)});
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

    m.Open("g", {{"class", "levels"}});
    for (const PlotLevel& level : plot.levels) DrawLevel(m, f, level.y, level.label, level.colour, taken);
    m.Close();

    const std::vector<MarkGroup> marks = GroupMarks(plot, f);
    m.Open("g", {{"class", "axis-marks"}, {"fill", "#2e7d32"}});
    for (const MarkGroup& mark : marks) {
        const double x = mark.x, y = bottom;
        m.Open("polygon", {{"points", Number(x) + "," + Number(y) + " " + Number(x - markHalfWidth) + "," +
                                          Number(y + 7) + " " + Number(x + markHalfWidth) + "," + Number(y + 7)}});
        m.Element("title", {}, mark.tooltip);
        m.Close();
    }
    m.Close();

    // The series inside a viewport of the box: a fixed span cuts them there.
    const std::string box =
        Number(f.margins.left) + " " + Number(top) + " " + Number(f.PlotWidth()) + " " + Number(f.PlotHeight());
    m.Open("svg", {{"x", Number(f.margins.left)},
                   {"y", Number(top)},
                   {"width", Number(f.PlotWidth())},
                   {"height", Number(f.PlotHeight())},
                   {"viewBox", box},
                   {"overflow", "hidden"}});
    m.Open("g", {{"class", "series"}, {"fill", "none"}, {"stroke-width", "1.6"}});
    for (const PlotSeries& s : plot.series) {
        std::string points;
        const std::size_t n = std::min(s.x.size(), s.y.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            if (!points.empty()) points += ' ';
            // Far outside the box a point only needs to stay outside it.
            const double y = std::clamp(f.Py(s.y[i]), top - f.PlotHeight(), bottom + f.PlotHeight());
            AppendNumber(points, f.Px(s.x[i]));
            points += ',';
            AppendNumber(points, y);
        }
        m.Open("polyline", {{"points", points}, {"stroke", s.colour}});
        m.Element("title", {}, s.label);
        m.Close();
        // A line of one point draws nothing: a dot shows it.
        if (!points.empty() && points.find(' ') == std::string::npos) {
            const std::size_t comma = points.find(',');
            m.Empty("circle", {{"cx", points.substr(0, comma)},
                               {"cy", points.substr(comma + 1)},
                               {"r", "2.5"},
                               {"fill", s.colour},
                               {"stroke", "none"}});
        }
    }
    m.Close();
    m.Close();
    if (plot.series.size() > 1) {
        m.Open("g", {{"class", "legend"}});
        double x = f.Right();
        const std::string y = legendRow ? "38" : "20";
        for (auto s = plot.series.rbegin(); s != plot.series.rend(); ++s) {
            m.Element("text", {{"x", Number(x)}, {"y", y}, {"text-anchor", "end"}, {"fill", s->colour}}, s->label);
            x -= 12.0 + TextWidth(s->label, 12);
        }
        m.Close();
    }
    if (WithMarksLegend(plot)) {
        const double y = plot.height + 6;
        m.Open("g", {{"class", "marks-legend"}, {"font-size", "11"}, {"fill", "#333333"}});
        const double x = f.margins.left;
        m.Empty("polygon", {{"points", Number(x) + "," + Number(y - 8) + " " + Number(x - markHalfWidth) + "," +
                                           Number(y - 1) + " " + Number(x + markHalfWidth) + "," + Number(y - 1)},
                            {"fill", "#2e7d32"}});
        m.Element("text", {{"x", Number(x + 8)}, {"y", Number(y)}}, plot.axisMarksLegend);
        m.Close();
    }
    return m.Finish();
}

}  // namespace padsim::report
