#pragma once
// Which of the files a user writes padsim check has been given, told by its
// content: a scenario, a launcher or spacecraft configuration, or a guidance
// file. A file that is none of them is refused with what each kind wanted.

#include <string>

namespace padsim::check {

enum class FileKind { Configuration, Guidance, Scenario };

// Larger than any file a user writes by hand.
inline constexpr std::size_t MaxCheckedFileSize = 4u << 20;  // bytes

// Reads the whole file into text and tells its kind; false with one message
// for a file that cannot be read, is empty, is not text, is too large or
// fits no kind. A configuration is told apart further by DetectConfigKind.
bool DetectFileKind(const std::string& file, std::string& text, FileKind& kind, std::string& error);

}  // namespace padsim::check
