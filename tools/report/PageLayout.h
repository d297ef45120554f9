#pragma once
// The frame every page padsim writes shares (flight, tune, dispersion):
// its head with the one style sheet, a viewport for phones and a print
// style, and a heading that names the scenario by its file name, the full
// path below it in small type. Pages are XHTML, so also well-formed XML.

#include <string>

#include "report/Markup.h"

namespace padsim::report {

// Opens html, writes the head and opens body with the heading
// "kind: FILE NAME" and the path; script (may be empty) goes into the head
// as it stands. The caller's Finish closes body and html.
void OpenPage(Markup& m, const std::string& kind, const std::string& scenarioPath, const char* script = "");

// The pages' one style sheet.
const char* PageStyle();

}  // namespace padsim::report
