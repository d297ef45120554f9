/*
 * Parses markup by recursive descent and gives the tests a tree to query. XmlParser::Parse runs
 * Document, which skips what may surround the root and calls Element; Element reads its attributes
 * and content and calls itself for each child. The methods share one position in the text, which
 * moves forward only, and the first failure is kept and handed up as false. The resulting
 * XmlElement tree owns its strings and children, so it does not need the parsed text afterwards.
 */
#pragma once
// A strict little XML reader for the tests of padsim's SVG and HTML output:
// it refuses what is not well-formed (unclosed or crossed elements, bad
// names, unquoted or repeated attributes, stray '<' or '&', unknown
// entities, text after the root) and keeps the element tree for queries.
// Enough for markup we write ourselves; no DTDs, no namespaces beyond
// keeping xmlns as an attribute.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace padsim::xml {

// A parent owns its children, so the plain pointers that All returns are good only while the root
// is alive.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;  // entities replaced
    std::vector<std::unique_ptr<XmlElement>> children;
    std::string text;  // all text directly inside, entities replaced

    // A missing attribute and an empty one both give an empty string; look in attributes to tell
    // them apart.
    std::string Attribute(const std::string& key) const {
        const auto found = attributes.find(key);
        return found != attributes.end() ? found->second : std::string();
    }
    bool HasClass(const std::string& cls) const {
        // The blanks on both sides make it match whole words: "plot" is found in "plot wide" but
        // not in "plot-area". The classes must be separated by blanks, not tabs or line breaks.
        const std::string all = " " + Attribute("class") + " ";
        return all.find(" " + cls + " ") != std::string::npos;
    }
    // Every element below (not this one) of that name, document order.
    std::vector<const XmlElement*> All(const std::string& elementName) const {
        std::vector<const XmlElement*> found;
        Collect(elementName, found);
        return found;
    }
    // Text of this element and everything below it.
    std::string AllText() const {
        // An element's own text comes first, then that of its children: <a>x<b>y</b>z</a> gives
        // "xz y", not "x y z".
        std::string out = text;
        for (const auto& c : children) out += " " + c->AllText();
        return out;
    }

private:
    void Collect(const std::string& elementName, std::vector<const XmlElement*>& found) const {
        for (const auto& c : children) {
            // Added before going deeper, so a parent stands ahead of its descendants, as in the
            // document.
            if (c->name == elementName) found.push_back(c.get());
            c->Collect(elementName, found);
        }
    }
};

class XmlParser {
public:
    // Null with error set ("offset N: ...") when the text is not well-formed.
    static std::unique_ptr<XmlElement> Parse(std::string_view text, std::string& error) {
        XmlParser p(text);
        std::unique_ptr<XmlElement> root;
        // The root is handed out only on success; on failure the partly built tree is dropped, and
        // at_ still stands where parsing stopped, which gives the offset.
        if (p.Document(root)) return root;
        error = "offset " + std::to_string(p.at_) + ": " + p.error_;
        return nullptr;
    }

private:
    explicit XmlParser(std::string_view text) : s_(text) {}

    // Keeps the first reason and returns false, so a caller can write return Fail(...) and the
    // cause nearest the problem is the one reported.
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    // At the end of the text substr gives an empty view, so the answer is false and nothing past
    // the end is read.
    bool Starts(std::string_view prefix) const { return s_.substr(at_, prefix.size()) == prefix; }
    void Blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }
    // ASCII letters only. The colon counts as a letter, so a prefixed name such as xlink:href is
    // one plain name.
    static bool NameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    static bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    bool Name(std::string& name) {
        if (at_ >= s_.size() || !NameStart(s_[at_])) return Fail("expected a name");
        const std::size_t start = at_;
        while (at_ < s_.size() && NameChar(s_[at_])) ++at_;
        name = std::string(s_.substr(start, at_ - start));
        return true;
    }

    // Text up to '<' (or a quote inside an attribute), entities replaced.
    bool CharacterData(char stop, std::string& out) {
        // Halts on the stop character without consuming it. The end of the text also ends the loop
        // with true, so callers compare at_ with the size to tell an unclosed element or
        // attribute.
        while (at_ < s_.size() && s_[at_] != stop) {
            const char c = s_[at_];
            // Reached only when the stop is a quote, since in element text '<' is itself the stop.
            if (c == '<') return Fail("'<' inside text or an attribute");
            if (c == '&') {
                const std::size_t semicolon = s_.find(';', at_);
                if (semicolon == std::string_view::npos) return Fail("'&' without ';'");
                // The part between '&' and ';': for "&lt;" it is "lt", and '<' is added. The new
                // character goes straight to out and is not scanned again, so "&amp;lt;" becomes
                // the text "&lt;".
                const std::string_view entity = s_.substr(at_ + 1, semicolon - at_ - 1);
                if (entity == "amp")
                    out += '&';
                else if (entity == "lt")
                    out += '<';
                else if (entity == "gt")
                    out += '>';
                else if (entity == "quot")
                    out += '"';
                else if (entity == "apos")
                    out += '\'';
                else if (entity.size() > 1 && entity[0] == '#' &&
                         entity.substr(1).find_first_not_of("0123456789") == std::string_view::npos) {
                    out += static_cast<char>(std::stoi(std::string(entity.substr(1))));
                } else {
                    return Fail("unknown entity &" + std::string(entity) + ";");
                }
                at_ = semicolon + 1;
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                return Fail("control character");
            }
            out += c;
            ++at_;
        }
        return true;
    }

    // Skips blanks, comments and processing instructions, in any number and order. The XML
    // declaration at the top of a file passes as one of the latter.
    bool Misc() {
        while (true) {
            Blanks();
            if (Starts("<!--")) {
                const std::size_t end = s_.find("-->", at_ + 4);
                if (end == std::string_view::npos) return Fail("unclosed comment");
                at_ = end + 3;
            } else if (Starts("<?")) {
                const std::size_t end = s_.find("?>", at_ + 2);
                if (end == std::string_view::npos) return Fail("unclosed processing instruction");
                at_ = end + 2;
            } else {
                return true;
            }
        }
    }

    bool Document(std::unique_ptr<XmlElement>& root) {
        if (!Misc()) return false;
        if (Starts("<!DOCTYPE")) {
            // The declaration ends at the first '>', which is enough for <!DOCTYPE html>.
            const std::size_t end = s_.find('>', at_);
            if (end == std::string_view::npos) return Fail("unclosed DOCTYPE");
            at_ = end + 1;
            if (!Misc()) return false;
        }
        if (!Starts("<")) return Fail("expected the root element");
        root = std::make_unique<XmlElement>();
        if (!Element(*root)) return false;
        if (!Misc()) return false;
        // Only blanks, comments and processing instructions may follow the root, so a second root
        // element is refused here.
        if (at_ != s_.size()) return Fail("text after the root element");
        return true;
    }

    // Expects at_ on the '<' and leaves it just past the end of the element. Each level of nesting
    // is one level of recursion.
    bool Element(XmlElement& e) {
        ++at_;  // '<'
        if (!Name(e.name)) return false;
        while (true) {
            // Remembers the position to see whether Blanks moved. In a="1"b="2" it does not, and
            // the second attribute is refused.
            const std::size_t before = at_;
            Blanks();
            if (Starts("/>")) {
                at_ += 2;
                return true;
            }
            if (Starts(">")) {
                ++at_;
                break;
            }
            if (at_ == before) return Fail("expected a blank before an attribute");
            std::string key, value;
            if (!Name(key)) return false;
            Blanks();
            if (!Starts("=")) return Fail("attribute " + key + " without '='");
            ++at_;
            Blanks();
            if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\'')) return Fail("unquoted attribute " + key);
            const char quote = s_[at_++];
            if (!CharacterData(quote, value)) return false;
            if (at_ >= s_.size()) return Fail("unclosed attribute " + key);
            ++at_;
            // emplace leaves an existing key as it is and reports that, which is how a repeated
            // attribute shows.
            if (!e.attributes.emplace(key, value).second) return Fail("attribute " + key + " given twice");
        }
        while (true) {
            // Appends to the same string on each pass, so the text before, between and after the
            // children is joined: a<b/>c gives "ac".
            if (!CharacterData('<', e.text)) return false;
            if (at_ >= s_.size()) return Fail("element " + e.name + " is not closed");
            if (Starts("</")) {
                at_ += 2;
                std::string closing;
                if (!Name(closing)) return false;
                // A closing tag must match the innermost open element, so <a><b></a></b> fails at
                // </a>.
                if (closing != e.name) return Fail("</" + closing + "> closes <" + e.name + ">");
                Blanks();
                if (!Starts(">")) return Fail("expected '>'");
                ++at_;
                return true;
            }
            if (Starts("<!--")) {
                const std::size_t end = s_.find("-->", at_ + 4);
                if (end == std::string_view::npos) return Fail("unclosed comment");
                at_ = end + 3;
                continue;
            }
            // Everything else that starts with '<' is taken for a child. A CDATA section or a
            // processing instruction in here therefore fails with "expected a name".
            auto child = std::make_unique<XmlElement>();
            if (!Element(*child)) return false;
            e.children.push_back(std::move(child));
        }
    }

    // A view of the caller's text, which has to live as long as Parse runs.
    std::string_view s_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace padsim::xml
