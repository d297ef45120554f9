#include "report/Markup.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "padsim/DisplayText.h"

namespace padsim::report {

namespace {

bool Plain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

// UTF-8 text, escaped: the runs that need nothing appended whole.
void AppendEscapedUtf8(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Bytes of a UTF-8 sequence stand as they are.
        if (Plain(c) || static_cast<unsigned char>(c) >= 0x80) continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            // Control characters other than tab and newline are not allowed in XML.
            default: out += c == '\t' || c == '\n' ? c : ' ';
        }
    }
    out.append(text.substr(run));
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view bytes) {
    // Names and messages hold the files' bytes, often Windows-1252; the
    // numbers and names that make most of a page are plain ASCII.
    std::size_t plain = 0;
    while (plain < bytes.size() && Plain(bytes[plain])) ++plain;
    if (plain == bytes.size()) {
        out.append(bytes);
        return;
    }
    for (std::size_t i = plain; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            AppendEscapedUtf8(out, sim::DisplayText(bytes));
            return;
        }
    }
    AppendEscapedUtf8(out, bytes);
}

std::string Escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendEscaped(out, bytes);
    return out;
}

namespace {

// The slow road, for magnitudes the fast one leaves: to_chars, which rounds
// the binary value exactly, ties to even. Room for the largest double.
void AppendNumberByToChars(std::string& out, double value) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    char* last = end;
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
    if (last - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
        out += '0';
        return;
    }
    out.append(buffer, last);
}

// Below it a value in hundredths fits a 64-bit integer.
constexpr double fastLimit = 1e15;

}  // namespace

// A page writes hundreds of thousands of these (the plots' lines, the
// map's coasts). The value's hundredths are worked out exactly from its
// binary form, m × 2^e: m × 100 shifted right by -e, the bits shifted out
// rounding it, ties to even, as to_chars and printf's %.2f round; then the
// digits by hand. Several times cheaper than to_chars with a precision.
void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    const double magnitude = std::fabs(value);
    if (!(magnitude < fastLimit)) {
        AppendNumberByToChars(out, value);
        return;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    std::uint64_t hundredths = 0;
    if (e >= 0) {
        hundredths = (m << e) * 100;
    } else if (e > -61) {
        // m × 100 < 2^60: from 61 bits down the half of the last kept one
        // exceeds it, and the value rounds to 0.
        const unsigned shift = static_cast<unsigned>(-e);
        const std::uint64_t scaled = m * 100;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        hundredths = scaled >> shift;
        if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
    }  // else far below a hundredth: 0
    if (hundredths == 0) {
        out += '0';
        return;
    }
    char digits[24];
    char* end = digits + sizeof digits;
    char* first = end;
    const std::uint64_t cents = hundredths % 100;
    if (cents != 0) {
        if (cents % 10 != 0) *--first = static_cast<char>('0' + cents % 10);
        *--first = static_cast<char>('0' + cents / 10);
        *--first = '.';
    }
    std::uint64_t units = hundredths / 100;
    do {
        *--first = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (std::signbit(value)) *--first = '-';
    out.append(first, end);
}

std::string Number(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

void Markup::Indent() { text_.append(open_.size() * 1, ' '); }

void Markup::StartTag(std::string_view name, const Attributes& attributes) {
    Indent();
    text_ += '<';
    text_ += name;
    for (const Attribute& a : attributes) {
        text_ += ' ';
        text_ += a.name;
        text_ += "=\"";
        AppendEscaped(text_, a.value);
        text_ += '"';
    }
}

void Markup::Open(std::string_view name, const Attributes& attributes) {
    StartTag(name, attributes);
    text_ += ">\n";
    open_.emplace_back(name);
}

void Markup::Close() {
    if (open_.empty()) return;
    std::string name = std::move(open_.back());
    open_.pop_back();
    Indent();
    text_ += "</";
    text_ += name;
    text_ += ">\n";
}

void Markup::Empty(std::string_view name, const Attributes& attributes) {
    StartTag(name, attributes);
    text_ += "/>\n";
}

void Markup::Element(std::string_view name, const Attributes& attributes, std::string_view text) {
    StartTag(name, attributes);
    text_ += '>';
    AppendEscaped(text_, text);
    text_ += "</";
    text_ += name;
    text_ += ">\n";
}

void Markup::Text(std::string_view text) {
    Indent();
    AppendEscaped(text_, text);
    text_ += '\n';
}

void Markup::Raw(std::string_view markup) { text_ += markup; }

// Moves the text out, so one Markup serves for one document.
std::string Markup::Finish() {
    while (!open_.empty()) Close();
    return std::move(text_);
}

void Table(Markup& m, const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows,
           const std::vector<bool>& numeric) {
    // The box scrolls sideways on a narrow screen; the page itself does not.
    m.Open("div", {{"class", "table-box"}});
    m.Open("table");
    m.Open("tr");
    for (const std::string& h : header) m.Element("th", {}, h);
    m.Close();
    for (const auto& row : rows) {
        m.Open("tr");
        for (std::size_t i = 0; i < row.size(); ++i) {
            m.Element("td", i < numeric.size() && numeric[i] ? Attributes{{"class", "number"}} : Attributes{}, row[i]);
        }
        m.Close();
    }
    m.Close();
    m.Close();
}

void CardTable(Markup& m, const std::vector<std::pair<std::string, std::string>>& rows) {
    m.Open("table");
    for (const auto& [name, value] : rows) {
        m.Open("tr");
        m.Element("td", {}, name);
        m.Element("td", {{"class", "number"}}, value);
        m.Close();
    }
    m.Close();
}

}  // namespace padsim::report
