#pragma once

#include <memory>

namespace veltmark::xml {
class XmlDocument;
}

namespace app {

// The game definitions a mission runs on, each a freshly parsed document.
// A definition that cannot be found or parsed answers null.
class IDataManager {
 public:
  virtual ~IDataManager() = default;

  virtual std::shared_ptr<veltmark::xml::XmlDocument> createMapDefinition() = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createActorsMapObjects() = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createSpawnerDefs() = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createActorsDb() = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createSpellsDb() = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createMissionSettings() = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() = 0;
  // level is 1-based, 1 to 24.
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createMap(int level) = 0;
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createUnitSpawner(int level) = 0;
};

}  // namespace app
