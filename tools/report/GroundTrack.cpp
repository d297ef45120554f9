#include "report/GroundTrack.h"

#include <algorithm>
#include <cmath>

#include "report/Markup.h"
#include "report/PlotAxes.h"

namespace padsim::report {

namespace {

constexpr double width = 760, height = 400;
constexpr double left = 60, right = 20, top = 34, bottom = 40;

}  // namespace

std::string GroundTrackSvg(const std::string& id, const std::string& title, const std::vector<TrackPoint>& track) {
    Markup m;
    m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"class", "plot ground-track"},
                   {"id", id},
                   {"width", Number(width)},
                   {"height", Number(height)},
                   {"viewBox", "0 0 " + Number(width) + " " + Number(height)},
                   {"font-family", "sans-serif"},
                   {"font-size", "12"}});
    m.Element("title", {}, title);
    m.Empty("rect", {{"x", "0"}, {"y", "0"}, {"width", Number(width)}, {"height", Number(height)}, {"fill", "#ffffff"}});
    m.Element("text", {{"x", Number(left)}, {"y", "20"}, {"font-size", "14"}, {"font-weight", "bold"}}, title);
    std::vector<TrackPoint> points;
    for (const TrackPoint& p : track) {
        if (std::isfinite(p.longitude) && std::isfinite(p.latitude)) points.push_back(p);
    }
    if (points.empty()) {
        m.Element("text", {{"x", Number(width / 2)}, {"y", Number(height / 2)}, {"text-anchor", "middle"}, {"fill", "#777777"}},
                  "no data");
        return m.Finish();
    }

    // Zoom to the track with some room around it, unless it wraps round.
    double lonLow = points.front().longitude, lonHigh = lonLow, latLow = points.front().latitude, latHigh = latLow;
    bool wraps = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        lonLow = std::min(lonLow, points[i].longitude);
        lonHigh = std::max(lonHigh, points[i].longitude);
        latLow = std::min(latLow, points[i].latitude);
        latHigh = std::max(latHigh, points[i].latitude);
        if (i > 0 && std::fabs(points[i].longitude - points[i - 1].longitude) > 180) wraps = true;
    }
    const double plotWidth = width - left - right, plotHeight = height - top - bottom;
    if (wraps || lonHigh - lonLow > 180) {
        lonLow = -180, lonHigh = 180, latLow = -90, latHigh = 90;
    } else {
        // Equal scales in both directions, the track centred, at least 2° across.
        const double margin = std::max(1.0, 0.15 * std::max(lonHigh - lonLow, latHigh - latLow));
        lonLow -= margin, lonHigh += margin, latLow -= margin, latHigh += margin;
        const double perDegree = std::min(plotWidth / (lonHigh - lonLow), plotHeight / (latHigh - latLow));
        const double lonMid = (lonLow + lonHigh) / 2, latMid = (latLow + latHigh) / 2;
        lonLow = lonMid - plotWidth / perDegree / 2, lonHigh = lonMid + plotWidth / perDegree / 2;
        latLow = latMid - plotHeight / perDegree / 2, latHigh = latMid + plotHeight / perDegree / 2;
    }
    auto px = [&](double lon) { return left + (lon - lonLow) / (lonHigh - lonLow) * plotWidth; };
    auto py = [&](double lat) { return top + plotHeight - (lat - latLow) / (latHigh - latLow) * plotHeight; };

    const bool globe = lonLow == -180 && lonHigh == 180;
    const Axis lonAxis = globe ? FixedAxis(-180, 180, 60) : NiceAxis(lonLow, lonHigh, 8);
    const Axis latAxis = globe ? FixedAxis(-90, 90, 30) : NiceAxis(latLow, latHigh, 6);
    m.Open("g", {{"class", "grid"}, {"stroke", "#e2e2e2"}});
    for (double t : lonAxis.ticks) {
        if (t < lonLow || t > lonHigh) continue;
        m.Empty("line", {{"x1", Number(px(t))}, {"y1", Number(top)}, {"x2", Number(px(t))}, {"y2", Number(top + plotHeight)}});
    }
    for (double t : latAxis.ticks) {
        if (t < latLow || t > latHigh) continue;
        m.Empty("line", {{"x1", Number(left)}, {"y1", Number(py(t))}, {"x2", Number(left + plotWidth)}, {"y2", Number(py(t))}});
    }
    m.Close();
    m.Open("g", {{"class", "axes"}, {"fill", "#333333"}});
    m.Empty("rect", {{"x", Number(left)}, {"y", Number(top)}, {"width", Number(plotWidth)}, {"height", Number(plotHeight)},
                     {"fill", "none"}, {"stroke", "#888888"}});
    for (double t : lonAxis.ticks) {
        if (t < lonLow || t > lonHigh) continue;
        m.Element("text", {{"x", Number(px(t))}, {"y", Number(top + plotHeight + 16)}, {"text-anchor", "middle"}},
                  TickText(t, lonAxis.step));
    }
    for (double t : latAxis.ticks) {
        if (t < latLow || t > latHigh) continue;
        m.Element("text", {{"x", Number(left - 6)}, {"y", Number(py(t) + 4)}, {"text-anchor", "end"}}, TickText(t, latAxis.step));
    }
    m.Element("text", {{"x", Number(left + plotWidth / 2)}, {"y", Number(height - 8)}, {"text-anchor", "middle"}},
              "longitude (degrees east)");
    m.Element("text", {{"x", "14"}, {"y", Number(top + plotHeight / 2)}, {"text-anchor", "middle"},
                       {"transform", "rotate(-90 14 " + Number(top + plotHeight / 2) + ")"}},
              "latitude (degrees north)");
    m.Close();

    // One polyline per pass: a jump across the date line starts a new one.
    m.Open("g", {{"class", "series"}, {"fill", "none"}, {"stroke", "#1f5fa8"}, {"stroke-width", "1.6"}});
    std::string line;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && std::fabs(points[i].longitude - points[i - 1].longitude) > 180 && !line.empty()) {
            m.Empty("polyline", {{"points", line}});
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += Number(px(points[i].longitude)) + "," + Number(py(points[i].latitude));
    }
    if (!line.empty()) m.Empty("polyline", {{"points", line}});
    m.Close();
    m.Open("g", {{"class", "ends"}});
    m.Empty("circle", {{"cx", Number(px(points.front().longitude))}, {"cy", Number(py(points.front().latitude))},
                       {"r", "4"}, {"fill", "#2e8b3d"}});
    m.Empty("circle", {{"cx", Number(px(points.back().longitude))}, {"cy", Number(py(points.back().latitude))},
                       {"r", "4"}, {"fill", "#b02020"}});
    m.Close();
    return m.Finish();
}

}  // namespace padsim::report
