// The launcher's lines in the scenario: read at load, written at save.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "ConfigText.h"
#include "multistage/ConfigReader.h"
#include "flight/LauncherFlight.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace {

bool StartsWith(const char* line, const char* keyword, const char*& value) {
    const std::size_t length = std::strlen(keyword);
    if (strncasecmp(line, keyword, length) != 0) return false;
    value = line + length;
    return true;
}

// One blank-delimited word into a name field; an empty value leaves it.
void ReadWord(const char* value, char* field) {
    char word[NameSize];
    if (std::sscanf(value, "%255s", word) == 1) config_text::CopyField(field, NameSize, word);
}

// As "%d" reads, but a value beyond int is cut to its nearest end: "%d"
// leaves such a value undefined (in practice wrapped, so that a huge counter
// came back small).
void ReadInt(const char* value, int& field) {
    char* end = nullptr;
    const long long number = std::strtoll(value, &end, 10);
    if (end == value) return;
    field = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

// The host folder in front of the name as read, cut to the field.
void CompletePath(const char* nameAsRead, char* path) {
    char folder[NameSize];
    config_text::HostFolderPrefix(folder, sizeof(folder));
    const int written = std::snprintf(path, NameSize, "%s%s", folder, nameAsRead);
    (void)written;  // a longer path is cut like every name field
}

}  // namespace

void MultistageVessel::LoadState(FILEHANDLE scn, VESSELSTATUS* status) {
    autopilotState = 0;
    guidanceFile[0] = '\0';
    guidanceFileAsRead[0] = '\0';
    fairingGone = 0;

    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (line == nullptr) continue;
        const char* value = nullptr;
        bool passOn = true;
        if (StartsWith(line, "CONFIG_FILE", value)) {
            ReadWord(value, configFileAsRead);
        } else if (StartsWith(line, "GUIDANCE_FILE", value)) {
            ReadWord(value, guidanceFileAsRead);
        } else if (StartsWith(line, "CONFIGURATION", value)) {
            ReadInt(value, configuration);
        } else if (StartsWith(line, "CURRENT_BOOSTER", value)) {
            ReadInt(value, currentBooster);
        } else if (StartsWith(line, "CURRENT_STAGE", value)) {
            ReadInt(value, currentStage);
        } else if (StartsWith(line, "CURRENT_PAYLOAD", value)) {
            ReadInt(value, currentPayload);
        } else if (StartsWith(line, "FAIRING", value)) {
            ReadInt(value, fairingGone);
            passOn = false;
        }
        if (passOn) ParseScenarioLine(line, status);
    }

    CompletePath(configFileAsRead, configFile);
    CompletePath(guidanceFileAsRead, guidanceFile);
    ReadConfig();
    BuildVessel(configuration);
    if (configuration != 0) ResumeLauncherFlight(*this, oapiGetSimTime());
}

void MultistageVessel::ReadConfig() {
    ReadLauncherConfig(*this, configFile);
    // A file without a fairing has none to jettison.
    if (fairing.count < 1) fairingGone = 1;
}

void MultistageVessel::SaveState(FILEHANDLE scn) {
    SaveDefaultState(scn);
    oapiWriteScenario_string(scn, "CONFIG_FILE", configFileAsRead);
    oapiWriteScenario_string(scn, "GUIDANCE_FILE", guidanceFileAsRead);
    oapiWriteScenario_int(scn, "CONFIGURATION", configuration);
    oapiWriteScenario_int(scn, "CURRENT_BOOSTER", currentBooster);
    oapiWriteScenario_int(scn, "CURRENT_STAGE", currentStage);
    oapiWriteScenario_int(scn, "CURRENT_PAYLOAD", currentPayload);
    oapiWriteScenario_int(scn, "FAIRING", fairingGone);
}

}  // namespace multistage
