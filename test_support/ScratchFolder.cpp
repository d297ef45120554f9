/*
 * Owns one temporary folder from construction to destruction; an empty path_ records that none
 * could be made, and the file methods join their relative paths to it.
 */
#include "test_support/ScratchFolder.h"

#include "test_support/ReadFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>

namespace test_support {

ScratchFolder::ScratchFolder() {
    // mkdtemp names the folder uniquely across the processes of parallel
    // test runs and builds.
    std::string pattern = (std::filesystem::temp_directory_path() / "padsim-test-XXXXXX").string();
    // mkdtemp writes the final name into pattern's own buffer, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no scratch folder could be made in " << std::filesystem::temp_directory_path();
        return;
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    if (keepOnFailure_ && ::testing::Test::HasFailure()) {
        std::fprintf(stderr, "scratch folder kept: %s\n", path_.c_str());
        return;
    }
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::CopyExample(const std::string& relative) const {
    const std::filesystem::path to = path_ / relative;
    std::filesystem::create_directories(to.parent_path());
    // Without overwrite_existing, copying onto a file that is already there throws.
    std::filesystem::copy(std::filesystem::path(PADSIM_EXAMPLES_DIR) / relative, to,
                          std::filesystem::copy_options::recursive);
}

std::string ScratchFolder::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

std::string ScratchFolder::Read(const std::string& relative) const { return ReadFile((path_ / relative).string()); }

}  // namespace test_support
