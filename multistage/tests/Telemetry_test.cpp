#include "flight/Telemetry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FlightTestHost.h"
#include "multistage/TelemetryLine.h"

namespace multistage {

namespace {

using flight_test::LauncherFlight;
using flight_test::StageSection;
using flight_test::TestHost;

// The telemetry file goes to the working directory: the test runs in the
// host folder and goes back afterwards.
class TelemetryLog : public testing::Test {
protected:
    TelemetryLog() { host.Write("Config/Multistage/Test.ini", StageSection(1, 500) + "[MISC]\nTELEMETRY=1\n"); }

    std::vector<std::string> Lines() const {
        std::istringstream in(host.Read(TelemetryFileName));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The launcher at full throttle 2.5 s in, its telemetry file's name
    // taken by a folder from the start.
    std::unique_ptr<LauncherFlight> FlownWithTheNameTaken() {
        std::filesystem::create_directory(host.Path(TelemetryFileName));
        auto flight = std::make_unique<LauncherFlight>(host, host.LauncherScenario());
        EXPECT_TRUE(flight->loaded());
        flight->Throttle(0.0, 1.0);
        flight->RunUntil(2.5, 0.25);
        return flight;
    }

    TestHost host;
    // Declared after host because it needs host.root(); members are destroyed in reverse order, so
    // the working directory is restored before host goes.
    flight_test::WorkingDirectory inHost{host.root()};
};

// The line WriteTelemetryLine writes for eight values, and the one printf's
// %lf writes for them.
struct WrittenAndPrintf {
    std::string written, byPrintf;
    bool writtenOk = false;
};

WrittenAndPrintf LineOf(const double* v) {
    const TelemetrySample sample{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    WrittenAndPrintf lines;
    char expected[4096];
    std::snprintf(expected, sizeof expected, "%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf\n", v[0], v[1], v[2], v[3], v[4],
                  v[5], v[6], v[7]);
    lines.byPrintf = expected;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    if (memory == nullptr) return lines;
    lines.writtenOk = WriteTelemetryLine(memory, sample);
    std::fclose(memory);
    lines.written.assign(text, size);
    std::free(text);
    return lines;
}

// The line's format is "%lf" for each value, whatever the value: the
// tools and older files read it so.
TEST(TelemetryLine, EachValueIsWrittenAsPrintfsLf) {
    const double huge = std::numeric_limits<double>::max();
    const double values[] = {0.0,
                             -0.0,
                             1.0000005,
                             0.0000025,
                             2.5e-7,
                             -5e-7,
                             123456.789012345,
                             6.02e23,
                             -1e-300,
                             huge,
                             -huge,
                             1.5e-10,
                             28.5e0,
                             -80.6040000000001,
                             1e16,
                             0.125,
                             std::nan(""),
                             -std::numeric_limits<double>::infinity()};
    const std::size_t count = sizeof values / sizeof values[0];
    for (std::size_t first = 0; first < count; first += 8) {
        double v[8];
        for (std::size_t i = 0; i < 8; ++i) v[i] = values[(first + i) % count];
        const WrittenAndPrintf lines = LineOf(v);
        EXPECT_TRUE(lines.writtenOk);
        EXPECT_EQ(lines.written, lines.byPrintf);
    }
}

// printf's digits against the line's where a slip in rounding would show:
// exact ties at the sixth decimal, the neighbours of decimal halves, random
// magnitudes of both signs, subnormals.
TEST(TelemetryLine, ValuesOfEveryMagnitudeAreWrittenAsPrintfsLf) {
    std::vector<double> values = {9e12, -9e12, std::nextafter(9e12, 0.0), 4.9e-324, 5e-7, -5e-7, 1.5e-6, 2.5e-6};
    for (int k = -4000; k <= 4000; ++k) {
        values.push_back(k / 128.0);  // an odd k: a tie at the sixth decimal, to even
        values.push_back(k / 1048576.0);
    }
    for (int k = -4000; k <= 4000; ++k) {
        const double half = (k + 0.5) / 1e6;
        values.push_back(half);
        values.push_back(std::nextafter(half, 1e300));
        values.push_back(std::nextafter(half, -1e300));
    }
    std::mt19937_64 random(29);
    for (int i = 0; i < 40000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-8, 14)(random));
        values.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    int wrong = 0;
    for (std::size_t first = 0; first + 8 <= values.size(); first += 8) {
        const double* v = &values[first];
        const WrittenAndPrintf lines = LineOf(v);
        EXPECT_TRUE(lines.writtenOk);
        if (lines.written != lines.byPrintf && ++wrong <= 5)
            ADD_FAILURE() << lines.written << "not\n" << lines.byPrintf;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TelemetryLog, OneLinePerSecondOfFlightAppended) {
    // A line already in the file shows that a new flight appends: it must still be lines[0], with
    // three new lines after it.
    host.Write(TelemetryFileName, "an earlier flight\n");
    {
        LauncherFlight flight(host, host.LauncherScenario());
        ASSERT_TRUE(flight.loaded());
        flight.Throttle(2.0, 1.0);
        flight.RunUntil(5.5, 0.25);  // lift-off at 2 s, frames to flight time 3.25
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "an earlier flight");
    const std::regex format(R"(-?\d+\.\d{6}(\t-?\d+\.\d{6}){7})");
    const char* flightTimes[] = {"1.000000", "2.000000", "3.000000"};
    for (int i = 0; i < 3; ++i) {
        const std::string& line = lines[i + 1];
        EXPECT_TRUE(std::regex_match(line, format)) << line;
        std::vector<std::string> columns;
        std::istringstream in(line);
        for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
        ASSERT_EQ(columns.size(), 8u);
        // A frame exactly one second after the last line writes the next.
        EXPECT_EQ(columns[0], flightTimes[i]);
        EXPECT_GT(std::stod(columns[1]), 0.0);     // climbing
        EXPECT_GT(std::stod(columns[2]), 0.0);     // upward
        EXPECT_GT(std::stod(columns[6]), 1000.0);  // mass
        EXPECT_EQ(columns[7], "200000.000000");    // stage 1 at full thrust
    }
}

TEST_F(TelemetryLog, FramesOfRoundedLengthKeepTheSecond) {
    {
        LauncherFlight flight(host, host.LauncherScenario());
        ASSERT_TRUE(flight.loaded());
        flight.Throttle(0.0, 1.0);
        // 0.02 has no exact binary form, so fifty frames may sum to slightly under or over 1. The
        // line must still come at the whole second, not a frame later at 1.02.
        flight.RunUntil(3.5, 0.02);
    }
    std::vector<std::string> times;
    for (const std::string& line : Lines()) times.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(times, (std::vector<std::string>{"1.000000", "2.000000", "3.000000"}));
}

// The file stays open through the flight; each line is flushed as it is
// written, so a reader (or a crash) mid-flight sees every line so far.
TEST_F(TelemetryLog, EveryLineReachesTheFileWhileTheLauncherFlies) {
    LauncherFlight flight(host, host.LauncherScenario());
    ASSERT_TRUE(flight.loaded());
    flight.Throttle(0.0, 1.0);
    flight.RunUntil(2.5, 0.25);
    EXPECT_EQ(Lines().size(), 2u);
    flight.RunUntil(3.5, 0.25);
    EXPECT_EQ(Lines().size(), 3u);
}

// The file is opened at the launcher's first time step, on the pad, so that
// no frame of the flight makes its stream; a launcher without telemetry
// makes none.
TEST_F(TelemetryLog, FileIsOpenedAtTheFirstTimeStepOnlyWithTelemetryOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "telemetry on" : "telemetry off");
        std::filesystem::remove(host.Path(TelemetryFileName));
        host.Write("Config/Multistage/Test.ini", StageSection(1, 500) + "[MISC]\nTELEMETRY=" + (on ? "1" : "0") + "\n");
        LauncherFlight flight(host, host.LauncherScenario());
        ASSERT_TRUE(flight.loaded());
        EXPECT_FALSE(std::filesystem::exists(host.Path(TelemetryFileName))) << "made by the scenario's load";
        flight.RunFrame(0.02);
        ASSERT_TRUE(flight.Launcher().stack.OnPad()) << "lifted off";
        EXPECT_EQ(std::filesystem::exists(host.Path(TelemetryFileName)), on);
        if (on) {
            EXPECT_EQ(host.Read(TelemetryFileName), "");
        }
    }
}

TEST_F(TelemetryLog, FileThatCannotBeOpenedLosesItsLinesOnly) {
    const auto flight = FlownWithTheNameTaken();
    ASSERT_TRUE(flight->loaded());
    EXPECT_EQ(flight->Launcher().lastTelemetryTime, 2.0);
    EXPECT_TRUE(std::filesystem::is_directory(host.Path(TelemetryFileName)));
}

TEST_F(TelemetryLog, LinesResumeOnceTheFileCanBeOpened) {
    const auto flight = FlownWithTheNameTaken();
    ASSERT_TRUE(flight->loaded());
    std::filesystem::remove(host.Path(TelemetryFileName));
    flight->RunUntil(4.5, 0.25);
    std::vector<std::string> times;
    for (const std::string& line : Lines()) times.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(times, (std::vector<std::string>{"3.000000", "4.000000"}));
}

// A name planted in the working folder never takes the lines elsewhere: a
// link to another file, a link to a file not yet there, a pipe no one
// reads (an open of it would wait for ever).
TEST_F(TelemetryLog, APlantedLinkOrPipeIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& at, const fs::path& victim)> plant;
        bool victimExists;
    };
    const std::vector<Case> cases = {
        {"link to a file", [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }, true},
        {"dangling link",
         [](const fs::path& at, const fs::path& victim) {
             fs::remove(victim);
             fs::create_symlink(victim, at);
         },
         false},
        {"pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = host.Path(TelemetryFileName);
        const fs::path victim = host.Path("elsewhere.txt");
        fs::remove(at);
        host.Write("elsewhere.txt", "someone else's file\n");
        c.plant(at, victim);
        {
            LauncherFlight flight(host, host.LauncherScenario());
            ASSERT_TRUE(flight.loaded());
            flight.Throttle(0.0, 1.0);
            flight.RunUntil(2.5, 0.25);
            EXPECT_EQ(flight.Launcher().lastTelemetryTime, 2.0) << "the flight goes on";
        }
        EXPECT_EQ(fs::exists(victim), c.victimExists);
        if (c.victimExists) {
            EXPECT_EQ(host.Read("elsewhere.txt"), "someone else's file\n");
        }
        fs::remove(at);
    }
}

// The file a first open makes stands whole under its name, nothing of
// its making left beside it, and appends: two launchers of one flight
// each keep their lines.
TEST_F(TelemetryLog, AFileMadeAtTheFirstOpenIsRenamedIntoPlaceAndAppends) {
    namespace fs = std::filesystem;
    fs::remove(host.Path(TelemetryFileName));
    {
        LauncherFlight first(host, host.LauncherScenario());
        ASSERT_TRUE(first.loaded());
        first.Throttle(0.0, 1.0);
        first.RunUntil(2.5, 0.25);
        LauncherFlight second(host, host.LauncherScenario());
        ASSERT_TRUE(second.loaded());
        second.Throttle(0.0, 1.0);
        second.RunUntil(2.5, 0.25);
        first.RunUntil(4.5, 0.25);
    }
    EXPECT_EQ(Lines().size(), 6u) << "two lines of the second flight between four of the first";
    for (const auto& entry : fs::directory_iterator(host.Path(""))) {
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    }
}

TEST_F(TelemetryLog, FirstLineAfterAReloadComesOneSecondIn) {
    host.Write("Config/Multistage/Test.ini", flight_test::BoosterSection(1, 100, 3) +
                                                 flight_test::BoosterSection(2, 100, 3) + StageSection(1, 500) +
                                                 "[MISC]\nTELEMETRY=1\n");
    {
        // CURRENT_BOOSTER 2 means group 1, with its delay of 3 s, has gone, so flight time starts
        // at 3 s. Frames up to 1.25 s after the load reach 4.25 s, which passes one whole second
        // only.
        LauncherFlight flight(host, host.LauncherScenario("  CONFIGURATION 1\n  CURRENT_BOOSTER 2\n"));
        ASSERT_TRUE(flight.loaded());
        flight.RunUntil(1.5, 0.25);
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "4.000000");  // resumed at 3 s
}

}  // namespace

}  // namespace multistage
