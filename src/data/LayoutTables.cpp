/*
 * Turns JSON documents built into the program into trees, and registers the functions that do so
 * with app::GlobalRes. Each getData here parses one document, and the entry list pairs these
 * functions with their DATA_TYPE_ID keys. registerLayoutTables walks that list, then adds the
 * templates and the encyclopedia tables, whose builders live elsewhere. What it hands over are
 * function pointers, not finished trees.
 */
#include "data/LayoutTables.h"

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/base/GlobalRes.h"
#include "data/DATA_TYPE_ID.h"
#include "data/LayoutTablesJson.h"
#include "data/Templates.h"
#include "data/grimoralia/Abilities.h"
#include "data/grimoralia/BuildingStats.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "data/grimoralia/TowersStats.h"
#include "data/grimoralia/UnitStats.h"

namespace data {

namespace {

// Uses the library's default settings, so malformed text throws nlohmann::json::parse_error, and a
// comment inside a document counts as malformed. The resulting objects keep their keys sorted by
// name, not in document order.
nlohmann::json parse(std::string_view document) { return nlohmann::json::parse(document); }

// Pairs a table's key with its builder. The id points to a static member of DATA_TYPE_ID, so the
// entry owns nothing and does not copy the text.
struct Entry {
  const std::string* id;
  // A plain function pointer, which fits a static method without arguments but not a lambda that
  // captures something.
  nlohmann::json (*builder)();
};

// In DATA_TYPE_ID order. The text-style templates and the encyclopedia tables
// have builders of their own and are registered apart.
const std::array<Entry, 19>& entries() {
  // Built on the first call and shared afterwards. The size must match the rows: one row too many
  // fails to compile, while one too few leaves a null id, which registerLayoutTables would
  // dereference.
  static const std::array<Entry, 19> ENTRIES = {{
      {&DATA_TYPE_ID::VERSION, &Version::getData},
      {&DATA_TYPE_ID::TUTORIALS_DATA, &TutorialsData::getData},
      {&DATA_TYPE_ID::ACHIVEMENT_WINDOW, &AchivementWindow::getData},
      {&DATA_TYPE_ID::SETTINGS_SLIDERS, &SettingsSliders::getData},
      {&DATA_TYPE_ID::YES_NO_WINDOW, &WndYesNo::getData},
      {&DATA_TYPE_ID::SCREEN_BADGES, &ScrBadges::getData},
      {&DATA_TYPE_ID::SCREEN_TITLE, &ScrTitle::getData},
      {&DATA_TYPE_ID::SCREEN_MAP, &ScrMap::getData},
      {&DATA_TYPE_ID::SCREEN_SETTINGS, &ScrSettings::getData},
      {&DATA_TYPE_ID::SCREEN_GRIMORALIA, &ScrGrimoralia::getData},
      {&DATA_TYPE_ID::SCREEN_SKILLS, &ScrSkills::getData},
      {&DATA_TYPE_ID::SCREEN_IN_APP_PURCHASE, &ScrInAppPurchase::getData},
      {&DATA_TYPE_ID::SCREEN_MISSION_MENU, &ScrMissionMenu::getData},
      {&DATA_TYPE_ID::SCREEN_STATISTIC, &ScrStatistic::getData},
      {&DATA_TYPE_ID::SCREEN_IN_APP_MESSAGE, &ScrInAppMessage::getData},
      {&DATA_TYPE_ID::SCREEN_MSG_NIGHT_LEVEL, &ScrMessageNightLevel::getData},
      {&DATA_TYPE_ID::SCREEN_MSG_SKULL_GIFT, &ScrMessageSkullGift::getData},
      {&DATA_TYPE_ID::SCREEN_MSG_AD_SAFE_GEM, &ScrMessageAdSafeGem::getData},
      {&DATA_TYPE_ID::SCREEN_MSG_AD_EXTRA_XP, &ScrMessageAdExtraXP::getData},
  }};
  return ENTRIES;
}

}  // namespace

// Nothing is cached in these builders, so each call pays for a full parse; code that reads a table
// often does better to keep the tree it got.
nlohmann::json Version::getData() { return parse(layout_json::Version); }
nlohmann::json ScrTitle::getData() { return parse(layout_json::ScrTitle); }
nlohmann::json ScrMap::getData() { return parse(layout_json::ScrMap); }
nlohmann::json ScrStatistic::getData() { return parse(layout_json::ScrStatistic); }
nlohmann::json ScrMissionMenu::getData() { return parse(layout_json::ScrMissionMenu); }
nlohmann::json ScrSettings::getData() { return parse(layout_json::ScrSettings); }
nlohmann::json SettingsSliders::getData() { return parse(layout_json::SettingsSliders); }
nlohmann::json WndYesNo::getData() { return parse(layout_json::WndYesNo); }
nlohmann::json ScrMessageSkullGift::getData() { return parse(layout_json::ScrMessageSkullGift); }
nlohmann::json ScrMessageNightLevel::getData() { return parse(layout_json::ScrMessageNightLevel); }
nlohmann::json ScrMessageAdSafeGem::getData() { return parse(layout_json::ScrMessageAdSafeGem); }
nlohmann::json ScrMessageAdExtraXP::getData() { return parse(layout_json::ScrMessageAdExtraXP); }
nlohmann::json ScrSkills::getData() { return parse(layout_json::ScrSkills); }
nlohmann::json ScrBadges::getData() { return parse(layout_json::ScrBadges); }
nlohmann::json AchivementWindow::getData() { return parse(layout_json::AchivementWindow); }
nlohmann::json ScrInAppPurchase::getData() { return parse(layout_json::ScrInAppPurchase); }
nlohmann::json ScrInAppMessage::getData() { return parse(layout_json::ScrInAppMessage); }
nlohmann::json TutorialsData::getData() { return parse(layout_json::TutorialsData); }
// Gives the screen's layout alone; the contents of the encyclopedia come from the five grimoralia
// builders registered below.
nlohmann::json ScrGrimoralia::getData() { return parse(layout_json::ScrGrimoralia); }

// Registers 19 listed tables, the templates and five encyclopedia tables, which together match the
// 25 keys in DATA_TYPE_ID::ALL. A new layout table needs a key, a document, a class in the header
// and a row in entries().
void registerLayoutTables() {
  for (const Entry& entry : entries()) app::GlobalRes::registerTable(*entry.id, entry.builder);
  // Takes the ordered builders because plain nlohmann::json would sort the fields by name, and the
  // text styles build their glows in the order of the data file. The second builder gives the
  // phone table.
  app::GlobalRes::registerOrderedTable(DATA_TYPE_ID::TEMPLATES, &Templates::getOrderedData,
                                       &Templates::getOrderedDataIPhone);
  // The encyclopedia's tables (data/grimoralia/).
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_UNIT_STATS, &grimoralia::UnitStats::getData);
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS, &grimoralia::TowersStats::getData);
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_BUILDING_STATS, &grimoralia::BuildingStats::getData);
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_ABILITIES, &grimoralia::Abilities::getData);
  // The key passed here is the text "GRIMORALIA_GRIMORALIA", shorter than the member's name.
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_GRIMORALIA_DATA,
                                &grimoralia::GrimoraliaData::getData);
}

}  // namespace data
