#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

// Readers of a layout record, shared by the screens and their items: a
// missing key, or a value of another kind, reads as 0, an empty text or an
// empty record.
namespace gui::item::layout {

const nlohmann::json& sub(const nlohmann::json& record, const char* key);
bool has(const nlohmann::json& record, const char* key);
double num(const nlohmann::json& record, const char* key);
int integer(const nlohmann::json& record, const char* key);
std::string str(const nlohmann::json& record, const char* key);

// An art id read from a layout record; a missing one asks for the
// placeholder itself (the view manager refuses an empty id).
inline std::string artId(const std::string& id) { return id.empty() ? std::string("UnknownClicpClass") : id; }

}  // namespace gui::item::layout
