#pragma once

// The shipped definition files on the data tests' 30 x 20 field (free
// upland at the top left, a town at (6, 6), a tavern at (12, 12), a gold
// mine at (18, 6), a wall across the road at (10, 9), water at (3, 15)),
// as the runner's data: the actors of the real game with their real kinds.
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "app/DataManager.h"
#include "app/IDataManager.h"
#include "autoplay/MissionRunner.h"
#include "render/RenderFixtures.h"
#include "support/JoinPath.h"
#include "veltmark/xml/XmlDocument.h"

namespace mission::test {

using autoplay::MissionRunner;

class FieldDataManager : public app::IDataManager {
 public:
  using Document = std::shared_ptr<veltmark::xml::XmlDocument>;
  Document createMapDefinition() override { return defs("MapDefinition.xml"); }
  Document createActorsMapObjects() override { return defs("ActorsMapObjects.xml"); }
  Document createActorsDb() override { return defs("Actors.xml"); }
  Document createSpellsDb() override { return defs("Spells.xml"); }
  Document createMissionSettings() override { return defs("MissionSettings.xml"); }
  Document createMapViewSettings() override { return defs("MapViewSettings.xml"); }
  Document createMap(int) override { return load(test_support::joinPath(VELTMARK_DEFS_FIELD, "/Map.xml")); }
  Document createUnitSpawner(int) override {
    return load(test_support::joinPath(VELTMARK_DEFS_FIELD, "/Enemies.xml"));
  }
  // The shipped spawner definitions with the field's own among them.
  Document createSpawnerDefs() override {
    pugi::xml_document shipped;
    pugi::xml_document field;
    if (!shipped.load_file(test_support::joinPath(VELTMARK_DEFS_DIR, "/SpawnerDefs.xml").c_str()) ||
        !field.load_file(test_support::joinPath(VELTMARK_DEFS_FIELD, "/Spawner.xml").c_str()))
      throw std::runtime_error("the spawner definitions do not load");
    shipped.document_element().child("spawnerDefs").append_copy(field.document_element());
    std::ostringstream text;
    shipped.save(text);
    return veltmark::xml::XmlDocument::parse(text.str());
  }

 private:
  static Document load(const std::string& path) {
    std::string error;
    auto document = veltmark::xml::XmlDocument::load(path, &error);
    if (!document) throw std::runtime_error(path + " does not load: " + error);
    return document;
  }
  static Document defs(const char* name) {
    return load(test_support::joinPath(VELTMARK_DEFS_DIR, "/", name));
  }
};

// The shipped files with one campaign level's map and waves, read from the
// source tree as the game reads them beside the program.
class LevelDataManager : public FieldDataManager {
 public:
  explicit LevelDataManager(int level) : m_level(level) {}
  Document createMap(int) override { return level(app::DataManager::mapName(m_level)); }
  Document createUnitSpawner(int) override { return level(app::DataManager::enemiesName(m_level)); }
  Document createSpawnerDefs() override { return level("SpawnerDefs.xml"); }

 private:
  Document level(const std::string& name) const {
    const std::string path = test_support::joinPath(VELTMARK_DEFS_DIR, "/", name);
    std::string error;
    auto document = veltmark::xml::XmlDocument::load(path, &error);
    if (name.empty() || !document)
      throw std::runtime_error("level " + std::to_string(m_level) + " has no file " + path + ": " + error);
    return document;
  }

  int m_level;
};

// The field as the runner's level, with the generated atlases.
inline autoplay::MissionRunnerOptions fieldOptions(std::int32_t levelIndex = 23) {
  autoplay::MissionRunnerOptions options;
  options.levelIndex = levelIndex;
  options.dataManager = std::make_shared<FieldDataManager>();
  options.assets = std::make_shared<render::test::FolderAssetLibrary>(VELTMARK_ART_DIR);
  return options;
}

}  // namespace mission::test
