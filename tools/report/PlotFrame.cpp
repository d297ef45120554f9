/*
 * Writes the common parts of a plot into a Markup as SVG. OpenPlotSvg comes first and leaves its
 * element open, so that the other functions add their elements inside it. DrawFrame and DrawLevel
 * turn values into pixels through the same Frame, which keeps grid, ticks and level lines in step.
 * DrawLevel also reads and extends the caller's list of label boxes, so the order of its calls
 * decides which label gets the better place.
 */
#include "report/PlotFrame.h"

#include <algorithm>

namespace padsim::report {

void OpenPlotSvg(Markup& m, const std::string& id, const std::string& title, double width, double height,
                 const std::string& moreClasses, double titleX) {
    m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"class", moreClasses.empty() ? std::string("plot") : "plot " + moreClasses},
                   {"id", id},
                   {"width", Number(width)},
                   {"height", Number(height)},
                   {"viewBox", "0 0 " + Number(width) + " " + Number(height)},
                   {"font-family", "sans-serif"},
                   {"font-size", "12"}});
    m.Element("title", {}, title);
    // SVG paints in document order, so the white background has to come before anything else that
    // is drawn.
    m.Empty("rect",
            {{"x", "0"}, {"y", "0"}, {"width", Number(width)}, {"height", Number(height)}, {"fill", "#ffffff"}});
    m.Element(
        "text",
        {{"class", "plot-title"}, {"x", Number(titleX)}, {"y", "20"}, {"font-size", "14"}, {"font-weight", "bold"}},
        title);
}

void NoData(Markup& m, double width, double height) {
    m.Element("text",
              {{"x", Number(width / 2)}, {"y", Number(height / 2)}, {"text-anchor", "middle"}, {"fill", "#777777"}},
              "no data");
}

// Px and Py divide by the span of their axis, so both axes need high above low. The grid goes in
// before the box and the texts and so lies beneath them.
void DrawFrame(Markup& m, const Frame& f, const std::string& xLabel, const std::string& yLabel) {
    const double left = f.margins.left, top = f.margins.top;
    m.Open("g", {{"class", "grid"}, {"stroke", "#e2e2e2"}, {"stroke-width", "1"}});
    for (double t : f.x.ticks) {
        m.Empty("line",
                {{"x1", Number(f.Px(t))}, {"y1", Number(top)}, {"x2", Number(f.Px(t))}, {"y2", Number(f.Bottom())}});
    }
    for (double t : f.y.ticks) {
        m.Empty("line",
                {{"x1", Number(left)}, {"y1", Number(f.Py(t))}, {"x2", Number(f.Right())}, {"y2", Number(f.Py(t))}});
    }
    m.Close();
    m.Open("g", {{"class", "axes"}, {"fill", "#333333"}});
    // The group's dark fill is meant for the texts; without its own "none" the box would inherit
    // it and cover the grid.
    m.Empty("rect", {{"x", Number(left)},
                     {"y", Number(top)},
                     {"width", Number(f.PlotWidth())},
                     {"height", Number(f.PlotHeight())},
                     {"fill", "none"},
                     {"stroke", "#888888"}});
    for (double t : f.x.ticks) {
        m.Element("text", {{"x", Number(f.Px(t))}, {"y", Number(f.Bottom() + 18)}, {"text-anchor", "middle"}},
                  TickText(f.x, t));
    }
    for (double t : f.y.ticks) {
        // The y of a text is its baseline, so 4 px down puts the figures roughly level with their
        // grid line.
        m.Element("text", {{"x", Number(left - 6)}, {"y", Number(f.Py(t) + 4)}, {"text-anchor", "end"}},
                  TickText(f.y, t));
    }
    m.Element("text", {{"x", Number(left + f.PlotWidth() / 2)}, {"y", Number(f.height - 8)}, {"text-anchor", "middle"}},
              xLabel);
    const double middle = top + f.PlotHeight() / 2;
    // Turned about its own anchor (14, middle), the label reads upwards and stays centred on the
    // box.
    m.Element("text",
              {{"x", "14"},
               {"y", Number(middle)},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 14 " + Number(middle) + ")"}},
              yLabel);
    m.Close();
}

void DrawLevel(Markup& m, const Frame& f, double y, const std::string& label, const std::string& colour,
               std::vector<LabelBox>& taken) {
    // A level off the axis is dropped, not moved to the edge. NaN needs the first test, as both
    // comparisons are false for it.
    if (!std::isfinite(y) || y < f.y.low || y > f.y.high) return;
    const double py = f.Py(y);
    m.Open("g", {{"class", "level"}});
    m.Element("title", {}, label);
    m.Empty("line", {{"x1", Number(f.margins.left)},
                     {"y1", Number(py)},
                     {"x2", Number(f.Right())},
                     {"y2", Number(py)},
                     {"stroke", colour},
                     {"stroke-width", "1.2"},
                     {"stroke-dasharray", "8 4"}});
    if (!label.empty()) {
        constexpr double size = 10;
        const double width = TextWidth(label, size);
        // Above the line from its right end leftwards, then below it.
        struct Place {
            double x, y;
            bool end;
        };
        std::vector<Place> places;
        // The order of the places is the order of preference. With the default frame and a label
        // 100 px wide, x runs from 736 down to 176 in steps of 8, which gives 71 places in each of
        // the two rows.
        for (double labelY : {py - 4, py + size + 2}) {
            for (double x = f.Right() - 4; x - width >= f.margins.left + 4; x -= 8) places.push_back({x, labelY, true});
        }
        // A label too wide for the box gets no place from the loop; this one keeps front() below
        // valid.
        if (places.empty()) places.push_back({f.Right() - 4, py - 4, true});
        // Stays on the first place if every place is taken, so a crowded label overlaps but is not
        // lost. The pointer holds because places no longer grows.
        const Place* chosen = &places.front();
        for (const Place& place : places) {
            const double start = place.end ? place.x - width : place.x;
            // The box reaches from the text size above the baseline to 3 px below it, for
            // descenders, with 1 px to spare at each side.
            const LabelBox box{start - 1, place.y - size, start + width + 1, place.y + 3};
            if (std::none_of(taken.begin(), taken.end(), [&](const LabelBox& t) { return t.Overlaps(box); })) {
                chosen = &place;
                break;
            }
        }
        const double start = chosen->end ? chosen->x - width : chosen->x;
        // The same box as the one tested, kept so that labels placed later with this list avoid
        // it.
        taken.push_back({start - 1, chosen->y - size, start + width + 1, chosen->y + 3});
        m.Element("text",
                  {{"class", "level-label"},
                   {"x", Number(chosen->x)},
                   {"y", Number(chosen->y)},
                   {"text-anchor", chosen->end ? "end" : "start"},
                   {"font-size", Number(size)},
                   {"fill", colour}},
                  label);
    }
    m.Close();
}

}  // namespace padsim::report
