#pragma once
// padsim's engine state: one world with its vessels and everything their
// modules declared. The host calls of host/ act on the active world.
//
// Threads: the engine and the modules it loads run on one thread per
// process, as the simulator runs every module callback on its simulation
// thread. A world is never flown on two threads at once, nor two worlds on
// two threads: batch work (tune, dispersion) flies each flight in a process
// of its own. So the engine's state beyond the worlds (the active world, the
// profile cache, the record of missing files) is plain data, with no lock,
// atomic or per-thread copy.
//
// Frames and units, used everywhere in the engine:
// - Inertial frame: Earth-centred, non-rotating, left-handed as the
//   simulator's frames are: x toward the vernal equinox, y toward the north
//   pole, z = the left-handed completion (x × y in a left-handed frame, so
//   that longitude 90° east lies along +z at rotation angle 0). VESSELSTATUS
//   rpos/rvel, Local2Rel and GlobalRot use this frame. m, m/s.
// - Vessel frame: left-handed, x right, y up, z forward; m.
// - Global frame: the inertial frame's axes, centred on the Sun (GetGlobalPos).
// - Angles in rad, time in s, masses in kg, forces in N.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IdIndex.h"
#include "ModuleAPI.h"
#include "ScenarioStreamTable.h"
#include "Variations.h"

namespace sim {

struct LoadedModule;  // a module library and its exports (ModuleLoader.h)

struct Propellant {
    std::uint64_t id = 0;  // handle value
    double maxMass = 0;    // kg
    double mass = 0;       // kg
    double efficiency = 1;
};

struct Thruster {
    std::uint64_t id = 0;
    VECTOR3 pos{};                 // vessel frame, m
    VECTOR3 dir{0, 0, 1};          // vessel frame, unit as given by the module
    double maxThrust0 = 0;         // vacuum thrust, N
    double isp0 = 0;               // vacuum isp, m/s
    double ispRef = 0;             // isp at pRef, m/s; 0: isp does not change with pressure
    double pRef = 101400;          // Pa
    std::uint64_t propellant = 0;  // 0: none
    double level = 0;              // 0..1
};

struct ThrusterGroup {
    std::uint64_t id = 0;
    std::vector<std::uint64_t> thrusters;  // thruster ids
    // Made by the host for an old-style engine declaration (SetMaxThrust),
    // not by the module: its thrusters are the host's and go with the group.
    bool implicit = false;
};

struct Exhaust {
    std::uint64_t thruster = 0;
    double length = 0, width = 0;  // m
    VECTOR3 pos{}, dir{};          // vessel frame
    bool hasPos = false;           // false: at the thruster, against its direction
    std::string texture;           // registered texture name, empty = default
};

struct ExhaustStream {
    std::uint64_t id = 0;
    std::uint64_t thruster = 0;
    VECTOR3 pos{};
    PARTICLESTREAMSPEC spec{};
    bool hasSpec = false;
};

struct ExhaustRef {
    int type = 0;  // EXHAUSTTYPE
    VECTOR3 pos{}, dir{};
    double length = -1, width = -1;
};

struct AttExhaustRef {
    VECTOR3 pos{}, dir{};
    double width = -1, length = -1;
    std::vector<std::array<int, 3>> modes;  // (mode, axis, sense)
};

struct MeshSlot {
    std::string name;  // mesh name as loaded, empty for a null handle
    MESHHANDLE mesh = nullptr;
    VECTOR3 offset{};  // vessel frame, m
    bool visibleInternal = false;
    WORD visibilityMode = MESHVIS_EXTERNAL;
    bool present = true;  // false after DelMesh: indices of the others stay
};

struct Dock {
    std::uint64_t id = 0;
    VECTOR3 pos{}, dir{}, rot{};
};

struct AnimationComponent {
    std::uint64_t id = 0;
    double state0 = 0, state1 = 1;
    MGROUP_TRANSFORM* transform = nullptr;  // owned by the module
    std::uint64_t parent = 0;
};

struct Animation {
    UINT id = 0;
    double state = 0;
    double defaultState = 0;
    std::vector<AnimationComponent> components;
    bool alive = true;
};

// Row-major 4x4 transform of one mesh group, applied to its vertices as
// modelled; the identity until something moves the group.
using GroupMatrix = std::array<double, 16>;

// One mesh group's matrix while a vessel's animations are composed.
struct GroupPose {
    std::pair<int, int> group;  // (mesh, group)
    GroupMatrix matrix;
};

struct Visual {
    VISHANDLE handle = nullptr;
    std::map<std::pair<int, int>, GroupMatrix> groupTransforms;  // (mesh, group)
};

enum class FlightStatus { Landed, Flying, Crashed };

// Kinematic state, inertial frame (see the top of this file).
struct FlightState {
    FlightStatus status = FlightStatus::Flying;
    VECTOR3 position{};                           // m from Earth's centre
    VECTOR3 velocity{};                           // m/s
    MATRIX3 rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // vessel frame -> inertial frame
    VECTOR3 angularVelocity{};                    // vessel frame, rad/s
    // While landed: the place on the turning surface.
    double landedLongitude = 0;  // rad, east positive
    double landedLatitude = 0;   // rad
    double landedHeading = 0;    // rad, clockwise from north
};

struct World;

// Where a body at rest on the ground (landed, or a wreck) sits in the
// Earth-fixed frame (EarthToInertial), kept by the flight model so that a
// frame carries the body round with the Earth's turn, one product, instead
// of placing it anew from its longitude, latitude and heading. It holds
// only while the body's state and touchdown points are those the flight
// model last left: any other change places the body anew.
//
// A wreck nobody asks about is not carried at all: the flight model leaves
// its state where it was (stale) and CurrentState carries it to the end of
// the last frame when someone asks, to the bit as the frames would have.
struct EarthFixedRest {
    bool valid = false;
    FlightState carried{};                        // the state as last left
    std::array<VECTOR3, 3> touchdownPoints{};     // vessel frame, as last placed
    VECTOR3 position{};                           // m, Earth-fixed frame
    MATRIX3 rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // vessel frame -> Earth-fixed frame
    // The vessel's motion is behind: it is the Earth-fixed one above turned
    // by leftIn's earthAtFrameEnd.
    bool stale = false;
    const World* leftIn = nullptr;
    // Nobody has had the state (through CurrentState) since the flight
    // model last left the wreck, which therefore still holds.
    bool untouched = false;
};

// A mesh file as oapiLoadMeshGlobal found it; the handle stays the same for
// every load of the same name.
struct MeshRecord {
    std::uint64_t id = 0;  // MESHHANDLE value
    std::string name;      // as the module named it
    std::string path;      // resolved file
    int groupCount = -1;   // -1: unknown (the file could not be read)
};

struct TextureRecord {
    std::uint64_t id = 0;  // SURFHANDLE value
    std::string name;      // as registered
    std::string path;      // resolved file
};

// What the flight model found pushing a vessel in its last frame, so that
// an observer reporting loads need not work them out again: the thrust and
// the thrust plus aerodynamic force of the frame's last substep (contact
// forces left out), and the velocity the thrust gave over the frame.
struct FrameLoads {
    bool flown = false;     // false: the vessel was not flown in the last frame (none yet, stopped, created since)
    VECTOR3 thrust{};       // N, vessel frame
    VECTOR3 push{};         // N, thrust plus aerodynamic force, vessel frame
    double mass = 0;        // kg, in the middle of the last substep
    double thrustGain = 0;  // m/s, thrust over mass summed over the frame's substeps
};

struct Vessel {
    std::uint64_t id = 0;  // OBJHANDLE value; never reused
    std::string name;
    std::string className;
    std::string moduleName;  // empty: passive body
    std::shared_ptr<LoadedModule> module;
    VESSEL* object = nullptr;  // the module's object, or a plain VESSEL
    double createdAt = 0;      // s
    std::string createdBy;     // creating vessel, empty when from the scenario
    bool deleted = false;
    // Where its scenario block was written (file, and the file line of each
    // of the block's lines), so a warning about a name the block gave can
    // say file:line. Empty for a vessel made in flight.
    std::string scenarioFile;
    std::vector<std::pair<int, std::string>> scenarioBlock;

    // Declarations.
    std::vector<MeshSlot> meshes;
    std::vector<Propellant> propellants;
    std::uint64_t defaultPropellant = 0;
    std::vector<Thruster> thrusters;
    // Handle look-ups into the two lists above (IdIndex.h).
    mutable IdIndex propellantIndex;
    mutable IdIndex thrusterIndex;
    std::array<ThrusterGroup, THGROUP_COUNT> groups{};
    std::vector<Exhaust> exhausts;
    std::vector<ExhaustStream> exhaustStreams;
    std::vector<ExhaustRef> exhaustRefs;
    std::vector<AttExhaustRef> attExhaustRefs;
    std::vector<Dock> docks;
    std::vector<Animation> animations;
    std::vector<Visual> visuals;
    int registeredAnimations = 0;  // outstanding RegisterAnimation calls
    // The visuals' animated groups show every animation at its state; false
    // once an animation, a component or a group's matrix changed otherwise.
    bool animationPoseCurrent = false;

    double emptyMass = 0;  // kg
    double size = 1;       // m
    VECTOR3 pmi{1, 1, 1};  // principal moments per unit mass, m²
    double cwZPositive = 0.1, cwZNegative = 0.1, cwX = 0.3, cwY = 0.3;
    VECTOR3 crossSections{1, 1, 1};  // m² seen along x, y, z
    VECTOR3 rotDrag{0.1, 0.1, 0.1};
    LiftCoeffFunc liftFunction = nullptr;
    double trimScale = 0;
    double wingAspect = 1;
    double wingEffectiveness = 2.5;
    double pitchMomentScale = 0;
    double bankMomentScale = 0;
    VECTOR3 cameraOffset{};
    std::array<VECTOR3, 3> touchdownPoints{VECTOR3{0, -1, 1}, VECTOR3{-1, -1, -1}, VECTOR3{1, -1, -1}};
    std::array<double, 4> maxThrust{};  // by ENGINETYPE, old-style declaration, N
    double isp = 0;                     // old-style declaration, m/s
    std::array<bool, 8> navmodes{};     // by mode number
    // Simulation time (s) of the module's last request to stop the rotation
    // (navigation mode 1), -1 for none: the autopilot's cut-off makes one in
    // the frame it cuts the engine, which tells that cut-off from others.
    double killRotationRequestTime = -1;

    // The status and the landed place are always current; the motion
    // (position, velocity, rotation, angular velocity) of a wreck may be
    // behind: read or change it through CurrentState, as every host call
    // does.
    FlightState state;
    EarthFixedRest rest;
    FrameLoads loads;
    // Factors between what the module declares and what flies (Variations.h).
    VesselVariation variation;

    // Scenario lines of a vessel without a load callback of its own (a
    // passive body): the host keeps the ones it does not read itself and
    // writes them back at the next save.
    std::vector<std::string> keptScenarioLines;
    // false while the vessel was created during the running frame: it takes
    // part in the callbacks from the next frame on (kept for the vessels
    // with a module, the only ones callbacks reach).
    bool inFrames = false;
    // Its state stopped being finite: the flight model no longer moves it
    // (physics/FiniteState.h).
    bool stopped = false;
    // Its frames ran at the flight model's most substeps, which was said.
    bool substepCapSaid = false;
    // Substeps turned since its attitude was last orthonormalized
    // (physics/RigidBody.cpp).
    int turnsSinceOrthonormalized = 0;
};

enum class EventKind { Created, Deleted, Focus, Key, Liftoff, Touchdown, Crashed };

struct Event {
    double time = 0;
    EventKind kind = EventKind::Created;
    std::string vessel;
    std::string detail;   // created: class; key: key name; focus: previous vessel
    std::string creator;  // created: creating vessel, empty when from the scenario
    // key: 1 when the focus vessel's module took the press or its release,
    // 0 when it took neither, -1 until the release (the frame after).
    int keyTaken = -1;
};

// Everything one flight holds. Two worlds may live at once (a scratch world
// beside a running one); nothing of one leaks into the other, and a handle
// that one gave out is refused by the other.
struct World {
    World();
    ~World();
    // Its address is in every host call's reach while it is active.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Unique among the worlds of the process; every handle carries it.
    const std::uint32_t serial;

    double simTime = 0;  // s since the scenario started
    double simStep = 0;  // s, the frame being run
    // The Earth's turn (Earth-fixed -> inertial frame) at the end of the
    // flight model's last frame: where the wrecks it left behind are.
    MATRIX3 earthAtFrameEnd{1, 0, 0, 0, 1, 0, 0, 0, 1};
    double mjdStart = 51544.5;  // MJD at simTime 0
    // Absolute, no trailing separator (SetHostFolder); empty: the current
    // directory.
    std::string hostFolder;
    std::string hostProgramPath;  // "<hostFolder>/padsim", what GetModuleFileNameA reports
    // Whether the host folder's Modules/ may serve classes: true when the
    // user named the folder; false when padsim guessed it from where a file
    // lies, which leaves only the build's modules (ModuleLoader.h). Set
    // before the scenario is loaded.
    bool hostModules = true;
    // A folder whose files count as inside the host folder when found
    // through its links (platform/HostContainment.h): tune flies in a
    // scratch copy of the user's host folder that links to the user's files.
    // Empty: none.
    std::string linkedHostFolder;
    std::vector<std::unique_ptr<Vessel>> vessels;  // creation order, deleted ones removed
    // The vessels served by a module, in creation order (a subset of
    // vessels, removed with them): the only ones a frame's callbacks reach,
    // so the frame walks these and not the many passive bodies.
    std::vector<Vessel*> moduleVessels;
    // Vessels DeleteVessel marked and still in vessels: DestroyDeletedVessels,
    // called several times a frame, has nothing to walk while it is 0. A
    // vessel marked deleted by hand (the report's carried-on flight sets
    // the others aside so) is skipped by every frame and destroyed only
    // with the next deletion's walk or the world's end.
    std::size_t deletedVessels = 0;
    std::uint64_t focus = 0;  // vessel id, 0: none
    std::array<char, DEBUG_STRING_SIZE> debugString{};
    std::vector<std::string> warnings;
    std::vector<Event> events;
    // Entries made ready for events to come, their texts with room already
    // (EventList.h): recording an event in a frame that creates no vessel
    // then allocates nothing. Not events: nothing reads them.
    std::vector<Event> spareEvents;
    std::uint64_t nextId = 1;  // every handle value comes from here
    // Positions in vessels of the two vessels found last by a search.
    std::array<std::size_t, 2> vesselLookupHints{};

    std::vector<MeshRecord> meshLibrary;        // oapiLoadMeshGlobal, in load order
    std::vector<TextureRecord> textures;        // registered exhaust and particle textures
    std::map<std::string, int> warningRepeats;  // a warning given again is counted, not listed again

    ScenarioStreamTable scenarioStreams;
    // Vessels being created inside the set-up of vessels, now.
    int creationDepth = 0;
    // Reused by every pose of every vessel, so that a frame's animations
    // allocate nothing once it has grown.
    std::vector<GroupPose> poseScratch;

    // The names in each folder that path resolution has read for the other
    // spellings of a name, by the folder's path: a missing file is looked
    // for at every load of it, and the folders on its way would otherwise be
    // read each time. Dropped when a file is written through the host
    // (PlatformOpenFile); a change made from outside while the world flies
    // is not seen.
    std::map<std::string, std::vector<std::string>, std::less<>> folderNames;

    // Factors for the scenario's vessels in a varied flight (Variations.h);
    // empty in a plain one. Set before the scenario is loaded.
    VariationTable variations;

    // The sound add-on's record of stock-sound replacements, when one is
    // loaded (padsim run --sound); null otherwise.
    int (*soundRecordCount)() = nullptr;
    int (*soundRecord)(int index, const char** vessel, int* id, const char** file, int* stock) = nullptr;

    double mjd() const { return mjdStart + simTime / 86400.0; }
};

// The world that the host calls of host/ act on. Set by whoever runs a world
// (padsim, a test); null between runs. A world that ends while active
// leaves none active.
World* ActiveWorld();
void SetActiveWorld(World* world);

// Makes a world active for as long as it lives, then the one before again.
class ActiveWorldScope {
public:
    explicit ActiveWorldScope(World& world);
    ~ActiveWorldScope();
    ActiveWorldScope(const ActiveWorldScope&) = delete;
    ActiveWorldScope& operator=(const ActiveWorldScope&) = delete;

private:
    World* previous_;
};

// A vessel's state as of now: a wreck the flight model left behind is
// carried to the end of the last frame first. Every reader or writer of a
// vessel's motion outside the flight model goes through this (the host
// calls through LookUpVessel). The const form changes the vessel's state
// as the frames would have: vessels are never made const.
void CarryLeftBehind(Vessel& vessel);
inline FlightState& CurrentState(Vessel& vessel) {
    if (vessel.rest.stale) CarryLeftBehind(vessel);
    vessel.rest.untouched = false;
    return vessel.state;
}
inline const FlightState& CurrentState(const Vessel& vessel) { return CurrentState(const_cast<Vessel&>(vessel)); }

// The live vessel of an id, without a warning; null when there is none; its
// state current.
Vessel* LookUpVessel(World& world, std::uint64_t id);
Vessel* FindVesselByName(World& world, const std::string& name);
// The handle that the modules know a vessel by.
OBJHANDLE HandleOf(const World& world, const Vessel& vessel);
void Warn(World& world, const std::string& message);

}  // namespace sim
