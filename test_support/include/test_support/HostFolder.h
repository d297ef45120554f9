#pragma once
// A scratch folder laid out as the simulator's own (Config/Vessels, Meshes,
// Textures, Scenarios, Modules), written file by file by a test or borrowed
// from the examples.

#include <string>

#include "test_support/ScratchFolder.h"

namespace test_support {

class HostFolder : public ScratchFolder {
public:
    std::string root() const { return path().string(); }

    // Config/Vessels/<className>.cfg
    std::string WriteClass(const std::string& className, const std::string& text) const;
    // Scenarios/<name>
    std::string WriteScenario(const std::string& name, const std::string& text) const;

    // The examples' file or folder at the same place in this one, copied:
    // padsim reads nothing that a link leads to outside the host folder.
    // LinkFromExamples is the same copy, under the name older tests use.
    void LinkFromExamples(const std::string& relative) const { CopyFromExamples(relative); }
    void CopyFromExamples(const std::string& relative) const;

    // Copies a module library into Modules/ under its own file name (a copy
    // of its own per test, so that its module-wide state starts afresh);
    // returns the copy's path.
    std::string InstallModule(const std::string& libraryPath) const;
};

}  // namespace test_support
