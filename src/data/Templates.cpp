/*
 * Builds the text-style table for tablets or phones from one JSON document. The tablet table is
 * taken as it stands, and the phone table is that one with the document's differences applied. The
 * Json type argument decides whether fields come out sorted by name or in file order.
 */
#include "data/Templates.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/TemplatesJson.h"

namespace data {

namespace {

template <class Json>
Json tabletTable() {
  Json doc = Json::parse(TEMPLATES_JSON);
  // Moves the subtree out of the local document, which spares a deep copy.
  return std::move(doc.at("tablet"));
}

// The steps depend on their order: glows are added before the changes, so a change may name a new
// glow, while a font already removed can no longer be changed.
template <class Json>
Json phoneTable() {
  Json doc = Json::parse(TEMPLATES_JSON);
  Json table = std::move(doc.at("tablet"));
  const Json& phone = doc.at("phone");
  // These references point into table, so they are taken after the subtree has been moved there.
  Json& font = table.at("font");
  Json& glow = table.at("glow");
  for (const Json& name : phone.at("removeFont")) font.erase(name.template get<std::string>());
  for (const auto& [name, record] : phone.at("addGlow").items()) glow[name] = record;
  for (const auto& [map, changes] : phone.at("change").items()) {
    // at() throws for a map or record that does not exist, while the [field] below adds a field
    // that the record lacks.
    Json& records = table.at(map);
    for (const auto& [name, fields] : changes.items())
      for (const auto& [field, value] : fields.items()) records.at(name)[field] = value;
  }
  // Runs last, so a size given here wins over a textSize set by a change. Naming a removed font
  // throws.
  for (const auto& [name, size] : phone.at("textSize").items()) font.at(name)["textSize"] = size;
  return table;
}

}  // namespace

nlohmann::json Templates::getData() { return tabletTable<nlohmann::json>(); }

nlohmann::json Templates::getDataIPhone() { return phoneTable<nlohmann::json>(); }

nlohmann::ordered_json Templates::getOrderedData() { return tabletTable<nlohmann::ordered_json>(); }

nlohmann::ordered_json Templates::getOrderedDataIPhone() { return phoneTable<nlohmann::ordered_json>(); }

}  // namespace data
