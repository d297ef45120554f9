#pragma once
// The first of some programs found in a folder of PATH (folders in their
// order, then the names in theirs), as a full path; empty when none is
// installed, for a test that then skips.

#include <initializer_list>
#include <string>

namespace test_support {

std::string ProgramOnPath(std::initializer_list<const char*> names);

}  // namespace test_support
