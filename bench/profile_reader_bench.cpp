// The profile reader as a configuration read uses it: a few hundred lookups
// in one file, most answered from the parsed copy in memory.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform.h"
#include "padsim/ProfileFile.h"

namespace {

// 20 numbered sections of 10 keys each: 200 keys, like a large launcher file.
struct ProfileFixture {
    std::filesystem::path folder;
    std::string file;
    std::vector<std::string> sections;
    std::vector<std::string> keys;

    ProfileFixture() {
        folder = std::filesystem::temp_directory_path() / ("padsim-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        file = (folder / "Launcher.ini").string();
        std::ofstream out(file);
        for (int s = 1; s <= 20; ++s) {
            sections.push_back("STAGE_" + std::to_string(s));
            out << "[" << sections.back() << "]\n";
            for (int k = 0; k < 10; ++k) out << "KEY_NUMBER_" << k << " = (" << s << "," << k << ",0.5)\n";
        }
        for (int k = 0; k < 15; ++k) keys.push_back("key_number_" + std::to_string(k));  // 5 of 15 missing
    }
    ~ProfileFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// 300 lookups across the fixture's keys, `keysPerSection` in a row from one
// section before the next.
void Lookups300(const ProfileFixture& fixture, char (&buffer)[256], int keysPerSection) {
    for (int lookup = 0; lookup < 300; ++lookup) {
        const std::string& section = fixture.sections[lookup / keysPerSection % fixture.sections.size()];
        const std::string& key = fixture.keys[lookup % fixture.keys.size()];
        benchmark::DoNotOptimize(GetPrivateProfileStringA(section.c_str(), key.c_str(), "(0,0,0)", buffer,
                                                          sizeof(buffer), fixture.file.c_str()));
    }
}

void BM_CachedLookups300(benchmark::State& state) {
    ProfileFixture fixture;
    char buffer[256];
    GetPrivateProfileStringA("STAGE_1", "KEY_NUMBER_0", "", buffer, sizeof(buffer), fixture.file.c_str());
    for (auto _ : state) Lookups300(fixture, buffer, 1);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_CachedLookups300);

// The same lookups as one module callback makes them, inside one read: the
// file is checked once, and every lookup after the first repeats its file.
void BM_LookupsInOneRead300(benchmark::State& state) {
    ProfileFixture fixture;
    char buffer[256];
    for (auto _ : state) {
        const sim::ProfileRead read;
        Lookups300(fixture, buffer, 15);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_LookupsInOneRead300);

// The parse alone, on the file's text in memory, as the parse-only fuzz
// targets and SetProfileText parse it.
void BM_ParseText200Keys(benchmark::State& state) {
    ProfileFixture fixture;
    std::ifstream in(fixture.file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) benchmark::DoNotOptimize(sim::ParseProfileText(text, fixture.file));
}
BENCHMARK(BM_ParseText200Keys);

// The first read of a file: parse and table build.
void BM_ParseFile200Keys(benchmark::State& state) {
    ProfileFixture fixture;
    for (auto _ : state) {
        sim::ForgetProfileFiles();
        benchmark::DoNotOptimize(sim::ProfileDocumentFor(fixture.file));
    }
}
BENCHMARK(BM_ParseFile200Keys);

}  // namespace
