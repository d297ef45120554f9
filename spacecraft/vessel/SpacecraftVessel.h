#pragma once
// The module's object for one vessel: the host's VESSEL, what its file said,
// the handles the host returned and the vessel's flight state. Nothing in it
// is shared with other vessels.

#include <cstdint>

#include "VesselAPI.h"
#include "animation/AnimationRecords.h"
#include "config/SpacecraftConfig.h"
#include "flight/ChuteState.h"
#include "flight/LandingAidMemory.h"

namespace spacecraft {

// configuration values: launch points until the first climb above 100 m and
// no separation; landing points with separation; any other value selects the
// landing points but refuses separation.
constexpr std::int32_t kLaunchConfiguration = 0;
constexpr std::int32_t kSeparationConfiguration = 1;

struct SpacecraftVessel : VESSEL {
    // Reads the file found from the vessel's name and declares the vessel.
    SpacecraftVessel(OBJHANDLE handle, int model);
    ~SpacecraftVessel() override;
    SpacecraftVessel(const SpacecraftVessel&) = delete;
    SpacecraftVessel& operator=(const SpacecraftVessel&) = delete;

    std::int32_t configuration = kSeparationConfiguration;  // saved as CONFIGURATION
    std::int32_t jettisonRequest = 0;                       // 1 while a J release waits for the time step
    std::int32_t currentPayload = 0;                        // next payload to separate; saved as CURRENT_PAYLOAD
    bool onLandingPoints = true;                            // the landing triple is declared
    std::int32_t liftSlot = -1;                             // lift-curve slot, -1 for none
    ChuteState chuteState = NoChute;
    VISHANDLE visual = nullptr;  // the vessel's current visual, or null

    MESHHANDLE mainMesh = nullptr;
    MESHHANDLE chuteMesh = nullptr;
    MESHHANDLE payloadMeshes[kPayloadLimit] = {};
    DOCKHANDLE dockHandles[kDockLimit] = {};

    LandingAidMemory landingAid;
    SpacecraftConfig config;  // as the file says; unchanged after construction
    AnimationSet animation;   // sequences and components, running
};

}  // namespace spacecraft
