/*
 * Draws a flight's ground track as an SVG map. GroundTrackSvg drops points that are not finite,
 * chooses a view in degrees and derives from it the mappings px and py, which place the land,
 * grid, track and marks alike, so the view must be final before anything is drawn. SVG paints in
 * document order: the land lies under the grid, the track over both, and the labels come last.
 * LandBoxes lets DrawLand pass over polygons outside the view, and GroupLabel shortens the names
 * of places that share a marker.
 */
#include "report/GroundTrack.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "report/MapLabels.h"
#include "report/Markup.h"
#include "report/PlotAxes.h"
#include "report/PlotFrame.h"
#include "report/map/LandOutlines.h"

namespace padsim::report {

namespace {

// In SVG user units. With the margins below, the plot area is 760 - 60 - 20 = 680 wide and 400 -
// 34 - 40 = 326 high.
constexpr double width = 760, height = 400;
constexpr double left = 60, right = 20, top = 34, bottom = 40;
constexpr double labelFontSize = 11;
// Caps the label requests, the launch site's and the track end's included: with one of each, 38
// groups of parts still get a label.
constexpr std::size_t maxLabels = 40;

// The visible range in degrees. A zoomed view is widened to fill the plot, so its bounds can lie
// beyond the track's own.
struct View {
    double lonLow, lonHigh, latLow, latHigh;
};

// Each land polygon's box, made once per process: every map asks which
// polygons reach into its view.
struct LandBox {
    // Starts inside out, lows at the maximum and highs at the minimum, so the first point of a
    // coast sets all four sides.
    float lonLow = 180, lonHigh = -180, latLow = 90, latHigh = -90;  // degrees
};

// Box k belongs to polygon k of LandPolygons(); DrawLand indexes both with the same number, so no
// polygon may be left out here. The function-local static is built on the first call, and the
// language makes that initialisation safe when threads call at once.
const std::vector<LandBox>& LandBoxes() {
    static const std::vector<LandBox> boxes = [] {
        const auto points = LandPoints();
        const auto rings = LandRings();
        std::vector<LandBox> made;
        made.reserve(LandPolygons().size());
        for (const LandPolygon& polygon : LandPolygons()) {
            // Only a polygon's first ring, its coast, is measured: the lakes that follow lie
            // within it and cannot widen the box.
            const LandRing& coast = rings[polygon.firstRing];
            LandBox& box = made.emplace_back();
            for (std::size_t i = 0; i < coast.pointCount; ++i) {
                const LandPoint& p = points[coast.firstPoint + i];
                box.lonLow = std::min(box.lonLow, p.longitude), box.lonHigh = std::max(box.lonHigh, p.longitude);
                box.latLow = std::min(box.latLow, p.latitude), box.latHigh = std::max(box.latHigh, p.latitude);
            }
        }
        return made;
    }();
    return boxes;
}

// Land as one path per polygon (coast and lakes, even-odd filled), only the
// polygons that reach into the view: a zoomed map stays a few kilobytes.
void DrawLand(Markup& m, const View& view, const std::function<double(double)>& px,
              const std::function<double(double)>& py) {
    const auto points = LandPoints();
    const auto rings = LandRings();
    const auto polygons = LandPolygons();
    const std::vector<LandBox>& boxes = LandBoxes();
    m.Open("g", {{"class", "land"},
                 {"fill", "#ece6d6"},
                 {"stroke", "#b9ae94"},
                 {"stroke-width", "0.8"},
                 {"fill-rule", "evenodd"}});
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const LandPolygon& polygon = polygons[k];
        const LandBox& box = boxes[k];
        // A polygon is skipped only when its box lies wholly to one side of the view. One that
        // reaches in is written whole, and the nested viewport opened by the caller clips what
        // sticks out.
        if (box.lonHigh < view.lonLow || box.lonLow > view.lonHigh || box.latHigh < view.latLow ||
            box.latLow > view.latHigh)
            continue;
        std::string path;
        for (std::size_t r = 0; r < polygon.ringCount; ++r) {
            const LandRing& ring = rings[polygon.firstRing + r];
            for (std::size_t i = 0; i < ring.pointCount; ++i) {
                const LandPoint& p = points[ring.firstPoint + i];
                // The first point of each ring moves the pen and the others draw lines, so two
                // rings give "M.. L.. Z M.. L.. Z". Keeping the rings in one path is what lets the
                // even-odd rule cut the lakes out of the land.
                path += i == 0 ? (path.empty() ? "M" : " M") : " L";
                AppendNumber(path, px(p.longitude));
                path += ',';
                AppendNumber(path, py(p.latitude));
            }
            path += " Z";
        }
        m.Empty("path", {{"d", std::move(path)}});
    }
    m.Close();
}

// Names that differ only at their end read as one: "Demo\DemoBooster_1, 2,
// 3, 4" rather than four full names on top of each other.
std::string GroupLabel(std::vector<std::string> names) {
    // Expects at least one name, as front() is read unchecked; a group is created with its first
    // mark's label, so this holds.
    if (names.size() == 1) return names.front();
    // In their numbers' order: a shorter name first, so _2 comes before _10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // Shrinks to the length of the beginning that all the names share. It never exceeds the
    // shortest name, so the substr below stays in range.
    std::size_t common = names.front().size();
    for (const std::string& name : names) {
        common = std::min(common, name.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (name[i] != names.front()[i]) {
                common = i;
                break;
            }
        }
    }
    // Keep whole the number or word the names differ in.
    while (common > 0 && std::isalnum(static_cast<unsigned char>(names.front()[common - 1]))) --common;
    // The first name stays whole and the others lose the shared part. For Booster_10 and
    // Booster_12 the names agree over 9 characters; the step back over the "1" leaves 8, which
    // gives "Booster_10, 12". Names with no common beginning are listed in full.
    std::string label = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) label += ", " + names[i].substr(common);
    return label;
}

}  // namespace

std::string GroundTrackSvg(const std::string& id, const std::string& title, const std::vector<TrackPoint>& track,
                           const std::vector<MapMark>& marks, const std::string& endLabel) {
    Markup m;
    OpenPlotSvg(m, id, title, width, height, "ground-track", left);
    std::vector<TrackPoint> points;
    for (const TrackPoint& p : track) {
        if (std::isfinite(p.longitude) && std::isfinite(p.latitude)) points.push_back(p);
    }
    // Without a usable track point there is no map, even if marks were given. The front() and
    // back() calls below rely on this return.
    if (points.empty()) {
        NoData(m, width, height);
        return m.Finish();
    }

    // Zoom to the track and the marked places with some room around them,
    // unless the track wraps round.
    double lonLow = points.front().longitude, lonHigh = lonLow, latLow = points.front().latitude, latHigh = latLow;
    bool wraps = false;
    auto include = [&](const TrackPoint& p) {
        lonLow = std::min(lonLow, p.longitude);
        lonHigh = std::max(lonHigh, p.longitude);
        latLow = std::min(latLow, p.latitude);
        latHigh = std::max(latHigh, p.latitude);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        include(points[i]);
        // Neighbouring points more than 180° apart are taken as a crossing of the date line: from
        // 179 to -179 the difference is 358°, though the vessel moved only 2°.
        if (i > 0 && std::fabs(points[i].longitude - points[i - 1].longitude) > 180) wraps = true;
    }
    std::vector<MapMark> shown;
    // Marks widen the view like track points but do not set wraps. A mark without a finite place
    // is dropped here and gets neither marker nor label.
    for (const MapMark& mark : marks) {
        if (!std::isfinite(mark.place.longitude) || !std::isfinite(mark.place.latitude)) continue;
        shown.push_back(mark);
        include(mark.place);
    }
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    // Past half the globe the whole Earth is shown, at 680/360 units per degree across and 326/180
    // upwards, so here the two scales differ slightly.
    if (wraps || lonHigh - lonLow > 180) {
        lonLow = -180, lonHigh = 180, latLow = -90, latHigh = 90;
    } else {
        // Equal scales in both directions, the track centred, at least 2° across.
        const double margin = std::max(1.0, 0.15 * std::max(lonHigh - lonLow, latHigh - latLow));
        // For a track 20° wide and 4° high the margin is 3°, making 26° by 10°. The smaller scale,
        // 680/26 = 26.15 units per degree, wins; the width stays and the height grows to 326/26.15
        // = 12.5° about the same middle. The margin of at least 1° also keeps a single point from
        // dividing by zero.
        lonLow -= margin, lonHigh += margin, latLow -= margin, latHigh += margin;
        const double perDegree = std::min(plotWidth / (lonHigh - lonLow), plotHeight / (latHigh - latLow));
        const double lonMid = (lonLow + lonHigh) / 2, latMid = (latLow + latHigh) / 2;
        lonLow = lonMid - plotWidth / perDegree / 2, lonHigh = lonMid + plotWidth / perDegree / 2;
        latLow = latMid - plotHeight / perDegree / 2, latHigh = latMid + plotHeight / perDegree / 2;
    }
    auto px = [&](double lon) { return left + (lon - lonLow) / (lonHigh - lonLow) * plotWidth; };
    // SVG's y grows downwards, so latitude is subtracted from the bottom edge: latHigh lands on
    // top and latLow on top + plotHeight.
    auto py = [&](double lat) { return top + plotHeight - (lat - latLow) / (latHigh - latLow) * plotHeight; };

    m.Empty("rect", {{"x", Number(left)},
                     {"y", Number(top)},
                     {"width", Number(plotWidth)},
                     {"height", Number(plotHeight)},
                     {"fill", "#dcebf5"}});
    // A nested viewport in the outer coordinates clips the land to the plot
    // without a reference to another element.
    const std::string frame = Number(left) + " " + Number(top) + " " + Number(plotWidth) + " " + Number(plotHeight);
    m.Open("svg", {{"x", Number(left)},
                   {"y", Number(top)},
                   {"width", Number(plotWidth)},
                   {"height", Number(plotHeight)},
                   {"viewBox", frame},
                   {"overflow", "hidden"}});
    DrawLand(m, View{lonLow, lonHigh, latLow, latHigh}, px, py);
    m.Close();

    // Comparing doubles exactly works here because the whole-globe branch assigned these very
    // values.
    const bool globe = lonLow == -180 && lonHigh == 180;
    const Axis lonAxis = globe ? FixedAxis(-180, 180, 60) : NiceAxis(lonLow, lonHigh, 8);
    const Axis latAxis = globe ? FixedAxis(-90, 90, 30) : NiceAxis(latLow, latHigh, 6);
    m.Open("g", {{"class", "grid"}, {"stroke", "#ffffff"}, {"stroke-opacity", "0.7"}});
    for (double t : lonAxis.ticks) {
        // An axis may carry ticks beyond the view. The same test guards the numbers further down,
        // so each grid line keeps its number and none is drawn outside the plot.
        if (t < lonLow || t > lonHigh) continue;
        m.Empty("line",
                {{"x1", Number(px(t))}, {"y1", Number(top)}, {"x2", Number(px(t))}, {"y2", Number(top + plotHeight)}});
    }
    for (double t : latAxis.ticks) {
        if (t < latLow || t > latHigh) continue;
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
    for (double t : lonAxis.ticks) {
        if (t < lonLow || t > lonHigh) continue;
        m.Element("text", {{"x", Number(px(t))}, {"y", Number(top + plotHeight + 18)}, {"text-anchor", "middle"}},
                  TickText(t, lonAxis.step));
    }
    for (double t : latAxis.ticks) {
        if (t < latLow || t > latHigh) continue;
        // The y of SVG text is its baseline; 4 units lower brings the digits roughly level with
        // the grid line.
        m.Element("text", {{"x", Number(left - 6)}, {"y", Number(py(t) + 4)}, {"text-anchor", "end"}},
                  TickText(t, latAxis.step));
    }
    m.Element("text", {{"x", Number(left + plotWidth / 2)}, {"y", Number(height - 8)}, {"text-anchor", "middle"}},
              "longitude (degrees east)");
    // Rotated about its own anchor point, so it stays centred on the plot's height and reads
    // upwards.
    m.Element("text",
              {{"x", "14"},
               {"y", Number(top + plotHeight / 2)},
               {"text-anchor", "middle"},
               {"transform", "rotate(-90 14 " + Number(top + plotHeight / 2) + ")"}},
              "latitude (degrees north)");
    m.Close();

    // One polyline per pass: a jump across the date line starts a new one.
    m.Open("g", {{"class", "series"}, {"fill", "none"}, {"stroke", "#1f5fa8"}, {"stroke-width", "1.6"}});
    std::string line;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Uses the same 180° limit as wraps above. Without the split, a crossing would draw a line
        // over the full width of the map.
        if (i > 0 && std::fabs(points[i].longitude - points[i - 1].longitude) > 180 && !line.empty()) {
            m.Empty("polyline", {{"points", line}});
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += Number(px(points[i].longitude)) + "," + Number(py(points[i].latitude));
    }
    // The loop writes a piece only when a jump ends it, so the last piece, or the whole track if
    // there was no jump, is written here.
    if (!line.empty()) m.Empty("polyline", {{"points", line}});
    m.Close();
    m.Open("g", {{"class", "ends"}});
    // Green marks the first finite point and red the last; both are drawn after the track and so
    // lie over its line.
    m.Empty("circle", {{"cx", Number(px(points.front().longitude))},
                       {"cy", Number(py(points.front().latitude))},
                       {"r", "4"},
                       {"fill", "#2e8b3d"}});
    m.Empty("circle", {{"cx", Number(px(points.back().longitude))},
                       {"cy", Number(py(points.back().latitude))},
                       {"r", "4"},
                       {"fill", "#b02020"}});
    m.Close();

    // Places closer than a few pixels share one marker and one label, so the
    // boosters that fall together read as one line.
    struct Group {
        // The position of the group's first mark, in plot units; it does not move when others
        // join.
        double x, y;
        bool launchSite;
        std::vector<std::string> names;
    };
    std::vector<Group> groups;
    for (const MapMark& mark : shown) {
        const double x = px(mark.place.longitude), y = py(mark.place.latitude);
        // Distance is measured to a group's first mark, so a row of marks does not chain together:
        // at x = 0, 5 and 10 the second joins the first and the third starts its own group. A part
        // that comes down on the launch site keeps a marker of its own.
        auto near = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.launchSite == mark.launchSite && std::hypot(g.x - x, g.y - y) < 6;
        });
        if (near == groups.end()) {
            groups.push_back({x, y, mark.launchSite, {mark.label}});
        } else {
            near->names.push_back(mark.label);
        }
    }
    // The labels: the launch site's, the track's end, then the parts' from
    // west to east; past a few dozen the marks keep only their tooltips.
    std::vector<LabelRequest> requests;
    // Runs parallel to requests, entry for entry. The value groups.size() is no valid index, so
    // groups must not grow from here on.
    std::vector<std::size_t> labelled;  // group index, or groups.size() for the end
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].launchSite) {
            requests.push_back({groups[i].x, groups[i].y, GroupLabel(groups[i].names), true});
            labelled.push_back(i);
        }
    }
    // Requested before the parts, so that a crowd of them cannot use up the limit and leave the
    // track's end without its label.
    if (!endLabel.empty()) {
        requests.push_back({px(points.back().longitude), py(points.back().latitude), endLabel, false});
        labelled.push_back(groups.size());
    }
    std::vector<std::size_t> parts;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i].launchSite) parts.push_back(i);
    }
    // Stable, so groups at the same x keep the order in which their marks were given.
    std::stable_sort(parts.begin(), parts.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].x < groups[b].x; });
    for (std::size_t i : parts) {
        if (requests.size() >= maxLabels) break;
        requests.push_back({groups[i].x, groups[i].y, GroupLabel(groups[i].names), false});
        labelled.push_back(i);
    }
    // The area for labels is the plot less 2 units on each side, which keeps text off the frame.
    // The loop at the end reads labels[k] together with requests[k] and labelled[k], so the order
    // must not change in between.
    const std::vector<PlacedLabel> labels =
        PlaceLabels(requests, {left + 2, top + 2, left + plotWidth - 2, top + plotHeight - 2}, labelFontSize);

    m.Open("g", {{"class", "places"}, {"font-size", Number(labelFontSize)}});
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        m.Open("g", {{"class", g.launchSite ? "launch-site" : "impact"}});
        // Browsers show a title child as a tooltip, so a group past the label limit can still be
        // identified.
        m.Element("title", {}, GroupLabel(g.names));
        if (g.launchSite) {
            m.Empty("rect", {{"x", Number(g.x - 4)},
                             {"y", Number(g.y - 4)},
                             {"width", "8"},
                             {"height", "8"},
                             {"fill", "#2e8b3d"},
                             {"stroke", "#ffffff"}});
        } else {
            // Two diagonals, each reaching 4 units from the centre: at (100, 50) the path is
            // "M96,46 L104,54 M96,54 L104,46".
            const std::string cross = "M" + Number(g.x - 4) + "," + Number(g.y - 4) + " L" + Number(g.x + 4) + "," +
                                      Number(g.y + 4) + " M" + Number(g.x - 4) + "," + Number(g.y + 4) + " L" +
                                      Number(g.x + 4) + "," + Number(g.y - 4);
            m.Empty("path", {{"d", cross}, {"stroke", "#b02020"}, {"stroke-width", "2"}});
        }
        m.Close();
    }
    m.Close();
    m.Open("g", {{"class", "labels"}, {"font-size", Number(labelFontSize)}, {"fill", "#222222"}});
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const PlacedLabel& label = labels[k];
        const bool end = labelled[k] == groups.size();
        const double anchorX = requests[k].x, anchorY = requests[k].y;
        if (label.leader) {
            // From the place to the label's nearer end, at its middle.
            const double toX = std::clamp(anchorX, label.box.left, label.box.right);
            // Clamping x and y separately gives the point of the box closest to the place. From
            // (100, 50) to a box spanning 120 to 180 across and 30 to 42 down, the line ends at
            // (120, 42).
            const double toY = std::clamp(anchorY, label.box.top, label.box.bottom);
            m.Empty("line", {{"x1", Number(anchorX)},
                             {"y1", Number(anchorY)},
                             {"x2", Number(toX)},
                             {"y2", Number(toY)},
                             {"stroke", "#555555"},
                             {"stroke-width", "0.8"}});
        }
        // The test for the track's end has to come first: its entry in labelled is groups.size(),
        // and looking that up in groups would read past the end.
        m.Element("text",
                  {{"class", end                              ? "track-end"
                             : groups[labelled[k]].launchSite ? "launch-site-label"
                                                              : "impact-label"},
                   {"x", Number(label.x)},
                   {"y", Number(label.y)},
                   {"text-anchor", label.endAnchored ? "end" : "start"}},
                  requests[k].text);
    }
    m.Close();
    return m.Finish();
}

}  // namespace padsim::report
