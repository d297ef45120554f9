// The launcher's configuration reader on any text: the input is the
// configuration file of a launcher on its pad. The launcher is loaded
// through the module, its engine brought up, the autopilot engaged with the
// demo guidance, and its parts dropped by J and F while it flies a few
// seconds; the released parts fly on under the classes the input names.

#include <cstdint>
#include <string>

#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    host.StartInput();
    host.Write("Config/Multistage/Fuzz.ini", std::string(reinterpret_cast<const char*>(data), size));

    fuzz::Script script;
    script.throttles.push_back({0.05, 1.0});
    script.keys.push_back(fuzz::Key(0.2, OAPI_KEY_P));
    for (double t : {0.5, 1.0, 1.5, 2.0, 2.5}) script.keys.push_back(fuzz::Key(t, OAPI_KEY_J));
    script.keys.push_back(fuzz::Key(0.8, OAPI_KEY_F));
    script.until = 3.5;
    script.dt = 0.05;
    fuzz::Fly(fuzz::LauncherOnPad("Config\\Multistage\\Fuzz.ini", "Config\\Multistage\\DemoGuidance.txt"), script);
    return 0;
}
