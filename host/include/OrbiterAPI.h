#pragma once
// The host's global functions (the "oapi" calls) as the modules use them.
// Every function checks the handles it is given: an unknown or stale handle
// is reported in the host's warnings and the call answers its documented
// default (null, 0 or false) instead of failing.

#include "OrbiterKeys.h"
#include "OrbiterTypes.h"

class VESSEL;

// A module's entry points, exported by their plain names.
#if defined(_WIN32)
#define DLLCLBK extern "C" __declspec(dllexport)
#else
#define DLLCLBK extern "C" __attribute__((visibility("default")))
#endif

// Simulation time in s since the scenario started, and the frame length in s.
double oapiGetSimTime();
double oapiGetSimStep();
// Modified Julian date of the current simulation time.
double oapiGetSimMJD();

// Scenario streams. nextline hands out the vessel's lines one at a time (line
// points into host memory, valid until the next call) and returns false at the
// end of the block. The writers append "item value" lines in call order.
bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line);
void oapiWriteScenario_string(FILEHANDLE scn, const char* item, const char* string);
void oapiWriteScenario_int(FILEHANDLE scn, const char* item, int value);
void oapiWriteScenario_float(FILEHANDLE scn, const char* item, double value);
void oapiWriteScenario_vec(FILEHANDLE scn, const char* item, const VECTOR3& value);
void oapiWriteLine(FILEHANDLE scn, const char* line);

// Meshes by name below the host's Meshes folder, without the ".msh" ending.
// A missing mesh gives null (and a host warning).
MESHHANDLE oapiLoadMeshGlobal(const char* name);
// Textures by name below the host's Textures folder; null when missing.
SURFHANDLE oapiRegisterExhaustTexture(const char* name);
SURFHANDLE oapiRegisterParticleTexture(const char* name);

OBJHANDLE oapiGetVesselByName(const char* name);
OBJHANDLE oapiGetVesselByIndex(int index);
DWORD oapiGetVesselCount();
bool oapiIsVessel(OBJHANDLE hVessel);
VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel);
OBJHANDLE oapiGetFocusObject();
VESSEL* oapiGetFocusInterface();
// Moves the input focus; returns the vessel that had it, or null when hVessel
// is no vessel (the focus then stays where it was).
OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel);
bool oapiDeleteVessel(OBJHANDLE hVessel);

// Queries about the vessel with the input focus. Each returns false (and
// leaves its output alone) when there is none.
bool oapiGetFocusHeading(double* heading);    // rad, clockwise from north
bool oapiGetFocusAltitude(double* altitude);  // m above the mean surface
void oapiGetFocusEngineStatus(ENGINESTATUS* status);

// The heading of any vessel, as oapiGetFocusHeading gives it for the focus:
// rad, clockwise from north. false (output left alone) for an unknown handle.
bool oapiGetHeading(OBJHANDLE hVessel, double* heading);

// The line of text the host shows on screen; a module writes into it.
// Capacity DEBUG_STRING_SIZE, always terminated.
constexpr int DEBUG_STRING_SIZE = 256;
char* oapiDebugString();
