#pragma once
// The launcher as its module read it: the multistage records, filled from
// the values the reader was given (the recorded lookups) through the
// reader's own key table and the shared conversions, with the lines they
// came from. check's findings about the stack, its staging table and the
// stack diagram all work from this.

#include <array>
#include <string>
#include <vector>

#include "multistage/ConfigReader.h"
#include "platform/ProfileFile.h"

namespace padsim::check {

struct LauncherModel {
    double cog = 0;          // m
    int telemetry = 0;
    int focusPayload = -1;   // payload number, -1: none
    int focusLine = 0;       // line of FOCUS, 0 when not read from the file
    int boosterCount = 0;
    int stageCount = 0;
    int payloadCount = 0;
    std::array<multistage::BoosterGroupRec, multistage::MaxBoosterGroups> boosters{};
    std::array<multistage::StageRec, multistage::MaxStages> stages{};
    std::array<multistage::InterstageRec, multistage::MaxStages> interstages{};  // element k - 1: between stage k and k + 1
    multistage::FairingRec fairing{};
    std::array<multistage::PayloadRec, multistage::MaxPayloads> payloads{};
    std::array<std::array<std::string, multistage::MaxPayloadMeshes>, multistage::MaxPayloads> payloadMeshNames{};
    std::array<double, multistage::MaxBoosterGroups> boosterBurnTimes{};  // s, BurnTime as read
    std::array<double, multistage::MaxStages> stageBurnTimes{};
    int boostersInFile[multistage::MaxBoosterGroups] = {};  // N as written, before the record's limit
    int fairingPiecesInFile = 0;
    std::vector<std::string> exhaustTextures;   // TEXTURE_LIST, in order
};

LauncherModel LauncherModelFromLookups(const std::vector<sim::ProfileLookup>& lookups);

// Total mass of the stack on the pad, kg: every booster, stage, interstage
// piece, fairing piece and payload, tanks full.
double LiftOffMass(const LauncherModel& model);

}  // namespace padsim::check
