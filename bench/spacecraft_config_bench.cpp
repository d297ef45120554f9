// The spacecraft's configuration reader on a file as its authors write
// them: the main section, a lift curve, two docks, a few engine flames and
// twelve attitude thrusters, a payload and an animation. The reader's
// families hold 112 exhaust sections, most of them absent from any file.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/ConfigReader.h"
#include "padsim/ProfileFile.h"

namespace {

std::string SpacecraftFile() {
    std::string ini =
        "[CONFIG]\nMESHNAME=Bench\\Ship\nSIZE=4\nEMPTY_MASS=2000\nFUEL_MASS=800\nMAIN_THRUST=20000\n"
        "HOVER_THRUST=8000\nATTITUDE_THRUST=300\nISP=3000\nPMI=(2,2,1.5)\nCROSS_SECTION=(8,8,5)\nCOG=1.5\n"
        "[LIFT]\nPT0=(-10,-0.5)\nPT1=(0,0)\nPT2=(10,0.6)\nPT3=(20,0.9)\n"
        "[DOCK_0]\nPOS=(0,0,3)\nDIR=(0,0,1)\nROT=(0,1,0)\n[DOCK_1]\nPOS=(0,0,-3)\nDIR=(0,0,-1)\nROT=(0,1,0)\n"
        "[EX_MAIN_0]\nOFF=(0,0,-3)\nDIR=(0,0,1)\nLENGTH=6\nWIDTH=1\n"
        "[EX_HOVER_0]\nOFF=(0,-1,0)\nDIR=(0,1,0)\nLENGTH=3\nWIDTH=0.5\n";
    for (int n = 0; n < 12; ++n) {
        ini += "[EX_ATT_" + std::to_string(n) + "]\nOFF=(1,0," + std::to_string(n) +
               ")\nDIR=(1,0,0)\nLENGTH=0.5\nWIDTH=0.1\nROT_AXIS=" + "XYZ"[n % 3] + "\nROT_CW=1\n";
    }
    ini +=
        "[PAYLOAD_0]\nMESHNAME=Bench\\Probe\nOFF=(0,0,2)\nMASS=100\n"
        "[ANIM_SEQ_0]\nKEY=G\nDURATION=5\n[ANIM_COMP_0]\nSEQ=0\nGROUPS=1,2\nTYPE=ROTATE\nROT_AXIS=(1,0,0)\nANGLE=90\n";
    return ini;
}

void BM_ReadSpacecraftConfig(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("spacecraft-config-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Ship.ini").string();
    std::ofstream(path) << SpacecraftFile();
    auto config = std::make_unique<spacecraft::SpacecraftConfig>();
    auto animation = std::make_unique<spacecraft::AnimationSet>();
    for (auto _ : state) {
        // As a vessel's creation reads it: one read of a file parsed before.
        const sim::ProfileRead read;
        spacecraft::ReadConfig(path.c_str(), *config, *animation);
        benchmark::DoNotOptimize(config->attitudeExhausts.count);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ReadSpacecraftConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
