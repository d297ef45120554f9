#pragma once
// Labels on a map that do not overlap one another or cover a marked place:
// each beside its place where there is room, else moved up or down the map with a leader line back to its
// place. Text widths are estimated from the font size (the page's sans-serif
// font runs below 0.62 of its size a character), a little wide on purpose.

#include <string>
#include <vector>

namespace padsim::report {

struct LabelBox {
    double left = 0, top = 0, right = 0, bottom = 0;  // px
    bool Overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

struct LabelRequest {
    double x = 0, y = 0;  // px, the place labelled
    std::string text;
    bool below = false;  // tried under its place first (the launch site's)
};

struct PlacedLabel {
    double x = 0, y = 0;       // px, the baseline's start, or its end when endAnchored
    bool endAnchored = false;  // left of its place: text-anchor end
    bool leader = false;       // moved off its place: a line joins them
    LabelBox box;
};

// In the order asked, the earlier ones getting the better places; every
// label stays inside bounds where it fits at all.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelRequest>& requests, const LabelBox& bounds,
                                     double fontSize);

// The estimated width of the text, px.
double TextWidth(const std::string& text, double fontSize);

}  // namespace padsim::report
