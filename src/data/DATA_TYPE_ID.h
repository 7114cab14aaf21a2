/*
 * Holds the text keys under which layout tables are registered and asked for, and a list of
 * pointers to them. The registration in LayoutTables.cpp covers all 25: 19 through its entry list,
 * the templates through an ordered registration, and five encyclopedia tables one by one. A new
 * key therefore needs a member, a place in ALL and a registration. The size of ALL is written out,
 * so a row too many fails to compile, while a size raised without a new row leaves a null pointer
 * at the end.
 */
#pragma once

#include <array>
#include <string>

namespace data {

// The identifiers by which screens ask the resource facade for a table. Each
// value is its member's name, except GRIMORALIA_GRIMORALIA_DATA, whose value
// is "GRIMORALIA_GRIMORALIA": callers pass the value, never the member name.
class DATA_TYPE_ID {
 public:
  DATA_TYPE_ID() = delete;

  // As inline statics, these strings exist once in the whole program, so a pointer to one taken in
  // any source file gives the same address. This key has the same text as Templates::TABLE_ID, and
  // the two must stay equal. Its table is registered with a second builder for phones.
  static inline const std::string TEMPLATES = "TEMPLATES";
  static inline const std::string VERSION = "VERSION";
  static inline const std::string TUTORIALS_DATA = "TUTORIALS_DATA";
  // The spelling is part of the key, so a caller that writes the text out needs exactly these
  // letters.
  static inline const std::string ACHIVEMENT_WINDOW = "ACHIVEMENT_WINDOW";
  static inline const std::string SETTINGS_SLIDERS = "SETTINGS_SLIDERS";
  // Goes to the class WndYesNo, whose name has the words in another order.
  static inline const std::string YES_NO_WINDOW = "YES_NO_WINDOW";
  // This key and the next four belong to builders in data::grimoralia, which parse nothing from
  // the layout documents listed in LayoutTables.h.
  static inline const std::string GRIMORALIA_ABILITIES = "GRIMORALIA_ABILITIES";
  static inline const std::string GRIMORALIA_BUILDING_STATS = "GRIMORALIA_BUILDING_STATS";
  static inline const std::string GRIMORALIA_GRIMORALIA_DATA = "GRIMORALIA_GRIMORALIA";
  static inline const std::string GRIMORALIA_TOWERS_STATS = "GRIMORALIA_TOWERS_STATS";
  static inline const std::string GRIMORALIA_UNIT_STATS = "GRIMORALIA_UNIT_STATS";
  static inline const std::string SCREEN_BADGES = "SCREEN_BADGES";
  static inline const std::string SCREEN_TITLE = "SCREEN_TITLE";
  static inline const std::string SCREEN_MAP = "SCREEN_MAP";
  static inline const std::string SCREEN_SETTINGS = "SCREEN_SETTINGS";
  // The layout of the encyclopedia screen itself, built by ScrGrimoralia, and not one of the data
  // tables under the GRIMORALIA_ keys.
  static inline const std::string SCREEN_GRIMORALIA = "SCREEN_GRIMORALIA";
  static inline const std::string SCREEN_SKILLS = "SCREEN_SKILLS";
  static inline const std::string SCREEN_IN_APP_PURCHASE = "SCREEN_IN_APP_PURCHASE";
  static inline const std::string SCREEN_MISSION_MENU = "SCREEN_MISSION_MENU";
  static inline const std::string SCREEN_STATISTIC = "SCREEN_STATISTIC";
  static inline const std::string SCREEN_IN_APP_MESSAGE = "SCREEN_IN_APP_MESSAGE";
  // The four SCREEN_MSG_ keys go to classes that spell the word out: this one to
  // ScrMessageNightLevel.
  static inline const std::string SCREEN_MSG_NIGHT_LEVEL = "SCREEN_MSG_NIGHT_LEVEL";
  static inline const std::string SCREEN_MSG_SKULL_GIFT = "SCREEN_MSG_SKULL_GIFT";
  static inline const std::string SCREEN_MSG_AD_SAFE_GEM = "SCREEN_MSG_AD_SAFE_GEM";
  static inline const std::string SCREEN_MSG_AD_EXTRA_XP = "SCREEN_MSG_AD_EXTRA_XP";

  // Every identifier, in declaration order.
  static inline const std::array<const std::string*, 25> ALL = {&TEMPLATES,
                                                                &VERSION,
                                                                &TUTORIALS_DATA,
                                                                &ACHIVEMENT_WINDOW,
                                                                &SETTINGS_SLIDERS,
                                                                &YES_NO_WINDOW,
                                                                &GRIMORALIA_ABILITIES,
                                                                &GRIMORALIA_BUILDING_STATS,
                                                                &GRIMORALIA_GRIMORALIA_DATA,
                                                                &GRIMORALIA_TOWERS_STATS,
                                                                &GRIMORALIA_UNIT_STATS,
                                                                &SCREEN_BADGES,
                                                                &SCREEN_TITLE,
                                                                &SCREEN_MAP,
                                                                &SCREEN_SETTINGS,
                                                                &SCREEN_GRIMORALIA,
                                                                &SCREEN_SKILLS,
                                                                &SCREEN_IN_APP_PURCHASE,
                                                                &SCREEN_MISSION_MENU,
                                                                &SCREEN_STATISTIC,
                                                                &SCREEN_IN_APP_MESSAGE,
                                                                &SCREEN_MSG_NIGHT_LEVEL,
                                                                &SCREEN_MSG_SKULL_GIFT,
                                                                &SCREEN_MSG_AD_SAFE_GEM,
                                                                &SCREEN_MSG_AD_EXTRA_XP};
};

}  // namespace data
