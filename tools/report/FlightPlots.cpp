#include "report/FlightPlots.h"

#include "report/GroundTrack.h"

namespace padsim::report {

namespace {

constexpr double degreesPerRadian = 180.0 / 3.14159265358979323846;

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

std::vector<SheetPart> FlightPlots(const std::vector<FlightSample>& samples, const FlightPlotOptions& options) {
    std::vector<SheetPart> parts;
    auto add = [&](const std::string& id, const std::string& title, const std::string& unit,
                   std::vector<PlotSeries> series) {
        LinePlot plot;
        plot.id = options.idPrefix + id;
        plot.title = title;
        plot.xLabel = options.timeLabel;
        plot.yLabel = unit;
        plot.series = std::move(series);
        plot.markers = options.markers;
        parts.push_back(SheetPart{LinePlotSvg(plot), plot.height});
    };
    add("altitude", "Altitude", "km",
        {SeriesOf(samples, "altitude", "#1f5fa8", [](const FlightSample& s) { return s.altitude / 1000.0; })});
    add("speed", "Vertical and horizontal speed", "m/s",
        {SeriesOf(samples, "vertical", "#1f5fa8", [](const FlightSample& s) { return s.verticalSpeed; }),
         SeriesOf(samples, "horizontal", "#c0392b", [](const FlightSample& s) { return s.horizontalSpeed; })});
    add("mass", "Mass", "t", {SeriesOf(samples, "mass", "#1f5fa8", [](const FlightSample& s) { return s.mass / 1000.0; })});
    add("thrust", "Thrust", "kN",
        {SeriesOf(samples, "thrust", "#1f5fa8", [](const FlightSample& s) { return s.thrust / 1000.0; })});
    if (options.withDynamicPressure) {
        add("dynamic-pressure", "Dynamic pressure", "kPa",
            {SeriesOf(samples, "dynamic pressure", "#1f5fa8",
                      [](const FlightSample& s) { return s.dynamicPressure / 1000.0; })});
    }
    std::vector<TrackPoint> track;
    for (const FlightSample& s : samples) track.push_back({s.longitude * degreesPerRadian, s.latitude * degreesPerRadian});
    parts.push_back(SheetPart{GroundTrackSvg(options.idPrefix + "ground-track", "Ground track", track), 400});
    return parts;
}

}  // namespace padsim::report
