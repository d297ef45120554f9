#pragma once
// The module's angle factors, with pi as the configuration files assume it.

namespace spacecraft {

constexpr double kPi = 3.14159265358979;
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kRadiansPerDegree = kPi / 180.0;

}  // namespace spacecraft
