/*
 * Puts files at the places a host folder keeps them, all below path(); the copying methods create
 * missing parent folders themselves, while the writing ones leave that to Write.
 */
#include "test_support/HostFolder.h"

#include <filesystem>

namespace test_support {

namespace fs = std::filesystem;

std::string HostFolder::WriteClass(const std::string& className, const std::string& text) const {
    return Write("Config/Vessels/" + className + ".cfg", text);
}

std::string HostFolder::WriteScenario(const std::string& name, const std::string& text) const {
    return Write("Scenarios/" + name, text);
}

void HostFolder::CopyFromExamples(const std::string& relative) const {
    const fs::path to = path() / relative;
    fs::create_directories(to.parent_path());
    // A target that already exists is overwritten, so borrowing the same folder twice does not
    // throw.
    fs::copy(fs::path(PADSIM_EXAMPLES_DIR) / relative, to,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string HostFolder::InstallModule(const std::string& libraryPath) const {
    const fs::path to = path() / "Modules" / fs::path(libraryPath).filename();
    fs::create_directories(to.parent_path());
    // Only the library's file name is kept: build/lib/Foo.so lands in Modules/Foo.so.
    fs::copy_file(libraryPath, to, fs::copy_options::overwrite_existing);
    return to.string();
}

}  // namespace test_support
