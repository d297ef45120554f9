#pragma once
// The mangled copies of the reliability set: each example file changed in
// a few places the way received files go wrong (values beyond what the
// modules take, cut or doubled lines, stray and Windows-1252 bytes, a file
// cut short, over-long texts), made from a seed so that every copy can be
// made again from its number and none is stored. Header-only, for the
// tests.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace padsim::reliability {

// The values that broke or bent padsim when put in place of a number.
inline const std::vector<std::string>& ExtremeNumbers() {
    static const std::vector<std::string> numbers = {"1e308",      "-1e308",      "-1",     "0",
                                                     "2147483648", "-2147483649", "1e17",   "nan",
                                                     "inf",        "-0",          "1e-320", "99999999999999999999",
                                                     "-1000",      "0.0000001",   "1e+999"};
    return numbers;
}

class Mangler {
public:
    explicit Mangler(std::uint64_t seed) : random_(seed) {}

    // One copy of text with 1 to 3 changes.
    std::string Mangle(std::string text) {
        const int changes = 1 + static_cast<int>(Below(3));
        for (int i = 0; i < changes; ++i) text = Change(text);
        return text;
    }

private:
    // std::mt19937_64's output is fixed by the standard; the distributions'
    // are not, so the draws are made from it directly.
    std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : random_() % n; }

    std::string Change(const std::string& text) {
        switch (Below(8)) {
            case 0: return ExtremeNumber(text);
            case 1: return ExtremeNumber(text);
            case 2: return text.substr(0, Below(text.size() + 1));  // cut short
            case 3: return Line(text, true);                        // a line twice
            case 4: return Line(text, false);                       // a line gone
            case 5: {                                               // a stray byte
                std::string changed = text;
                if (changed.empty()) return changed;
                changed[Below(changed.size())] = static_cast<char>(Below(256));
                return changed;
            }
            case 6: {  // a Windows-1252 letter in a name
                std::string changed = text;
                const char letters[] = {'\xE9', '\xFC', '\xE8', '\xC7', '\x80', '\x9F'};
                changed.insert(Below(changed.size() + 1), 1, letters[Below(sizeof letters)]);
                return changed;
            }
            default: {  // a value far longer than any field
                const std::size_t at = text.find('=', Below(text.size() + 1));
                if (at == std::string::npos) return text;
                return text.substr(0, at + 1) + std::string(300 + Below(300), 'W') + text.substr(at + 1);
            }
        }
    }

    // A number of the text, chosen at random, replaced by an extreme one.
    std::string ExtremeNumber(const std::string& text) {
        std::vector<std::pair<std::size_t, std::size_t>> numbers;
        for (std::size_t i = 0; i < text.size();) {
            const bool starts = (text[i] >= '0' && text[i] <= '9') &&
                                (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                                             text[i - 1] == '_' || text[i - 1] == '.'));
            if (!starts) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                         text[end] == 'e' || text[end] == 'E')) {
                ++end;
            }
            numbers.emplace_back(i, end - i);
            i = end;
        }
        if (numbers.empty()) return text;
        const auto [at, length] = numbers[Below(numbers.size())];
        const std::string& extreme = ExtremeNumbers()[Below(ExtremeNumbers().size())];
        return text.substr(0, at) + extreme + text.substr(at + length);
    }

    std::string Line(const std::string& text, bool twice) {
        std::vector<std::size_t> starts{0};
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '\n') starts.push_back(i + 1);
        }
        const std::size_t begin = starts[Below(starts.size())];
        std::size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(begin, end - begin);
        return twice ? text.substr(0, end) + line + text.substr(end) : text.substr(0, begin) + text.substr(end);
    }

    std::mt19937_64 random_;
};

}  // namespace padsim::reliability
