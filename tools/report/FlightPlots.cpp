/*
 * Draws one flight's samples as a list of SVG parts with their heights, in the order they go on
 * the sheet. FlightPlots converts SI units and radians to display units through SeriesOf, and most
 * plots share one time-axis setup. The ascent profile runs over distance instead, so
 * DownrangeDistances supplies its x values and DownrangeAt moves the event markers from times to
 * distances. ApsidesSpan sets the value range of the apsides plot. Samples must be in time order,
 * because DownrangeAt searches them by halving.
 */
#include "report/FlightPlots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Angles.h"
#include "report/GroundTrack.h"
#include "report/PlotFrame.h"

namespace padsim::report {

namespace {

constexpr double degreesPerRadian = config_text::RadiansToDegrees;
constexpr double meanEarthRadius = 6371e3;   // m, the flight model's sphere
constexpr double standardGravity = 9.80665;  // m/s², one g
constexpr double orbitLine = 100;            // km, a periapsis this high is an orbit
constexpr double apsidesFloor = -100;        // km, the apsides plot's lowest

// The downrange distance at a time, between the samples around it.
double DownrangeAt(const std::vector<FlightSample>& samples, const std::vector<double>& downrange, double time) {
    // Expects one downrange value per sample. Times before the first sample or after the last take
    // the end values instead of being extrapolated.
    if (samples.empty()) return 0;
    const auto after = std::lower_bound(samples.begin(), samples.end(), time,
                                        [](const FlightSample& s, double t) { return s.time < t; });
    if (after == samples.begin()) return downrange.front();
    if (after == samples.end()) return downrange.back();
    const std::size_t i = static_cast<std::size_t>(after - samples.begin());
    const double span = samples[i].time - samples[i - 1].time;
    // With samples at 10 s and 20 s and distances of 1000 m and 3000 m, a time of 15 s gives f =
    // 0.5 and 2000 m. A span that is not positive takes the later sample rather than dividing by
    // it.
    const double f = span > 0 ? (time - samples[i - 1].time) / span : 1;
    return downrange[i - 1] + f * (downrange[i] - downrange[i - 1]);
}

// Calls value once per sample and keeps a NaN result as it is, so x and y stay equally long and in
// step with the samples.
template <class Value>
PlotSeries SeriesOf(const std::vector<FlightSample>& samples, const std::string& label, const std::string& colour,
                    Value value) {
    PlotSeries series;
    series.label = label;
    series.colour = colour;
    for (const FlightSample& s : samples) {
        series.x.push_back(s.time);
        series.y.push_back(value(s));
    }
    return series;
}

}  // namespace

double SurfaceDistance(double longitude0, double latitude0, double longitude1, double latitude1) {
    // The haversine form keeps its digits over the short distances of
    // the first seconds, where the cosine form rounds to nothing.
    const double dLat = latitude1 - latitude0, dLon = longitude1 - longitude0;
    // The squared sine repeats every full turn of longitude, so a track crossing the 180° meridian
    // needs no unwrapping. A quarter turn along the equator gives h = 0.5 and a distance of about
    // 10 008 km.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(latitude0) * std::cos(latitude1) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push h just past 1, where asin would return NaN; the clamp prevents that.
    const double d = 2 * meanEarthRadius * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
    // Coordinates that are NaN count as no distance, so they do not spread into the ascent
    // profile.
    return std::isfinite(d) ? d : 0;
}

// Measures straight from the first place, not along the path flown: over an orbit the value rises
// to at most half the circumference, about 20 015 km, and falls again.
std::vector<double> DownrangeDistances(const std::vector<FlightSample>& samples) {
    std::vector<double> distances;
    distances.reserve(samples.size());
    // front() below needs at least one sample.
    if (samples.empty()) return distances;
    const double lon0 = samples.front().longitude, lat0 = samples.front().latitude;
    for (const FlightSample& s : samples) distances.push_back(SurfaceDistance(lon0, lat0, s.longitude, s.latitude));
    return distances;
}

ValueSpan ApsidesSpan(const std::vector<FlightSample>& samples, double targetApoapsis) {
    Range apsides;
    for (const FlightSample& s : samples) {
        apsides.Take(s.periapsisAltitude / 1000.0);
        apsides.Take(s.apoapsisAltitude / 1000.0);
    }
    // Up to the lines a flight falls short of; down only to what it flew.
    Range span;
    span.Take(orbitLine);
    span.Take(targetApoapsis / 1000.0);
    // With no apsis taken from the samples, the range is just that of the reference lines.
    if (apsides.Empty()) return {span.low, span.high};
    // Apsides from -6300 to 180 km with a 200 km target give -100 to 200 km; a lowest apsis of 50
    // km would start the range at 50.
    return {std::max(apsidesFloor, apsides.low), std::max(apsides.high, span.high)};
}

std::vector<SheetPart> FlightPlots(const std::vector<FlightSample>& samples, const FlightPlotOptions& options) {
    std::vector<SheetPart> parts;
    // Markers and guidance marks are placed by time, so this setup suits only plots with time on
    // the x axis.
    auto timePlot = [&](const std::string& id, const std::string& title, const std::string& unit,
                        std::vector<PlotSeries> series) {
        LinePlot plot;
        plot.id = options.idPrefix + id;
        plot.title = title;
        plot.xLabel = options.timeLabel;
        plot.yLabel = unit;
        plot.series = std::move(series);
        plot.markers = options.markers;
        plot.axisMarks = options.guidanceMarks;
        plot.axisMarksLegend = options.guidanceLegend;
        return plot;
    };
    auto add = [&](const std::string& id, const std::string& title, const std::string& unit,
                   std::vector<PlotSeries> series) {
        const LinePlot plot = timePlot(id, title, unit, std::move(series));
        // The height is worked out from the same finished plot as the drawing, so the two agree.
        parts.push_back(SheetPart{LinePlotSvg(plot), LinePlotHeight(plot)});
    };
    add("altitude", "Altitude", "km",
        {SeriesOf(samples, "altitude", "#1f5fa8", [](const FlightSample& s) { return s.altitude / 1000.0; })});
    {
        // The ascent as seen from the side: altitude over the ground covered.
        const std::vector<double> downrange = DownrangeDistances(samples);
        // Filled in by hand rather than by timePlot, whose time label and guidance marks do not
        // fit a distance axis.
        LinePlot plot;
        plot.id = options.idPrefix + "ascent-profile";
        plot.title = "Ascent profile";
        plot.xLabel = "downrange distance (km)";
        plot.yLabel = "km";
        PlotSeries series;
        series.label = "altitude";
        for (std::size_t i = 0; i < samples.size(); ++i) {
            series.x.push_back(downrange[i] / 1000.0);
            series.y.push_back(samples[i].altitude / 1000.0);
        }
        plot.series.push_back(std::move(series));
        for (const PlotMarker& marker : options.markers) {
            // The marker's x is a time in seconds; it becomes the kilometres downrange at that
            // time, between samples if need be.
            plot.markers.push_back({DownrangeAt(samples, downrange, marker.x) / 1000.0, marker.label});
        }
        parts.push_back(SheetPart{LinePlotSvg(plot), LinePlotHeight(plot)});
    }
    add("speed", "Vertical and horizontal speed", "m/s",
        {SeriesOf(samples, "vertical", "#1f5fa8", [](const FlightSample& s) { return s.verticalSpeed; }),
         SeriesOf(samples, "horizontal", "#c0392b", [](const FlightSample& s) { return s.horizontalSpeed; })});
    add("mass", "Mass", "t",
        {SeriesOf(samples, "mass", "#1f5fa8", [](const FlightSample& s) { return s.mass / 1000.0; })});
    add("thrust", "Thrust", "kN",
        {SeriesOf(samples, "thrust", "#1f5fa8", [](const FlightSample& s) { return s.thrust / 1000.0; })});
    if (options.withAcceleration) {
        add("acceleration", "Acceleration from thrust and drag", "g",
            {SeriesOf(samples, "acceleration", "#1f5fa8",
                      [](const FlightSample& s) { return s.acceleration / standardGravity; })});
    }
    if (options.withDynamicPressure) {
        add("dynamic-pressure", "Dynamic pressure", "kPa",
            {SeriesOf(samples, "dynamic pressure", "#1f5fa8",
                      [](const FlightSample& s) { return s.dynamicPressure / 1000.0; })});
    }
    // Shares the acceleration switch but stands apart from it, so that dynamic pressure comes
    // between the two on the sheet.
    if (options.withAcceleration) {
        add("mach", "Mach number", "Mach",
            {SeriesOf(samples, "Mach", "#1f5fa8", [](const FlightSample& s) { return s.mach; })});
    }
    if (options.withGuidance) {
        // The commanded pitch first: where the two agree the flown one shows.
        add("pitch", "Pitch: flown over commanded", "deg",
            {SeriesOf(samples, "commanded", "#e08a80",
                      [](const FlightSample& s) { return s.commandedPitch * degreesPerRadian; }),
             SeriesOf(samples, "flown", "#1f5fa8", [](const FlightSample& s) { return s.pitch * degreesPerRadian; })});
        // The difference is NaN wherever either pitch is, so it has values only where a command
        // was recorded.
        PlotSeries difference = SeriesOf(samples, "flown - commanded", "#1f5fa8", [](const FlightSample& s) {
            return (s.pitch - s.commandedPitch) * degreesPerRadian;
        });
        // Leaves the plot out when no sample has both pitches. Passing the test also proves there
        // is a sample, which front() and back() below rely on; it must run before the series is
        // moved into the plot.
        if (std::any_of(difference.y.begin(), difference.y.end(), [](double d) { return std::isfinite(d); })) {
            LinePlot plot = timePlot("pitch-difference", "Pitch: flown - commanded", "deg", {std::move(difference)});
            plot.levels.push_back({0, "", "#888888"});
            // Spans the whole flight, since the difference may have values over only part of it.
            plot.xSpan = ValueSpan{samples.front().time, samples.back().time};
            parts.push_back(SheetPart{LinePlotSvg(plot), LinePlotHeight(plot)});
        }
        LinePlot apsides = timePlot("apsides", "Apoapsis and periapsis", "km",
                                    {SeriesOf(samples, "apoapsis", "#c0392b",
                                              [](const FlightSample& s) { return s.apoapsisAltitude / 1000.0; }),
                                     SeriesOf(samples, "periapsis", "#1f5fa8",
                                              [](const FlightSample& s) { return s.periapsisAltitude / 1000.0; })});
        apsides.ySpan = ApsidesSpan(samples, options.targetApoapsis);
        apsides.levels.push_back({orbitLine, "orbit: periapsis 100 km", "#2e8b3d"});
        // Without a target, which is NaN, there is neither line nor label.
        if (std::isfinite(options.targetApoapsis)) {
            char label[64];
            // A target of 200000 m reads "guidance target: apoapsis 200.0 km"; snprintf cuts the
            // text off at the buffer's end rather than writing past it.
            std::snprintf(label, sizeof label, "guidance target: apoapsis %.1f km", options.targetApoapsis / 1000.0);
            apsides.levels.push_back({options.targetApoapsis / 1000.0, label, "#b05a00"});
        }
        parts.push_back(SheetPart{LinePlotSvg(apsides), LinePlotHeight(apsides)});
    }
    std::vector<TrackPoint> track;
    for (const FlightSample& s : samples)
        track.push_back({s.longitude * degreesPerRadian, s.latitude * degreesPerRadian});
    // The track is passed in degrees, longitude first. Its height is the fixed 400 here, not one
    // worked out from the content as for the line plots.
    parts.push_back(SheetPart{GroundTrackSvg(options.idPrefix + "ground-track", "Ground track", track, options.mapMarks,
                                             options.trackEndLabel),
                              400});
    return parts;
}

}  // namespace padsim::report
