/*
 * Supplies data tables by id, and sounds and XML documents through the resource object given to
 * init. Table builders are registered in one shared map; a load checks the id, picks the builder
 * for the screen size and calls it again each time, as no result is kept. Tables do not depend on
 * init, but loadAssetSound and createXML do. A missing init or builder gives null and a trace
 * line, an unknown id just null.
 */
#include "app/base/GlobalRes.h"

#include <algorithm>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "platform/audio/Sound.h"
#include "veltmark/xml/XmlDocument.h"

namespace app {

namespace {

constexpr const char* NOT_INITED_PREFIX = "You must call 'GlobalRes::init' before using '";
constexpr const char* NOT_INITED_SUFFIX = "' function.";
constexpr const char* NO_BUILDER_PREFIX = "GlobalRes.loadData: no table builder registered for '";

// One pair of builders is set: the plain or the ordered one.
struct Builders {
  GlobalRes::Builder large;
  GlobalRes::Builder small;
  GlobalRes::OrderedBuilder orderedLarge;
  GlobalRes::OrderedBuilder orderedSmall;
};

// Created on the first call and shared from then on by registration and loading.
std::map<std::string, Builders>& builders() {
  static std::map<std::string, Builders> table;
  return table;
}

bool isTableId(const std::string& id) {
  return std::find(GlobalRes::TABLE_IDS.begin(), GlobalRes::TABLE_IDS.end(), id) !=
         GlobalRes::TABLE_IDS.end();
}

void traceNotInited(const char* function) {
  GlobalText::trace(std::string(NOT_INITED_PREFIX) + function + NOT_INITED_SUFFIX);
}

// The builders of a table id; null, with a trace line, when none is registered.
const Builders* registered(const std::string& id) {
  const auto found = builders().find(id);
  // Only the large builders are tested, because the small one is optional and cannot serve a table
  // alone. The returned pointer survives the registration of other ids, as map nodes do not move,
  // but not the removal of its own.
  if (found == builders().end() || (!found->second.large && !found->second.orderedLarge)) {
    GlobalText::trace(NO_BUILDER_PREFIX + id + "'");
    return nullptr;
  }
  return &found->second;
}

// Every device but the iPad gets the small builder if there is one; without it the large table
// serves all.
template <class Json, class Builder>
Json build(const Builder& large, const Builder& small) {
  if (!ScreenConst::isIPad() && small) return small();
  return large();
}

}  // namespace

// A new table needs its id here before registering or loading accepts it, and the array size must
// grow with it.
const std::array<std::string, 25> GlobalRes::TABLE_IDS = {"ACHIVEMENT_WINDOW",
                                                          "GRIMORALIA_ABILITIES",
                                                          "GRIMORALIA_BUILDING_STATS",
                                                          "GRIMORALIA_GRIMORALIA",
                                                          "GRIMORALIA_TOWERS_STATS",
                                                          "GRIMORALIA_UNIT_STATS",
                                                          "SCREEN_BADGES",
                                                          "SCREEN_GRIMORALIA",
                                                          "SCREEN_IN_APP_MESSAGE",
                                                          "SCREEN_IN_APP_PURCHASE",
                                                          "SCREEN_MAP",
                                                          "SCREEN_MISSION_MENU",
                                                          "SCREEN_MSG_AD_EXTRA_XP",
                                                          "SCREEN_MSG_AD_SAFE_GEM",
                                                          "SCREEN_MSG_NIGHT_LEVEL",
                                                          "SCREEN_MSG_SKULL_GIFT",
                                                          "SCREEN_SETTINGS",
                                                          "SCREEN_SKILLS",
                                                          "SCREEN_STATISTIC",
                                                          "SCREEN_TITLE",
                                                          "SETTINGS_SLIDERS",
                                                          "TEMPLATES",
                                                          "TUTORIALS_DATA",
                                                          "VERSION",
                                                          "YES_NO_WINDOW"};

// Only the pointer is kept, so the object must outlive its use here. Passing null puts the class
// back in its state before init.
void GlobalRes::init(IRes* res) { m_res = res; }

std::shared_ptr<platform::Sound> GlobalRes::loadAssetSound(const std::string& path) {
  if (m_res == nullptr) {
    traceNotInited("loadAssetSound");
    return nullptr;
  }
  return m_res->loadAssetSound(path);
}

std::shared_ptr<veltmark::xml::XmlDocument> GlobalRes::createXML(const std::string& path) {
  if (m_res == nullptr) {
    traceNotInited("createXML");
    return nullptr;
  }
  return m_res->createXML(path);
}

nlohmann::json GlobalRes::loadData(const std::string& id) {
  if (!isTableId(id)) return nullptr;
  const Builders* table = registered(id);
  if (table == nullptr) return nullptr;
  if (table->orderedLarge) {
    // The conversion sorts object keys by name, so a table built as "b", "a" comes out as "a",
    // "b". Callers that need the builder's order must use loadOrderedData.
    return nlohmann::json(build<nlohmann::ordered_json>(table->orderedLarge, table->orderedSmall));
  }
  return build<nlohmann::json>(table->large, table->small);
}

nlohmann::ordered_json GlobalRes::loadOrderedData(const std::string& id) {
  if (!isTableId(id)) return nullptr;
  const Builders* table = registered(id);
  if (table == nullptr) return nullptr;
  if (table->orderedLarge) return build<nlohmann::ordered_json>(table->orderedLarge, table->orderedSmall);
  // A plain builder has already sorted its keys, so the order here is alphabetical and not the one
  // they were written in.
  return nlohmann::ordered_json(build<nlohmann::json>(table->large, table->small));
}

// Narrows a table to the section of the current device: on an iPhone5, {"iPad": A, "iPhone5": B}
// gives B. If no device test matches, the whole table is returned; if one matches but its section
// is missing, the result is null.
nlohmann::json GlobalRes::loadDeviceData(const std::string& id) {
  nlohmann::json table = loadData(id);
  const char* key = nullptr;
  if (ScreenConst::isIPad()) {
    key = "iPad";
  } else if (ScreenConst::isIPhone()) {
    key = "iPhone";
  } else if (ScreenConst::isIPhone5()) {
    key = "iPhone5";
  } else if (ScreenConst::isIPhone6()) {
    key = "iPhone6";
  } else if (ScreenConst::isIPhone6L()) {
    key = "iPhone6L";
  }
  if (key == nullptr) return table;
  // Also catches the null that loadData returns on failure.
  if (!table.is_object()) return nullptr;
  const auto field = table.find(key);
  // The table is a local copy, so its section can be moved out instead of copied.
  return field != table.end() ? std::move(*field) : nlohmann::json();
}

bool GlobalRes::registerTable(const std::string& id, Builder builder, Builder smallScreen) {
  if (!isTableId(id)) return false;
  // An empty builder removes the id's entry, even one made by registerOrderedTable, and still
  // returns true; false means just an unknown id.
  if (!builder) {
    builders().erase(id);
    return true;
  }
  // Replaces the whole entry, including an earlier small builder. The ordered pair must be
  // cleared, because the load functions look at it first and would otherwise ignore the new plain
  // builder.
  builders()[id] = Builders{std::move(builder), std::move(smallScreen), nullptr, nullptr};
  return true;
}

bool GlobalRes::registerOrderedTable(const std::string& id, OrderedBuilder builder,
                                     OrderedBuilder smallScreen) {
  if (!isTableId(id)) return false;
  if (!builder) {
    builders().erase(id);
    return true;
  }
  // Clearing the plain pair keeps each entry to one kind of builder.
  builders()[id] = Builders{nullptr, nullptr, std::move(builder), std::move(smallScreen)};
  return true;
}

}  // namespace app
