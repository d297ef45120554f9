#include "flight/AttitudeController.h"

#include <cmath>

namespace multistage {

namespace {
using config_text::Pi;
}

double WrapAngle(double angle) {
    if (angle < -Pi) angle += 2 * Pi;
    if (angle > Pi) angle -= 2 * Pi;
    return angle;
}

double AttitudeLevel(double angleToGo, double rate, double authority, double frameLength) {
    const double e = angleToGo;
    const double w = rate;
    const double a = authority;
    const double a0 = BrakingAuthorityFactor * authority;
    const double d = AttitudeDeadband;
    // A stage without attitude thrust on an axis has no authority; a level
    // computed from NaN would reach the thrusters as NaN.
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(e) || !std::isfinite(w)) return 0.0;

    const double stopTime = std::fabs(w / a);
    // The fine band needs the frame length; before a second sample there is
    // none, and the coarse rule below gives the same 0 near rest.
    if (std::fabs(e) < d && frameLength > 0 && stopTime <= frameLength) {
        if (w <= 0) return (2 * w + a * frameLength) * frameLength <= e ? stopTime / frameLength : 0.0;
        return e <= (2 * w - a * frameLength) * frameLength ? -stopTime / frameLength : 0.0;
    }
    if (w <= 0) {
        if (e < -d - w * w / (2 * a)) return -1.0;
        if (e <= d - w * w / (2 * a0)) return 0.0;
        return 1.0;
    }
    if (e < w * w / (2 * a0) - d) return -1.0;
    if (e <= d + w * w / (2 * a)) return 0.0;
    return 1.0;
}

}  // namespace multistage
