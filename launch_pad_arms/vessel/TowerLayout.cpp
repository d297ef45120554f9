#include "vessel/TowerLayout.h"

namespace talvane {

// The Viz arms swing about axes parallel to x; the Mach arms tilt about
// horizontal axes at right angles to the line from the tower's vertical
// axis to their hinge, so they lean outward and inward.
const std::array<ArmHinge, ArmCount> ArmHinges{{
    {27, {0, 15.55, 6.75}, {1, 0, 0}, 1.5707964f},
    {28, {0, 15, 6.75}, {1, 0, 0}, 1.4765486f},
    {25, {0, 12, 6.75}, {1, 0, 0}, 1.4985397f},
    {26, {0, 3.4, 6.75}, {1, 0, 0}, 1.5079645f},
    {22, {1.5, -12.7, -1.5}, {1, 0, 1}, 0.5215044f},
    {18, {1.3, -12.7, 1.3}, {-1, 0, 1}, 0.5215044f},
    {23, {-1.3, -12.7, 1.3}, {-1, 0, -1}, 0.5215044f},
    {19, {-1.5, -12.7, -1.5}, {1, 0, -1}, 0.5215044f},
}};

const std::array<LightBeam, LightBeamCount> LightBeams{{
    {80, 5, {15.5, -10.5, 45}, {-0.4, 0.6, -1}},
    {30, 6, {13.5, -10.5, 45}, {-0.4, 0.2, -1}},
    {90, 5, {15.5, -10.5, 45}, {-0.2, 0.6, 1}},
    {90, 6, {13.5, -10.5, 45}, {-0.2, 0.2, 1}},
    {60, 5, {17, -18.7, -26.5}, {-0.7, 1.4, 1}},
    {60, 6, {17, -18.7, -26.5}, {-0.7, 0.5, 1}},
    {60, 5, {-17, -18.7, -27.5}, {0.7, 1.4, 1}},
    {60, 6, {-17, -18.7, -27.5}, {0.7, 0.5, 1}},
}};

PARTICLESTREAMSPEC VentStreamSpec() {
    PARTICLESTREAMSPEC spec{};
    spec.flags = 0;
    spec.srcsize = 0.1;  // m
    spec.srcrate = 30;   // particles per s
    spec.v0 = 0.1;       // m/s
    spec.srcspread = 2.0;
    spec.lifetime = 1.5;    // s
    spec.growthrate = 0.2;  // m/s
    spec.atmslowdown = 5.0;
    spec.ltype = PARTICLESTREAMSPEC::EMISSIVE;
    spec.levelmap = PARTICLESTREAMSPEC::LVL_PSQRT;
    spec.lmin = 0;
    spec.lmax = 1;
    spec.atmsmap = PARTICLESTREAMSPEC::ATM_PLOG;
    spec.amin = 0;
    spec.amax = 1;
    spec.tex = nullptr;  // the host's default particle texture
    return spec;
}

}  // namespace talvane
