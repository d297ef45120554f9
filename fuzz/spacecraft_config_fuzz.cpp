// The spacecraft's configuration reader on any text: the input is the
// configuration file of two spacecraft, one on the ground and one falling
// through the lower atmosphere. Each in turn has the focus and gets the
// module's keys: jettison, parachute and every key a sequence can bind.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    host.StartInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    host.Write("Config/Spacecraft/FuzzLander.ini", text);
    host.Write("Config/Spacecraft/FuzzFaller.ini", text);

    const std::vector<int> keys{OAPI_KEY_J,       OAPI_KEY_P,       OAPI_KEY_G,       OAPI_KEY_K,
                                OAPI_KEY_NUMPAD0, OAPI_KEY_NUMPAD1, OAPI_KEY_NUMPAD2, OAPI_KEY_NUMPAD3,
                                OAPI_KEY_NUMPAD4, OAPI_KEY_NUMPAD5, OAPI_KEY_NUMPAD6, OAPI_KEY_NUMPAD7,
                                OAPI_KEY_NUMPAD8, OAPI_KEY_NUMPAD9, OAPI_KEY_P,       OAPI_KEY_J};
    fuzz::Script script;
    script.dt = 0.05;
    double t = 0.05;
    for (int round = 0; round < 2; ++round) {
        for (int key : keys) {
            script.keys.push_back(fuzz::Key(t, key));
            t += 0.1;
        }
        if (round == 0) {
            script.focus.push_back({t, "FuzzFaller"});
            t += 0.1;
        }
    }
    script.throttles.push_back({0.1, 1.0});
    script.until = t + 0.5;
    fuzz::Fly(
        "BEGIN_FOCUS\n  Ship FuzzLander\nEND_FOCUS\n"
        "BEGIN_SHIPS\n"
        "FuzzLander:Spacecraft\n  STATUS Landed Earth\n  POS -80.6 28.5\n  HEADING 90\n  CONFIGURATION 0\nEND\n"
        "FuzzFaller:Spacecraft\n  STATUS Orbiting Earth\n  RPOS 6383000 0 0\n  RVEL -80 0 300\n"
        "  AROT 0 0 0\nEND\n"
        "END_SHIPS\n",
        script);
    return 0;
}
