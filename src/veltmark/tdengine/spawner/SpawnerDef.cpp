/*
 * Loads the spawner definitions from one document and answers lookups on them. getData fills the
 * unit costs, then the champion and boss lists, and passes each spawnerDef element to
 * getSpawnerDef, which files four families under the definition's name. The lookups change nothing
 * and report an unknown name by 0, false or null, so callers have to handle these.
 */
#include "veltmark/tdengine/spawner/SpawnerDef.h"

#include <stdexcept>
#include <utility>

#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::spawner {
namespace {

const char* const ERROR_NO_NAME =
    "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'name' attribute";
const char* const ERROR_NO_FAMILY_START =
    "VeltFramework. SpawnerDef. Can't parse spawner def node without a 'families.";
const char* const ERROR_NO_FAMILY_END = "' node";

const char* const UNIT_TYPE = "unit";

using actor::database::ActorReference;
using xml::XmlReader;

// Storing and looking up a cost must both use this form: name "unit" with subName "orc" gives
// "unit_orc".
std::string unitKey(const std::string& name, const std::string& subName) { return name + "_" + subName; }

// A champion or boss entry: a unit named by actorName and actorSubName.
void readUnitList(const xml::XmlElement& list, const char* entryName, ActorRefs& into) {
  for (const xml::XmlElement& entry : list.children(entryName)) {
    std::string name = XmlReader::requireAttribute(entry, "actorName");
    std::string subName = XmlReader::requireAttribute(entry, "actorSubName");
    into.push_back(std::make_shared<ActorReference>(std::move(name), std::move(subName)));
  }
}

// Walks the list and compares both parts, so an entry whose name is not "unit" never matches, even
// with the right subName.
bool listsUnit(const ActorRefs& list, const std::string& subName) {
  for (const std::shared_ptr<ActorReference>& entry : list) {
    if (entry->name == UNIT_TYPE && entry->subName == subName) return true;
  }
  return false;
}

// Uses the map's find, because the index operator would insert an empty entry for an unknown name
// and cannot be used on a const map.
std::shared_ptr<SpawnerFamily> find(const SpawnerDef::Families& families, const std::string& name) {
  const auto found = families.find(name);
  return found == families.end() ? nullptr : found->second;
}

}  // namespace

void SpawnerDef::getData(const xml::XmlDocument& document) {
  const xml::XmlElement root = XmlReader::requireRoot(document, "spawners");
  for (const xml::XmlElement& unit : XmlReader::requireChild(root, "units").children("unit")) {
    const std::string name = XmlReader::requireAttribute(unit, "actorName");
    const std::string subName = XmlReader::requireAttribute(unit, "actorSubName");
    // A unit listed twice keeps the later cost, whereas readUnitList appends, so repeated
    // champions and bosses stay in their lists.
    m_units[unitKey(name, subName)] = XmlReader::requireNumber(unit, "difficulty");
  }
  readUnitList(XmlReader::requireChild(root, "champions"), "champion", m_champions);
  readUnitList(XmlReader::requireChild(root, "bosses"), "boss", m_bosses);
  const xml::XmlElement spawnerDefs = XmlReader::requireChild(root, "spawnerDefs");
  for (const xml::XmlElement& spawnerDef : spawnerDefs.children("spawnerDef")) getSpawnerDef(spawnerDef);
}

void SpawnerDef::getSpawnerDef(const xml::XmlElement& element) {
  const std::optional<std::string> name = element.attribute("name");
  if (!name) throw std::runtime_error(ERROR_NO_NAME);
  const xml::XmlElement families = XmlReader::requireChild(element, "families");
  // Pairs each child element name with the map it fills. The name also goes into the error text,
  // so a missing boss element is reported as 'families.boss' node.
  const std::pair<const char*, Families*> kinds[] = {
      {"main", &m_mainFamilies},
      {"support", &m_supportFamilies},
      {"champion", &m_championFamilies},
      {"boss", &m_bossFamilies},
  };
  for (const auto& [kind, into] : kinds) {
    // Families are stored one at a time: if "champion" is missing, "main" and "support" of this
    // definition are already in place.
    const xml::XmlElement familyElement = families.firstChild(kind);
    if (!familyElement)
      throw std::runtime_error(std::string(ERROR_NO_FAMILY_START) + kind + ERROR_NO_FAMILY_END);
    // A new object each time, because SpawnerFamily::getData appends tiers; reusing the one of an
    // earlier definition would mix both.
    auto family = std::make_shared<SpawnerFamily>();
    family->getData(familyElement);
    (*into)[*name] = std::move(family);
  }
}

double SpawnerDef::getUnitDifficulty(const ActorReference& unit) const {
  const auto found = m_units.find(unitKey(unit.name, unit.subName));
  // UnitSpawner::generateSquad divides by this cost and treats 0 as a case of its own, so an
  // unlisted unit ends up as a squad of one.
  return found == m_units.end() ? 0 : found->second;
}

bool SpawnerDef::isChampion(const std::string& subName) const { return listsUnit(m_champions, subName); }

bool SpawnerDef::isBoss(const std::string& subName) const { return listsUnit(m_bosses, subName); }

// The kinds can overlap: a subName in both lists is true for CHAMPION and for BOSS. One in neither
// list is REGULAR, even if the file does not know it.
bool SpawnerDef::isUnitType(const std::string& subName, int kind) const {
  switch (kind) {
    case REGULAR:
      return !isBoss(subName) && !isChampion(subName);
    case CHAMPION:
      return isChampion(subName);
    case BOSS:
      return isBoss(subName);
    default:
      return false;
  }
}

std::shared_ptr<SpawnerFamily> SpawnerDef::getMainFamily(const std::string& name) const {
  return find(m_mainFamilies, name);
}

std::shared_ptr<SpawnerFamily> SpawnerDef::getSupportFamily(const std::string& name) const {
  return find(m_supportFamilies, name);
}

std::shared_ptr<SpawnerFamily> SpawnerDef::getChampionFamily(const std::string& name) const {
  return find(m_championFamilies, name);
}

std::shared_ptr<SpawnerFamily> SpawnerDef::getBossFamily(const std::string& name) const {
  return find(m_bossFamilies, name);
}

}  // namespace veltmark::tdengine::spawner
