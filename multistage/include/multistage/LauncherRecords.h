#pragma once
// The launcher's records: what its configuration file describes, as plain
// data. The reader fills them; the module builds, stages and flies from
// them, and the tools read them to check, draw and report a launcher. No
// host call is made here; the handles are filled by the reader and the build.
//
// Frames and units: positions are in the configuration's own frame
// (left-handed, z up the stack), as the file gives them, and each says so;
// speeds and spins of released pieces are in the launcher's vessel frame.
// m, kg, s, N, m/s, rad/s, and degrees where a field says so.

#include <array>

#include "OrbiterTypes.h"

namespace multistage {

// Record limits. The reader ignores sections and entries beyond them.
inline constexpr int MaxBoosterGroups = 10;
inline constexpr int MaxStages = 10;
inline constexpr int MaxPayloads = 10;
inline constexpr int MaxBoostersPerGroup = 10;
inline constexpr int MaxFairingPieces = 10;
inline constexpr int MaxBoosterEngines = 4;
inline constexpr int MaxStageEngines = 32;
inline constexpr int MaxPayloadMeshes = 5;
inline constexpr int NameSize = 256;      // file, class, mesh and vessel names
inline constexpr int ShortNameSize = 33;  // texture and stream names
inline constexpr int AttitudeThrusterCount = 12;

// Drag and inertia of the stack at one step of the staging.
struct DragInertiaSet {
    double cwZPositive = 0;   // drag coefficient along +z
    double cwZNegative = 0;   // along -z
    double cwX = 0;           // along x
    double cwY = 0;           // along y
    VECTOR3 crossSections{};  // vessel frame, by axis, m²
    VECTOR3 rotDrag{};        // vessel frame, by axis: rotational drag coefficients
    VECTOR3 pmi{};            // vessel frame, by axis: principal moments of inertia per unit mass, m²
    double length = 0;        // stack length L, m
    double diameter = 0;      // equivalent diameter D, m (0 for a stack of zero length)
};

// A group of identical boosters spread evenly around the long axis.
struct BoosterGroupRec {
    int count = 0;                     // boosters in the group, 1..10
    VECTOR3 offset{};                  // configuration frame, m: booster 1 before the spread
    VECTOR3 separationVelocity{};      // launcher frame, m/s: push of booster 1, turned with each booster
    VECTOR3 separationRotationRate{};  // rad/s, added to each booster's rates, turned with it
    double burnDelay = 0;              // ignition after lift-off, s
    double angle = 0;                  // position of booster 1 about z, degrees
    double fuelMass = 0;               // one booster, kg
    double emptyMass = 0;              // one booster, kg
    double isp = 0;                    // m/s, from BurnTime × THRUST / FuelMass
    double thrust = 0;                 // one booster, N
    double diameter = 0;               // m
    double height = 0;                 // m
    char module[NameSize] = {};        // vessel class of a separated booster
    char meshName[NameSize] = {};      // booster j: mesh and vessel name "<meshName>_j"
    std::array<MESHHANDLE, MaxBoostersPerGroup> meshes{};  // booster j in element j - 1
    int engineCount = 0;                                   // 0..4
    double engineDiameter = 0;                             // exhaust width at engine positions, m
    char exhaustTexture[ShortNameSize] = {};               // name in the module's exhaust texture table
    char stream1[ShortNameSize] = {};                      // names in the module's particle stream table
    char stream2[ShortNameSize] = {};
    std::array<VECTOR3, MaxBoosterEngines> engines{};  // booster 1's own frame, m; turned with each booster
    PROPELLANT_HANDLE tank = nullptr;                  // the group's one tank, filled by the build
    THRUSTER_HANDLE thruster = nullptr;                // the group's one thruster, filled by the build
    DragInertiaSet dragSet;                            // the stack while this group is the lowest group left
};

// One stage on the long axis.
struct StageRec {
    double igniteDelay = 0;                   // after the preceding separation, s
    VECTOR3 offset{};                         // configuration frame, m; z is the stage centre
    VECTOR3 separationVelocity{};             // launcher frame, m/s
    VECTOR3 separationRotationRate{};         // rad/s, added to the released stage's rates
    double fuelMass = 0;                      // kg
    double emptyMass = 0;                     // kg
    double isp = 0;                           // m/s, from BurnTime × Thrust / FuelMass
    double thrust = 0;                        // N
    double pitchThrust = 0;                   // N per attitude thruster; negative: computed
    double rollThrust = 0;                    // N per attitude thruster; negative: computed
    double yawThrust = 0;                     // N per attitude thruster; negative: computed
    double diameter = 0;                      // m
    double height = 0;                        // m
    int hasInterstage = 0;                    // 1: a piece sits between this stage and the next
    char module[NameSize] = {};               // vessel class of the separated stage
    char meshName[NameSize] = {};             // mesh and vessel name of the separated stage
    int engineCount = 0;                      // 0..32
    double engineDiameter = 0;                // exhaust width at engine positions, m
    char exhaustTexture[ShortNameSize] = {};  // name in the module's exhaust texture table
    char stream1[ShortNameSize] = {};         // names in the module's particle stream table
    char stream2[ShortNameSize] = {};
    // configuration frame shifted to the stage: x, y relative to its offset,
    // z relative to its centre; m
    std::array<VECTOR3, MaxStageEngines> engines{};
    MESHHANDLE mesh = nullptr;
    PROPELLANT_HANDLE tank = nullptr;    // filled by the build
    THRUSTER_HANDLE thruster = nullptr;  // the stage's main thruster, filled by the build
    DragInertiaSet dragSet;              // the stack while this stage is the lowest part
};

// The piece between stage k and stage k + 1 (element k - 1).
struct InterstageRec {
    double separationDelay = 0;        // release after the stage below has gone, s
    VECTOR3 offset{};                  // configuration frame, m
    VECTOR3 separationVelocity{};      // launcher frame, m/s
    VECTOR3 separationRotationRate{};  // rad/s, added to the released piece's rates
    double emptyMass = 0;              // kg
    char module[NameSize] = {};        // vessel class of the released piece
    char meshName[NameSize] = {};      // mesh and vessel name of the released piece; empty: no piece
    double diameter = 0;               // m
    double height = 0;                 // m
    MESHHANDLE mesh = nullptr;
    DragInertiaSet dragSet;  // after the stage below has gone, while this piece is on
};

// N identical fairing pieces spread around the axis.
struct FairingRec {
    int count = 0;                                      // pieces, 1..10; 0: no fairing
    double angle = 0;                                   // position of piece 1 about z, degrees
    VECTOR3 offset{};                                   // configuration frame, m: piece 1 before the spread
    VECTOR3 separationVelocity{};                       // launcher frame, m/s: piece 1 before the spread
    VECTOR3 separationRotationRate{};                   // rad/s, piece 1 before the spread
    double emptyMass = 0;                               // one piece, kg
    char module[NameSize] = {};                         // vessel class of a released piece
    char meshName[NameSize] = {};                       // piece j: mesh and vessel name "<meshName>_j"
    double diameter = 0;                                // whole fairing, m
    double height = 0;                                  // whole fairing, m
    std::array<MESHHANDLE, MaxFairingPieces> meshes{};  // piece j in element j - 1
};

// One payload of up to five meshes.
struct PayloadRec {
    std::array<VECTOR3, MaxPayloadMeshes> offsets{};    // configuration frame, m; [0] places the released vessel
    VECTOR3 separationVelocity{};                       // launcher frame, m/s
    VECTOR3 separationRotationRate{};                   // rad/s, added to the released vessel's rates
    double mass = 0;                                    // kg
    double diameter = 0;                                // m
    double height = 0;                                  // m
    char module[NameSize] = {};                         // vessel class of the released vessel
    char name[NameSize] = {};                           // vessel name on release
    int meshCount = 0;                                  // 1..5
    int render = 0;                                     // non-zero: drawn while the fairing covers it
    std::array<MESHHANDLE, MaxPayloadMeshes> meshes{};  // mesh m in element m - 1
    DragInertiaSet dragSet;                             // while this payload is the next to go
};

// Everything the reader fills from one configuration file. The counts say
// how many elements of each array the file described.
struct LauncherRecords {
    double cog = 0;         // touchdown plane below the stack's lowest point, m
    int telemetry = 0;      // non-zero: telemetry log on
    int focusPayload = -1;  // payload number that takes the focus; -1 none
    int boosterCount = 0;
    int stageCount = 0;
    int payloadCount = 0;
    std::array<BoosterGroupRec, MaxBoosterGroups> boosters{};
    std::array<StageRec, MaxStages> stages{};
    std::array<InterstageRec, MaxStages> interstages{};  // element k - 1: between stage k and k + 1
    FairingRec fairing{};
    std::array<PayloadRec, MaxPayloads> payloads{};
};

}  // namespace multistage
