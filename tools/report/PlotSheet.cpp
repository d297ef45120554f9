/*
 * Stacks finished SVG plots under a title inside one outer SVG. A first pass over the parts adds
 * up the height, which the outer start tag needs; a second puts each part in a group shifted down
 * to its place.
 */
#include "report/PlotSheet.h"

#include "report/Markup.h"

namespace padsim::report {

std::string PlotSheetSvg(const std::string& title, const std::vector<SheetPart>& parts, double width) {
    // 40 px for the title and 10 after each part: two parts of 280 give 620, with the second at y
    // = 330. The placing loop must use the same numbers.
    double total = 40;
    for (const SheetPart& part : parts) total += part.height + 10;
    Markup m;
    m.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    m.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"width", Number(width)},
                   {"height", Number(total)},
                   {"viewBox", "0 0 " + Number(width) + " " + Number(total)},
                   {"font-family", "sans-serif"}});
    m.Element("title", {}, title);
    // Comes before the plots because SVG paints in document order; later it would cover them.
    m.Empty("rect", {{"x", "0"}, {"y", "0"}, {"width", Number(width)}, {"height", Number(total)}, {"fill", "#ffffff"}});
    m.Element("text", {{"x", "10"}, {"y", "26"}, {"font-size", "18"}, {"font-weight", "bold"}}, title);
    double y = 40;
    for (const SheetPart& part : parts) {
        m.Open("g", {{"transform", "translate(0," + Number(y) + ")"}});
        m.Raw(part.svg);
        m.Close();
        y += part.height + 10;
    }
    return m.Finish();
}

}  // namespace padsim::report
