// Every page padsim writes (the flight report of the demo and of the tiny
// launcher, a tune's, a dispersion's) and the stack diagram, laid out by
// headless Chromium at a phone's width and a desktop's: the page is never
// wider than the window, no text of a plot overlaps another text of it, and
// every plot draws data. A screenshot of each page at each width is left in
// the build folder's page-layout/, for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "CommandRegistry.h"
#include "test_support/ProgramOnPath.h"
#include "test_support/ReadFile.h"
#include "test_support/ScratchFolder.h"

namespace padsim::report {
namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string FindChromium() { return test_support::ProgramOnPath({"chromium", "chromium-browser"}); }

// Run in the page once it is laid out; the findings go into a <pre> at the
// end of the body, one a line, after the page's height.
constexpr const char* checker = R"(<script>
window.addEventListener('load', function () {
  var findings = [];
  var wide = document.documentElement.scrollWidth;
  if (wide > window.innerWidth) findings.push('the page is ' + wide + ' px wide in a window of ' + window.innerWidth);
  document.querySelectorAll('svg.plot, svg.stack-diagram').forEach(function (svg) {
    var name = svg.id || svg.getAttribute('class');
    var box = svg.getBoundingClientRect();
    if (box.right > window.innerWidth + 0.5) findings.push(name + ': runs out of the window');
    var texts = [];
    svg.querySelectorAll('text').forEach(function (t) {
      var words = t.textContent.trim();
      var r = t.getBoundingClientRect();
      if (words && r.width > 0 && r.height > 0) texts.push({words: words, r: r});
    });
    for (var i = 0; i < texts.length; i++) {
      for (var j = 0; j < i; j++) {
        var a = texts[i].r, b = texts[j].r;
        var across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
        var down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
        if (across > 1 && down > 1) {
          findings.push(name + ': "' + texts[i].words + '" overlaps "' + texts[j].words + '"');
        }
      }
    }
    if (svg.classList.contains('plot')) {
      var drawn = false;
      svg.querySelectorAll('.series polyline, .series circle, .bars rect, .points circle').forEach(function (e) {
        var b = e.getBBox();
        if (b.width + b.height > 0) drawn = true;
      });
      if (!drawn) findings.push(name + ': no data drawn');
    }
  });
  var pre = document.createElement('pre');
  pre.id = 'layout-findings';
  pre.textContent = 'height ' + document.documentElement.scrollHeight + '\n' + findings.join('\n') + '\n';
  document.body.appendChild(pre);
});
</script>)";

struct Page {
    std::string name;
    fs::path file;
};

// The pages, made once: four runs of padsim and a diagram.
class PageLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // In the build folder, beside bin/ that holds the test, wherever it runs from.
        shots_ = new fs::path(fs::canonical("/proc/self/exe").parent_path().parent_path() / "page-layout");
        fs::remove_all(*shots_);
        fs::create_directories(*shots_);
        folder_ = new test_support::ScratchFolder();
        const fs::path previous = fs::current_path();
        fs::current_path(folder_->path());  // the launcher's telemetry goes here
        auto padsim = [](std::vector<std::string> words) {
            std::ostringstream out, err;
            const int status = RunPadsim(words, out, err);
            return status == 0 ? std::string() : words[0] + " " + words[1] + ": " + err.str();
        };
        const std::string demo = PADSIM_EXAMPLES_DIR "/Scenarios/DemoPad.scn";
        const std::string tiny = PADSIM_EXAMPLES_DIR "/Scenarios/TinyPad.scn";
        failures_ = new std::string();
        *failures_ += padsim({"run", demo, "--key", "1:P", "--until", "800", "--report", "demo"});
        *failures_ += padsim({"run", tiny, "--key", "1:P", "--until", "600", "--dt", "0.1", "--report", "tiny"});
        *failures_ +=
            padsim({"dispersion", demo, "--key", "1:P", "--until", "600", "--vary", "thrust=2%", "--vary", "launch=1s",
                    "--runs", "12", "--jobs", "4", "-o", "runs.jsonl", "--report", "dispersion"});
        // A short search: its page is the tuned flight's, whether or not
        // the budget reached the targets.
        std::ostringstream out, err;
        RunPadsim({"tune", tiny, "--key", "1:P", "--until", "600", "--dt", "0.1", "--periapsis", "210", "--apoapsis",
                   "260", "--budget", "8", "-o", "tuned.txt", "--report", "tune"},
                  out, err);
        *failures_ += padsim({"diagram", PADSIM_EXAMPLES_DIR "/Config/Multistage/Demo.ini", "-o", "demo.svg"});
        // The diagram is a picture of its own: shown as a page would show it.
        WriteFile("diagram.html",
                  "<!DOCTYPE html><html><head><meta charset=\"utf-8\"/><meta name=\"viewport\" "
                  "content=\"width=device-width\"/><style>svg { max-width: 100%; height: auto; "
                  "}</style></head><body>" +
                      ReadFile("demo.svg").substr(ReadFile("demo.svg").find("<svg")) + "</body></html>");
        fs::current_path(previous);
    }
    static void TearDownTestSuite() {
        delete folder_;
        delete shots_;
        delete failures_;
    }

    static test_support::ScratchFolder* folder_;
    static fs::path* shots_;
    static std::string* failures_;
};

test_support::ScratchFolder* PageLayout::folder_ = nullptr;
fs::path* PageLayout::shots_ = nullptr;
std::string* PageLayout::failures_ = nullptr;

std::string Chromium(const std::string& chromium, const fs::path& profile, int width, int height,
                     const std::string& what) {
    return "timeout 120 " + chromium +
           " --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update"
           " --disable-sync --hide-scrollbars --user-data-dir=" +
           profile.string() + (::geteuid() == 0 ? " --no-sandbox" : "") + " --window-size=" + std::to_string(width) +
           "," + std::to_string(height) + " " + what;
}

TEST_F(PageLayout, EveryPageFitsThePhoneAndTheDesktopWithNoTextOverlapAndEveryPlotDrawn) {
    ASSERT_TRUE(failures_->empty()) << *failures_;
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    const fs::path scratch = folder_->path();
    const std::vector<Page> pages = {{"demo", scratch / "demo/report.html"},
                                     {"tiny", scratch / "tiny/report.html"},
                                     {"tune", scratch / "tune/report.html"},
                                     {"dispersion", scratch / "dispersion/report.html"},
                                     {"diagram", scratch / "diagram.html"}};
    for (const Page& page : pages) {
        const std::string text = ReadFile(page.file);
        ASSERT_FALSE(text.empty()) << page.file;
        EXPECT_LT(text.size(), 1u << 20) << page.name << ": a page stays under 1 MB";
        // The checker sits in a copy: the page as written carries no test.
        const fs::path checked = scratch / (page.name + "-checked.html");
        std::string withChecker = text;
        withChecker.insert(withChecker.rfind("</body>"), checker);
        WriteFile(checked, withChecker);
        for (int width : {420, 1400}) {
            SCOPED_TRACE(page.name + " at " + std::to_string(width) + " px");
            const fs::path dom = scratch / (page.name + ".dom");
            const std::string dump = Chromium(chromium, scratch / "profile", width, 900,
                                              "--virtual-time-budget=5000 --dump-dom file://" + checked.string() +
                                                  " > " + dom.string() + " 2> " + (scratch / "chromium.log").string());
            ASSERT_EQ(std::system(dump.c_str()), 0) << ReadFile(scratch / "chromium.log");
            const std::string laidOut = ReadFile(dom);
            const std::size_t from = laidOut.find("<pre id=\"layout-findings\">");
            ASSERT_NE(from, std::string::npos) << laidOut.substr(0, 300);
            const std::size_t start = laidOut.find('>', from) + 1;
            std::istringstream findings(laidOut.substr(start, laidOut.find("</pre>", start) - start));
            std::string line;
            std::getline(findings, line);
            const int height = std::atoi(line.substr(line.find(' ') + 1).c_str());
            while (std::getline(findings, line)) {
                if (!line.empty()) ADD_FAILURE() << line;
            }
            const fs::path shot = *shots_ / (page.name + "-" + std::to_string(width) + ".png");
            const std::string screenshot =
                Chromium(chromium, scratch / "profile", width, std::clamp(height, 200, 16000),
                         "--screenshot=" + shot.string() + " file://" + page.file.string() + " > " +
                             (scratch / "chromium.log").string() + " 2>&1");
            EXPECT_EQ(std::system(screenshot.c_str()), 0) << ReadFile(scratch / "chromium.log");
            EXPECT_TRUE(fs::exists(shot)) << shot;
        }
    }
    std::cout << "screenshots in " << shots_->string() << "\n";
}

}  // namespace
}  // namespace padsim::report
