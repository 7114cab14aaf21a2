/*
 * Reads typed values from JSON records without converting between kinds: a number stored as text
 * reads as 0, and a number where text is expected reads as empty.
 */
#include "gui/item/LayoutRecord.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace gui::item::layout {

// The fallback is static because a reference to it is returned; otherwise the result points into
// record and must not outlive it.
const nlohmann::json& sub(const nlohmann::json& record, const char* key) {
  static const nlohmann::json none = nlohmann::json::object();
  if (!record.is_object()) return none;
  const auto found = record.find(key);
  return found != record.end() && found->is_object() ? *found : none;
}

// A key whose value is null counts as absent.
bool has(const nlohmann::json& record, const char* key) {
  return record.is_object() && record.contains(key) && !record[key].is_null();
}

double num(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return 0;
  const auto found = record.find(key);
  if (found == record.end()) return 0;
  if (found->is_number()) return found->get<double>();
  return 0;
}

int integer(const nlohmann::json& record, const char* key) {
  // Cuts toward zero: 2.7 gives 2, -2.7 gives -2.
  return static_cast<int>(std::trunc(num(record, key)));
}

std::string str(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return {};
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace gui::item::layout
