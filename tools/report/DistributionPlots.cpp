/*
 * Builds each plot as SVG text in one pass over a Markup. The finite values, and the nominal
 * flight where there is one, set a range first, then lines or levels may widen it; an empty range
 * ends early with a titled plot that says there is no data. Otherwise the range becomes the axes
 * of a Frame, whose Px and Py turn values into pixels for everything drawn afterwards. What is
 * drawn later lies on top, so the marks of the nominal flight come after the bars and points.
 */
#include "report/DistributionPlots.h"

#include <algorithm>
#include <cmath>

#include "report/Markup.h"
#include "report/PlotFrame.h"

namespace padsim::report {

namespace {

constexpr const char* nominalColour = "#b05a00";

// A line's value joins the range when that at most doubles it: the line
// shows where the values stand against it without squashing their spread.
void TakeLine(Range& range, double value) {
    // An empty range stays empty, so a line alone never makes a plot. With values from 80 to 120
    // (a span of 40), a line at 150 makes 70 and joins, while one at 170 makes 90, over the 80
    // allowed, and leaves the range as it was. Each line is tried against the range as widened by
    // those before it.
    if (range.Empty() || !std::isfinite(value)) return;
    Range wider = range;
    wider.Take(value);
    if (wider.high - wider.low <= 2 * (range.high - range.low)) range = wider;
}

// What a plot leaves out, on the line under its title.
void Note(Markup& m, const std::string& note) {
    if (note.empty()) return;
    m.Element(
        "text",
        {{"class", "plot-note"}, {"x", Number(Margins{}.left)}, {"y", "35"}, {"font-size", "10"}, {"fill", "#555555"}},
        note);
}

// The note sits at y 35, so a plot that has one starts its frame 10 px lower to make room for it.
Frame FrameOf(double width, double height, const Axis& x, const Axis& y, bool withNote) {
    Frame f;
    f.width = width;
    f.height = height;
    if (withNote) f.margins.top += 10;
    f.x = x;
    f.y = y;
    return f;
}

}  // namespace

std::string HistogramSvg(const Histogram& given) {
    // Stacked: the groups' values are the plot's, and each bar is split
    // by group below.
    Histogram hist = given;
    // Pooling the groups here lets the range and the bin counts below cover the whole stack, so
    // the tallest stack sets the height of the axis.
    if (!hist.groups.empty()) {
        hist.values.clear();
        for (const HistogramGroup& g : hist.groups)
            hist.values.insert(hist.values.end(), g.values.begin(), g.values.end());
    }
    Range xs;
    for (double v : hist.values) xs.Take(v);
    // Unlike the lines, the nominal flight joins the range however far off it is.
    if (hist.hasNominal) xs.Take(hist.nominal);
    for (const PlotMarker& line : hist.lines) TakeLine(xs, line.x);
    Markup m;
    OpenPlotSvg(m, hist.id, hist.title, hist.width, hist.height);
    Note(m, hist.note);
    if (xs.Empty()) {
        NoData(m, hist.width, hist.height);
        return m.Finish();
    }
    // The y axis stays at its default for now: its height depends on the fullest bin, and the bins
    // are cut from the x axis, not from the raw range of the values.
    Frame f = FrameOf(hist.width, hist.height, NiceAxis(xs.low, xs.high, 8), {}, !hist.note.empty());
    const int bins = std::max(1, hist.bins);
    const double binWidth = (f.x.high - f.x.low) / bins;
    std::vector<std::size_t> counts(static_cast<std::size_t>(bins), 0);
    for (double v : hist.values) {
        if (!std::isfinite(v)) continue;
        // On an axis from 0 to 100 with 20 bins, 37 falls in bin 7; 100 itself gives 20 and is
        // clamped into the last bin, 19. The check for finite values must come first, since
        // casting a NaN to int is undefined.
        const int bin = std::clamp(static_cast<int>(std::floor((v - f.x.low) / binWidth)), 0, bins - 1);
        ++counts[static_cast<std::size_t>(bin)];
    }
    const std::size_t most = *std::max_element(counts.begin(), counts.end());
    // At least 1, so the axis keeps a height when no value was counted, as when the nominal flight
    // alone gave the range.
    f.y = NiceAxis(0, static_cast<double>(std::max<std::size_t>(most, 1)), 5);
    DrawFrame(m, f, hist.xLabel, "runs");

    // The same rule as for the counts above; if the two differed, the stacks would no longer match
    // the axis.
    const auto binOf = [&](double v) {
        return static_cast<std::size_t>(
            std::clamp(static_cast<int>(std::floor((v - f.x.low) / binWidth)), 0, bins - 1));
    };
    m.Open("g", {{"class", "bars"}, {"fill", "#1f5fa8"}});
    std::vector<std::size_t> below(static_cast<std::size_t>(bins), 0);  // runs already stacked in each bin
    for (const HistogramGroup& g : hist.groups) {
        std::vector<std::size_t> own(static_cast<std::size_t>(bins), 0);
        for (double v : g.values) {
            if (std::isfinite(v)) ++own[binOf(v)];
        }
        for (int b = 0; b < bins; ++b) {
            const auto i = static_cast<std::size_t>(b);
            if (own[i] == 0) continue;
            const double x0 = f.Px(f.x.low + b * binWidth), x1 = f.Px(f.x.low + (b + 1) * binWidth);
            // The bar starts where the groups before it ended, so below is raised only after both
            // edges are taken: 3 runs and then 2 give bars from 0 to 3 and from 3 to 5.
            const double y0 = f.Py(static_cast<double>(below[i])), y1 = f.Py(static_cast<double>(below[i] + own[i]));
            below[i] += own[i];
            // SVG's y grows downward, so the rectangle hangs from its upper edge y1. One pixel is
            // left as a gap between bars, and the 0.5 keeps very narrow ones visible.
            m.Open("rect", {{"x", Number(x0)},
                            {"y", Number(y1)},
                            {"width", Number(std::max(0.5, x1 - x0 - 1))},
                            {"height", Number(y0 - y1)},
                            {"fill", g.colour}});
            m.Element("title", {},
                      std::to_string(own[i]) + " runs " + g.label + " from " +
                          TickText(f.x.low + b * binWidth, binWidth / 10));
            m.Close();
        }
    }
    // Runs only without groups; these bars take the blue fill of the enclosing element.
    for (int b = 0; hist.groups.empty() && b < bins; ++b) {
        const std::size_t count = counts[static_cast<std::size_t>(b)];
        if (count == 0) continue;
        const double x0 = f.Px(f.x.low + b * binWidth), x1 = f.Px(f.x.low + (b + 1) * binWidth);
        const double y = f.Py(static_cast<double>(count));
        m.Open("rect", {{"x", Number(x0)},
                        {"y", Number(y)},
                        {"width", Number(std::max(0.5, x1 - x0 - 1))},
                        {"height", Number(f.Bottom() - y)}});
        m.Element("title", {}, std::to_string(count) + " runs from " + TickText(f.x.low + b * binWidth, binWidth / 10));
        m.Close();
    }
    m.Close();
    if (!hist.groups.empty()) {
        m.Open("g", {{"class", "legend"}, {"font-size", "10"}});
        double x = f.Right();
        // Laid out from the right edge leftward, hence the reverse order, which leaves the groups
        // reading left to right. Widths are estimated at 6 px a character: "orbit" takes 14 + 30 =
        // 44 px.
        for (auto g = hist.groups.rbegin(); g != hist.groups.rend(); ++g) {
            x -= 14 + 6.0 * static_cast<double>(g->label.size());
            m.Empty("rect", {{"x", Number(x)}, {"y", "8"}, {"width", "9"}, {"height", "9"}, {"fill", g->colour}});
            m.Element("text", {{"x", Number(x + 12)}, {"y", "16"}, {"fill", "#333333"}}, g->label);
        }
        m.Close();
    }
    // The lines labelled at their top, alternately left and right of the
    // line so that two close ones keep their labels apart.
    m.Open("g", {{"class", "lines"}, {"font-size", "10"}});
    for (std::size_t i = 0; i < hist.lines.size(); ++i) {
        const PlotMarker& line = hist.lines[i];
        // A line that TakeLine kept out of the range may lie beyond the axis and is then not
        // drawn.
        if (!std::isfinite(line.x) || line.x < f.x.low || line.x > f.x.high) continue;
        const double x = f.Px(line.x);
        m.Open("g", {});
        m.Element("title", {}, line.label);
        m.Empty("line", {{"x1", Number(x)},
                         {"y1", Number(f.margins.top)},
                         {"x2", Number(x)},
                         {"y2", Number(f.Bottom())},
                         {"stroke", "#555555"},
                         {"stroke-dasharray", "8 4"}});
        // The label runs toward the middle of the plot, so the side depends on the half the line
        // stands in. The index only alternates the row, 12 or 24 px below the top.
        const bool toLeft = x > f.margins.left + f.PlotWidth() / 2;
        m.Element("text",
                  {{"class", "level-label"},
                   {"x", Number(toLeft ? x - 4 : x + 4)},
                   {"y", Number(f.margins.top + 12 + 12 * static_cast<double>(i % 2))},
                   {"text-anchor", toLeft ? "end" : "start"},
                   {"fill", "#555555"}},
                  line.label);
        m.Close();
    }
    m.Close();
    if (hist.hasNominal && std::isfinite(hist.nominal)) {
        const double x = f.Px(hist.nominal);
        m.Open("g",
               {{"class", "nominal"}, {"stroke", nominalColour}, {"stroke-dasharray", "4 3"}, {"stroke-width", "1.6"}});
        m.Element("title", {}, "nominal flight");
        m.Empty("line",
                {{"x1", Number(x)}, {"y1", Number(f.margins.top)}, {"x2", Number(x)}, {"y2", Number(f.Bottom())}});
        m.Close();
    }
    return m.Finish();
}

std::string ScatterSvg(const Scatter& s) {
    Range xs, ys;
    for (const ScatterGroup& g : s.groups) {
        for (std::size_t i = 0; i < std::min(g.x.size(), g.y.size()); ++i) {
            // A point needs both coordinates; dropping it whole keeps its one good value from
            // stretching an axis. The drawing loop below applies the same test.
            if (!std::isfinite(g.x[i]) || !std::isfinite(g.y[i])) continue;
            xs.Take(g.x[i]);
            ys.Take(g.y[i]);
        }
    }
    if (s.hasNominal && std::isfinite(s.nominalX) && std::isfinite(s.nominalY)) {
        xs.Take(s.nominalX);
        ys.Take(s.nominalY);
    }
    for (const PlotLevel& level : s.levels) TakeLine(ys, level.y);
    Markup m;
    OpenPlotSvg(m, s.id, s.title, s.width, s.height);
    Note(m, s.note);
    if (xs.Empty() || ys.Empty()) {
        NoData(m, s.width, s.height);
        return m.Finish();
    }
    const Frame f =
        FrameOf(s.width, s.height, NiceAxis(xs.low, xs.high, 8), NiceAxis(ys.low, ys.high, 6), !s.note.empty());
    DrawFrame(m, f, s.xLabel, s.yLabel);
    m.Open("g", {{"class", "levels"}});
    std::vector<LabelBox> taken;
    for (const PlotLevel& level : s.levels) DrawLevel(m, f, level.y, level.label, level.colour, taken);
    m.Close();
    for (const ScatterGroup& g : s.groups) {
        m.Open("g", {{"class", "points"}, {"fill", g.colour}, {"fill-opacity", "0.6"}});
        m.Element("title", {}, g.label);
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
    double x = f.Right();
    std::vector<std::pair<std::string, std::string>> entries;
    for (const ScatterGroup& g : s.groups) {
        if (!g.x.empty()) entries.emplace_back(g.label, g.colour);
    }
    if (s.hasNominal) entries.emplace_back("nominal (ring)", nominalColour);
    // Placed from the right like the histogram's legend, but here x is the right end of each text,
    // and the step comes after it: 12 + 35 = 47 px for "orbit".
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        m.Element("text", {{"x", Number(x)}, {"y", "20"}, {"text-anchor", "end"}, {"fill", e->second}}, e->first);
        x -= 12.0 + 7.0 * static_cast<double>(e->first.size());
    }
    m.Close();
    return m.Finish();
}

}  // namespace padsim::report
