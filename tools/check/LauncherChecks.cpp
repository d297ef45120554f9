/*
 * Turns the launcher as its module read it into findings, each placed at the section or key of the
 * file that causes it. The booster groups and stages go through one shared propulsion check, told
 * whether the part is the last to burn. The limits are checked against the numbers as written in
 * the file, while the loops run over the counts the module kept. The lift-off check comes last and
 * takes its thrust and mass from the staging plan instead of adding them up here.
 */
#include "check/LauncherChecks.h"

#include <cstring>

#include "check/LookupIndex.h"
#include "check/ValueChecks.h"
#include "padsim/CaseInsensitive.h"

namespace padsim::check {

using multistage::BoosterGroupRec;
using multistage::MaxBoostersPerGroup;
using multistage::MaxFairingPieces;
using multistage::StageRec;

namespace {

std::string Kilonewtons(double newtons) { return Shown(newtons / 1000.0) + " kN"; }

// A booster group or stage: thrust, propellant and burn time together.
void CheckPropulsion(Findings& findings, const sim::ProfileDocument& document, const std::string& section,
                     const std::string& part, double thrust, double fuelMass, double burnTime, bool last,
                     const char* thrustKey) {
    // The key is passed in because booster groups and stages spell it differently, and the message
    // quotes it in the spelling of its section.
    const int thrustLine = LineOf(document, section, thrustKey);
    // The cases are tried in order and each returns, so a part gets one finding at most. With
    // thrust 100, FuelMass 0 and BurnTime 0, only the missing propellant is reported, since a burn
    // time would not help without it.
    if (thrust > 0 && fuelMass <= 0) {
        Add(findings, LineOf(document, section, "FuelMass"), Severity::Error,
            part + " has thrust but no propellant (FuelMass " + Shown(fuelMass) + "): its engine never pushes" +
                (last ? std::string() : " and it is dropped at once"));
        return;
    }
    if (thrust > 0 && burnTime <= 0) {
        Add(findings, LineOf(document, section, "BurnTime"), Severity::Error,
            part + " has thrust and propellant but no burn time (BurnTime " + Shown(burnTime) +
                "): its specific impulse is 0, so its engine never fires" +
                (last ? std::string() : " and the staging waits for it for ever"));
        return;
    }
    // On the last stage this is only a warning, because no later part waits for it to burn out. A
    // part with neither thrust nor propellant passes without a finding, as dead weight is allowed.
    if (thrust <= 0 && fuelMass > 0) {
        Add(findings, thrustLine, last ? Severity::Warning : Severity::Error,
            part + " has propellant but no thrust (" + thrustKey + " " + Shown(thrust) + "): it never burns out" +
                (last ? std::string() : ", so the staging waits for it for ever"));
    }
}

}  // namespace

Findings LauncherFindings(const LauncherModel& model, const StagingPlan& plan, const sim::ProfileDocument& document) {
    Findings findings;
    // With no stage the loops over stages do nothing and the weight check at the end is skipped,
    // so the missing engine is not reported a second time as too little thrust.
    if (model.stageCount < 1) {
        Add(findings, HeaderLineOf(document, "STAGE_1"), Severity::Error,
            "no stage is read (a stage counts from STAGE_1 on while its MESHNAME is given): the launcher has no "
            "main engine and never lifts off");
    }
    // Sections are numbered from 1 and the arrays from 0, hence the g - 1 throughout.
    for (int g = 1; g <= model.boosterCount; ++g) {
        const BoosterGroupRec& group = model.boosters[g - 1];
        const std::string section = "BOOSTER_" + std::to_string(g);
        // Compares the number from the file, not the record's own count, which is kept within the
        // limit and could never show the excess.
        if (model.boostersInFile[g - 1] > MaxBoostersPerGroup) {
            Add(findings, LineOf(document, section, "N"), Severity::Error,
                "N=" + std::to_string(model.boostersInFile[g - 1]) + ": a booster group holds at most " +
                    std::to_string(MaxBoostersPerGroup) + " boosters, and the module builds " +
                    std::to_string(MaxBoostersPerGroup));
        }
        CheckPropulsion(findings, document, section, "booster group " + std::to_string(g), group.thrust, group.fuelMass,
                        model.boosterBurnTimes[g - 1], false, "THRUST");
    }
    // Only the highest stage read counts as last; for the others the messages add what happens to
    // the staging.
    for (int k = 1; k <= model.stageCount; ++k) {
        const StageRec& stage = model.stages[k - 1];
        CheckPropulsion(findings, document, "STAGE_" + std::to_string(k), "stage " + std::to_string(k), stage.thrust,
                        stage.fuelMass, model.stageBurnTimes[k - 1], k == model.stageCount, "Thrust");
    }
    if (model.fairingPiecesInFile > MaxFairingPieces) {
        Add(findings, LineOf(document, "FAIRING", "N"), Severity::Error,
            "N=" + std::to_string(model.fairingPiecesInFile) + ": a fairing has at most " +
                std::to_string(MaxFairingPieces) + " pieces, and the module builds " +
                std::to_string(MaxFairingPieces));
    }
    // The reader asks for FOCUS even without payloads, and then drops it.
    if (model.focusLine > 0 && model.focusInFile != -1 &&
        (model.focusInFile < 1 || model.focusInFile > model.payloadCount)) {
        // Reached only when FOCUS stands in the file, is not -1 and lies outside the payloads
        // read. FOCUS=3 with two payloads gives "payloads are numbered 1 to 2"; with none, a range
        // of 1 to 0 would make no sense, so the text says that instead.
        const std::string which = model.payloadCount < 1
                                      ? std::string("no payload is read")
                                      : "payloads are numbered 1 to " + std::to_string(model.payloadCount);
        Add(findings, model.focusLine, Severity::Warning,
            "FOCUS=" + std::to_string(model.focusInFile) + " names no payload (" + which +
                "): the input focus stays with the launcher");
    }

    // Flames whose texture the file never registers get the host's default.
    auto checkTexture = [&](const char* texture, const std::string& section) {
        // An empty name asks for no texture, so there is nothing to look up.
        if (texture[0] == '\0') return;
        // Compares the characters exactly: a name that differs from the list only in letter case
        // counts as not listed.
        for (const std::string& name : model.exhaustTextures) {
            if (name == texture) return;
        }
        Add(findings, LineOf(document, section, "ENG_TEX"), Severity::Warning,
            std::string("ENG_TEX=") + texture +
                " is not listed in [TEXTURE_LIST]: the flames get the host's default texture");
    };
    for (int g = 1; g <= model.boosterCount; ++g)
        checkTexture(model.boosters[g - 1].exhaustTexture, "BOOSTER_" + std::to_string(g));
    for (int k = 1; k <= model.stageCount; ++k)
        checkTexture(model.stages[k - 1].exhaustTexture, "STAGE_" + std::to_string(k));

    if (model.stageCount >= 1) {
        // Mass in kg times standard gravity gives newtons, the unit of the thrust. A stack of
        // 100000 kg weighs about 981 kN; a thrust equal to that is still an error, since it leaves
        // nothing to accelerate with.
        const double weight = plan.liftOffMass * standardGravity;
        if (plan.liftOffThrust <= weight) {
            Add(findings, HeaderLineOf(document, "STAGE_1"), Severity::Error,
                "the stack cannot lift off: its thrust at lift-off (stage 1 and the booster groups without "
                "BurnDelay), " +
                    Kilonewtons(plan.liftOffThrust) + ", does not exceed its weight, " + Kilonewtons(weight) + " (" +
                    Shown(plan.liftOffMass) + " kg)");
        }
    }
    return findings;
}

}  // namespace padsim::check
