#pragma once
// The autopilot's one attitude controller: bang-bang with a braking rule and
// a narrow fine band, the same for every axis.

#include "Angles.h"

namespace multistage {

// Half-width of the band in which the controller stops firing: 0.02°, in rad.
constexpr double AttitudeDeadband = 0.02 * config_text::Pi / 180.0;
// Braking starts as if only this share of the authority were available, so
// the controller brakes early.
constexpr double BrakingAuthorityFactor = 0.1;

// An angle difference brought to [-π, π] (rad): 2π added below -π, then
// 2π taken off above π: enough for the difference of two angles less than a
// turn apart, such as a heading error.
double WrapAngle(double angle);

// Rotation level (-1..1) for one axis: angleToGo the angle still to turn
// (rad), rate the present rate about the axis (rad/s), authority the angular
// acceleration at full attitude thrust (rad/s²), frameLength the time
// between the last two samples (s). No authority gives 0; so does a
// non-finite input.
double AttitudeLevel(double angleToGo, double rate, double authority, double frameLength);

}  // namespace multistage
