#pragma once
// The module's angle factors: configuration files give angles in degrees.

#include "Angles.h"

namespace spacecraft {

constexpr double kDegreesPerRadian = config_text::RadiansToDegrees;
constexpr double kRadiansPerDegree = config_text::DegreesToRadians;

}  // namespace spacecraft
