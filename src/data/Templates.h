#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace data {

// The text-style templates: the named font and glow records that every text
// field of the interface is built from, as the table "TEMPLATES"
// ({"font": {name: record}, "glow": {name: record}}).
//
// The data file holds the tablet and desktop table whole and the small-screen
// table as its differences ("phone": fonts removed, glows added, fields
// changed, and every font's own size), so no template is written twice.
// Every call builds a fresh tree that the caller owns.
class Templates {
 public:
  static inline const std::string TABLE_ID = "TEMPLATES";

  Templates() = delete;

  // The table of the tablet and desktop layouts (device types 1 and 2).
  static nlohmann::json getData();
  // The table of the phone layouts (device types 3 to 7).
  static nlohmann::json getDataIPhone();
  // The same two tables with every object's fields in the order of the data
  // file (the phone's added glows after the others); the text styles build
  // their glows in that order.
  static nlohmann::ordered_json getOrderedData();
  static nlohmann::ordered_json getOrderedDataIPhone();
};

}  // namespace data
