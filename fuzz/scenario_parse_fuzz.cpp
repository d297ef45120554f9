// The scenario reader alone, on text in memory: no file, no world, no
// module. A scenario it accepts writes out as text that it accepts again and
// that writes out the same: nothing read is lost or changed on the way back.

#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "padsim/ScenarioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::Scenario scenario;
    std::string error;
    if (!sim::ParseScenarioText(text, "fuzz.scn", scenario, error)) {
        if (error.rfind("fuzz.scn", 0) != 0) fuzz::Fail("a refusal that does not name the file: " + error);
        return 0;
    }
    const std::string written = sim::ScenarioToText(scenario);
    sim::Scenario again;
    if (!sim::ParseScenarioText(written, "written.scn", again, error)) {
        fuzz::Fail("the written scenario does not read back: " + error + "\n" + written);
    }
    if (again.vessels.size() != scenario.vessels.size()) fuzz::Fail("the written scenario lost or gained vessels");
    for (std::size_t i = 0; i < again.vessels.size(); ++i) {
        const sim::ScenarioVessel& a = scenario.vessels[i];
        const sim::ScenarioVessel& b = again.vessels[i];
        if (a.name != b.name || a.className != b.className || a.lines != b.lines) {
            fuzz::Fail("vessel '" + a.name + "' reads back otherwise:\n" + written);
        }
    }
    if (again.focus != scenario.focus) fuzz::Fail("the focus reads back otherwise:\n" + written);
    if (sim::ScenarioToText(again) != written)
        fuzz::Fail("the written scenario does not write out the same:\n" + written);
    return 0;
}
