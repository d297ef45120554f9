#include <cstring>

#include "HostFolder.h"
#include "Platform.h"

// Only the program itself has a path here: the modules ask for it with a
// null module. Any other handle names nothing padsim knows, which gives the
// empty text and 0, as a failed call does.
std::uint32_t GetModuleFileNameA(HMODULE module, char* buffer, std::uint32_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return 0;
    if (module != nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    const std::string program = sim::HostProgramPath();
    std::size_t length = program.size();
    if (length > bufferSize - 1) length = bufferSize - 1;
    std::memcpy(buffer, program.data(), length);
    buffer[length] = '\0';
    return static_cast<std::uint32_t>(length);
}
