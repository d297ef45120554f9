#pragma once
// What every plot of the pages shares: the range its values span, the svg
// element with its background and title, and the frame of grid, box, ticks
// and axis labels around the drawing. A plot scales to the page's width:
// the viewBox keeps its proportions, the width and height are its size as a
// file of its own.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/MapLabels.h"
#include "report/Markup.h"
#include "report/PlotAxes.h"

namespace padsim::report {

// The finite values seen, low to high; empty until one is.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Take(double v) {
        if (!std::isfinite(v)) return;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    bool Empty() const { return low > high; }
};

// Room around the drawing for ticks and labels, px.
struct Margins {
    double left = 70, right = 20, top = 34, bottom = 46;
};

// Values to pixels inside the box, for the axes drawn.
struct Frame {
    double width = 760, height = 280;  // px, the whole svg
    Margins margins;
    Axis x, y;
    double PlotWidth() const { return width - margins.left - margins.right; }
    double PlotHeight() const { return height - margins.top - margins.bottom; }
    double Px(double v) const { return margins.left + (v - x.low) / (x.high - x.low) * PlotWidth(); }
    double Py(double v) const { return margins.top + PlotHeight() - (v - y.low) / (y.high - y.low) * PlotHeight(); }
    double Bottom() const { return margins.top + PlotHeight(); }
    double Right() const { return margins.left + PlotWidth(); }
};

// Opens the svg (class "plot" and any more given), its title, background
// and heading; the caller closes it with Finish.
void OpenPlotSvg(Markup& m, const std::string& id, const std::string& title, double width, double height,
                 const std::string& moreClasses = "", double titleX = Margins{}.left);

// The grey "no data" in the middle of a plot with nothing to draw.
void NoData(Markup& m, double width, double height);

// Grid, box, tick texts and the two axis labels.
void DrawFrame(Markup& m, const Frame& f, const std::string& xLabel, const std::string& yLabel);

// A level worth seeing across the plot (the 100 km of an orbit, a target):
// a line at value y with its label at the right end above the line, or
// where it keeps clear of the texts already there (their boxes in px),
// which then holds its box too.
void DrawLevel(Markup& m, const Frame& f, double y, const std::string& label, const std::string& colour,
               std::vector<LabelBox>& taken);

}  // namespace padsim::report
