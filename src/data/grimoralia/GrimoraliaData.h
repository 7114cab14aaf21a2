#pragma once

#include <nlohmann/json_fwd.hpp>

namespace data::grimoralia {

// The encyclopedia's content table ("GRIMORALIA_GRIMORALIA"): per device
// variant ("iPad", "iPhone", "iPhone5") the screen geometry, the tab strip,
// the entry lists of towers, enemies, buildings, spells and items, and the
// tip pages with their pictures and text boxes.
// Every call answers a tree of its own: a caller may change it freely.
class GrimoraliaData {
 public:
  GrimoraliaData() = delete;

  static nlohmann::json getData();
};

}  // namespace data::grimoralia
