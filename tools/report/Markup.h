#pragma once
// Writing SVG and XHTML text: nested elements with escaped attributes and
// text, numbers in a short fixed form. Elements close in order by
// construction, so what comes out is well-formed XML (and so also parses as
// HTML).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace padsim::report {

struct Attribute {
    std::string name;
    std::string value;
};
using Attributes = std::vector<Attribute>;

// The text as UTF-8 (DisplayText), with &, <, >, " and ' as entities.
std::string Escaped(std::string_view text);
// Escaped(text), appended.
void AppendEscaped(std::string& out, std::string_view text);

// A coordinate or measure: up to two decimals, no trailing zeros, "0" for
// anything not finite (a plot never writes NaN into a file).
std::string Number(double value);
// Number(value), appended.
void AppendNumber(std::string& out, double value);

class Markup {
public:
    void Open(std::string_view name, const Attributes& attributes = {});
    void Close();  // the innermost open element
    void Empty(std::string_view name, const Attributes& attributes = {});
    // <name ...>text</name>
    void Element(std::string_view name, const Attributes& attributes, std::string_view text);
    void Text(std::string_view text);
    // Inserted as it stands: for a nested document written by another Markup.
    void Raw(std::string_view markup);

    // Closes what is still open and gives the text.
    std::string Finish();

private:
    void Indent();
    // "<name" and the attributes.
    void StartTag(std::string_view name, const Attributes& attributes);
    std::string text_;
    std::vector<std::string> open_;
};

// An XHTML table: a header row, then the rows; the cells of the columns
// marked numeric get class "number" (right-aligned by the report's style).
void Table(Markup& m, const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows,
           const std::vector<bool>& numeric);

// A card's table: a name and its figure a row, no header, the figure
// right-aligned.
void CardTable(Markup& m, const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace padsim::report
