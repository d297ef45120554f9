// The tower's sound hand-over as padsim runs it, with the stand-in sound
// add-on loaded before the vessels and without it. padsim runs as its own
// process, so the add-on never stays loaded in this one.

#include <dlfcn.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/TowerWorld.h"

namespace talvane_test {
namespace {

const std::string Padsim = std::string(PADSIM_BINARY_DIR) + "/bin/padsim";
const std::string SoundAddon = std::string(PADSIM_BINARY_DIR) + "/lib/libOrbiterSound.so";

class TowerSound : public TowerWorld {
protected:
    // Runs the tower with the O key pressed early, returns the snapshot.
    nlohmann::json Run(const std::string& name, bool withSound) {
        const fs::path scenario = host_ / "Scenarios" / "Sound.scn";
        std::ofstream(scenario) << Scenario(TowerShip() + LandedProbe(), "Tower");
        const fs::path snapshot = host_ / (name + ".json");
        std::string command = Padsim + " run " + scenario.string() + " --root " + host_.string() +
                              " --until 1.5 --key 0.1:O --snapshot " + snapshot.string();
        if (withSound) command += " --sound " + SoundAddon;
        command += " > " + (host_ / (name + ".out")).string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(snapshot);
        if (!in) return nlohmann::json{};
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(TowerSound, AddonReceivesTheTowersFileForBothStockSounds) {
    const nlohmann::json snapshot = Run("with", true);
    ASSERT_TRUE(snapshot.contains("sound")) << snapshot.dump(1);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"vessel": "Tower", "id": 0, "file": "Sound\\Talvane\\SilenceMoteur.wav", "stock": 10},
        {"vessel": "Tower", "id": 0, "file": "Sound\\Talvane\\SilenceMoteur.wav", "stock": 11}])");
    EXPECT_EQ(snapshot["sound"], expected);
    EXPECT_EQ(snapshot["warnings"], nlohmann::json::array());
}

TEST_F(TowerSound, TowerFliesTheSameWithoutTheAddon) {
    nlohmann::json with = Run("with", true);
    nlohmann::json without = Run("without", false);
    ASSERT_FALSE(with.is_discarded() || without.is_discarded());
    with.erase("sound");
    without.erase("sound");
    EXPECT_EQ(with, without);
    EXPECT_EQ(without["warnings"], nlohmann::json::array());
}

TEST_F(TowerSound, AbsentAddonIsNotLoadedByTheTower) {
    Load(Scenario(TowerShip() + LandedProbe()));
    Frames(2, 0.02);
    void* addon = dlopen("libOrbiterSound.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(addon, nullptr);
    if (addon != nullptr) dlclose(addon);
}

}  // namespace
}  // namespace talvane_test
