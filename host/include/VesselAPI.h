#pragma once
// The vessel interface: a module's view of one host vessel. VESSEL's methods
// are implemented by the host; a module derives its vessel object from
// VESSEL (callback modules, through the ovc exports) or from VESSEL2 (virtual
// callbacks). Every method checks the handles it is given and reports a
// stale or foreign one as a host warning, answering null, 0 or false.

#include "OrbiterAPI.h"

class VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int flightModel = 1);
    virtual ~VESSEL();

    // 0 for a VESSEL, 2 for a VESSEL2: tells the host which callbacks to use.
    int Version() const { return version; }

    OBJHANDLE GetHandle() const { return hVessel; }
    const char* GetName() const;
    const char* GetClassName() const;
    int GetFlightModel() const { return flightModel; }

    // A new independent vessel of the given class, served by the module that
    // the class names. It exists at once: oapiGetVesselByName finds it in the
    // same callback. Returns null when the name or class cannot be used.
    static OBJHANDLE Create(const char* name, const char* className, const VESSELSTATUS& status);

    // Scenario state.
    void ParseScenarioLine(char* line, VESSELSTATUS* status) const;
    void ParseScenarioLineEx(char* line, void* status) const;
    void SaveDefaultState(FILEHANDLE scn) const;

    // State and frames. Local2Rel: vessel-frame point (m) to a position
    // relative to Earth in its non-rotating frame, as in VESSELSTATUS.rpos.
    // GlobalRot: vessel-frame vector to the non-rotating frame (rotation only).
    // Global2Local: global (Sun-centred) point to the vessel frame.
    void GetStatus(VESSELSTATUS& status) const;
    void Local2Rel(const VECTOR3& local, VECTOR3& rel) const;
    void GlobalRot(const VECTOR3& local, VECTOR3& global) const;
    void Global2Local(const VECTOR3& global, VECTOR3& local) const;
    void Local2Global(const VECTOR3& local, VECTOR3& global) const;
    void GetGlobalPos(VECTOR3& pos) const;  // Sun-centred, m
    void GetGlobalVel(VECTOR3& vel) const;
    void GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const;
    void GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const;

    // Meshes. AddMesh returns indices from 0 in order of addition; a null
    // handle is accepted and stands for a mesh that could not be found.
    UINT AddMesh(MESHHANDLE mesh, const VECTOR3* offset = nullptr);
    UINT AddMesh(const char* meshName, const VECTOR3* offset = nullptr);
    UINT GetMeshCount() const;
    bool DelMesh(UINT index);
    void ClearMeshes();
    void SetMeshVisibleInternal(UINT index, bool visible);
    void SetMeshVisibilityMode(UINT index, WORD mode);

    // Propellant. mass -1 fills the tank.
    PROPELLANT_HANDLE CreatePropellantResource(double maxMass, double mass = -1.0, double efficiency = 1.0);
    void DelPropellantResource(PROPELLANT_HANDLE& tank);
    void ClearPropellantResources();
    void SetDefaultPropellantResource(PROPELLANT_HANDLE tank);
    PROPELLANT_HANDLE GetDefaultPropellantResource() const;
    double GetPropellantMass(PROPELLANT_HANDLE tank) const;
    double GetPropellantMaxMass(PROPELLANT_HANDLE tank) const;
    void SetPropellantMass(PROPELLANT_HANDLE tank, double mass);
    double GetFuelMass() const;        // all resources, kg
    double GetMaxFuelMass() const;     // default resource, kg
    void SetMaxFuelMass(double mass);  // default resource, created when missing

    // Thrusters. isp in m/s; ispRef is the isp at pressure pRef (Pa), 0 for
    // an isp that does not change with ambient pressure.
    THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxThrust0,
                                   PROPELLANT_HANDLE tank = nullptr, double isp0 = 0.0, double ispRef = 0.0,
                                   double pRef = 101400.0);
    bool DelThruster(THRUSTER_HANDLE& thruster);
    void ClearThrusterDefinitions();
    void SetThrusterResource(THRUSTER_HANDLE thruster, PROPELLANT_HANDLE tank);
    void SetThrusterMax0(THRUSTER_HANDLE thruster, double maxThrust0);
    double GetThrusterMax0(THRUSTER_HANDLE thruster) const;
    double GetThrusterMax(THRUSTER_HANDLE thruster) const;  // at the present ambient pressure, N
    void SetThrusterIsp(THRUSTER_HANDLE thruster, double isp);
    double GetThrusterIsp(THRUSTER_HANDLE thruster) const;
    void SetThrusterLevel(THRUSTER_HANDLE thruster, double level);
    double GetThrusterLevel(THRUSTER_HANDLE thruster) const;
    void SetThrusterDir(THRUSTER_HANDLE thruster, const VECTOR3& dir);
    void SetThrusterRef(THRUSTER_HANDLE thruster, const VECTOR3& pos);

    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* thrusters, int count, THGROUP_TYPE type);
    bool DelThrusterGroup(THGROUP_HANDLE& group, THGROUP_TYPE type, bool deleteThrusters = false);
    bool DelThrusterGroup(THGROUP_TYPE type, bool deleteThrusters = false);
    THGROUP_HANDLE GetThrusterGroupHandle(THGROUP_TYPE type) const;
    DWORD GetGroupThrusterCount(THGROUP_TYPE type) const;

    // Engine groups: setting a group's level sets each of its thrusters;
    // reading gives their mean level.
    void SetEngineLevel(ENGINETYPE engine, double level);
    double GetEngineLevel(ENGINETYPE engine) const;
    void SetThrusterGroupLevel(THGROUP_TYPE group, double level);
    double GetThrusterGroupLevel(THGROUP_TYPE group) const;
    // axis AXIS_PITCH, AXIS_YAW or AXIS_BANK, level -1..1 (positive: the
    // PITCHUP, YAWLEFT, BANKRIGHT groups; negative: PITCHDOWN, YAWRIGHT,
    // BANKLEFT). A positive level raises the pitch; a negative one raises
    // the heading and the bank.
    void SetAttitudeRotLevel(int axis, double level);
    // Old-style engine declarations, kept for the host's own thrust figures.
    void SetMaxThrust(ENGINETYPE engine, double thrust);
    double GetMaxThrust(ENGINETYPE engine) const;
    void SetISP(double isp);
    double GetISP() const;

    // Exhaust flames, particle streams and exhaust references (drawing only).
    UINT AddExhaust(THRUSTER_HANDLE thruster, double length, double width, SURFHANDLE tex = nullptr);
    UINT AddExhaust(THRUSTER_HANDLE thruster, double length, double width, const VECTOR3& pos, const VECTOR3& dir,
                    SURFHANDLE tex = nullptr);
    PSTREAM_HANDLE AddExhaustStream(THRUSTER_HANDLE thruster, const VECTOR3& pos, PARTICLESTREAMSPEC* spec = nullptr);
    UINT AddExhaustRef(EXHAUSTTYPE type, const VECTOR3& pos, double lengthScale = -1.0, double widthScale = -1.0,
                       const VECTOR3* dir = nullptr);
    void ClearExhaustRefs();
    UINT AddAttExhaustRef(const VECTOR3& pos, const VECTOR3& dir, double widthScale = -1.0, double lengthScale = -1.0);
    void AddAttExhaustMode(UINT index, ATTITUDEMODE mode, int axis, int dir);
    void ClearAttExhaustRefs();

    // Mass, size, inertia, drag and lift.
    void SetEmptyMass(double mass);
    double GetEmptyMass() const;
    double GetMass() const;  // empty mass plus all propellant, kg
    void SetSize(double size);
    double GetSize() const;
    void SetPMI(const VECTOR3& pmi);  // principal moments per unit mass, m²
    void GetPMI(VECTOR3& pmi) const;
    void SetCW(double zPositive, double zNegative, double x, double y);
    void SetCrossSections(const VECTOR3& cs);
    void SetRotDrag(const VECTOR3& rd);
    void SetLiftCoeffFunc(LiftCoeffFunc lift);
    void SetTrimScale(double scale);
    void SetWingAspect(double aspect);
    void SetWingEffectiveness(double effectiveness);
    void SetPitchMomentScale(double scale);
    void SetBankMomentScale(double scale);
    void SetCameraOffset(const VECTOR3& offset);
    void SetTouchdownPoints(const VECTOR3& p1, const VECTOR3& p2, const VECTOR3& p3);
    // Moves the vessel's reference point by shift (vessel frame, m) without
    // moving the vessel in space. Only the reference point moves: the module
    // re-declares its meshes, thrusters and points in the new frame itself.
    void ShiftCentreOfMass(const VECTOR3& shift);

    // Docking ports.
    UINT DockCount() const;
    DOCKHANDLE GetDockHandle(UINT index) const;
    DOCKHANDLE CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot);
    void SetDockParams(DOCKHANDLE dock, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot);
    bool DelDock(DOCKHANDLE dock);
    void ClearDockDefinitions();

    // Animations. The transform objects given to AddAnimationComponent stay
    // owned by the module and must outlive the animation.
    UINT CreateAnimation(double initialState);
    bool DelAnimation(UINT animation);
    ANIMATIONCOMPONENT_HANDLE AddAnimationComponent(UINT animation, double state0, double state1,
                                                    MGROUP_TRANSFORM* transform,
                                                    ANIMATIONCOMPONENT_HANDLE parent = nullptr);
    bool SetAnimation(UINT animation, double state);
    double GetAnimation(UINT animation) const;
    // Transforms one group of one mesh of a visual once, relative to its
    // current shape. Returns false for an unknown visual, mesh or group.
    bool MeshgroupTransform(VISHANDLE visual, const MESHGROUP_TRANSFORM& transform) const;
    // While registrations are outstanding the host calls ovcAnimate every frame.
    void RegisterAnimation() const;
    void UnregisterAnimation() const;

    // Flight queries. Angles relative to the local horizon, rad.
    double GetPitch() const;
    double GetBank() const;
    double GetYaw() const;
    double GetAOA() const;
    double GetSlipAngle() const;
    double GetAltitude() const;  // above Earth's mean surface, m
    double GetAirspeed() const;
    // Airspeed in the local horizon frame: x east, y up, z north, m/s.
    void GetHorizonAirspeedVector(VECTOR3& v) const;
    void GetAirspeedVector(VECTOR3& v) const;  // vessel frame
    bool GetEquPos(double& longitude, double& latitude, double& radius) const;
    double GetAtmPressure() const;
    double GetAtmDensity() const;
    double GetDynPressure() const;
    void GetAngularVel(VECTOR3& w) const;  // vessel frame, rad/s
    void SetAngularVel(const VECTOR3& w);
    bool GetElements(ELEMENTS& elements, double& mjdRef) const;
    bool GroundContact() const;

    // Navigation modes (NAVMODE_KILLROT stops the rotation, then switches off).
    bool ActivateNavmode(int mode);
    bool DeactivateNavmode(int mode);
    bool GetNavmodeState(int mode) const;

protected:
    OBJHANDLE hVessel;
    int flightModel;
    int version;
};

// A vessel with virtual callbacks. The defaults do what the host would do
// without a module: save and read the standard lines, nothing else.
class VESSEL2 : public VESSEL {
public:
    VESSEL2(OBJHANDLE hVessel, int flightModel = 1);

    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    virtual void clbkSaveState(FILEHANDLE scn);
    virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    virtual void clbkSetStateEx(const void* status);
    virtual void clbkPostCreation();
    virtual void clbkFocusChanged(bool getFocus, OBJHANDLE hNewVessel, OBJHANDLE hOldVessel);
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    virtual void clbkVisualCreated(VISHANDLE visual, int refCount);
    virtual void clbkVisualDestroyed(VISHANDLE visual, int refCount);
    virtual void clbkAnimate(double simt);
    virtual int clbkConsumeDirectKey(char* keyState);
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* keyState);
};
