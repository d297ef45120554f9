#include "flight/Telemetry.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "vessel/MultistageVessel.h"

namespace multistage {

namespace {

double Thrust(const MultistageVessel& launcher, THRUSTER_HANDLE thruster) {
    if (thruster == nullptr) return 0.0;
    return launcher.GetThrusterLevel(thruster) * launcher.GetThrusterMax(thruster);
}

// A file not there yet is made under a name of its own, exclusively ("x"
// opens no entry that exists, a link included), and renamed to its name
// once made: a link planted at the name meanwhile is replaced, never
// followed, and the name never shows a file half made. The stream then
// appends, as to a file found there, so that two launchers of one flight
// keep each other's lines; where the stream's mode cannot be changed in
// place the file is opened again by its name. The temporary name is made
// in a buffer of its own: a retry while the folder cannot be written makes
// no string.
std::FILE* CreateByRename(const char* path) {
    char temporary[4096];
    const int length = std::snprintf(temporary, sizeof temporary, "%s.%p.new", path, static_cast<const void*>(&path));
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary) return nullptr;
    std::FILE* made = std::fopen(temporary, "wx");
    if (made == nullptr) return nullptr;
    if (std::rename(temporary, path) != 0) {
        std::fclose(made);
        std::remove(temporary);
        return nullptr;
    }
    std::FILE* appending = std::freopen(nullptr, "a", made);
    return appending != nullptr ? appending : std::fopen(path, "a");
}

}  // namespace

TelemetrySample SampleTelemetry(const MultistageVessel& launcher, double flightTime) {
    TelemetrySample sample;
    sample.flightTime = flightTime;
    sample.altitude = launcher.GetAltitude();
    VECTOR3 airspeed{};
    launcher.GetHorizonAirspeedVector(airspeed);
    sample.verticalSpeed = airspeed.y;
    // In the horizon frame y points up, so x and z make the level part: 3 and 4 m/s give 5.
    sample.horizontalSpeed = std::sqrt(airspeed.x * airspeed.x + airspeed.z * airspeed.z);
    double radius = 0;
    launcher.GetEquPos(sample.longitude, sample.latitude, radius);
    sample.mass = launcher.GetMass();

    const int stage = launcher.currentStage;
    if (stage >= 1 && stage <= launcher.stageCount) {
        sample.thrust = Thrust(launcher, launcher.stages[stage - 1].thruster);
    }
    // Groups below currentBooster have separated and add nothing; an index below 1 ends the loop
    // at once.
    if (stage == 1) {
        for (int group = launcher.currentBooster; group >= 1 && group <= launcher.boosterCount; ++group) {
            sample.thrust += Thrust(launcher, launcher.boosters[group - 1].thruster);
        }
    }
    return sample;
}

TelemetryLog::~TelemetryLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void TelemetryLog::Start(const char* path) {
    if (started_) return;
    started_ = true;
    Open(path);
}

bool TelemetryLog::Open(const char* path) {
    if (file_ != nullptr) return true;
    if (path == nullptr) return false;
    // Appended only to a regular file of that name, or to a new one: a
    // symbolic link planted in the working folder would have the lines
    // written wherever it leads (a dangling one would make that file), and a
    // pipe or device would block the flight or swallow it. The standard
    // library cannot open without following a link, so the entry is looked
    // at just before the open; an entry swapped between the two by someone
    // who can write the working folder is not caught, which only a folder
    // of one's own prevents.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
    file_ = std::filesystem::exists(status) ? std::fopen(path, "a") : CreateByRename(path);
    if (file_ == nullptr) return false;
    std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
    return true;
}

bool TelemetryLog::Append(const char* path, const TelemetrySample& sample) {
    if (!Open(path)) return false;
    const bool written = WriteTelemetryLine(file_, sample);
    if (std::fflush(file_) == 0 && written) return true;
    std::fclose(file_);
    file_ = nullptr;
    return false;
}

}  // namespace multistage
