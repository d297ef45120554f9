#pragma once
// The Earth's land outlines for maps: Natural Earth's 1:110m land, made into
// arrays at build time (LandOutlinesFromTopology.mjs). Longitudes and
// latitudes in degrees; each ring is closed (its last point is its first);
// a polygon's first ring is its coast, the others its holes (lakes).

#include <cstddef>
#include <span>

namespace padsim::report {

struct LandPoint {
    float longitude;  // degrees east
    float latitude;   // degrees north
};

struct LandRing {
    std::size_t firstPoint;
    std::size_t pointCount;
};

struct LandPolygon {
    std::size_t firstRing;
    std::size_t ringCount;
};

std::span<const LandPoint> LandPoints();
std::span<const LandRing> LandRings();
std::span<const LandPolygon> LandPolygons();

}  // namespace padsim::report
