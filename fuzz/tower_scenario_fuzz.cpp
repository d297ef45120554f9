// The tower's scenario lines on any text: each line of the input is a line
// of the tower's block, beside the demo launcher. The tower, in focus, gets
// its arm keys; then the launcher takes the focus and brings its engine up,
// which withdraws the arms. The save must load again.

#include <cstdint>
#include <string>

#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string lines(reinterpret_cast<const char*>(data), size);
    if (!lines.empty() && lines.back() != '\n') lines += '\n';

    fuzz::Script script;
    script.dt = 0.05;
    script.keys.push_back(fuzz::Key(0.05, OAPI_KEY_O));
    script.keys.push_back(fuzz::Key(0.2, OAPI_KEY_I));
    script.keys.push_back(fuzz::Key(0.4, OAPI_KEY_O));
    script.focus.push_back({0.6, "DemoLauncher"});
    script.throttles.push_back({0.7, 1.0});
    script.until = 1.5;
    fuzz::Fly(
        "BEGIN_FOCUS\n  Ship PadTower\nEND_FOCUS\n"
        "BEGIN_SHIPS\n"
        "DemoLauncher:Multistage\n  STATUS Landed Earth\n  POS -80.6040 28.5000\n  HEADING 90.00\n"
        "  CONFIG_FILE Config\\Multistage\\Demo.ini\n  CONFIGURATION 0\nEND\n"
        "PadTower:TalvaneArms\n  STATUS Landed Earth\n  POS -80.6037 28.5000\n  HEADING 270.00\n" +
            lines + "END\nEND_SHIPS\n",
        script, true);
    return 0;
}
