/*
 * Draws a launcher as a side view in SVG. StackOutlines turns the model into rectangles in metres,
 * with x across, z along the stack and y as depth; StackDiagramSvg measures their extents, derives
 * one scale for both directions and draws them. SVG paints in document order, so parts are sorted
 * from back to front before they are written, followed by the labels and the scale bar. Labels and
 * hiding tests work on the unsorted outlines.
 */
#include "diagram/StackDiagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "multistage/StackGeometry.h"
#include "report/Markup.h"
#include "report/PlotAxes.h"

namespace padsim::diagram {

using multistage::BoosterGroupRec;
using multistage::FairingRec;
using multistage::InterstageRec;
using multistage::PayloadRec;
using multistage::SpreadAngle;
using multistage::StageRec;
using multistage::TurnAboutAxis;

namespace {

using report::Markup;
using report::Number;

// The drawing fills one of these two limits and stays within the other, since both directions
// share a scale.
constexpr double drawingHeight = 760;  // px for the tallest extent
constexpr double drawingWidth = 420;   // px at most for the widest
constexpr double margin = 40;
// Label text starts 40 px to the right of the drawing and has this width before the right margin
// begins.
constexpr double labelColumn = 300;
// The least distance between two label lines, a little more than the font size of 12.
constexpr double labelSpacing = 16;

struct Style {
    const char* fill;
    const char* stroke;
    const char* opacity;
};

Style StyleOf(PartKind kind) {
    switch (kind) {
        case PartKind::Booster: return {"#c9d6e8", "#3b5f8a", "1"};
        case PartKind::Stage: return {"#e6e6e6", "#444444", "1"};
        case PartKind::Interstage: return {"#b8b8b8", "#444444", "1"};
        case PartKind::Fairing: return {"#f4e3c1", "#8a6a2f", "0.45"};
        case PartKind::Payload: return {"#cfe8cf", "#3a7a3a", "1"};
    }
    return {"#ffffff", "#000000", "1"};
}

// These names become class attributes in the SVG, so renaming one breaks style sheets or scripts
// that select by it.
const char* ClassOf(PartKind kind) {
    switch (kind) {
        case PartKind::Booster: return "booster";
        case PartKind::Stage: return "stage";
        case PartKind::Interstage: return "interstage";
        case PartKind::Fairing: return "fairing";
        case PartKind::Payload: return "payload";
    }
    return "part";
}

// Takes kilograms and rounds to a tenth of a ton: 12345 gives "12.3 t".
std::string Tons(double kg) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f t", kg / 1000.0);
    return text;
}

}  // namespace

// Outlines are centred on their x and z. They are filled by position as kind, x, z, width, height,
// depth, label and pieces, so a change to the order of PartOutline's fields must be followed here.
// Parts of the same layer are later painted in the order they are added.
std::vector<PartOutline> StackOutlines(const check::LauncherModel& model) {
    std::vector<PartOutline> parts;
    for (int g = 1; g <= model.boosterCount; ++g) {
        const BoosterGroupRec& group = model.boosters[g - 1];
        for (int j = 1; j <= group.count; ++j) {
            // The record holds one offset for the group; each booster's place comes from turning
            // it about the long axis by that booster's share of the spread. The turned y becomes
            // the depth, which decides whether it is drawn behind or in front of the stack.
            const VECTOR3 p = TurnAboutAxis(group.offset, SpreadAngle(group.angle, j, group.count));
            PartOutline o{PartKind::Booster, p.x, p.z, group.diameter, group.height, p.y, "", 1};
            // Only the first booster carries the label, so a group is named once, with the mass of
            // all its boosters: four with 10 t of fuel and 2 t empty give "48.0 t".
            if (j == 1) {
                o.label = "booster group " + std::to_string(g) + ": " + std::to_string(group.count) + " x " +
                          (group.meshName[0] ? group.meshName : "(no mesh)") + ", " +
                          Tons(group.count * (group.fuelMass + group.emptyMass));
            }
            parts.push_back(o);
        }
    }
    for (int k = 1; k <= model.stageCount; ++k) {
        const StageRec& stage = model.stages[k - 1];
        parts.push_back(
            {PartKind::Stage, stage.offset.x, stage.offset.z, stage.diameter, stage.height, 0,
             "stage " + std::to_string(k) + ": " + stage.meshName + ", " + Tons(stage.fuelMass + stage.emptyMass), 1});
        // The piece above stage k shares its index, and its label names both neighbours, such as
        // "interstage 1-2".
        if (stage.hasInterstage) {
            const InterstageRec& piece = model.interstages[k - 1];
            parts.push_back({PartKind::Interstage, piece.offset.x, piece.offset.z, piece.diameter, piece.height, 0,
                             "interstage " + std::to_string(k) + "-" + std::to_string(k + 1) + ": " + piece.meshName +
                                 ", " + Tons(piece.emptyMass),
                             1});
        }
    }
    for (int p = 1; p <= model.payloadCount; ++p) {
        const PayloadRec& payload = model.payloads[p - 1];
        // Every mesh of a payload gets an outline of the payload's full diameter and height at its
        // own offset. The name and mass go on the first only, since the mass is for the whole
        // payload.
        for (int m = 0; m < payload.meshCount; ++m) {
            parts.push_back({PartKind::Payload, payload.offsets[m].x, payload.offsets[m].z, payload.diameter,
                             payload.height, 0,
                             m == 0 ? "payload " + std::to_string(p) + ": " + payload.name + ", " + Tons(payload.mass)
                                    : std::string(),
                             1});
        }
    }
    // The fairing is one outline on the axis, whatever its number of pieces; that number is kept
    // for the seam and multiplies the mass of one piece in the label.
    if (model.fairing.count >= 1) {
        const FairingRec& fairing = model.fairing;
        // The record gives the whole fairing's size; its pieces close round the axis.
        parts.push_back({PartKind::Fairing, 0, fairing.offset.z, fairing.diameter, fairing.height, 0,
                         "fairing: " + std::to_string(fairing.count) + " x " + fairing.meshName + ", " +
                             Tons(fairing.count * fairing.emptyMass),
                         fairing.count});
    }
    return parts;
}

std::string StackDiagramSvg(const check::LauncherModel& model, const std::string& title) {
    const std::vector<PartOutline> parts = StackOutlines(model);
    if (parts.empty()) return {};
    double xLow = 0, xHigh = 0, zLow = 0, zHigh = 0;
    bool first = true;
    for (const PartOutline& p : parts) {
        const double l = p.x - p.width / 2, r = p.x + p.width / 2, b = p.z - p.height / 2, t = p.z + p.height / 2;
        // The first part sets the extents, so that the origin is not drawn in by the zeros above:
        // a stack from z = 5 to z = 40 spans 35 m, not 40.
        if (first) xLow = l, xHigh = r, zLow = b, zHigh = t, first = false;
        xLow = std::min(xLow, l), xHigh = std::max(xHigh, r), zLow = std::min(zLow, b), zHigh = std::max(zHigh, t);
    }
    // The lower limit keeps the scale from dividing by 0 when the parts have no width or no
    // height.
    const double spanX = std::max(xHigh - xLow, 1e-3), spanZ = std::max(zHigh - zLow, 1e-3);
    // The tighter direction decides. A stack 50 m tall and 5 m wide gives the smaller of 760 / 50
    // = 15.2 and 420 / 5 = 84, so it is drawn at 15.2 px per m, 760 px high and 76 px wide.
    const double scale = std::min(drawingHeight / spanZ, drawingWidth / spanX);  // px per m
    const double viewWidth = margin + spanX * scale + labelColumn + margin;
    // Leaves room above the stack for the title and the line of totals.
    const double top = margin + 40;
    const double viewHeight = top + spanZ * scale + 80;
    auto px = [&](double x) { return margin + (x - xLow) * scale; };
    // z grows upwards and SVG's y downwards, so heights are measured from the highest point: zHigh
    // lands at top and lower parts get larger y.
    auto py = [&](double z) { return top + (zHigh - z) * scale; };

    Markup m;
    m.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // As wide as the window allows, up to its own size; the viewBox keeps
    // the proportions.
    m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"class", "stack-diagram"},
                   {"width", "100%"},
                   {"style", "max-width: " + Number(viewWidth) + "px"},
                   {"viewBox", "0 0 " + Number(viewWidth) + " " + Number(viewHeight)},
                   {"font-family", "sans-serif"},
                   {"font-size", "12"}});
    m.Element("title", {}, title);
    m.Empty(
        "rect",
        {{"x", "0"}, {"y", "0"}, {"width", Number(viewWidth)}, {"height", Number(viewHeight)}, {"fill", "#ffffff"}});
    m.Element("text", {{"x", Number(margin)}, {"y", "28"}, {"font-size", "16"}, {"font-weight", "bold"}}, title);
    char totals[96];
    // The height is the span from the lowest outline to the highest, so boosters that reach below
    // the first stage add to it.
    std::snprintf(totals, sizeof totals, "height %.1f m, lift-off mass %.1f t", spanZ,
                  check::LiftOffMass(model) / 1000.0);
    m.Element("text", {{"class", "totals"}, {"x", Number(margin)}, {"y", "46"}}, totals);
    // The long axis.
    m.Empty("line", {{"x1", Number(px(0))},
                     {"y1", Number(py(zHigh) - 10)},
                     {"x2", Number(px(0))},
                     {"y2", Number(py(zLow) + 10)},
                     {"stroke", "#999999"},
                     {"stroke-dasharray", "6 4"}});

    // Far boosters first, then the stages, the interstage pieces (which
    // often overlap the stages' ends) and payloads, the fairing over its
    // payloads half seen through, and the near boosters last.
    std::vector<std::size_t> order(parts.size());
    // Indices are sorted instead of the parts, because the labels below need the parts in their
    // first order.
    for (std::size_t i = 0; i < parts.size(); ++i) order[i] = i;
    auto layer = [&](const PartOutline& p) {
        switch (p.kind) {
            // Positive depth is away from the viewer. The tolerance keeps a booster exactly at the
            // side, whose depth may be a rounding error above 0, among the near ones.
            case PartKind::Booster: return p.depth > 1e-9 ? 0 : 4;
            case PartKind::Stage: return 1;
            case PartKind::Interstage:
            case PartKind::Payload: return 2;
            case PartKind::Fairing: return 3;
        }
        return 1;
    };
    // A stable sort keeps the order of StackOutlines within a layer, so interstage pieces stay
    // beneath the payloads that share theirs.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return layer(parts[a]) < layer(parts[b]); });

    m.Open("g", {{"class", "parts"}, {"stroke-width", "1.2"}});
    for (std::size_t i : order) {
        const PartOutline& p = parts[i];
        const Style s = StyleOf(p.kind);
        const double l = px(p.x - p.width / 2), r = px(p.x + p.width / 2);
        // In pixels the bottom has the larger y, so heights below are b - t.
        const double b = py(p.z - p.height / 2), t = py(p.z + p.height / 2);
        const report::Attributes look = {{"fill", s.fill}, {"fill-opacity", s.opacity}, {"stroke", s.stroke}};
        // The nose takes 45 % of a fairing's height or 12 % of a booster's, but at most 1.2 times
        // the width, which keeps thin parts from getting needle tips. A fairing 152 px high and
        // 60.8 px wide gets the smaller of 68.4 and 72.96.
        if (p.kind == PartKind::Fairing || p.kind == PartKind::Booster) {
            // A nose: straight sides, then curves to the tip.
            const double nose = std::min((b - t) * (p.kind == PartKind::Fairing ? 0.45 : 0.12), (r - l) * 1.2);
            const double mid = (l + r) / 2;
            // Each curve has its control point at an upper corner of the outline, so it leaves the
            // side vertically and reaches the tip level, without a kink on either end.
            std::string d = "M " + Number(l) + " " + Number(b) + " L " + Number(l) + " " + Number(t + nose) + " Q " +
                            Number(l) + " " + Number(t) + " " + Number(mid) + " " + Number(t) + " Q " + Number(r) +
                            " " + Number(t) + " " + Number(r) + " " + Number(t + nose) + " L " + Number(r) + " " +
                            Number(b) + " Z";
            report::Attributes a = look;
            a.insert(a.begin(), {{"class", ClassOf(p.kind)}, {"d", d}});
            m.Empty("path", a);
            // A dashed seam down the middle shows that the fairing splits; one in a single piece
            // has none.
            if (p.kind == PartKind::Fairing && p.pieces > 1) {
                m.Empty("line", {{"x1", Number(mid)},
                                 {"y1", Number(t)},
                                 {"x2", Number(mid)},
                                 {"y2", Number(b)},
                                 {"stroke", s.stroke},
                                 {"stroke-dasharray", "3 3"}});
            }
        } else {
            report::Attributes a = look;
            a.insert(a.begin(), {{"class", ClassOf(p.kind)},
                                 {"x", Number(l)},
                                 {"y", Number(t)},
                                 {"width", Number(r - l)},
                                 {"height", Number(b - t)}});
            if (p.kind == PartKind::Payload) a.push_back({"stroke-dasharray", "4 2"});
            m.Empty("rect", a);
        }
    }
    m.Close();

    // Labels in a column to the right, in height order, pushed apart where
    // they would overlap, each with a leader line to its part.
    struct Label {
        // The anchor is where the leader line touches the part and y is the height of the text,
        // all in pixels. They start level, and only y moves when labels are pushed apart.
        double anchorX, anchorY, y;
        std::string text;
        PartKind kind;
    };
    std::vector<Label> labels;
    // A point of the part the viewer sees: its right edge at mid-height, or
    // where near boosters hide that, its middle between them, or the
    // nearest height along the edge they leave clear.
    auto hidden = [&](const PartOutline& part, double x, double z) {
        for (const PartOutline& b : parts) {
            // A part is told from itself by address, so callers must pass an element of parts and
            // not a copy. Boosters in the same layer or one behind cannot hide it, which leaves
            // the near boosters against everything else.
            if (&b == &part || b.kind != PartKind::Booster || layer(b) <= layer(part)) continue;
            // The booster counts as a full rectangle, its nose included, and a point exactly on
            // its edge is still visible.
            if (std::abs(x - b.x) < b.width / 2 && std::abs(z - b.z) < b.height / 2) return true;
        }
        return false;
    };
    for (const PartOutline& p : parts) {
        if (p.label.empty()) continue;
        // Moves the anchor inside the edge by 5 % of the width, at most 0.2 m: a part 3 m wide
        // gets 0.15 m, one 10 m wide 0.2 m.
        const double inset = std::min(p.width * 0.05, 0.2);
        double anchorX = p.x + p.width / 2 - inset, anchorZ = p.z;
        if (p.kind == PartKind::Booster) {
            // pointed from the group's rightmost booster below
        } else if (hidden(p, anchorX, anchorZ) && !hidden(p, p.x, p.z)) {
            anchorX = p.x;
        } else if (hidden(p, anchorX, anchorZ)) {
            // Searches upwards from the middle to the top in twenty steps and takes the first
            // clear height: for a stage 20 m high centred at z = 30 it tries 30.5, 31 and so on up
            // to 40. If none is clear, the anchor stays at mid-height.
            for (int step = 1; step <= 20; ++step) {
                const double z = p.z + p.height / 2 * step / 20.0;
                if (!hidden(p, anchorX, z)) {
                    anchorZ = z;
                    break;
                }
            }
        }
        labels.push_back({px(anchorX), py(anchorZ), py(anchorZ), p.label, p.kind});
    }
    for (const PartOutline& p : parts) {
        // A booster group points from its rightmost booster; the stage
        // beside it keeps its own anchor.
        if (p.kind != PartKind::Booster) continue;
        // This needs a second pass over the parts, because the label was made from the group's
        // first booster, which need not be the rightmost. Labels hold no group number, so a
        // booster finds its label by height.
        for (Label& label : labels) {
            if (label.kind == PartKind::Booster && std::abs(label.anchorY - py(p.z)) < 1e-9 &&
                px(p.x + p.width / 2) > label.anchorX)
                label.anchorX = px(p.x + p.width / 2);
        }
    }
    // The labels must be in height order first, since the next step compares each only with the
    // one before it.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.y < b.y; });
    // Labels only move down, and a push carries on to those below: heights of 100, 105 and 110
    // become 100, 116 and 132.
    for (std::size_t i = 1; i < labels.size(); ++i) labels[i].y = std::max(labels[i].y, labels[i - 1].y + labelSpacing);
    const double column = margin + spanX * scale + 40;
    m.Open("g", {{"class", "labels"}, {"fill", "#222222"}});
    for (const Label& label : labels) {
        m.Empty("polyline", {{"points", Number(label.anchorX) + "," + Number(label.anchorY) + " " + Number(column - 6) +
                                            "," + Number(label.y)},
                             {"fill", "none"},
                             {"stroke", "#777777"},
                             {"stroke-width", "0.8"}});
        // The text's y is its baseline, so 4 px more brings the middle of the letters level with
        // the end of the leader line.
        m.Element("text", {{"x", Number(column)}, {"y", Number(label.y + 4)}}, label.text);
    }
    m.Close();

    // The scale bar: a round length of about a fifth of the stack.
    const report::Axis axis = report::NiceAxis(0, spanZ / 5, 1);
    // The axis is made only for its step, which serves as the bar's length in metres. The parts'
    // own scale turns it into pixels, so at 15.2 px per m a step of 10 m would be 152 px long.
    const double length = axis.step;
    // Halfway into the 80 px that the view's height keeps free below the stack.
    const double barY = py(zLow) + 40;
    const double barLeft = margin, barRight = margin + length * scale;
    m.Open("g", {{"class", "scale-bar"}, {"stroke", "#222222"}, {"fill", "#222222"}});
    m.Empty("line", {{"x1", Number(barLeft)},
                     {"y1", Number(barY)},
                     {"x2", Number(barRight)},
                     {"y2", Number(barY)},
                     {"stroke-width", "2"}});
    m.Empty("line",
            {{"x1", Number(barLeft)}, {"y1", Number(barY - 5)}, {"x2", Number(barLeft)}, {"y2", Number(barY + 5)}});
    m.Empty("line",
            {{"x1", Number(barRight)}, {"y1", Number(barY - 5)}, {"x2", Number(barRight)}, {"y2", Number(barY + 5)}});
    // Turns off the stroke set on the group, which would otherwise outline the letters and make
    // them look bold.
    m.Element("text", {{"x", Number(barRight + 8)}, {"y", Number(barY + 4)}, {"stroke", "none"}},
              report::TickText(length, length) + " m");
    m.Close();
    return m.Finish();
}

}  // namespace padsim::diagram
