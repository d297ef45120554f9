#pragma once
// The tower as modelled: where each arm turns, where the effects sit. All
// positions in the vessel frame (left-handed, y up), metres; angles in rad.
// Axes and directions are handed to the host as written, not normalised.

#include <array>

#include "OrbiterTypes.h"
#include "arms/ArmRecord.h"

namespace talvane {

constexpr const char* TowerMeshName = "Talvane/TalvaneOmbilic";
constexpr const char* LightTextureName = "light";
constexpr double TowerSize = 50.0;           // m
constexpr double TankMaxMass = 250.0;        // kg; feeds the two effect thrusters
constexpr double EffectThrusterIsp = 10000;  // m/s; the thrusters make no force anyway

struct ArmHinge {
    UINT meshGroup;     // group of mesh 0
    VECTOR3 reference;  // a point on the axis
    VECTOR3 axis;
    float angle;  // rad, the turn from position 0 to position 1
};

// In the arms' fixed order.
extern const std::array<ArmHinge, ArmCount> ArmHinges;

struct LightBeam {
    double length;  // m
    double width;   // m
    VECTOR3 position;
    VECTOR3 direction;
};

constexpr int LightBeamCount = 8;
extern const std::array<LightBeam, LightBeamCount> LightBeams;

constexpr VECTOR3 VentThrusterPosition{0, 0, 0};
constexpr VECTOR3 VentThrusterDirection{0, 1, 0};
constexpr std::array<VECTOR3, 2> VentStreamPositions{VECTOR3{0, 10.6, 0.85}, VECTOR3{0, 1.7, 1.4}};
constexpr VECTOR3 LightThrusterPosition{8.7, -1.2, 0};
constexpr VECTOR3 LightThrusterDirection{0, 0, 1};

constexpr std::array<VECTOR3, 3> TowerTouchdownPoints{VECTOR3{1, 23.65, -1}, VECTOR3{1, 23.65, 1},
                                                      VECTOR3{-1, 23.65, 1}};

// The vent's two plumes.
PARTICLESTREAMSPEC VentStreamSpec();

}  // namespace talvane
