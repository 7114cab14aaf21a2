#include "data/Templates.h"

#include "data/TemplatesJson.h"

namespace data {

namespace {

nlohmann::json document() { return nlohmann::json::parse(TEMPLATES_JSON); }

}  // namespace

nlohmann::json Templates::getData() {
  nlohmann::json doc = document();
  return std::move(doc.at("tablet"));
}

nlohmann::json Templates::getDataIPhone() {
  nlohmann::json doc = document();
  nlohmann::json table = std::move(doc.at("tablet"));
  const nlohmann::json& phone = doc.at("phone");
  nlohmann::json& font = table.at("font");
  nlohmann::json& glow = table.at("glow");
  for (const nlohmann::json& name : phone.at("removeFont")) font.erase(name.get<std::string>());
  for (const auto& [name, record] : phone.at("addGlow").items()) glow[name] = record;
  for (const auto& [map, changes] : phone.at("change").items()) {
    nlohmann::json& records = table.at(map);
    for (const auto& [name, fields] : changes.items())
      for (const auto& [field, value] : fields.items()) records.at(name)[field] = value;
  }
  for (const auto& [name, size] : phone.at("textSize").items()) font.at(name)["textSize"] = size;
  return table;
}

}  // namespace data
