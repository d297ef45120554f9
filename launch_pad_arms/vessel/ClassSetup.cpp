/*
 * Builds the tower for the host: arm records first, then mesh and effect thrusters, then
 * animations. Scenario lines, animations and the frame step share the arms_ records. This set-up
 * has to run before clbkLoadStateEx and clbkPostStep, which use the animation and thruster handles
 * made here.
 */
#include <cstdio>

#include "arms/ArmRecord.h"
#include "scenario/ArmLines.h"
#include "vessel/TalvaneArms.h"
#include "vessel/TowerLayout.h"

namespace talvane {

TalvaneArms::TalvaneArms(OBJHANDLE handle, int model) : VESSEL2(handle, model) {}

void TalvaneArms::clbkSetClassCaps(FILEHANDLE) {
    RegisterScenarioVariables();
    for (ArmRecord& arm : arms_) {
        arm.position = 1.0;
        arm.status = Engaged;
    }

    const UINT mesh = AddMesh(TowerMeshName);
    SetMeshVisibilityMode(mesh, MESHVIS_ALWAYS);
    SetCameraOffset(_V(0, 0, 0));
    SetSize(TowerSize);
    SetEmptyMass(0);
    SetTouchdownPoints(TowerTouchdownPoints[0], TowerTouchdownPoints[1], TowerTouchdownPoints[2]);

    SURFHANDLE lightTexture = oapiRegisterExhaustTexture(LightTextureName);
    // Both effect thrusters draw on this tank, which the negative initial mass fills to
    // TankMaxMass. Their maximum thrust is 0, so a raised level shows the effect without pushing
    // the tower.
    PROPELLANT_HANDLE tank = CreatePropellantResource(TankMaxMass, -1.0, 1.0);

    ventThruster_ = CreateThruster(VentThrusterPosition, VentThrusterDirection, 0, tank, EffectThrusterIsp, 0, 101400);
    CreateThrusterGroup(&ventThruster_, 1, THGROUP_HOVER);
    PARTICLESTREAMSPEC vent = VentStreamSpec();
    for (const VECTOR3& position : VentStreamPositions) AddExhaustStream(ventThruster_, position, &vent);

    lightThruster_ =
        CreateThruster(LightThrusterPosition, LightThrusterDirection, 0, tank, EffectThrusterIsp, 0, 101400);
    CreateThrusterGroup(&lightThruster_, 1, THGROUP_RETRO);
    // The beams share one thruster, so the single level set in UpdateLights drives them together.
    for (const LightBeam& beam : LightBeams) {
        AddExhaust(lightThruster_, beam.length, beam.width, beam.position, beam.direction, lightTexture);
    }

    CreateArmAnimations();
}

// Ties each key, an arm name plus a line suffix, to the address of a field in arms_, so loaded
// values land directly in the arm records.
void TalvaneArms::RegisterScenarioVariables() {
    scenarioVariables_.Clear();
    char key[32];
    for (int i = 0; i < ArmCount; ++i) {
        for (const ArmLineSpec& line : ArmLines) {
            std::snprintf(key, sizeof(key), "%s%s", ArmNames[i], line.suffix);
            if (line.field == ArmField::Status)
                scenarioVariables_.RegisterInt(key, &arms_[i].status);
            else
                scenarioVariables_.RegisterDouble(key, &arms_[i].position);
        }
    }
}

void TalvaneArms::CreateArmAnimations() {
    // The mesh as modelled shows every arm engaged, hence the initial state 1.
    // The host's animations keep pointing at the rotations, so a rotation is
    // made once per object and never replaced while the object lives.
    auto animateGroup = [this](ArmGroup group) {
        const int first = FirstArmOf(group);
        for (int i = first; i < first + ArmsPerGroup; ++i) {
            ArmRecord& arm = arms_[i];
            if (!arm.rotation) {
                // The rotation receives this field's address, so the group number is stored first.
                // With the first hinge's 1.5707964 rad, position 0.5 lies about 0.785 rad from the
                // modelled pose.
                arm.meshGroup = ArmHinges[i].meshGroup;
                arm.rotation.emplace(0, &arm.meshGroup, 1, ArmHinges[i].reference, ArmHinges[i].axis,
                                     ArmHinges[i].angle);
            }
        }
        for (int i = first; i < first + ArmsPerGroup; ++i) {
            ArmRecord& arm = arms_[i];
            arm.animation = CreateAnimation(1.0);
            AddAnimationComponent(arm.animation, 0.0, 1.0, &*arm.rotation);
        }
    };
    animateGroup(ArmGroup::Viz);
    animateGroup(ArmGroup::Mach);
}

}  // namespace talvane
