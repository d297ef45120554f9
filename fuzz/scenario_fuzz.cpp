// The scenario reader and the modules' scenario lines on any text: the input
// is a whole scenario, loaded with the examples' classes and configurations
// at hand. Whatever loads flies a little with the modules' keys, and its
// save must load again.

#include <cstdint>
#include <string>

#include "FuzzHost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Thousands of vessels would only measure the host's speed.
    if (size > 8192) return -1;
    fuzz::Script script;
    script.dt = 0.1;
    double t = 0.1;
    for (int key : {OAPI_KEY_P, OAPI_KEY_J, OAPI_KEY_F, OAPI_KEY_O, OAPI_KEY_I, OAPI_KEY_K, OAPI_KEY_NUMPAD1}) {
        script.keys.push_back(fuzz::Key(t, key));
        t += 0.2;
    }
    script.throttles.push_back({0.2, 1.0});
    script.until = t + 0.3;
    fuzz::Fly(std::string(reinterpret_cast<const char*>(data), size), script, true);
    return 0;
}
