#include "report/MapLabels.h"

#include <algorithm>
#include <cmath>

namespace padsim::report {

namespace {

constexpr double characterWidth = 0.62;  // of the font size
constexpr double gap = 6;                // px between a place and its label
constexpr int steps = 16;                // moves up and down tried, a line each
constexpr int columns = 3;               // of labels beside a crowded place
constexpr double markRadius = 5;         // px, a marked place's half size

// x: the baseline's start, or its end for a label left of its place.
LabelBox BoxAt(double x, double y, bool endAnchored, double width, double fontSize) {
    const double start = endAnchored ? x - width : x;
    return {start - 1, y - fontSize * 0.85 - 1, start + width + 1, y + fontSize * 0.3 + 1};
}

bool Inside(const LabelBox& box, const LabelBox& bounds) {
    return box.left >= bounds.left && box.right <= bounds.right && box.top >= bounds.top && box.bottom <= bounds.bottom;
}

}  // namespace

double TextWidth(const std::string& text, double fontSize) {
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;  // UTF-8 starts
    return static_cast<double>(characters) * fontSize * characterWidth;
}

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelRequest>& requests, const LabelBox& bounds,
                                     double fontSize) {
    std::vector<PlacedLabel> placed;
    // No label covers a place marked, its own or another's.
    std::vector<LabelBox> taken;
    for (const LabelRequest& r : requests)
        taken.push_back({r.x - markRadius, r.y - markRadius, r.x + markRadius, r.y + markRadius});
    const double line = fontSize + 4;
    for (const LabelRequest& r : requests) {
        const double width = TextWidth(r.text, fontSize);
        const double rightX = r.x + gap, leftX = r.x - gap;
        const double aboveY = r.y - gap, belowY = r.y + gap + fontSize * 0.8;
        // Beside the place first, then further up or down with a leader.
        struct Candidate {
            double x, y;
            bool endAnchored, leader;
        };
        std::vector<Candidate> candidates;
        const double firstY = r.below ? belowY : aboveY, secondY = r.below ? aboveY : belowY;
        for (double y : {firstY, secondY}) {
            candidates.push_back({rightX, y, false, false});
            candidates.push_back({leftX, y, true, false});
        }
        // Further off, a column of labels at a time beside the first.
        for (int column = 0; column < columns; ++column) {
            const double shift = gap + column * (width + 2 * gap);
            for (int k = column == 0 ? 1 : 0; k <= steps; ++k) {
                for (double sign : {-1.0, 1.0}) {
                    const double y = (sign < 0 ? aboveY : belowY) + sign * k * line;
                    candidates.push_back({rightX + shift, y, false, true});
                    candidates.push_back({leftX - shift, y, true, true});
                }
            }
        }
        const Candidate* chosen = nullptr;
        double leastOverlap = 1e300;
        for (const Candidate& c : candidates) {
            const LabelBox box = BoxAt(c.x, c.y, c.endAnchored, width, fontSize);
            if (!Inside(box, bounds)) continue;
            double overlap = 0;
            for (const LabelBox& t : taken) {
                if (!box.Overlaps(t)) continue;
                overlap += (std::min(box.right, t.right) - std::max(box.left, t.left)) *
                           (std::min(box.bottom, t.bottom) - std::max(box.top, t.top));
            }
            if (overlap == 0) {
                chosen = &c;
                break;
            }
            if (overlap < leastOverlap) leastOverlap = overlap, chosen = &c;
        }
        // Nowhere inside: beside the place, pulled into the bounds.
        Candidate fallback{std::clamp(rightX, bounds.left, std::max(bounds.left, bounds.right - width)), firstY, false,
                           false};
        if (chosen == nullptr) chosen = &fallback;
        PlacedLabel label;
        label.x = chosen->x;
        label.y = chosen->y;
        label.endAnchored = chosen->endAnchored;
        label.leader = chosen->leader;
        label.box = BoxAt(chosen->x, chosen->y, chosen->endAnchored, width, fontSize);
        taken.push_back(label.box);
        placed.push_back(label);
    }
    return placed;
}

}  // namespace padsim::report
