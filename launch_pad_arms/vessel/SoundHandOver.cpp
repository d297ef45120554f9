#include "sound/SoundKit.h"
#include "vessel/TalvaneArms.h"

namespace talvane {

namespace {
constexpr const char* TowerSoundFile = "Sound\\Talvane\\SilenceMoteur.wav";
// The two stock sounds of the add-on that the tower's file stands in for.
constexpr int ReplacedStockSounds[] = {10, 11};
}  // namespace

void TalvaneArms::clbkPostCreation() {
    soundId_ = ConnectToOrbiterSoundDLL3(soundKit_, GetHandle());
    for (int stock : ReplacedStockSounds) ReplaceStockSound3(soundKit_, soundId_, TowerSoundFile, stock);
}

}  // namespace talvane
