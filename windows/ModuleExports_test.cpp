// The Windows DLLs of the modules export what padsim's loader looks up, as
// their Linux libraries do, and need nothing but the system's DLLs and the
// simulator's program: a DLL that lost an export, or that asks for the
// compiler's runtime DLLs, would build and still fail in the simulator.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "WindowsRun.h"

namespace {

using Names = std::set<std::string>;

// The names the loader asks each module library for, from its own source.
Names LoaderLookups() {
    std::ifstream in(PADSIM_SOURCE_DIR "/sim/ModuleLoader.cpp");
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    const std::regex lookup(R"re(Export<\w+>\(\s*\w+,\s*"(\w+)"\s*\))re");
    Names names;
    for (std::sregex_iterator it(source.begin(), source.end(), lookup), end; it != end; ++it) names.insert((*it)[1]);
    return names;
}

Names LinuxExports(const std::string& library) {
    Names names;
    std::istringstream lines(windows_run::CommandOutput("nm -D --defined-only '" + library + "' 2>/dev/null"));
    for (std::string address, type, name; lines >> address >> type >> name;) names.insert(name);
    return names;
}

// objdump -p lists a DLL's exports under "[Ordinal/Name Pointer] Table".
Names WindowsExports(const std::string& dll) {
    Names names;
    std::istringstream lines(windows_run::CommandOutput("x86_64-w64-mingw32-objdump -p '" + dll + "' 2>/dev/null"));
    bool inTable = false;
    const std::regex entry(R"(^\s*\[\s*\d+\]\s+(\S+)\s*$)");
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[Ordinal/Name Pointer] Table") != std::string::npos) {
            inTable = true;
        } else if (inTable) {
            std::smatch m;
            if (!std::regex_match(line, m, entry)) break;
            names.insert(m[1]);
        }
    }
    return names;
}

Names WindowsImports(const std::string& dll) {
    Names names;
    std::istringstream lines(windows_run::CommandOutput("x86_64-w64-mingw32-objdump -p '" + dll + "' 2>/dev/null"));
    const std::regex entry(R"(^\s*DLL Name:\s*(\S+)\s*$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) names.insert(m[1]);
    }
    return names;
}

Names Only(const Names& names, const Names& wanted) {
    Names kept;
    for (const auto& name : names) {
        if (wanted.count(name) != 0) kept.insert(name);
    }
    return kept;
}

std::string Joined(const Names& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : " ") + name;
    return text.empty() ? "(none)" : text;
}

const char* const Modules[] = {"multistage", "spacecraft", "TalvaneArms"};

std::string DllOf(const std::string& module) { return PADSIM_WINDOWS_MODULE_DIR "/" + module + ".dll"; }

TEST(WindowsModules, EachDllExportsWhatTheLoaderLooksUpAsItsLinuxLibraryDoes) {
    const Names lookups = LoaderLookups();
    ASSERT_TRUE(lookups.count("ovcInit") && lookups.count("ovcExit"))
        << "no Export<...>(handle, \"ovcInit\") lookups found in sim/ModuleLoader.cpp; found: " << Joined(lookups);
    for (const std::string module : Modules) {
        SCOPED_TRACE(module);
        const Names onLinux = Only(LinuxExports(PADSIM_MODULE_DIR "/lib" + module + ".so"), lookups);
        const Names onWindows = Only(WindowsExports(DllOf(module)), lookups);
        ASSERT_TRUE(onLinux.count("ovcInit")) << "lib" << module << ".so exports no ovcInit";
        EXPECT_EQ(Joined(onWindows), Joined(onLinux))
            << module << ".dll against lib" << module << ".so, among the names the loader looks up (" << Joined(lookups)
            << ")";
    }
}

// Windows' loader (wine's) loads each DLL into a stand-in of the
// simulator's program, orbiter.exe, whose exports are stubs of the host
// functions the modules import: the DLL's runtime and static data start, and
// GetProcAddress finds the entry points the Linux library exports. (Wine
// binds an import it cannot find to a stub of its own rather than refuse
// the DLL, so a missing host function shows only in the import library.)
TEST(WindowsModules, EachDllLoadsIntoTheSimulatorsProgram) {
    const std::string wine = windows_run::FindWine();
    ASSERT_FALSE(wine.empty()) << windows_run::wineMissing;
    std::string program = "./orbiter.exe";
    for (const std::string module : Modules) program += " " + module + ".dll";
    std::istringstream lines(
        windows_run::CommandOutput("cd '" PADSIM_WINDOWS_MODULE_DIR "' && " + windows_run::UnderWine(wine, program)));
    std::map<std::string, std::string> loaded;
    for (std::string line; std::getline(lines, line);) {
        const auto blank = line.find(' ');
        if (blank != std::string::npos) loaded[line.substr(0, blank)] = line.substr(blank + 1);
    }
    const Names lookups = LoaderLookups();
    for (const std::string module : Modules) {
        SCOPED_TRACE(module);
        const std::string dll = module + ".dll";
        ASSERT_TRUE(loaded.count(dll)) << "orbiter.exe under wine said nothing of " << dll;
        std::istringstream words(loaded[dll]);
        std::string status;
        words >> status;
        ASSERT_EQ(status, "loaded") << dll << ": " << loaded[dll];
        Names found;
        for (std::string name; words >> name;) found.insert(name);
        EXPECT_EQ(Joined(found), Joined(Only(LinuxExports(PADSIM_MODULE_DIR "/lib" + module + ".so"), lookups)));
    }
}

// The system's DLLs every Windows has, and the simulator's program, which
// exports the host interface.
TEST(WindowsModules, EachDllNeedsOnlyTheSystemAndTheSimulator) {
    const Names allowed{"KERNEL32.dll", "msvcrt.dll", "orbiter.exe"};
    for (const std::string module : Modules) {
        SCOPED_TRACE(module);
        const Names imports = WindowsImports(DllOf(module));
        ASSERT_FALSE(imports.empty()) << DllOf(module) << " is missing or not a DLL";
        for (const auto& name : imports) EXPECT_TRUE(allowed.count(name)) << module << ".dll needs " << name;
    }
}

}  // namespace
