#include "vessel/ScenarioState.h"

#include <strings.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ConfigText.h"
#include "animation/SequenceMachine.h"
#include "assembly/Assembly.h"

namespace spacecraft {
namespace {

bool StartsWith(const char* line, const char* key, std::size_t length) { return strncasecmp(line, key, length) == 0; }

// A value beyond int is cut to its nearest end (a plain "%d" would be
// undefined there); a line without a number leaves the field as it was.
void ReadInteger(const char* text, std::int32_t& target) {
    char* end = nullptr;
    std::strtol(text, &end, 10);
    if (end == text) return;
    target = config_text::ParseInteger(text);
}

}  // namespace

bool ApplySequenceLine(AnimationSet& animation, const char* value, double t) {
    int index = 0, state = 0;
    float position = 0;
    if (std::sscanf(value, "%d %d %f", &index, &state, &position) != 3) return false;
    if (index < 0 || index >= animation.sequenceCount || !IsSeqState(state)) return false;
    // A position that reads as NaN or infinite is taken as 0, as every other
    // number the modules read, so it cannot poison the animation.
    if (!std::isfinite(position)) position = 0.0f;
    AnimSequence& sequence = animation.sequences[index];
    sequence.state = static_cast<SeqState>(state);
    sequence.position = position < 0.0f ? 0.0 : (position > 1.0f ? 1.0 : static_cast<double>(position));
    sequence.startTimeS = StartTimeFor(sequence, t);
    return true;
}

namespace {

void ApplyChuteLine(SpacecraftVessel& v, const char* value) {
    std::int32_t state = NoChute;
    ReadInteger(value, state);
    // Only a chute the configuration has can be out or gone.
    if (v.chuteState == NoChute || state < Stowed || state > Dropped) return;
    v.chuteState = static_cast<ChuteState>(state);
}

}  // namespace

void LoadState(SpacecraftVessel& v, FILEHANDLE scenario, VESSELSTATUS* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scenario, line)) {
        if (line == nullptr) continue;
        if (StartsWith(line, "SEQ", 3)) {
            ApplySequenceLine(v.animation, line + 3, oapiGetSimTime());
            continue;
        }
        if (StartsWith(line, "CHUTE", 5)) {
            ApplyChuteLine(v, line + 5);
            continue;
        }
        if (StartsWith(line, "CONFIGURATION", 13))
            ReadInteger(line + 13, v.configuration);
        else if (StartsWith(line, "CURRENT_PAYLOAD", 15))
            ReadInteger(line + 15, v.currentPayload);
        v.ParseScenarioLine(line, status);
    }
    if (v.currentPayload < 0) v.currentPayload = 0;
    if (v.currentPayload > v.config.payloadCount) v.currentPayload = v.config.payloadCount;
    if (v.currentPayload > 0) v.SetEmptyMass(EmptyMassWithPayloads(v));
    SelectTouchdownPoints(v, v.configuration != kLaunchConfiguration);
    RebuildMeshes(v);  // the chute's mesh too while it is out
    const SpacecraftConfig& c = v.config;
    if (v.chuteState == Deployed || v.chuteState == DropRequested) {
        v.SetCW(c.chute.cwZPositive, c.cwZNegative, c.cwX, c.cwY);
    }
    if (v.animation.sequenceCount > 0) v.RegisterAnimation();
}

void SaveState(const SpacecraftVessel& v, FILEHANDLE scenario) {
    v.SaveDefaultState(scenario);
    oapiWriteScenario_int(scenario, "CONFIGURATION", v.configuration);
    oapiWriteScenario_int(scenario, "CURRENT_PAYLOAD", v.currentPayload);
    for (int i = 0; i < v.animation.sequenceCount; ++i) {
        const AnimSequence& sequence = v.animation.sequences[i];
        char value[64];
        std::snprintf(value, sizeof(value), "%d %d %f", i, static_cast<int>(sequence.state), sequence.position);
        oapiWriteScenario_string(scenario, "SEQ", value);
    }
    // Once the chute has left its bay: a descent under it resumes under it,
    // and a chute dropped stays dropped. A stowed one writes no line, so such
    // a vessel saves the lines it always did.
    if (v.chuteState > Stowed) oapiWriteScenario_int(scenario, "CHUTE", v.chuteState);
}

}  // namespace spacecraft
