#pragma once
// What a spacecraft's configuration file says, as the reader fills it. The
// vessel keeps it unchanged for its whole life; handles the host returns for
// these declarations live in the vessel, not here.
//
// Vectors are in the vessel frame (left-handed, x right, y up, z forward) in
// m, m/s or rad/s as each field says.

#include <cstdint>

#include "OrbiterTypes.h"
#include "lift/LiftCurve.h"

namespace spacecraft {

constexpr int kNameSize = 256;  // names and paths, terminator included
constexpr int kDockLimit = 16;
constexpr int kExhaustLimit = 16;
constexpr int kAttitudeExhaustLimit = 64;
constexpr int kPayloadLimit = 10;
constexpr int kNoAxis = -1;
constexpr int kNoFocusPayload = -1;

struct DockSpec {
    VECTOR3 position{};  // m
    VECTOR3 approachDirection{};
    VECTOR3 referenceDirection{};  // the port's up direction
};

// Flame references of one engine group, in index order.
struct ExhaustSet {
    std::int32_t count = 0;
    VECTOR3 offset[kExhaustLimit] = {};  // m
    VECTOR3 direction[kExhaustLimit] = {};
    double length[kExhaustLimit] = {};  // m
    double width[kExhaustLimit] = {};   // m
};

struct AttitudeExhaustSet {
    std::int32_t count = 0;
    VECTOR3 offset[kAttitudeExhaustLimit] = {};  // m
    VECTOR3 direction[kAttitudeExhaustLimit] = {};
    double length[kAttitudeExhaustLimit] = {};              // m
    double width[kAttitudeExhaustLimit] = {};               // m
    std::int32_t rotationAxis[kAttitudeExhaustLimit] = {};  // 0 x, 1 y, 2 z, kNoAxis
    std::int32_t rotationSense[kAttitudeExhaustLimit] = {};
    std::int32_t linearAxis[kAttitudeExhaustLimit] = {};  // 0 x, 1 y, 2 z, kNoAxis
    std::int32_t linearSense[kAttitudeExhaustLimit] = {};
};

struct PayloadSpec {
    VECTOR3 offset{};                  // place on the spacecraft and mesh offset, m
    VECTOR3 separationVelocity{};      // m/s, spacecraft frame
    VECTOR3 separationRotationRate{};  // rad/s, added to the new vessel's rates
    double massKg = 0;
    char meshName[kNameSize] = {};
    char className[kNameSize] = {};   // MODULE: class of the vessel made at separation
    char vesselName[kNameSize] = {};  // Name, or the mesh name when Name is empty
};

struct ChuteSpec {
    bool configured = false;  // a CHUTE mesh name was given
    char meshName[kNameSize] = {};
    VECTOR3 meshOffset{};    // m
    double cwZPositive = 0;  // forward drag coefficient while the chute is out
};

struct SpacecraftConfig {
    char path[kNameSize] = {};  // the file read; empty when no usable path exists
    char mainMeshName[kNameSize] = {};
    double sizeM = 0;
    VECTOR3 cameraOffset{};        // m
    bool visibleInternal = false;  // main mesh also shown from the cockpit
    double emptyMassKg = 0;        // without payloads
    double fuelMassKg = 0;
    double mainThrustN = 0;
    double retroThrustN = 0;
    double hoverThrustN = 0;
    double attitudeThrustN = 0;
    double isp = 0;
    double trimScale = 0;
    VECTOR3 pmi{1, 1, 1};  // principal moments per unit mass, m²
    double cwZPositive = 0;
    double cwZNegative = 0;
    double cwX = 0;
    double cwY = 0;
    VECTOR3 crossSections{};        // m²
    double cogHeightM = 0;          // above the ground when landed
    VECTOR3 landingPoints[3] = {};  // m; [0] is the nose point the landing aid moves
    VECTOR3 launchPoints[3] = {};   // m
    double pitchMomentScale = 0;
    double bankMomentScale = 0;
    VECTOR3 rotDrag{};
    double wingAspect = 0;
    double wingEffectiveness = 0;
    std::int32_t plane = 0;  // non-zero: the landing aid runs
    ChuteSpec chute;
    std::int32_t dockCount = 0;
    DockSpec docks[kDockLimit];
    ExhaustSet mainExhausts;
    ExhaustSet hoverExhausts;
    ExhaustSet retroExhausts;
    AttitudeExhaustSet attitudeExhausts;
    std::int32_t payloadCount = 0;
    PayloadSpec payloads[kPayloadLimit];
    std::int32_t focusPayload = kNoFocusPayload;  // a payload index, or kNoFocusPayload
    LiftCurve lift;
};

}  // namespace spacecraft
