// padsim run --report on a flight far longer than an ascent: the page and
// the recorder stay bounded, and the page says the samples were thinned.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommandRegistry.h"
#include "report/FlightRecorder.h"
#include "report/testing/XmlDocument.h"
#include "test_support/ScratchFolder.h"

namespace padsim::report {
namespace {

namespace fs = std::filesystem;

TEST(LongFlightReport, ThinsTheSamplesOutSoThePageStaysSmall) {
    test_support::ScratchFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());  // the launcher's telemetry stays here
    std::ostringstream out, err;
    // 20,000 frames of 20 s: a sample every frame unless thinned out.
    const int status = RunPadsim({"run", PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn", "--key", "1:P", "--until",
                                  "400000", "--dt", "20", "--report", folder / "report"},
                                 out, err);
    fs::current_path(previous);
    ASSERT_EQ(status, 0) << err.str();
    std::ifstream in(folder / "report/report.html", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_LT(page.size(), 2u << 20) << "bytes";
    EXPECT_NE(page.find("thinned out"), std::string::npos);

    std::string error;
    const auto html = xml::XmlParser::Parse(page, error);
    ASSERT_NE(html, nullptr) << error;
    long plotted = 0;
    for (const auto* svg : html->All("svg")) {
        if (svg->Attribute("id") != "plot-altitude") continue;
        const std::string points = svg->All("polyline").front()->Attribute("points");
        plotted = std::count(points.begin(), points.end(), ' ') + 1;
    }
    EXPECT_GT(plotted, static_cast<long>(FlightRecorder::maxSamples / 2) - 1);
    EXPECT_LE(plotted, static_cast<long>(FlightRecorder::maxSamples));
}

}  // namespace
}  // namespace padsim::report
