#pragma once
// Plain value types and opaque handles of the simulator interface.
//
// Frames: every vessel frame is left-handed, x to the right, y up, z forward
// (for a launcher, z points up the stack). Units are SI throughout: m, kg, s,
// N, rad, unless a field says otherwise.

#include <cstdint>

typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef unsigned int UINT;

// Handles are opaque to the modules. The host hands out values it can check
// when they come back, so a stale or foreign handle is caught, never trusted.
typedef struct HostObjectTag* OBJHANDLE;
typedef struct HostMeshTag* MESHHANDLE;
typedef struct HostPropellantTag* PROPELLANT_HANDLE;
typedef struct HostThrusterTag* THRUSTER_HANDLE;
typedef struct HostThrusterGroupTag* THGROUP_HANDLE;
typedef struct HostDockTag* DOCKHANDLE;
typedef struct HostSurfaceTag* SURFHANDLE;
typedef struct HostVisualTag* VISHANDLE;
typedef struct HostFileTag* FILEHANDLE;
typedef struct HostParticleStreamTag* PSTREAM_HANDLE;
typedef struct HostAnimationComponentTag* ANIMATIONCOMPONENT_HANDLE;

struct VECTOR3 {
    double x, y, z;
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

// Row-major 3x3 matrix; mRC is row R, column C.
struct MATRIX3 {
    double m11, m12, m13;
    double m21, m22, m23;
    double m31, m32, m33;
};

inline VECTOR3 _V(double x, double y, double z) { return VECTOR3{x, y, z}; }
inline VECTOR3 operator+(const VECTOR3& a, const VECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline VECTOR3 operator-(const VECTOR3& a, const VECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VECTOR3 operator-(const VECTOR3& a) { return {-a.x, -a.y, -a.z}; }
inline VECTOR3 operator*(const VECTOR3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
inline VECTOR3 operator*(double f, const VECTOR3& a) { return {a.x * f, a.y * f, a.z * f}; }
inline VECTOR3 operator/(const VECTOR3& a, double f) { return {a.x / f, a.y / f, a.z / f}; }
inline VECTOR3& operator+=(VECTOR3& a, const VECTOR3& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}
inline VECTOR3& operator-=(VECTOR3& a, const VECTOR3& b) {
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    return a;
}
inline VECTOR3& operator*=(VECTOR3& a, double f) {
    a.x *= f;
    a.y *= f;
    a.z *= f;
    return a;
}
inline double dotp(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VECTOR3 crossp(const VECTOR3& a, const VECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(const VECTOR3& a);  // defined by the host; a plain sqrt of dotp(a, a)

// State of a vessel as the host hands it to a module and takes it back in
// VESSEL::Create. Positions and velocities are relative to the reference body
// (Earth), in its non-rotating frame.
struct VESSELSTATUS {
    VECTOR3 rpos;       // position relative to rbody, m
    VECTOR3 rvel;       // velocity relative to rbody, m/s
    VECTOR3 vrot;       // angular velocity about the vessel axes, rad/s
    VECTOR3 arot;       // orientation as rotation angles about x, y, z, rad
    double fuel;        // propellant level of the default resource, 0..1
    double eng_main;    // main engine level, 0..1 (negative: retro)
    double eng_hovr;    // hover engine level, 0..1
    OBJHANDLE rbody;    // reference body; null for Earth, the only body
    OBJHANDLE base;     // landing base; unused, null
    int port;           // landing pad; unused
    int status;         // 0 = flying freely, 1 = landed
    VECTOR3 vdata[10];  // status 1: vdata[0] = (longitude, latitude, heading) in rad
    double fdata[10];
    DWORD flag[10];
    DWORD xpdr;
};

// Classical orbital elements relative to Earth's equator, m and rad.
struct ELEMENTS {
    double a;       // semi-major axis, m (negative on a hyperbola)
    double e;       // eccentricity
    double i;       // inclination against Earth's equator, rad
    double theta;   // longitude of the ascending node, rad
    double omegab;  // longitude of periapsis, rad
    double L;       // mean longitude at the epoch, rad
};

// Engine levels of the focus vessel.
struct ENGINESTATUS {
    double main;   // main minus retro level, -1..1
    double hover;  // hover level, 0..1
    int attmode;   // 0 = off, 1 = rotation, 2 = linear
};

struct PARTICLESTREAMSPEC {
    DWORD flags;
    double srcsize;
    double srcrate;
    double v0;
    double srcspread;
    double lifetime;
    double growthrate;
    double atmslowdown;
    enum LTYPE { EMISSIVE, DIFFUSE } ltype;
    enum LEVELMAP { LVL_FLAT, LVL_LIN, LVL_SQRT, LVL_PLIN, LVL_PSQRT } levelmap;
    double lmin, lmax;
    enum ATMSMAP { ATM_FLAT, ATM_PLIN, ATM_PLOG } atmsmap;
    double amin, amax;
    SURFHANDLE tex;
};

enum THGROUP_TYPE {
    THGROUP_MAIN = 0,
    THGROUP_RETRO = 1,
    THGROUP_HOVER = 2,
    THGROUP_ATT_PITCHUP = 3,
    THGROUP_ATT_PITCHDOWN = 4,
    THGROUP_ATT_YAWLEFT = 5,
    THGROUP_ATT_YAWRIGHT = 6,
    THGROUP_ATT_BANKLEFT = 7,
    THGROUP_ATT_BANKRIGHT = 8,
};
constexpr int THGROUP_COUNT = 9;

enum ENGINETYPE { ENGINE_MAIN = 0, ENGINE_RETRO = 1, ENGINE_HOVER = 2, ENGINE_ATTITUDE = 3 };
enum EXHAUSTTYPE { EXHAUST_MAIN = 0, EXHAUST_RETRO = 1, EXHAUST_HOVER = 2 };
enum ATTITUDEMODE { ATTMODE_ROT = 1, ATTMODE_LIN = 2 };

constexpr int NAVMODE_KILLROT = 1;

// Axes of SetAttitudeRotLevel.
constexpr int AXIS_PITCH = 0;
constexpr int AXIS_YAW = 1;
constexpr int AXIS_BANK = 2;

// Mesh visibility modes of SetMeshVisibilityMode.
constexpr WORD MESHVIS_NEVER = 0;
constexpr WORD MESHVIS_EXTERNAL = 1;
constexpr WORD MESHVIS_COCKPIT = 2;
constexpr WORD MESHVIS_ALWAYS = 3;

// One animation transform of mesh groups, owned by the module and referred
// to by the host's animation for as long as the animation exists.
struct MGROUP_TRANSFORM {
    enum TYPE { NULLTRANSFORM, ROTATE, TRANSLATE, SCALE };
    MGROUP_TRANSFORM(UINT meshIndex, UINT* groups, UINT groupCount) : mesh(meshIndex), grp(groups), ngrp(groupCount) {}
    virtual ~MGROUP_TRANSFORM() = default;
    virtual TYPE Type() const { return NULLTRANSFORM; }
    UINT mesh;
    UINT* grp;  // not owned
    UINT ngrp;
};

struct MGROUP_ROTATE : MGROUP_TRANSFORM {
    MGROUP_ROTATE(UINT meshIndex, UINT* groups, UINT groupCount, const VECTOR3& reference, const VECTOR3& axisVector,
                  float angleRad)
        : MGROUP_TRANSFORM(meshIndex, groups, groupCount), ref(reference), axis(axisVector), angle(angleRad) {}
    TYPE Type() const override { return ROTATE; }
    VECTOR3 ref;   // point on the axis, vessel frame, m
    VECTOR3 axis;  // axis direction as given (not normalised by the module)
    float angle;   // rotation at the component's end state, rad
};

struct MGROUP_TRANSLATE : MGROUP_TRANSFORM {
    MGROUP_TRANSLATE(UINT meshIndex, UINT* groups, UINT groupCount, const VECTOR3& shiftVector)
        : MGROUP_TRANSFORM(meshIndex, groups, groupCount), shift(shiftVector) {}
    TYPE Type() const override { return TRANSLATE; }
    VECTOR3 shift;
};

struct MGROUP_SCALE : MGROUP_TRANSFORM {
    MGROUP_SCALE(UINT meshIndex, UINT* groups, UINT groupCount, const VECTOR3& reference, const VECTOR3& scaleFactors)
        : MGROUP_TRANSFORM(meshIndex, groups, groupCount), ref(reference), scale(scaleFactors) {}
    TYPE Type() const override { return SCALE; }
    VECTOR3 ref;
    VECTOR3 scale;
};

// A one-off transform of one mesh group of a visual, applied by the host
// relative to the group's current shape.
struct MESHGROUP_TRANSFORM {
    union {
        struct {
            VECTOR3 ref, axis;
            float angle;
        } rotparam;
        struct {
            VECTOR3 shift;
        } transparam;
        struct {
            VECTOR3 scale;
        } scaleparam;
    } P;
    int nmesh;  // mesh index
    int ngrp;   // group index within the mesh
    enum { TRANSLATE, ROTATE, SCALE } transform;
};

// Lift coefficient as a function of the angle of attack (rad).
typedef double (*LiftCoeffFunc)(double aoa);
