#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace services {

// Lenient reads of one member of a service's JSON answer, for answers whose missing or odd members
// mean "nothing said": a whole number, 0 when absent, not a number or beyond an int (never wrapped).
int IntField(const nlohmann::json& record, const char* name);
// A text member, empty when absent or not a text.
std::string TextField(const nlohmann::json& record, const char* name);

}  // namespace services
