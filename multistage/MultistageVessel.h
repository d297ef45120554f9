#pragma once
// The launcher vessel: the stack description read from its configuration
// file, the run-time counters and flags that staging and flight share, and the
// operations that build the vessel and take it apart.
//
// Frames and units: every VECTOR3 below is in the launcher's vessel frame
// (left-handed, z up the stack) unless it says otherwise; m, kg, s, N, m/s,
// rad/s, and degrees where a field says so.
//
// The launcher's frame along z: the origin sits on the centre of the current
// stage (its OFF z), for stage 1 as for every later stage. Configured
// positions (OFF, ENG_n) are in the configuration's own frame; the build,
// the mesh rebuild, the separations' placing and the centre-of-mass shift
// all subtract the current stage's OFF z from them. A stage 1 at OFF z 0
// makes both frames one.

#include <array>

#include "Autopilot.h"
#include "Guidance.h"
#include "OrbiterAPI.h"
#include "VesselAPI.h"

inline constexpr double Pi = 3.14159265358979;
inline constexpr double DegreesToRadians = Pi / 180.0;
inline constexpr double RadiansToDegrees = 180.0 / Pi;

// Record limits. The reader ignores sections and entries beyond them.
inline constexpr int MaxBoosterGroups = 10;
inline constexpr int MaxStages = 10;
inline constexpr int MaxPayloads = 10;
inline constexpr int MaxBoostersPerGroup = 10;
inline constexpr int MaxFairingPieces = 10;
inline constexpr int MaxBoosterEngines = 4;
inline constexpr int MaxStageEngines = 32;
inline constexpr int MaxPayloadMeshes = 5;
inline constexpr int NameSize = 256;       // file, class, mesh and vessel names
inline constexpr int ShortNameSize = 33;   // texture and stream names
inline constexpr int AttitudeThrusterCount = 12;

// Drag and inertia of the stack at one step of the staging.
struct DragInertiaSet {
    double cwZPositive = 0;   // drag coefficient along +z
    double cwZNegative = 0;   // along -z
    double cwX = 0;           // along x
    double cwY = 0;           // along y
    VECTOR3 crossSections{};  // m²
    VECTOR3 rotDrag{};        // rotational drag coefficients
    VECTOR3 pmi{};            // principal moments of inertia per unit mass, m²
    double length = 0;        // stack length L, m
    double diameter = 0;      // equivalent diameter D, m (0 for a stack of zero length)
};

// A group of identical boosters spread evenly around the long axis.
struct BoosterGroupRec {
    int count = 0;                 // boosters in the group, 1..10
    VECTOR3 offset{};              // configuration frame, m: booster 1 before the spread
    VECTOR3 sepSpeed{};            // push of booster 1 at separation, m/s
    VECTOR3 sepRotSpeed{};         // spin of each booster at separation, rad/s
    double burnDelay = 0;          // ignition after lift-off, s
    double angle = 0;              // position of booster 1 about z, degrees
    double fuelMass = 0;           // one booster, kg
    double emptyMass = 0;          // one booster, kg
    double isp = 0;                // m/s
    double thrust = 0;             // one booster, N
    double diameter = 0;           // m
    double height = 0;             // m
    char module[NameSize] = {};    // vessel class of a separated booster
    char meshName[NameSize] = {};  // booster j: mesh and vessel name "<meshName>_j"
    std::array<MESHHANDLE, MaxBoostersPerGroup> meshes{};  // booster j in element j - 1
    int engineCount = 0;           // 0..4
    double engineDiameter = 0;     // exhaust width at engine positions, m
    char exhaustTexture[ShortNameSize] = {};
    char stream1[ShortNameSize] = {};
    char stream2[ShortNameSize] = {};
    std::array<VECTOR3, MaxBoosterEngines> engines{};  // relative to a booster, m; turn with it
    PROPELLANT_HANDLE tank = nullptr;
    THRUSTER_HANDLE thruster = nullptr;
    DragInertiaSet dragSet;        // the stack while this group is the lowest group left
};

// One stage on the long axis.
struct StageRec {
    double igniteDelay = 0;        // after the preceding separation, s
    VECTOR3 offset{};              // configuration frame, m; z is the stage centre
    VECTOR3 sepSpeed{};            // m/s
    VECTOR3 sepRotSpeed{};         // rad/s
    double fuelMass = 0;           // kg
    double emptyMass = 0;          // kg
    double isp = 0;                // m/s
    double thrust = 0;             // N
    double pitchThrust = 0;        // N per attitude thruster; negative: computed
    double rollThrust = 0;         // N
    double yawThrust = 0;          // N
    double diameter = 0;           // m
    double height = 0;             // m
    int hasInterstage = 0;         // 1: a piece sits between this stage and the next
    char module[NameSize] = {};
    char meshName[NameSize] = {};  // mesh and vessel name of the separated stage
    int engineCount = 0;           // 0..32
    double engineDiameter = 0;     // m
    char exhaustTexture[ShortNameSize] = {};
    char stream1[ShortNameSize] = {};
    char stream2[ShortNameSize] = {};
    // x, y relative to the stage's offset; z relative to the stage centre; m
    std::array<VECTOR3, MaxStageEngines> engines{};
    MESHHANDLE mesh = nullptr;
    PROPELLANT_HANDLE tank = nullptr;
    THRUSTER_HANDLE thruster = nullptr;  // the stage's main thruster
    DragInertiaSet dragSet;        // the stack while this stage is the lowest part
};

// The piece between stage k and stage k + 1 (element k - 1).
struct InterstageRec {
    double sepDelay = 0;           // release after the stage below has gone, s
    VECTOR3 offset{};              // configuration frame, m
    VECTOR3 sepSpeed{};            // m/s
    VECTOR3 sepRotSpeed{};         // rad/s
    double emptyMass = 0;          // kg
    char module[NameSize] = {};
    char meshName[NameSize] = {};
    double diameter = 0;           // m
    double height = 0;             // m
    MESHHANDLE mesh = nullptr;
    DragInertiaSet dragSet;        // after the stage below has gone, while this piece is on
};

// N identical fairing pieces spread around the axis.
struct FairingRec {
    int count = 0;                 // pieces, 1..10; 0: no fairing
    double angle = 0;              // position of piece 1 about z, degrees
    VECTOR3 offset{};              // configuration frame, m: piece 1 before the spread
    VECTOR3 sepSpeed{};            // m/s, piece 1 before the spread
    VECTOR3 sepRotSpeed{};         // rad/s, piece 1 before the spread
    double emptyMass = 0;          // one piece, kg
    char module[NameSize] = {};
    char meshName[NameSize] = {};  // piece j: mesh and vessel name "<meshName>_j"
    double diameter = 0;           // whole fairing, m
    double height = 0;             // whole fairing, m
    std::array<MESHHANDLE, MaxFairingPieces> meshes{};
};

// One payload of up to five meshes.
struct PayloadRec {
    std::array<VECTOR3, MaxPayloadMeshes> offsets{};  // configuration frame, m; [0] places the released vessel
    VECTOR3 sepSpeed{};            // m/s
    VECTOR3 sepRotSpeed{};         // rad/s
    double mass = 0;               // kg
    double diameter = 0;           // m
    double height = 0;             // m
    char module[NameSize] = {};
    char name[NameSize] = {};      // vessel name on release
    int meshCount = 0;             // 1..5
    int render = 0;                // non-zero: drawn while the fairing covers it
    std::array<MESHHANDLE, MaxPayloadMeshes> meshes{};
    DragInertiaSet dragSet;        // while this payload is the next to go
};

class MultistageVessel : public VESSEL {
public:
    MultistageVessel(OBJHANDLE hVessel, int flightModel);

    // Scenario block: lines, file names, configuration file, build.
    void LoadState(FILEHANDLE scn, VESSELSTATUS* status);
    void SaveState(FILEHANDLE scn);

    // Fills the records, counts and the module-wide stream and texture tables
    // from configFile.
    void ReadConfig();
    // Declares the stack still on according to the counters; configuration 0
    // starts a fresh launch (counters to 1).
    void BuildVessel(int configurationFlag);
    // Redraws the parts still on after a separation moved the counters.
    void RebuildMeshes();
    void PrecomputeDragInertiaSets();
    void ApplyDragInertiaSet(const DragInertiaSet& set);

    // The separations. Each releases its part as new vessels, lightens,
    // re-rates and redraws the launcher and moves its counters.
    void SeparateBoosterGroup();          // group currentBooster
    void SeparateStage();                 // stage currentStage
    void SeparateInterstage(int piece);   // the piece between stage piece and piece + 1
    void SeparateFairing();
    void SeparatePayload(int payload);    // normally currentPayload

    double cog = 0;                // touchdown plane below the stack's lowest point, m
    int configuration = 0;         // 0 on the pad, 1 after lift-off
    bool jettisonRequest = false;
    bool fairingRequest = false;
    double launchTime = 0;         // simulation time of lift-off, s
    std::array<BoosterGroupRec, MaxBoosterGroups> boosters{};
    std::array<StageRec, MaxStages> stages{};
    std::array<InterstageRec, MaxStages> interstages{};
    FairingRec fairing{};
    std::array<PayloadRec, MaxPayloads> payloads{};
    // 0-3 pitch, 4-7 bank, 8-11 yaw
    std::array<THRUSTER_HANDLE, AttitudeThrusterCount> attThrusters{};
    char configFile[NameSize] = {};    // completed path
    char guidanceFile[NameSize] = {};  // completed path
    int autopilotState = 0;        // 0 not started, 1 engaged, -1 off for good
    int sequencerState = 0;        // staging sequence, 0..3
    double lastSeparationTime = 0; // simulation time, s
    int boosterCount = 0;
    int stageCount = 0;
    int payloadCount = 0;
    int focusPayload = -1;         // payload number that takes the focus; -1 none
    int telemetry = 0;             // non-zero: telemetry log on
    double lastTelemetryTime = 0;  // flight time of the last line, s
    int currentBooster = 1;        // next group to leave; > boosterCount: none left
    int currentStage = 1;          // stage at the bottom of the stack
    int currentPayload = 1;        // next payload to leave
    // First interstage piece that may still be on. A flight reloaded with
    // configuration 1 starts at currentStage: the counters cannot tell a
    // piece still waiting for its release, and it almost always has gone.
    int interstageIndex = 1;
    int fairingGone = 0;           // 0 fairing on, 1 none or jettisoned
    GuidanceProgram guidance;      // empty until the guidance file is read
    AutopilotRecord autopilot;     // this launcher's own working record

    // Whether the build put the fairing on the stack and it has not left yet:
    // fairingGone also turns 1 on the F key before the pieces leave.
    bool fairingOnStack = false;

    // The two file names as the scenario gave them, written back by the save.
    char configFileAsRead[NameSize] = {};
    char guidanceFileAsRead[NameSize] = {};
};
