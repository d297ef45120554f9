#include "report/Markup.h"

#include <charconv>
#include <cmath>

#include "padsim/DisplayText.h"

namespace padsim::report {

std::string Escaped(std::string_view bytes) {
    // Names and messages hold the files' bytes, often Windows-1252.
    const std::string text = sim::DisplayText(bytes);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                // Control characters other than tab and newline are not allowed in XML.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    out += ' ';
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string Number(double value) {
    if (!std::isfinite(value)) return "0";
    // Two decimals, rounded as printf's %.2f rounds, the trailing zeros cut;
    // a page writes hundreds of thousands of them (the map's coasts), and
    // to_chars writes them several times faster. Room for the largest double.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0";
    char* last = end;
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
    std::string text(buffer, last);
    if (text == "-0") text = "0";
    return text;
}

void Markup::Indent() { text_.append(open_.size() * 1, ' '); }

void Markup::Open(std::string_view name, const Attributes& attributes) {
    Indent();
    text_ += "<" + std::string(name);
    for (const Attribute& a : attributes) text_ += " " + a.name + "=\"" + Escaped(a.value) + "\"";
    text_ += ">\n";
    open_.emplace_back(name);
}

void Markup::Close() {
    if (open_.empty()) return;
    const std::string name = open_.back();
    open_.pop_back();
    Indent();
    text_ += "</" + name + ">\n";
}

void Markup::Empty(std::string_view name, const Attributes& attributes) {
    Indent();
    text_ += "<" + std::string(name);
    for (const Attribute& a : attributes) text_ += " " + a.name + "=\"" + Escaped(a.value) + "\"";
    text_ += "/>\n";
}

void Markup::Element(std::string_view name, const Attributes& attributes, std::string_view text) {
    Indent();
    text_ += "<" + std::string(name);
    for (const Attribute& a : attributes) text_ += " " + a.name + "=\"" + Escaped(a.value) + "\"";
    text_ += ">" + Escaped(text) + "</" + std::string(name) + ">\n";
}

void Markup::Text(std::string_view text) {
    Indent();
    text_ += Escaped(text) + "\n";
}

void Markup::Raw(std::string_view markup) { text_ += markup; }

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
