#pragma once
// Several plots one under the other as one SVG document.

#include <string>
#include <vector>

namespace padsim::report {

struct SheetPart {
    std::string svg;    // a standalone <svg> element
    double height = 0;  // px
};

std::string PlotSheetSvg(const std::string& title, const std::vector<SheetPart>& parts, double width);

}  // namespace padsim::report
