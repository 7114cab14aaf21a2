/*
 * Turns fixed file names and level numbers into XML documents read by GlobalRes. The seven plain
 * getters hand a constant name to load(); the two level getters build their name first and go on
 * to load() only when the level is in range.
 */
#include "app/DataManager.h"

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"

namespace app {

namespace {

constexpr const char* NO_NAME = "DataManager: no definition file for level ";

// The empty string stands for "no such level", which createMap and createUnitSpawner test before
// they load. With the prefix "maps/Map_", level 24 gives "maps/Map_24.xml", while 0 and 25 give
// "".
std::string levelName(const char* prefix, int level) {
  if (level < 1 || level > DataManager::LEVEL_COUNT) return {};
  return std::string(prefix) + std::to_string(level) + ".xml";
}

}  // namespace

std::string DataManager::mapName(int level) { return levelName("maps/Map_", level); }
std::string DataManager::enemiesName(int level) { return levelName("maps/Enemies_", level); }

std::shared_ptr<veltmark::xml::XmlDocument> DataManager::load(const std::string& name) {
  return GlobalRes::createXML(name);
}

std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createMapDefinition() {
  return load("MapDefinition.xml");
}
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createActorsMapObjects() {
  return load("ActorsMapObjects.xml");
}
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createSpawnerDefs() {
  return load("SpawnerDefs.xml");
}
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createActorsDb() { return load("Actors.xml"); }
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createSpellsDb() { return load("Spells.xml"); }
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createMissionSettings() {
  return load("MissionSettings.xml");
}
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createMapViewSettings() {
  return load("MapViewSettings.xml");
}

// A level outside 1 to 24 names no file: it is refused here rather than
// passed on as an empty id.
std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createMap(int level) {
  const std::string name = mapName(level);
  // Tested before load(), so the trace names the level that was asked for, which an empty file
  // name could no longer tell.
  if (name.empty()) {
    GlobalText::trace(NO_NAME + std::to_string(level));
    return nullptr;
  }
  return load(name);
}

std::shared_ptr<veltmark::xml::XmlDocument> DataManager::createUnitSpawner(int level) {
  const std::string name = enemiesName(level);
  // The same refusal as in createMap: a caller must be ready for null here.
  if (name.empty()) {
    GlobalText::trace(NO_NAME + std::to_string(level));
    return nullptr;
  }
  return load(name);
}

}  // namespace app
