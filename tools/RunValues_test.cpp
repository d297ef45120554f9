// padsim run on values beyond what the flight can take: a vessel whose
// state stops being a number is stopped and named, with the time and the
// field, and its save loads again; a frame cut to the most substeps is said
// once, with what asked for more.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "test_support/HostFolder.h"
#include "test_support/PadsimCommand.h"
#include "test_support/WorkingDirectory.h"

namespace padsim {
namespace {

using nlohmann::json;
using test_support::Padsim;

// The examples' host with the first value of key in one file (by default
// the demo launcher's, its first booster group's) changed.
struct ChangedDemo {
    test_support::HostFolder host;
    explicit ChangedDemo(const std::string& key, const std::string& value,
                         const std::string& file = "Config/Multistage/Demo.ini") {
        for (const char* copied : {"Meshes", "Textures", "Config", "Scenarios"}) host.CopyFromExamples(copied);
        const std::string ini = host / file;
        std::ifstream in(ini);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = std::regex_replace(text, std::regex("\n" + key + "=[^\n]*"), "\n" + key + "=" + value,
                                  std::regex_constants::format_first_only);
        std::ofstream(ini, std::ios::trunc) << text;
    }
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(RunValues, AVesselWhoseStateIsNoLongerANumberIsStoppedNamedAndSavedLoadable) {
    ChangedDemo demo("DIAMETER", "1e308");
    test_support::WorkingDirectory here(demo.host.path());
    const auto r = Padsim({"run", demo.host / "Scenarios/DemoPad.scn", "--key", "1:P", "--until", "30", "--save",
                           demo.host / "saved.scn", "--snapshot", demo.host / "final.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "DemoLauncher: stopped at 3.90 s: its position.x is no longer a finite number"), 1u)
        << r.err;
    std::ifstream in(demo.host / "final.json");
    const json state = json::parse(in)["vessels"][0]["state"];
    EXPECT_EQ(state.dump().find("null"), std::string::npos) << "the state as it last was, every figure a number";
    EXPECT_EQ(state["status"], "landed") << state.dump();
    const auto again = Padsim({"run", demo.host / "saved.scn", "--until", "1"});
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST(RunValues, APartReleasedWithASpinBeyondAnyNumberIsSettledAndSavedLoadable) {
    ChangedDemo satellite("ROT_SPEED", "(0,-1e308,0.05)", "Config/Spacecraft/DemoSat.ini");
    test_support::WorkingDirectory here(satellite.host.path());
    const auto r = Padsim({"run", satellite.host / "Scenarios/Satellite.scn", "--key", "20:J", "--until", "30",
                           "--save", satellite.host / "saved.scn"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("DemoCube: made with a state beyond what the flight can take (a release offset, speed or "
                         "spin of 1e308?): turn rate (now 0)"),
              std::string::npos)
        << r.err;
    const auto again = Padsim({"run", satellite.host / "saved.scn", "--until", "1"});
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST(RunValues, FramesAtTheMostSubstepsAreSaidOnceWithTheirCause) {
    ChangedDemo demo("HEIGHT", "2147483648");
    test_support::WorkingDirectory here(demo.host.path());
    const auto r = Padsim({"run", demo.host / "Scenarios/DemoPad.scn", "--key", "1:P", "--until", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Count(r.err, "its frames run at the flight model's most substeps"), 1u) << r.err;
    EXPECT_NE(r.err.find("its touchdown points, 1.07374e+09 m from its centre"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace padsim
