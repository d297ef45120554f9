// The profile reader on any text: the input is written as a profile file and
// read back through GetPrivateProfileStringA and GetPrivateProfileIntA, for
// the sections and keys the text seems to name and for a few fixed ones.
// Every answer fits its buffer, is terminated, reports its own length, and
// does not depend on the letter case of the names asked for; the list of
// section names holds every section the file has.

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "Platform.h"
#include "padsim/ProfileFile.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct Query {
    std::string section, key;
};

// Sections from "[name]" lines and keys from "key=" lines, each key asked
// of the section above it.
std::vector<Query> QueriesOf(const std::string& text) {
    std::vector<Query> queries;
    std::string section;
    std::size_t start = 0;
    while (start <= text.size() && queries.size() < 64) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            section = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            queries.push_back({section, Trim(line.substr(0, equals))});
        }
        start = end + 1;
    }
    for (const char* fixedSection : {"CONFIG", "MISC", "STAGE_1"}) {
        for (const char* key : {"MESHNAME", "N", "OFF"}) queries.push_back({fixedSection, key});
    }
    return queries;
}

// What GetPrivateProfileIntA reads, as Windows reads it: the first 29
// characters, leading blanks skipped, an optional sign, "0x" for
// hexadecimal, "0o" for octal and "0b" for binary digits, else decimal,
// wrapping modulo 2^32.
int WindowsInteger(std::string text) {
    text = text.substr(0, 29);
    std::size_t i = text.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::uint64_t base = 10;
    if (text.compare(i, 2, "0x") == 0) {
        base = 16;
        i += 2;
    } else if (text.compare(i, 2, "0o") == 0) {
        base = 8;
        i += 2;
    } else if (text.compare(i, 2, "0b") == 0) {
        base = 2;
        i += 2;
    }
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const std::uint64_t digit = c >= '0' && c <= '9'   ? std::uint64_t(c - '0')
                                    : c >= 'a' && c <= 'f' ? std::uint64_t(c - 'a' + 10)
                                                           : 99;
        if (digit >= base) break;
        value = (value * base + digit) % (std::uint64_t(1) << 32);
    }
    const auto u = static_cast<std::uint32_t>(negative ? (std::uint64_t(1) << 32) - value : value);
    return static_cast<int>(u);
}

std::uint32_t Ask(const Query& q, char* buffer, std::uint32_t size, const std::string& file) {
    std::memset(buffer, 'x', size + 8);
    const std::uint32_t n =
        GetPrivateProfileStringA(q.section.c_str(), q.key.c_str(), "dflt", buffer, size, file.c_str());
    if (size == 0) {
        if (n != 0 || buffer[0] != 'x') fuzz::Fail("a zero-size buffer was written");
        return 0;
    }
    if (n >= size || buffer[n] != '\0' || std::strlen(buffer) != n) {
        fuzz::Fail("answer for [" + q.section + "] " + q.key + " overruns or misreports its length");
    }
    if (buffer[size] != 'x') fuzz::Fail("answer written past its buffer");
    return n;
}

// A null section lists the names of the file's sections: in the order the
// document has them, each cut at a NUL byte it holds, the empty ones left
// out, each ended by a NUL and the list by one more. A shorter buffer gets
// the start of the list, cut and answered as its size - 2 unless the whole
// list fits.
void CheckSectionListing(const std::string& file, std::vector<char>& wide, std::vector<char>& small) {
    std::string expected;
    if (const std::shared_ptr<const sim::ProfileDocument> document = sim::ProfileDocumentFor(file)) {
        for (const sim::ProfileSection& section : document->sections) {
            const std::string name = section.name.substr(0, section.name.find('\0'));
            if (!name.empty()) expected += name + '\0';
        }
    }
    const std::uint32_t room = static_cast<std::uint32_t>(wide.size() - 8);
    std::memset(wide.data(), 'x', wide.size());
    const std::uint32_t n = GetPrivateProfileStringA(nullptr, "N", "dflt", wide.data(), room, file.c_str());
    if (n != expected.size() || std::memcmp(wide.data(), expected.data(), n) != 0 || wide[n] != '\0' ||
        wide[room] != 'x') {
        fuzz::Fail("the section list is not the document's sections' names");
    }
    for (std::uint32_t cut : {0u, 1u, 2u, 3u, 17u}) {
        std::memset(small.data(), 'x', small.size());
        const std::uint32_t m = GetPrivateProfileStringA(nullptr, nullptr, "", small.data(), cut, file.c_str());
        if (small[cut] != 'x') fuzz::Fail("a section list written past its buffer");
        if (cut == 0) {
            if (m != 0 || small[0] != 'x') fuzz::Fail("a zero-size buffer was written");
            continue;
        }
        const bool whole = n + 2 <= cut;
        const std::uint32_t count = whole ? n : cut < 2 ? 0 : cut - 2;
        if (m != count || std::memcmp(small.data(), wide.data(), m) != 0 || small[m] != '\0' ||
            (!whole && m + 1 < cut && small[m + 1] != '\0')) {
            fuzz::Fail("a section list in " + std::to_string(cut) + " bytes is not the start of the whole one");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Host& host = fuzz::Host::Get();
    host.StartInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    host.Write("Config/Fuzz.ini", text);
    const std::string file = host.root() + "/Config/Fuzz.ini";

    // Room for any value the text can hold, and the guard bytes Ask checks.
    std::vector<char> wide(size + 64), small(64);
    for (const Query& q : QueriesOf(text)) {
        const std::uint32_t n = Ask(q, wide.data(), static_cast<std::uint32_t>(wide.size() - 8), file);
        const std::string value(wide.data(), n);

        for (std::uint32_t cut : {0u, 1u, 2u, 32u}) {
            const std::uint32_t m = Ask(q, small.data(), cut, file);
            if (cut > 0 && std::string(small.data(), m) != value.substr(0, cut - 1)) {
                fuzz::Fail("a short buffer does not get the start of the value of [" + q.section + "] " + q.key);
            }
        }
        const Query upper{Upper(q.section), Upper(q.key)};
        Ask(upper, wide.data(), static_cast<std::uint32_t>(wide.size() - 8), file);
        if (wide.data() != value) fuzz::Fail("[" + q.section + "] " + q.key + " depends on letter case");

        const int number = static_cast<int>(GetPrivateProfileIntA(q.section.c_str(), q.key.c_str(), -7, file.c_str()));
        // An empty value reads as the default.
        const int expected = value == "dflt" ? number : value.empty() ? -7 : WindowsInteger(value);
        if (number != expected) {
            fuzz::Fail("integer of [" + q.section + "] " + q.key + " is " + std::to_string(number) + ", not " +
                       std::to_string(expected));
        }
    }
    CheckSectionListing(file, wide, small);
    // A null key is answered as a missing one, and so is a null section for
    // the integer.
    char buffer[16];
    GetPrivateProfileStringA("MISC", nullptr, "d", buffer, sizeof buffer, file.c_str());
    GetPrivateProfileIntA(nullptr, nullptr, 0, file.c_str());
    return 0;
}
