#pragma once
// The one value of pi for the modules and the tools, and the degree
// conversions built on it. Configuration files and scenarios give angles in
// degrees; everything that turns or integrates works in radians.

namespace config_text {

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double DegreesToRadians = Pi / 180.0;
inline constexpr double RadiansToDegrees = 180.0 / Pi;

}  // namespace config_text
