/*
 * Draws a histogram or a scatter plot and returns it as SVG text. Both functions first gather the
 * range of the finite values and stop with a "no data" picture when there are none. Otherwise they
 * make axes from the ranges, draw the shared frame, then the data and last the mark of the nominal
 * flight. All positions inside the plot go through Frame's Px and Py, so grid, data and mark share
 * one scale. SVG paints later elements over earlier ones, so the order of the calls on the Markup
 * decides what lies on top.
 */
#include "report/DistributionPlots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/Markup.h"
#include "report/PlotAxes.h"

namespace padsim::report {

namespace {

// Margins around the plot area in SVG units, with room for the title above and for numbers and
// labels at the left and below. A picture of 640 by 400 keeps a plot area of 550 by 320.
constexpr double left = 70, right = 20, top = 34, bottom = 46;
constexpr const char* nominalColour = "#b05a00";

// Starts with low above high, which marks it as empty; the first finite value sets both. One
// single value gives low equal to high and counts as not empty.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Take(double v) {
        // An infinite value would stretch the axis without end, and a NaN has no place on it, so
        // both are left out.
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool Empty() const { return low > high; }
};

// The frame every plot here shares: the svg element, background, title,
// grid, box, ticks and axis labels; closes nothing but the grid and axes.
struct Frame {
    double w, h, plotWidth, plotHeight;
    Axis x, y;
    // Maps the axis linearly onto the plot's width: on an axis from 0 to 10 and a width of 550,
    // the value 5 lies at 70 + 275 = 345. Both functions divide by the axis's length, so high must
    // differ from low.
    double Px(double v) const { return left + (v - x.low) / (x.high - x.low) * plotWidth; }
    // SVG's y grows downwards, so the value is subtracted from the bottom edge: on an axis from 0
    // to 20 and a height of 320, the value 5 lies at 354 - 80 = 274.
    double Py(double v) const { return top + plotHeight - (v - y.low) / (y.high - y.low) * plotHeight; }
};

// Leaves the svg element open for the caller to fill, and each plot ends with Finish(). The title
// is written twice: as the element browsers show as a tooltip, and as visible text.
void OpenSvg(Markup& m, const std::string& id, const std::string& title, double w, double h) {
    m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"class", "plot"},
                   {"id", id},
                   {"width", Number(w)},
                   {"height", Number(h)},
                   {"viewBox", "0 0 " + Number(w) + " " + Number(h)},
                   {"font-family", "sans-serif"},
                   {"font-size", "12"}});
    m.Element("title", {}, title);
    m.Empty("rect", {{"x", "0"}, {"y", "0"}, {"width", Number(w)}, {"height", Number(h)}, {"fill", "#ffffff"}});
    m.Element("text", {{"x", Number(left)}, {"y", "20"}, {"font-size", "14"}, {"font-weight", "bold"}}, title);
}

void NoData(Markup& m, double w, double h) {
    m.Element("text", {{"x", Number(w / 2)}, {"y", Number(h / 2)}, {"text-anchor", "middle"}, {"fill", "#777777"}},
              "no data");
}

void DrawFrame(Markup& m, const Frame& f, const std::string& xLabel, const std::string& yLabel) {
    // The grid comes first so that the box, the bars and the points lie over its lines.
    m.Open("g", {{"class", "grid"}, {"stroke", "#e2e2e2"}, {"stroke-width", "1"}});
    for (double t : f.x.ticks) {
        m.Empty("line", {{"x1", Number(f.Px(t))},
                         {"y1", Number(top)},
                         {"x2", Number(f.Px(t))},
                         {"y2", Number(top + f.plotHeight)}});
    }
    for (double t : f.y.ticks) {
        m.Empty("line", {{"x1", Number(left)},
                         {"y1", Number(f.Py(t))},
                         {"x2", Number(left + f.plotWidth)},
                         {"y2", Number(f.Py(t))}});
    }
    m.Close();
    m.Open("g", {{"class", "axes"}, {"fill", "#333333"}});
    m.Empty("rect", {{"x", Number(left)},
                     {"y", Number(top)},
                     {"width", Number(f.plotWidth)},
                     {"height", Number(f.plotHeight)},
                     {"fill", "none"},
                     {"stroke", "#888888"}});
    for (double t : f.x.ticks) {
        m.Element("text", {{"x", Number(f.Px(t))}, {"y", Number(top + f.plotHeight + 16)}, {"text-anchor", "middle"}},
                  TickText(t, f.x.step));
    }
    for (double t : f.y.ticks) {
        // Text is placed by its baseline, so 4 units down bring the number about level with its
        // grid line.
        m.Element("text", {{"x", Number(left - 6)}, {"y", Number(f.Py(t) + 4)}, {"text-anchor", "end"}},
                  TickText(t, f.y.step));
    }
    m.Element("text", {{"x", Number(left + f.plotWidth / 2)}, {"y", Number(f.h - 8)}, {"text-anchor", "middle"}},
              xLabel);
    // Turned by -90 degrees about its own anchor, so it reads upwards and stays centred on the
    // plot's height. The anchor's position stands in both the attributes and the transform, and
    // the two must stay equal.
    m.Element("text",
              {{"x", "14"},
               {"y", Number(top + f.plotHeight / 2)},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 14 " + Number(top + f.plotHeight / 2) + ")"}},
              yLabel);
    m.Close();
}

}  // namespace

std::string HistogramSvg(const Histogram& hist) {
    Range xs;
    for (double v : hist.values) xs.Take(v);
    // Taking in the nominal value keeps its line inside the plot even when it lies outside all the
    // runs.
    if (hist.hasNominal) xs.Take(hist.nominal);
    Markup m;
    OpenSvg(m, hist.id, hist.title, hist.width, hist.height);
    if (xs.Empty()) {
        NoData(m, hist.width, hist.height);
        return m.Finish();
    }
    // The y axis is left empty for now: it depends on the fullest bin, and the bins need the x
    // axis first.
    Frame f{
        hist.width, hist.height, hist.width - left - right, hist.height - top - bottom, NiceAxis(xs.low, xs.high, 8),
        {}};
    // At least one bin, or the width below would be a division by zero and the search for the
    // largest count would have nothing to point to.
    const int bins = std::max(1, hist.bins);
    const double binWidth = (f.x.high - f.x.low) / bins;
    std::vector<std::size_t> counts(static_cast<std::size_t>(bins), 0);
    for (double v : hist.values) {
        if (!std::isfinite(v)) continue;
        // Bins are half open, so a value on the upper end of the axis would fall one past the last
        // and is clamped back. On an axis from 0 to 10 with 5 bins, 7.3 goes to bin 3, and 10
        // gives 5 and is put in bin 4.
        const int bin = std::clamp(static_cast<int>(std::floor((v - f.x.low) / binWidth)), 0, bins - 1);
        ++counts[static_cast<std::size_t>(bin)];
    }
    const std::size_t most = *std::max_element(counts.begin(), counts.end());
    // When only the nominal value is finite, every count is 0; the 1 still gives the axis a
    // length.
    f.y = NiceAxis(0, static_cast<double>(std::max<std::size_t>(most, 1)), 5);
    DrawFrame(m, f, hist.xLabel, "runs");

    m.Open("g", {{"class", "bars"}, {"fill", "#1f5fa8"}});
    for (int b = 0; b < bins; ++b) {
        const std::size_t count = counts[static_cast<std::size_t>(b)];
        if (count == 0) continue;
        const double x0 = f.Px(f.x.low + b * binWidth), x1 = f.Px(f.x.low + (b + 1) * binWidth);
        const double y = f.Py(static_cast<double>(count));
        // One unit is taken off the width to leave a gap between neighbours, but never so much
        // that a narrow bar vanishes: 27.5 becomes 26.5, and 1.2 becomes 0.5. The height runs from
        // the count down to the plot's bottom edge.
        m.Open("rect", {{"x", Number(x0)},
                        {"y", Number(y)},
                        {"width", Number(std::max(0.5, x1 - x0 - 1))},
                        {"height", Number(top + f.plotHeight - y)}});
        m.Element("title", {}, std::to_string(count) + " runs from " + TickText(f.x.low + b * binWidth, binWidth / 10));
        m.Close();
    }
    m.Close();
    // A nominal value that is not finite has no position, so the histogram is then drawn without
    // the line.
    if (hist.hasNominal && std::isfinite(hist.nominal)) {
        const double x = f.Px(hist.nominal);
        m.Open("g",
               {{"class", "nominal"}, {"stroke", nominalColour}, {"stroke-dasharray", "4 3"}, {"stroke-width", "1.6"}});
        m.Element("title", {}, "nominal flight");
        m.Empty("line",
                {{"x1", Number(x)}, {"y1", Number(top)}, {"x2", Number(x)}, {"y2", Number(top + f.plotHeight)}});
        m.Close();
    }
    return m.Finish();
}

std::string ScatterSvg(const Scatter& s) {
    Range xs, ys;
    for (const ScatterGroup& g : s.groups) {
        // Lists of unequal length are read up to the shorter one. A pair with one bad coordinate
        // is dropped whole, so that its good half does not widen an axis for a point that is not
        // drawn.
        for (std::size_t i = 0; i < std::min(g.x.size(), g.y.size()); ++i) {
            if (!std::isfinite(g.x[i]) || !std::isfinite(g.y[i])) continue;
            xs.Take(g.x[i]);
            ys.Take(g.y[i]);
        }
    }
    // Both coordinates must be finite, the same condition as for drawing the ring below, so the
    // axes make room for it exactly when it is drawn.
    if (s.hasNominal && std::isfinite(s.nominalX) && std::isfinite(s.nominalY)) {
        xs.Take(s.nominalX);
        ys.Take(s.nominalY);
    }
    Markup m;
    OpenSvg(m, s.id, s.title, s.width, s.height);
    if (xs.Empty() || ys.Empty()) {
        NoData(m, s.width, s.height);
        return m.Finish();
    }
    const Frame f{s.width,
                  s.height,
                  s.width - left - right,
                  s.height - top - bottom,
                  NiceAxis(xs.low, xs.high, 8),
                  NiceAxis(ys.low, ys.high, 6)};
    DrawFrame(m, f, s.xLabel, s.yLabel);
    for (const ScatterGroup& g : s.groups) {
        m.Open("g", {{"class", "points"}, {"fill", g.colour}, {"fill-opacity", "0.6"}});
        m.Element("title", {}, g.label);
        // Skips the same pairs as the loop that gathered the ranges. The two must stay alike, or a
        // point could be drawn that the axes were not made for.
        for (std::size_t i = 0; i < std::min(g.x.size(), g.y.size()); ++i) {
            if (!std::isfinite(g.x[i]) || !std::isfinite(g.y[i])) continue;
            m.Empty("circle", {{"cx", Number(f.Px(g.x[i]))}, {"cy", Number(f.Py(g.y[i]))}, {"r", "2"}});
        }
        m.Close();
    }
    if (s.hasNominal && std::isfinite(s.nominalX) && std::isfinite(s.nominalY)) {
        m.Open("g", {{"class", "nominal"}, {"fill", "none"}, {"stroke", nominalColour}, {"stroke-width", "2"}});
        m.Element("title", {}, "nominal flight");
        m.Empty("circle", {{"cx", Number(f.Px(s.nominalX))}, {"cy", Number(f.Py(s.nominalY))}, {"r", "7"}});
        m.Close();
    }
    m.Open("g", {{"class", "legend"}});
    // The legend shares the title's line and is built leftwards from the plot's right edge, each
    // text ending at x.
    double x = left + f.plotWidth;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const ScatterGroup& g : s.groups) {
        // A group without x values gets no entry.
        if (!g.x.empty()) entries.emplace_back(g.label, g.colour);
    }
    if (s.hasNominal) entries.emplace_back("nominal (ring)", nominalColour);
    // Walked backwards because the first text placed stands furthest right; read from left to
    // right, the groups keep their order and the nominal flight comes last.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        m.Element("text", {{"x", Number(x)}, {"y", "20"}, {"text-anchor", "end"}, {"fill", e->second}}, e->first);
        // The width of a text is estimated as 7 units per byte plus a gap of 12: "nominal (ring)"
        // has 14 characters and moves the next text 110 units to the left. Characters of several
        // bytes count more than once and only widen the gap.
        x -= 12.0 + 7.0 * static_cast<double>(e->first.size());
    }
    m.Close();
    return m.Finish();
}

}  // namespace padsim::report
