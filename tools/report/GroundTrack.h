#pragma once
// The ground track of a flight as one SVG element: longitude against
// latitude on an equirectangular grid, zoomed to the track (the whole globe
// once the track goes round it), with its start and end marked.

#include <string>
#include <vector>

namespace padsim::report {

struct TrackPoint {
    double longitude = 0;  // degrees, east positive, -180..180
    double latitude = 0;   // degrees
};

std::string GroundTrackSvg(const std::string& id, const std::string& title, const std::vector<TrackPoint>& track);

}  // namespace padsim::report
