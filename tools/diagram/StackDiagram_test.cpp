// The stack diagram of the demo launcher: parts where its configuration puts
// them, each labelled, a scale bar, well-formed SVG; and the command's
// refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Angles.h"
#include "CommandRegistry.h"
#include "check/CheckRun.h"
#include "diagram/StackDiagram.h"
#include "report/testing/XmlDocument.h"
#include "test_support/ScratchFolder.h"

namespace padsim::diagram {
namespace {

// Builds the outlines and the drawing of one demo launcher and checks them at three levels: the
// geometry StackOutlines returns, the SVG StackDiagramSvg makes of the same model, and the diagram
// command that writes it to a file. The first two tests read the model through Demo(), the third
// hands the configuration's path to RunPadsim. The expected numbers are written out from Demo.ini,
// so a change to that file needs a change here.
const std::string demo = PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini";

// A failed read is reported but does not stop the caller: EXPECT_TRUE goes on, and the model is
// returned as far as it was filled.
check::LauncherModel Demo() {
    check::LauncherModel model;
    std::string error;
    EXPECT_TRUE(check::ReadLauncher(demo, "", model, error)) << error;
    return model;
}

// Demo.ini: four boosters, OFF (2.6,0,-4) turned by 45° steps from 45°, 16 m
// by 1.6 m; stage 1 at z 0 (24 m), stage 2 at 17.5 (9 m), the interstage
// piece at 13.5 (3 m), the payload at 24.5 (4 m), the fairing at 26 (8 m).
TEST(StackDiagram, PlacesTheDemoPartsWhereItsConfigurationPutsThem) {
    const std::vector<PartOutline> parts = StackOutlines(Demo());
    // At 45° sine and cosine are equal, so one number serves as x and as depth: 2.6 × 0.7071 =
    // 1.838 m.
    const double spread = 2.6 * std::cos(45.0 * config_text::DegreesToRadians);
    std::vector<std::pair<double, double>> boosters;  // x, depth
    int stages = 0, interstages = 0, payloads = 0, fairings = 0;
    for (const PartOutline& p : parts) {
        switch (p.kind) {
            case PartKind::Booster:
                boosters.emplace_back(p.x, p.depth);
                EXPECT_DOUBLE_EQ(p.z, -4);
                EXPECT_DOUBLE_EQ(p.height, 16);
                EXPECT_DOUBLE_EQ(p.width, 1.6);
                break;
            case PartKind::Stage:
                // The first stage met must be the lower one, so StackOutlines has to list the
                // stages from the bottom up.
                EXPECT_DOUBLE_EQ(p.z, stages == 0 ? 0 : 17.5);
                ++stages;
                break;
            case PartKind::Interstage:
                EXPECT_DOUBLE_EQ(p.z, 13.5);
                ++interstages;
                break;
            case PartKind::Payload:
                EXPECT_DOUBLE_EQ(p.z, 24.5);
                ++payloads;
                break;
            case PartKind::Fairing:
                EXPECT_DOUBLE_EQ(p.z, 26);
                EXPECT_EQ(p.pieces, 2);
                ++fairings;
                break;
        }
    }
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(boosters.size(), 4u);
    // The boosters at 45°, 135°, 225° and 315° in turn, as x and depth.
    const double expected[4][2] = {{spread, spread}, {-spread, spread}, {-spread, -spread}, {spread, -spread}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(boosters[j].first, expected[j][0], 1e-9) << "booster " << j + 1;
        EXPECT_NEAR(boosters[j].second, expected[j][1], 1e-9) << "booster " << j + 1;
    }
    EXPECT_EQ(stages, 2);
    EXPECT_EQ(interstages, 1);
    EXPECT_EQ(payloads, 1);
    EXPECT_EQ(fairings, 1);
}

TEST(StackDiagram, DrawsEveryPartLabelledWithAScaleBar) {
    std::string error;
    // The title holds markup characters, so the parse succeeds only if they are escaped; the text
    // search below expects them turned back.
    const auto svg = xml::XmlParser::Parse(StackDiagramSvg(Demo(), "Demo <launcher> & co"), error);
    ASSERT_NE(svg, nullptr) << error;
    int boosters = 0, stages = 0, interstages = 0, payloads = 0, fairings = 0;
    // A part may be drawn as either shape; HasClass adds 1 or 0 to its count.
    for (const char* shape : {"rect", "path"}) {
        for (const auto* e : svg->All(shape)) {
            boosters += e->HasClass("booster");
            stages += e->HasClass("stage");
            interstages += e->HasClass("interstage");
            payloads += e->HasClass("payload");
            fairings += e->HasClass("fairing");
        }
    }
    EXPECT_EQ(boosters, 4);
    EXPECT_EQ(stages, 2);
    EXPECT_EQ(interstages, 1);
    EXPECT_EQ(payloads, 1);
    EXPECT_EQ(fairings, 1);
    const std::string text = svg->AllText();
    // Labels that end in a comma leave the mass open. The height runs from the foot of stage 1 and
    // the boosters, 0 - 12 = -4 - 8 = -12 m, to the tip of the fairing, 26 + 4 = 30 m, which makes
    // 42 m.
    for (const char* label : {"booster group 1: 4 x Demo\\DemoBooster, 62.0 t", "stage 1: Demo\\DemoStage1, 129.0 t",
                              "stage 2: Demo\\DemoStage2, 20.5 t", "interstage 1-2: Demo\\DemoInterstage, ",
                              "fairing: 2 x Demo\\DemoFairing, ", "payload 1: DemoSat, 2.0 t", "Demo <launcher> & co",
                              "height 42.0 m, lift-off mass "}) {
        EXPECT_NE(text.find(label), std::string::npos) << label;
    }
    // A stack of 42 m gets a bar of 10 m, drawn to the parts' scale.
    const auto bars = svg->All("g");
    const xml::XmlElement* bar = nullptr;
    for (const auto* g : bars) {
        if (g->HasClass("scale-bar")) bar = g;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->AllText().find("10 m"), std::string::npos);
    const auto* line = bar->All("line").front();
    const double barLength = std::stod(line->Attribute("x2")) - std::stod(line->Attribute("x1"));
    const xml::XmlElement* stage1 = nullptr;
    for (const auto* r : svg->All("rect")) {
        if (r->HasClass("stage") && stage1 == nullptr) stage1 = r;
    }
    ASSERT_NE(stage1, nullptr);
    // A ratio of two drawn lengths, 24 m over 10 m = 2.4, holds whatever scale the drawing picks.
    EXPECT_NEAR(std::stod(stage1->Attribute("height")) / barLength, 24.0 / 10.0, 0.01);
    // Every leader line starts on its own part: stage 1's between the
    // boosters that hide its edges, not on the right booster.
    const double stageLeft = std::stod(stage1->Attribute("x"));
    const double stageRight = stageLeft + std::stod(stage1->Attribute("width"));
    for (const auto* g : svg->All("g")) {
        if (!g->HasClass("labels")) continue;
        const auto leaders = g->All("polyline");
        const auto texts = g->All("text");
        // Leader i is taken to belong to text i, so the counts must agree before pairs are read.
        ASSERT_EQ(leaders.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i]->text.rfind("stage 1:", 0) != 0) continue;
            // stod stops at the first character that is not part of a number, so of the whole list
            // of points it gives the x of the first.
            const double startX = std::stod(leaders[i]->Attribute("points"));
            EXPECT_GT(startX, stageLeft);
            EXPECT_LT(startX, stageRight);
        }
    }
}

TEST(DiagramCommand, WritesTheFileAndRefusesASpacecraft) {
    test_support::ScratchFolder folder;
    std::ostringstream out, err;
    ASSERT_EQ(RunPadsim({"diagram", demo, "-o", folder / "stack.svg"}, out, err), 0) << err.str();
    std::ifstream in(folder / "stack.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_NE(xml::XmlParser::Parse(svg, error), nullptr) << error;

    std::ostringstream out2, err2;
    // The status alone would not tell this refusal from a missing file, so the message is checked
    // too.
    EXPECT_EQ(RunPadsim({"diagram", PADSIM_EXAMPLES_DIR "/Config/Spacecraft/DemoSat.ini", "-o", folder / "ship.svg"},
                        out2, err2),
              1);
    EXPECT_NE(err2.str().find("a spacecraft file, not a launcher file"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace padsim::diagram
