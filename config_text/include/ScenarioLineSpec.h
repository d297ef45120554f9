#pragma once
// One line a module reads from its vessel's scenario block, as a reference
// and a checker need it. Each module keeps a table of these beside the
// reader that reads them.

struct ScenarioLineSpec {
    const char* key;          // matched without regard to letter case, as the start of the line
    const char* kind;         // "text", "integer", ...
    const char* unit;         // empty when it has none
    const char* defaultText;  // without the line
    const char* meaning;
};
