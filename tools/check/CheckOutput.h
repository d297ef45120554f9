#pragma once
// What padsim check found, as text for people ("file:line: error: ...",
// then the staging table) and as JSON for machines, with the same content.

#include <string>

#include <nlohmann/json.hpp>

#include "check/CheckRun.h"

namespace padsim::check {

std::string CheckText(const CheckResult& result);
nlohmann::json CheckJson(const CheckResult& result);

}  // namespace padsim::check
