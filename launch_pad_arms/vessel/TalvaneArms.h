#pragma once
// The launch-pad umbilical tower: a fixed vessel with eight arms in two
// groups, a vent plume and floodlights, each effect drawn by a thruster
// that makes no force.

#include <optional>

#include "VesselAPI.h"
#include "arms/ArmRecord.h"
#include "scenario/SaveVarRegistry.h"
#include "sound/SoundKit.h"

namespace talvane {

class TalvaneArms : public VESSEL2 {
public:
    // Hands the vessel to the base only; the class set-up gives every field
    // its value.
    TalvaneArms(OBJHANDLE handle, int model);

    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPostCreation() override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    int clbkConsumeDirectKey(char* keyState) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* keyState) override;

private:
    void RegisterScenarioVariables();
    void CreateArmAnimations();
    void UpdateVent(double level);
    void UpdateLights();

    ArmSet arms_{};
    THRUSTER_HANDLE ventThruster_ = nullptr;
    THRUSTER_HANDLE lightThruster_ = nullptr;
    double focusAltitude_ = 0;  // m above the mean surface, of the focus vessel, latest frame the vent could run
    // The effect thrusters' levels (0..1) as this module set them last;
    // none before its first frame.
    std::optional<double> ventLevel_;
    std::optional<double> lightLevel_;
    int soundId_ = -1;  // the sound add-on's number for this vessel; -1: none
    SaveVarRegistry scenarioVariables_;
    SoundKit soundKit_;
};

}  // namespace talvane
