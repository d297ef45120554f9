/*
 * Mirrors a host folder with symbolic links, so that just one file differs. It walks from the host
 * folder down to the guidance file, links the siblings at each level, makes a real folder for the
 * next step and finally writes the new text as a real file.
 */
#include "tune/ScratchHost.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace padsim::tune {

namespace fs = std::filesystem;

namespace {

// The components from the host folder down to the file, or empty when the
// file is not below it.
std::vector<fs::path> StepsBelow(const std::string& hostFolder, const std::string& file) {
    // Purely textual, so symbolic links are not resolved. /h/Config/a.txt below /h gives Config
    // and a.txt; a path outside begins with "..", and the host folder itself gives ".", both of
    // which return empty.
    const fs::path relative =
        fs::path(file).lexically_normal().lexically_relative(fs::path(hostFolder).lexically_normal());
    std::vector<fs::path> steps;
    for (const fs::path& step : relative) {
        if (step == ".." || step == "." || step.empty()) return {};
        steps.push_back(step);
    }
    return steps;
}

}  // namespace

bool GuidanceBelowHost(const std::string& hostFolder, const std::string& guidanceFile) {
    return !StepsBelow(hostFolder, guidanceFile).empty();
}

bool MakeScratchHost(const std::string& hostFolder, const std::string& guidanceFile, const std::string& scratchFolder,
                     const std::string& guidanceText, std::string& error) {
    const std::vector<fs::path> steps = StepsBelow(hostFolder, guidanceFile);
    if (steps.empty()) {
        error = guidanceFile + ": the guidance file lies outside the host folder " + hostFolder;
        return false;
    }
    std::error_code ec;
    fs::create_directories(scratchFolder, ec);
    if (ec) {
        error = scratchFolder + ": the scratch host folder cannot be made (" + ec.message() + ")";
        return false;
    }
    fs::path real = hostFolder, mirror = scratchFolder;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        for (const fs::directory_entry& entry : fs::directory_iterator(real, ec)) {
            const fs::path name = entry.path().filename();
            // The entry on the way must stay unlinked: through a link, the write below would land
            // in the user's own folder.
            if (name == steps[i]) continue;
            // The link stores this path as it is, so hostFolder has to be absolute. A name already
            // present is an error, so each flight needs a fresh scratch folder.
            fs::create_symlink(entry.path(), mirror / name, ec);
            if (ec) {
                error = (mirror / name).string() + ": cannot link " + entry.path().string() + " (" + ec.message() + ")";
                return false;
            }
        }
        // A folder that cannot be opened makes the loop run zero times, and the failure shows up
        // only here.
        if (ec) {
            error = real.string() + ": cannot be listed (" + ec.message() + ")";
            return false;
        }
        real /= steps[i];
        mirror /= steps[i];
        if (last) {
            std::ofstream out(mirror, std::ios::binary);
            out << guidanceText;
            // Closing flushes the buffer, so a write that fails late, as on a full disk, is still
            // caught by the test.
            out.close();
            if (!out) {
                error = mirror.string() + ": cannot be written";
                return false;
            }
        } else {
            fs::create_directory(mirror, ec);
            if (ec) {
                error = mirror.string() + ": cannot be made (" + ec.message() + ")";
                return false;
            }
        }
    }
    return true;
}

}  // namespace padsim::tune
