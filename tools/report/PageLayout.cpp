/*
 * Writes the opening part of an HTML page into a Markup that the caller owns, from the doctype to
 * the path line under the heading. OpenPage leaves html and body open on that Markup's stack, so
 * the caller adds content next and its Finish closes both. The style sheet is one constant string,
 * which goes into each page's head and is also handed out by PageStyle. Nothing is kept between
 * calls.
 */
#include "report/PageLayout.h"

#include <filesystem>

namespace padsim::report {

namespace {

// No '<', '>' or '&' in it: the page must stay well-formed XML, and in
// HTML the text of style is taken as it stands. The plots scale down with
// the page (their viewBox keeps the proportions), tables scroll sideways
// inside their box, and long names break anywhere rather than widen the page.
constexpr const char* style = R"(
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { font-family: sans-serif; margin: 24px auto; padding: 0 16px; color: #222222; max-width: 820px; }
h1 { font-size: 22px; margin-bottom: 2px; overflow-wrap: anywhere; }
p.path { font-size: 12px; color: #666666; margin-top: 0; overflow-wrap: anywhere; }
h2 { font-size: 17px; margin-top: 28px; border-bottom: 1px solid #cccccc; }
p, li { overflow-wrap: anywhere; }
div.table-box { max-width: 100%; overflow-x: auto; }
table { border-collapse: collapse; font-size: 13px; }
th, td { border-bottom: 1px solid #e4e4e4; padding: 3px 10px 3px 0; text-align: left; vertical-align: top; }
td.number { text-align: right; white-space: nowrap; }
figure { margin: 12px 0; }
svg.plot, svg.stack-diagram { display: block; max-width: 100%; height: auto; }
p.note { color: #555555; font-size: 13px; }
div.summary { border-left: 8px solid #888888; background: #f2f2f2; padding: 10px 16px; margin: 16px 0; }
div.summary p.outcome { font-size: 18px; font-weight: bold; margin: 4px 0 10px 0; }
div.summary table td { border-bottom: none; padding: 2px 18px 2px 0; }
div.summary table td.number { white-space: normal; }
div.outcome-orbit { border-color: #2e8b3d; background: #e7f4ea; }
div.outcome-amber { border-color: #d98e04; background: #fff4df; }
div.outcome-crashed { border-color: #b02020; background: #fbe6e6; }
text.marker-label { font-size: 9px; }
@media (max-width: 600px) {
  body { margin: 12px auto; padding: 0 8px; }
  h1 { font-size: 19px; }
  div.summary { padding: 8px 10px; }
  div.summary p.outcome { font-size: 16px; }
  div.summary table td { padding: 2px 8px 2px 0; }
}
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 11pt; }
  h2 { break-after: avoid; }
  figure, div.summary, tr { break-inside: avoid; }
  div.table-box { overflow: visible; }
}
)";

}  // namespace

// Returns a pointer to a string literal, valid for the whole run; the caller must not free it.
const char* PageStyle() { return style; }

void OpenPage(Markup& m, const std::string& kind, const std::string& scenarioPath, const char* script) {
    // The heading shows just the last path component: kind "Flight" and "Scenarios/DemoPad.scn"
    // give "Flight: DemoPad.scn". A path ending in a separator has an empty file name, so the
    // whole path is shown instead.
    const std::string fileName = std::filesystem::path(scenarioPath).filename().string();
    const std::string heading = kind + ": " + (fileName.empty() ? scenarioPath : fileName);
    // Raw because the doctype has no closing tag; Open would put it on the stack and close it
    // later.
    m.Raw("<!DOCTYPE html>\n");
    m.Open("html", {{"xmlns", "http://www.w3.org/1999/xhtml"}, {"lang", "en"}});
    m.Open("head");
    m.Empty("meta", {{"charset", "utf-8"}});
    m.Empty("meta", {{"name", "viewport"}, {"content", "width=device-width, initial-scale=1"}});
    m.Element("title", {}, heading);
    m.Open("style");
    // Raw rather than Element: escaping would put entities into the sheet, and an HTML parser does
    // not decode those inside style.
    m.Raw(style);
    m.Close();
    // Null and the empty string both mean no script element. The text is not escaped, so it must
    // itself keep the page well-formed.
    if (script != nullptr && *script != '\0') {
        m.Open("script");
        m.Raw(script);
        m.Close();
    }
    // Closes head, which is the innermost open element only because style and script were each
    // closed above.
    m.Close();
    m.Open("body");
    m.Element("h1", {}, heading);
    m.Element("p", {{"class", "path"}}, scenarioPath);
}

}  // namespace padsim::report
