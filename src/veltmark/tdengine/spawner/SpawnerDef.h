#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/tdengine/spawner/SpawnerFamily.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::tdengine::spawner {

// Every spawner definition of the game, read once per mission from
// "SpawnerDefs.xml": what each enemy unit costs in difficulty points, which
// units are champions and bosses, and per named definition its four unit
// families. Read-only once loaded.
class SpawnerDef {
 public:
  // Unit kinds, as isUnitType and the wave generator's counting name them.
  static constexpr int REGULAR = 0;
  static constexpr int CHAMPION = 1;
  static constexpr int BOSS = 2;

  SpawnerDef() = default;

  // Reads the whole file. A failure stops the reading with the reader's
  // missing element or attribute text, or one of this class's own; what was
  // read before stays.
  void getData(const xml::XmlDocument& document);
  // Reads one spawnerDef element; a later definition of the same name
  // replaces the families of the earlier one.
  void getSpawnerDef(const xml::XmlElement& element);

  // The unit's cost ("<type>_<subtype>"), 0 for a unit the file does not list.
  double getUnitDifficulty(const actor::database::ActorReference& unit) const;
  // Only entries whose type name is "unit" count.
  bool isChampion(const std::string& subName) const;
  bool isBoss(const std::string& subName) const;
  // REGULAR: neither champion nor boss; CHAMPION; BOSS; any other kind: false.
  bool isUnitType(const std::string& subName, int kind) const;

  // Null for a definition name the file does not have.
  std::shared_ptr<SpawnerFamily> getMainFamily(const std::string& name) const;
  std::shared_ptr<SpawnerFamily> getSupportFamily(const std::string& name) const;
  std::shared_ptr<SpawnerFamily> getChampionFamily(const std::string& name) const;
  std::shared_ptr<SpawnerFamily> getBossFamily(const std::string& name) const;

  using Families = std::map<std::string, std::shared_ptr<SpawnerFamily>>;

  std::map<std::string, double> m_units;
  ActorRefs m_champions;
  ActorRefs m_bosses;
  Families m_mainFamilies;
  Families m_supportFamilies;
  Families m_championFamilies;
  Families m_bossFamilies;
};

}  // namespace veltmark::tdengine::spawner
