// A Windows-1252 vessel name and configuration value through describe, run
// (summary, snapshot, record, report, save) and check: what padsim writes
// is UTF-8, and the saved scenario keeps the name's bytes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CommandRegistry.h"
#include "platform/test_support/ScratchFolder.h"

namespace padsim {
namespace {

using nlohmann::json;

struct Result {
    int status;
    std::string out, err;
};

// Runs the command inside the test process with string streams for its output, so the tests see
// the exact bytes written.
Result Padsim(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int status = RunPadsim(arguments, out, err);
    return {status, out.str(), err.str()};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// dump() refuses text that is not UTF-8.
bool IsUtf8(const std::string& text) {
    // dump is strict unless told otherwise: a lone byte E9 makes it throw type_error.
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

// The literal is split because a hex escape takes in every hex digit after it, and the "e" that
// follows is one. E9 is é in Windows-1252; its UTF-8 form is the two bytes C3 A9.
const std::string fuseeWindows = "Fus\xE9" "e";
const std::string fuseeUtf8 = "Fus\xC3\xA9" "e";

class WindowsText : public ::testing::Test {
protected:
    void SetUp() override {
        host_.Write("Config/Vessels/Probe.cfg", "Mass = 500\nSize = 2\n");
        // Byte 96 is the en dash of Windows-1252 and is not valid UTF-8 on its own. The velocity
        // is about 7672.6 m/s, the speed of a circular orbit at a radius of 6771 km, so the probe
        // stays in flight.
        scenario_ = host_.Write("Scenarios/Fusee.scn",
                                "BEGIN_DESC\nCap Canaveral \x96 orbit\nEND_DESC\n"
                                "BEGIN_ENVIRONMENT\n  DATE MJD 60310.5\nEND_ENVIRONMENT\n"
                                "BEGIN_SHIPS\n" + fuseeWindows + ":Probe\n  STATUS Orbiting Earth\n"
                                "  RPOS 6771000 0 0\n  RVEL 0 6012.97 4765.82\n  AROT 0 0 0\nEND\nEND_SHIPS\n");
    }
    sim::testing::ScratchFolder host_;
    std::string scenario_;
};

TEST_F(WindowsText, DescribeAndRunWriteUtf8AndTheSaveKeepsTheBytes) {
    const Result described = Padsim({"describe", scenario_});
    ASSERT_EQ(described.status, 0) << described.err;
    const json description = json::parse(described.out);
    EXPECT_EQ(description["vessels"][0]["name"], fuseeUtf8);
    EXPECT_EQ(description["focus"], fuseeUtf8);

    // One run writes all its outputs, so each can be compared with the same name. --every is not
    // given and stays at 1 s.
    const Result ran = Padsim({"run", scenario_, "--until", "2", "--dt", "0.5", "--snapshot", host_ / "final.json",
                               "--record", host_ / "record.jsonl", "--trace", host_ / "trace.jsonl", "--report",
                               host_ / "report", "--save", host_ / "end.scn"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    // Also shows that the odd bytes in the scenario bring no warning or hint.
    EXPECT_EQ(ran.err, "");
    EXPECT_TRUE(IsUtf8(ran.out)) << ran.out;
    EXPECT_NE(ran.out.find(fuseeUtf8 + " (Probe), from the scenario"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("Warnings: 0"), std::string::npos) << ran.out;

    EXPECT_EQ(json::parse(ReadFile(host_ / "final.json"))["vessels"][0]["name"], fuseeUtf8);
    std::istringstream records(ReadFile(host_ / "record.jsonl"));
    int lines = 0;
    // json::parse itself refuses bad UTF-8, so each line is checked for its encoding as well as
    // for the name.
    for (std::string line; std::getline(records, line); ++lines) {
        EXPECT_EQ(json::parse(line)["vessels"][0]["name"], fuseeUtf8);
    }
    // One record before the first frame, then those at 1 s and 2 s.
    EXPECT_EQ(lines, 3);
    const std::string page = ReadFile(host_ / "report/report.html");
    EXPECT_TRUE(IsUtf8(page));
    // An empty page would pass the UTF-8 test, so this search also proves that the report was
    // written.
    EXPECT_NE(page.find(fuseeUtf8), std::string::npos);

    // The save is compared in the original bytes, for the name and the description alike: the dash
    // must still be 96, not its UTF-8 form E2 80 93.
    const std::string saved = ReadFile(host_ / "end.scn");
    EXPECT_NE(saved.find(fuseeWindows + ":Probe"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Cap Canaveral \x96 orbit"), std::string::npos) << saved;
}

TEST_F(WindowsText, CheckWritesUtf8) {
    const std::string file = host_.Write("Config/Spacecraft/Sonde.ini", "[CONFIG]\nMESHNAME=Caf\xE9\nSIZE=2\n");
    const Result text = Padsim({"check", file});
    const Result machine = Padsim({"check", file, "--json"});
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(machine.err, "");
    // The status itself is left open; what matters is that both forms of output agree on it.
    EXPECT_EQ(text.status, machine.status);
    EXPECT_TRUE(IsUtf8(text.out)) << text.out;
    EXPECT_NE(text.out.find("Caf\xC3\xA9"), std::string::npos) << text.out;
    // Parsed and dumped again, because the output may write é as an escape; dump turns either form
    // into UTF-8 bytes.
    EXPECT_NE(json::parse(machine.out).dump().find("Caf\xC3\xA9"), std::string::npos) << machine.out;
}

}  // namespace
}  // namespace padsim
