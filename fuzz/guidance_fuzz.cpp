// The guidance file reader on any text: the demo launcher on its pad reads
// the input as its guidance file when P engages the autopilot, flies what it
// read for a while, and has the autopilot switched off by a second P.

#include <cstdint>
#include <string>

#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    host.StartInput();
    host.Write("Config/Multistage/FuzzGuidance.txt", std::string(reinterpret_cast<const char*>(data), size));

    fuzz::Script script;
    script.keys.push_back(fuzz::Key(0.1, OAPI_KEY_P));
    script.keys.push_back(fuzz::Key(7.0, OAPI_KEY_P));
    script.until = 8;
    script.dt = 0.1;
    fuzz::Fly(fuzz::LauncherOnPad("Config\\Multistage\\Demo.ini", "Config\\Multistage\\FuzzGuidance.txt"), script);
    return 0;
}
