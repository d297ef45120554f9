#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.

#include <filesystem>
#include <string>

namespace test_support {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes a file below the folder, creating its folders; returns its path.
    std::string Write(const std::string& relative, const std::string& text) const;
    // The whole file below the folder, empty when there is none.
    std::string Read(const std::string& relative) const;
    // Copies a file or folder of the examples (say "Meshes") to the same
    // place below this folder.
    void CopyExample(const std::string& relative) const;

    // Leaves the folder in place when the test has failed, so that what it
    // wrote can be looked at; the failure names the folder.
    void KeepIfTheTestFails() { keepOnFailure_ = true; }

private:
    std::filesystem::path path_;
    bool keepOnFailure_ = false;
};

}  // namespace test_support
