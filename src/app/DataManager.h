#pragma once

#include <memory>
#include <string>

#include "app/IDataManager.h"

namespace app {

// The names of the XML game definition files, read through the resource
// facade: a new document on every call, nothing cached.
class DataManager : public IDataManager {
 public:
  static constexpr int LEVEL_COUNT = 24;

  DataManager() = default;

  std::shared_ptr<veltmark::xml::XmlDocument> createMapDefinition() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsMapObjects() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createSpawnerDefs() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsDb() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createSpellsDb() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createMissionSettings() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() override;
  std::shared_ptr<veltmark::xml::XmlDocument> createMap(int level) override;
  std::shared_ptr<veltmark::xml::XmlDocument> createUnitSpawner(int level) override;

  // "maps/Map_<level>.xml" and "maps/Enemies_<level>.xml" for level 1 to 24;
  // the empty name for any other level.
  static std::string mapName(int level);
  static std::string enemiesName(int level);

 private:
  // The document of name, or null (with a trace line) when there is none.
  static std::shared_ptr<veltmark::xml::XmlDocument> load(const std::string& name);
};

}  // namespace app
