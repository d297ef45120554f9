#pragma once
// The ground track of a flight as one SVG element: longitude against
// latitude on an equirectangular grid over the Earth's land outlines,
// zoomed to the track and the marked places (the whole globe once the track
// goes round it), with its start and end and the marked places shown.

#include <string>
#include <vector>

namespace padsim::report {

struct TrackPoint {
    double longitude = 0;  // degrees, east positive, -180..180
    double latitude = 0;   // degrees
};

// A place named on the map: the launch site, where a released part came down.
struct MapMark {
    TrackPoint place;
    std::string label;
    bool launchSite = false;
};

// endLabel names the track's end ("DemoLauncher at 800.0 s"); none when empty.
// Labels are placed so that none overlaps another, each moved away from its
// place with a leader line where it must.
std::string GroundTrackSvg(const std::string& id, const std::string& title, const std::vector<TrackPoint>& track,
                           const std::vector<MapMark>& marks = {}, const std::string& endLabel = "");

}  // namespace padsim::report
