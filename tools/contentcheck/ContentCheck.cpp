/*
 * Reads a folder of game definition files and lists what is wrong in them as Fault records, going
 * on after a fault where it can. checkContent silences the media, runs one Checker and turns an
 * escaping exception into a fault. Checker::run loads the XML, parses map, spawner and actor data,
 * compares names and numbers with the art catalogue and the encyclopedia tables, then builds a
 * mission and makes actors in it. A step whose data did not read is skipped. codeVocabulary
 * gathers the names the code uses, in the form CheckOptions takes them.
 */
#include "contentcheck/ContentCheck.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "atlasgen/ArtCatalogue.h"
#include "badges/Badges.h"
#include "contentcheck/LevelCheck.h"
#include "data/grimoralia/Abilities.h"
#include "data/grimoralia/BuildingStats.h"
#include "data/grimoralia/TowersStats.h"
#include "data/grimoralia/UnitStats.h"
#include "ids/IMG_ID.h"
#include "media/MediaLock.h"
#include "media/SoundConst.h"
#include "metagame/MissionRestrictions.h"
#include "metagame/PlayerBonuses.h"
#include "mission/GameActorRules.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "mission/mapview/MapView.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/actor/Actor.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"
#include "veltmark/tdengine/actor/GunHolder.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"

namespace contentcheck {

namespace {

using veltmark::actor::database::ActorDef;
using veltmark::actor::database::ActorReference;
using veltmark::actor::database::ActorsDataBase;
using veltmark::tdengine::TowerDefenseWorld;
using veltmark::xml::XmlDocument;
using veltmark::xml::XmlElement;
using Json = nlohmann::json;

// These names serve three ends: the path below the checked folder, the key in run's document map
// and the file shown in a fault. ART_CATALOGUE is just a label for faults, as the catalogue's path
// comes from the options.
const char* const MAP_DEFINITION = "MapDefinition.xml";
const char* const ACTORS_MAP_OBJECTS = "ActorsMapObjects.xml";
const char* const SPAWNER_DEFS = "SpawnerDefs.xml";
const char* const ACTORS = "Actors.xml";
const char* const SPELLS = "Spells.xml";
const char* const MISSION_SETTINGS = "MissionSettings.xml";
const char* const MAP_VIEW_SETTINGS = "MapViewSettings.xml";
const char* const ART_CATALOGUE = "art catalogue";

// Pieces of fault messages. Those that begin with a quotation mark close a name the caller has
// left open, so the text before them must end in the bare name, not in quote(name).
const char* const DOES_NOT_LOAD = "does not load: ";
const char* const WORLD_NOT_BUILT = "the world is not built: ";
const char* const NOT_A_TYPE = "\", which is not a type";
const char* const WRONG_CLASS = "\", which is not a ";
const char* const NAME_MISSING = "no ";
const char* const SPELL_UNPRICED = "the grand spell \"";
const char* const SPELL_UNPRICED_TAIL = "\" has no price";
const char* const INCOME_PERIOD = "the income period is not above 0";
const char* const NO_DIFFICULTY = ", has no difficulty above 0";
const char* const NOT_AN_ACTOR = ", which is not an actor kind";
const char* const NOT_A_PROPERTY = ", which is not a property";
const char* const UNDECLARED_LAYER = "names the path layer \"";
const char* const UNDECLARED_LAYER_TAIL = "\", which is not declared";
const char* const ART_MISSING = "\" is in no atlas";
const char* const ART_WRONG_KIND = "\" should be ";
const char* const NOT_MADE = "cannot be made";
const char* const NO_STEP = "\" has no step ";

// The lists whose references must name a type of one class; empty means any.
struct ReferenceList {
  // The name of the reference list as ActorDef::getActorsRefs looks it up.
  const char* list;
  // What isKind accepts: "gun" and "projectile" cover several type names, any other text is one
  // exact type name.
  const char* kind;
};
// For example, an "upgradeTo" that names a unit is a fault, while "spawns" may name any type that
// exists. "transformTo" is empty here because checkDefReferences works out its class from the type
// that holds the list.
constexpr ReferenceList REFERENCE_LISTS[] = {
    {"drop", "item"},
    {"transformTo", ""},
    {"upgradeTo", "tower"},
    {"unitsToSpawn", "unit"},
    {"defaultUnitToSpawn", "unit"},
    {"projectiles", "projectile"},
    {"spawns", ""},
    {"create", ""},
    {"childActors", ""},
};

std::string quote(const std::string& text) { return "\"" + text + "\""; }

// The place of a fault: typeName("unit", "orc") gives actor "unit" / "orc", and an empty sub-name,
// as used for a prototype, gives actor "unit".
std::string typeName(const std::string& name, const std::string& subName) {
  return subName.empty() ? "actor " + quote(name) : "actor " + quote(name) + " / " + quote(subName);
}

// The number as people write it: no trailing zeros, 15 digits at most.
std::string number(double value) {
  std::ostringstream out;
  // 15 digits keep a double's rounding noise out of the message: 0.1 stays 0.1, where 17 digits
  // would show 0.10000000000000001.
  out.precision(15);
  out << value;
  return out.str();
}

// The tolerance is absolute up to 1 and grows with b beyond it: for b = 2000 a difference of
// 0.000002 still passes. Callers pass the encyclopedia's number as b. A NaN compares as different,
// so it is reported.
bool same(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// The test for a class as REFERENCE_LISTS and the vocabulary write it; the family names have to be
// handled before the plain comparison, which would take "gun" for a type name.
bool isKind(const std::string& typeName, const std::string& kind) {
  if (kind.empty()) return true;
  if (kind == "gun") return TowerDefenseWorld::isGunKind(typeName);
  if (kind == "projectile") return TowerDefenseWorld::isProjectileKind(typeName);
  return typeName == kind;
}

// The class a type name belongs to: the gun and projectile kinds each count as one.
std::string classOf(const std::string& typeName) {
  if (TowerDefenseWorld::isGunKind(typeName)) return "gun";
  if (TowerDefenseWorld::isProjectileKind(typeName)) return "projectile";
  return typeName;
}

// Goes through all type names instead of looking one up, because a kind such as "gun" spreads its
// sub-names over several of them.
bool hasSubName(const ActorsDataBase& db, const std::string& subName, const std::string& kind) {
  for (const auto& [name, subTypes] : db.get_actorTypeDefs()) {
    if (isKind(name, kind) && subTypes.contains(subName)) return true;
  }
  return false;
}

// None means that the type has no such parameter, which callers must keep apart from a value of 0:
// checkUnits skips it, compareAt reports it. With maximum set the answer is the parameter's upper
// bound instead of its default.
std::optional<double> parameterValue(const ActorDef& def, const char* name, bool maximum = false) {
  const auto parameter = def.getParameterDef(name);
  if (!parameter) return std::nullopt;
  return maximum ? parameter->maxValue : parameter->defaultValue;
}

// One pass over one folder. The methods add to m_faults and m_checkedReferences, which run does
// not clear, so a Checker is meant for a single run.
class Checker {
 public:
  Checker(std::string folder, const CheckOptions& options)
      : m_folder(std::move(folder)), m_options(options) {}

  // The order matters: the checks that need just the XML come first, then those that need the
  // actor database, then those that need a living world. Each early return hands back the faults
  // found so far.
  std::vector<Fault> run() {
    // After the loop each of the seven files has an entry, null when it did not load. The later
    // tests for null and the at() in read rely on that.
    std::map<std::string, std::shared_ptr<XmlDocument>> documents;
    for (const char* file : {MAP_DEFINITION, ACTORS_MAP_OBJECTS, SPAWNER_DEFS, ACTORS, SPELLS,
                             MISSION_SETTINGS, MAP_VIEW_SETTINGS}) {
      std::string error;
      documents[file] = XmlDocument::load(m_folder + "/" + file, &error);
      if (!documents[file]) fault(file, "", DOES_NOT_LOAD + error);
    }

    // Filled by the reader and later shared with the mission and the level checks. When getData
    // throws it may be half filled, so mapRead has to be asked before it is used.
    auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
    const bool mapRead =
        read(MAP_DEFINITION, documents, [&](const XmlDocument& doc) { mapDef->getData(doc); });
    auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
    const bool spawnersRead =
        read(SPAWNER_DEFS, documents, [&](const XmlDocument& doc) { spawnerDef->getData(doc); });
    // Lives until run returns; the reference addresses kept in m_checkedReferences point to
    // objects held by its types.
    ActorsDataBase db;
    const bool actorsRead = read(ACTORS, documents, [&](const XmlDocument& doc) { db.parseXml(doc); });

    // Path layers and art need no actor types, so they are checked even when the actors file is
    // broken.
    if (mapRead) checkPathLayers(*documents[MAP_DEFINITION], *mapDef);
    if (documents[MAP_VIEW_SETTINGS]) checkArt(*documents[MAP_VIEW_SETTINGS]);
    // From here on everything looks types up in the database; without it each reference would be
    // reported as unknown.
    if (!actorsRead) return m_faults;

    // Every type of the database against the class bound to its kind.
    const std::vector<std::string> problems =
        TowerDefenseWorld::checkActorDataBase(db, mission::gameActorRules());
    // These problems are also kept for the test below: a type that does not fit its class stops
    // the world from being built.
    for (const std::string& problem : problems) fault(ACTORS, "", problem);
    checkReferences(db);
    checkRules(db);
    if (documents[SPELLS]) checkSpellReferences(*documents[SPELLS], db);
    if (documents[ACTORS_MAP_OBJECTS])
      checkNamedTypes(ACTORS_MAP_OBJECTS, *documents[ACTORS_MAP_OBJECTS], db, "");
    if (documents[SPAWNER_DEFS])
      checkNamedTypes(SPAWNER_DEFS, *documents[SPAWNER_DEFS], db, TowerDefenseWorld::UNIT_TYPE);
    checkVocabulary(db);
    checkUnits(db);
    if (spawnersRead) checkDifficulties(db, *documents[SPAWNER_DEFS], *spawnerDef);

    // A world is built just from data that read and a database without class problems. Faults of
    // references, numbers or vocabulary do not stop it, and neither does a missing mission
    // settings file, which is tested on its own below.
    if (!problems.empty() || !mapRead || !spawnersRead || !documents[ACTORS_MAP_OBJECTS] ||
        !documents[SPELLS])
      return m_faults;
    buildWorld(documents, mapDef, spawnerDef, db);
    // buildWorld answers nothing, so the levels are checked even when it has reported that its own
    // world could not be built.
    if (documents[MISSION_SETTINGS]) {
      const LevelInputs levels{m_folder,
                               db,
                               mapDef,
                               spawnerDef,
                               *documents[ACTORS],
                               *documents[ACTORS_MAP_OBJECTS],
                               *documents[SPELLS],
                               *documents[MISSION_SETTINGS],
                               m_options.allLevels};
      // The levels' faults come after those found here, in their own order.
      for (Fault& found : checkLevels(levels)) m_faults.push_back(std::move(found));
    }
    return m_faults;
  }

 private:
  // An empty where marks a fault of the file as a whole; Fault::text then leaves that part out.
  void fault(const std::string& file, const std::string& where, const std::string& what) {
    m_faults.push_back({file, where, what});
  }

  // Runs one parser over a loaded document and turns what it throws into a fault. The answer tells
  // whether the parsed object may be used.
  template <class Read>
  bool read(const char* file, const std::map<std::string, std::shared_ptr<XmlDocument>>& documents,
            const Read& reader) {
    const auto& document = documents.at(file);
    // No second fault here: run has already reported that the file does not load.
    if (!document) return false;
    try {
      reader(*document);
      return true;
    } catch (const std::exception& error) {
      fault(file, "", error.what());
      return false;
    }
  }

  // ---- references -----------------------------------------------------------

  void checkReference(const std::string& file, const std::string& where, const std::string& list,
                      const ActorReference& reference, const std::string& kind, const ActorsDataBase& db) {
    // The last quotation mark is left open, because NOT_A_TYPE and WRONG_CLASS begin with it. A
    // whole message reads: "drop" names "item" / "sword", which is not a type.
    const std::string named = list + " names " + quote(reference.name) + " / \"" + reference.subName;
    // A reference without a sub-name stands for the type name as a whole, so that name need only
    // be in the database.
    const bool exists = reference.subName.empty()
                            ? db.get_actorTypeDefs().contains(reference.name)
                            : db.getActorTypeDef(reference.name, reference.subName) != nullptr;
    // The class is looked at just for a type that exists, so one reference gives one fault at
    // most.
    if (!exists) {
      fault(file, where, named + NOT_A_TYPE);
    } else if (!isKind(reference.name, kind)) {
      fault(file, where, named + WRONG_CLASS + kind);
    }
  }

  // Takes a prototype or a single type. The lists come from REFERENCE_LISTS, so a reference list
  // with another name is not looked at until it is added there.
  void checkDefReferences(const ActorDef& def, const std::string& where, const ActorsDataBase& db) {
    for (const ReferenceList& list : REFERENCE_LISTS) {
      const ActorDef::ActorRefs* references = def.getActorsRefs(list.list);
      if (references == nullptr) continue;
      // A transformation stays within its class.
      const std::string kind =
          std::string_view(list.list) == "transformTo" ? classOf(def.name) : std::string(list.kind);
      // A reference counts as seen by its address, not by its text: two separate references to the
      // same missing type give two faults.
      for (const auto& reference : *references) {
        // Types share their prototype's references: each is checked once.
        if (!reference || !m_checkedReferences.insert(reference.get()).second) continue;
        checkReference(ACTORS, where, quote(list.list), *reference, kind, db);
      }
    }
  }

  void checkReferences(const ActorsDataBase& db) {
    for (const auto& [name, subTypes] : db.get_actorTypeDefs()) {
      // Prototypes go first, so a bad reference that types share with their prototype is reported
      // under the prototype and not under whichever type comes first.
      if (const auto prototype = db.getActorDef(name)) checkDefReferences(*prototype, typeName(name, ""), db);
    }
    for (const auto& [name, subTypes] : db.get_actorTypeDefs()) {
      for (const auto& [subName, def] : subTypes) {
        if (def) checkDefReferences(*def, typeName(name, subName), db);
      }
    }
  }

  // Spells keep their references in the XML, outside the database, so they are read here one
  // element at a time.
  void checkSpellReferences(const XmlDocument& spells, const ActorsDataBase& db) {
    for (const XmlElement& spell : spells.root().children()) {
      for (const XmlElement& references : spell.children("actorReferences")) {
        for (const XmlElement& list : references.children()) {
          // Lists other than "guns" and "projectiles" may name any class; their types must still
          // exist.
          const std::string kind = list.name() == "guns"          ? "gun"
                                   : list.name() == "projectiles" ? "projectile"
                                                                  : "";
          for (const XmlElement& element : list.children("actorReference")) {
            ActorReference reference;
            try {
              reference.parseXml(element);
            } catch (const std::exception& error) {
              // A reference that does not parse is reported and left out, and the rest of the list
              // is still checked.
              fault(SPELLS, quote(spell.name()), error.what());
              continue;
            }
            checkReference(SPELLS, quote(spell.name()), quote(list.name()), reference, kind, db);
          }
        }
      }
    }
  }

  // Every actor kind a rule names, and every property of its property rules.
  void checkRules(const ActorsDataBase& db) {
    for (const auto& rule : db.get_rules()) {
      const std::string where = "rule " + quote(rule.name);
      for (const auto* names : {&rule.sources, &rule.targets}) {
        // Sources and targets are optional: a rule without the list names nobody, so there is
        // nothing to look up.
        if (!*names) continue;
        // A name is known when it has types or just a prototype; either is enough.
        for (const std::string& name : **names) {
          if (!db.get_actorTypeDefs().contains(name) && !db.getActorDef(name))
            fault(ACTORS, where, "names the actor " + quote(name) + NOT_AN_ACTOR);
        }
      }
      // A property rule without a name is passed over, as it refers to no declared property.
      for (const auto& property : rule.properties) {
        if (property.name && !db.getPropertyDef(*property.name))
          fault(ACTORS, where, "names the property " + quote(*property.name) + NOT_A_PROPERTY);
      }
    }
  }

  // The rows of a table file ("actorName", "actorSubName") name types of
  // the file, of one kind when given.
  void checkNamedTypes(const char* file, const XmlDocument& document, const ActorsDataBase& db,
                       const std::string& kind) {
    walkNamedTypes(file, document.root(), document.root().name(), db, kind);
  }

  // Walks the whole tree depth first and builds the path for the fault on the way, such as
  // "table/group/row". An element without "actorName" is no row, but its children are still
  // visited.
  void walkNamedTypes(const char* file, const XmlElement& element, const std::string& path,
                      const ActorsDataBase& db, const std::string& kind) {
    for (const XmlElement& child : element.children()) {
      const std::string childPath = path + "/" + child.name();
      if (const auto name = child.attribute("actorName")) {
        const ActorReference reference(*name, child.attributeText("actorSubName"));
        checkReference(file, childPath, "the row", reference, kind, db);
      }
      walkNamedTypes(file, child, childPath, db, kind);
    }
  }

  // ---- names the code keys on ----------------------------------------------

  void checkVocabulary(const ActorsDataBase& db) {
    // Several sources can want the same name; a missing one is reported once, with the source that
    // comes first in the vocabulary.
    std::set<std::pair<std::string, std::string>> reported;
    for (const WantedName& wanted : m_options.vocabulary) {
      // Properties have a lookup of their own; any other kind is a class whose types are searched
      // for the name as a sub-name.
      const bool found = wanted.kind == "property" ? db.getPropertyDef(wanted.name) != nullptr
                                                   : hasSubName(db, wanted.name, wanted.kind);
      if (found || !reported.insert({wanted.kind, wanted.name}).second) continue;
      fault(ACTORS, wanted.source, NAME_MISSING + wanted.kind + " " + quote(wanted.name));
    }
  }

  // ---- numbers of the encyclopedia ------------------------------------------

  void mismatch(const std::string& where, const std::string& field, double expected, double actual) {
    // Reads as: "hp" is 90, the encyclopedia says 100. The file's number comes first although it
    // is the last argument.
    fault(ACTORS, where,
          quote(field) + " is " + number(actual) + ", the encyclopedia says " + number(expected));
  }

  // Compares the units that both the database and the encyclopedia have. A unit without an
  // encyclopedia row is skipped here, and one missing from the database is a matter for
  // checkVocabulary.
  void checkUnits(const ActorsDataBase& db) {
    const Json rows = data::grimoralia::UnitStats::getData();
    const auto units = db.get_actorTypeDefs().find(TowerDefenseWorld::UNIT_TYPE);
    if (units == db.get_actorTypeDefs().end()) return;
    for (const auto& [subName, def] : units->second) {
      if (!def || !rows.contains(subName)) continue;
      const Json& row = rows[subName];
      const std::string where = typeName(TowerDefenseWorld::UNIT_TYPE, subName);
      // Hit points are compared by the parameter's maximum, speed below by its default value.
      const std::optional<double> hp = parameterValue(*def, "hp", true);
      if (hp && !same(*hp, row["hp"].get<double>())) mismatch(where, "hp", row["hp"].get<double>(), *hp);
      const std::optional<double> speed = parameterValue(*def, "speed");
      if (speed && !same(*speed, row["speed"].get<double>()))
        mismatch(where, "speed", row["speed"].get<double>(), *speed);
      // The encyclopedia has no flag for flight: a unit flies when "Flying" is among its
      // abilities.
      bool flyingRow = false;
      for (const Json& ability : row["ability"])
        flyingRow = flyingRow || ability.get<std::string>() == "Flying";
      // A missing "flying" parameter counts as 0. Both sides are turned into 1 or 0 for the
      // message, so a flying value of 2 would agree with the encyclopedia.
      const bool flying = parameterValue(*def, "flying").value_or(0) != 0;
      if (flying != flyingRow) mismatch(where, "flying", flyingRow ? 1 : 0, flying ? 1 : 0);
    }
  }

  // Every unit a wave or a building can send costs something: a wave is
  // drawn from the spawner families, champions and bosses, a building sends
  // its "unitsToSpawn" and "defaultUnitToSpawn".
  void checkDifficulties(const ActorsDataBase& db, const XmlDocument& spawnerDocument,
                         const veltmark::tdengine::spawner::SpawnerDef& spawners) {
    // A unit can be sent from many places; it is reported once, with the first sender found.
    std::set<std::pair<std::string, std::string>> reported;
    // Shared by the waves and the buildings. The difficulty is tested first, so a unit that has
    // one is not entered in the reported set.
    const auto check = [&](const ActorReference& unit, const std::string& sender) {
      if (spawners.getUnitDifficulty(unit) > 0 || !reported.insert({unit.name, unit.subName}).second) return;
      fault(SPAWNER_DEFS, typeName(unit.name, unit.subName), "sent by " + sender + NO_DIFFICULTY);
    };
    // The section's name becomes the sender in the message, so a unit met in two sections is laid
    // to the earlier one of this list.
    for (const char* section : {"champions", "bosses", "spawnerDefs"}) {
      for (const XmlElement& list : spawnerDocument.root().children(section)) walkSent(list, section, check);
    }
    const auto buildings = db.get_actorTypeDefs().find(TowerDefenseWorld::BUILDING_TYPE);
    if (buildings == db.get_actorTypeDefs().end()) return;
    for (const auto& [subName, def] : buildings->second) {
      for (const char* list : {"unitsToSpawn", "defaultUnitToSpawn"}) {
        // A type may be null here, and a type without the list gives null too; both mean that the
        // building sends nobody.
        const ActorDef::ActorRefs* references = def ? def->getActorsRefs(list) : nullptr;
        if (references == nullptr) continue;
        for (const auto& reference : *references) {
          if (reference) check(*reference, typeName(TowerDefenseWorld::BUILDING_TYPE, subName));
        }
      }
    }
  }

  // Rows can lie at any depth below a section. Unlike walkNamedTypes it hands the sender down
  // unchanged, so the message names the section and not the nested element.
  template <class Check>
  static void walkSent(const XmlElement& element, const std::string& sender, const Check& check) {
    for (const XmlElement& child : element.children()) {
      if (const auto name = child.attribute("actorName"))
        check(ActorReference(*name, child.attributeText("actorSubName")), quote(sender));
      walkSent(child, sender, check);
    }
  }

  // Every type is made once in the world: what its class needs to be built.
  void checkInstances(mission::Mission& world, const ActorsDataBase& db) {
    // Each type has its own try, so one that throws is reported and the next is still made. An
    // actor is disposed before the next is created in the same world.
    for (const auto& [name, subTypes] : db.get_actorTypeDefs()) {
      for (const auto& [subName, def] : subTypes) {
        try {
          const auto actor = world.createActor(name, subName);
          if (actor) actor->dispose();
        } catch (const std::exception& error) {
          fault(ACTORS, typeName(name, subName), std::string(NOT_MADE) + ": " + error.what());
        }
      }
    }
  }

  // Damage, range and recharge as a made tower shows them; the encyclopedia
  // lists a continuous gun with a recharge of 0.
  void checkTowers(mission::Mission& world, const ActorsDataBase& db) {
    // The values are read from an actor made in the world, not from the definition's parameters,
    // so what the class makes of them is compared too.
    const Json rows = data::grimoralia::TowersStats::getData();
    const auto towers = db.get_actorTypeDefs().find(TowerDefenseWorld::TOWER_TYPE);
    if (towers == db.get_actorTypeDefs().end()) return;
    for (const auto& [subName, def] : towers->second) {
      if (!def || !rows.contains(subName)) continue;
      const Json& row = rows[subName];
      const std::string where = typeName(TowerDefenseWorld::TOWER_TYPE, subName);
      // Null when the tower could not be made, which made has reported. The rank check further
      // down still runs, as it needs just the definition and the rows.
      const auto holder = made(world, TowerDefenseWorld::TOWER_TYPE, subName, where);
      if (holder) {
        // The first gun decides for the whole tower; the test for empty has to come first, because
        // front() of an empty list is undefined.
        const bool continuous =
            !holder->get_guns().empty() &&
            dynamic_cast<veltmark::tdengine::ContinuousGun*>(holder->get_guns().front().get());
        compare(where, "damage", row["damage"].get<double>(), holder->get_damage());
        compare(where, "range", row["range"].get<double>(), holder->get_range());
        const double fireRate = row["fireRate"].get<double>();
        // Here 0 is a mark for a continuous gun and not a recharge time, so it is not compared
        // with the tower's own rate.
        if (fireRate == 0) {
          if (!continuous)
            fault(ACTORS, where, "the encyclopedia lists a continuous gun, the tower has none");
        } else {
          compare(where, "fireRate", fireRate, holder->get_fireRate());
        }
        holder->dispose();
      }
      // Upgrades lead one rank up, never back to a first tower.
      const int rank = row["rank"].get<int>();
      // From rank 1 an upgrade must lead to rank 2; one that names a tower of rank 1 or 3 is a
      // fault. Upgrades without an encyclopedia row have no rank to compare and are skipped.
      if (const ActorDef::ActorRefs* upgrades = def->getActorsRefs("upgradeTo")) {
        for (const auto& upgrade : *upgrades) {
          if (!upgrade || !rows.contains(upgrade->subName)) continue;
          const int next = rows[upgrade->subName]["rank"].get<int>();
          if (next != rank + 1) {
            fault(ACTORS, where,
                  "\"upgradeTo\" names " + quote(upgrade->subName) + " of rank " + std::to_string(next) +
                      ", not " + std::to_string(rank + 1));
          }
        }
      }
    }
  }

  // Takes the encyclopedia's number first and hands it to same as the second argument, the one
  // that sets the tolerance.
  void compare(const std::string& where, const std::string& field, double expected, double actual) {
    if (!same(actual, expected)) mismatch(where, field, expected, actual);
  }

  // Makes an actor that must be a GunHolder, the class that shows damage, range and recharge.
  // Anything else, null included, is reported and answered with null. The caller disposes the
  // holder once it has read it.
  std::shared_ptr<veltmark::tdengine::GunHolder> made(mission::Mission& world, const std::string& name,
                                                      const std::string& subName, const std::string& where) {
    try {
      auto holder =
          std::dynamic_pointer_cast<veltmark::tdengine::GunHolder>(world.createActor(name, subName));
      if (!holder) fault(ACTORS, where, NOT_MADE);
      return holder;
    } catch (const std::exception& error) {
      fault(ACTORS, where, std::string(NOT_MADE) + ": " + error.what());
      return nullptr;
    }
  }

  // The "normal" rows against the first level, and each priced step of an
  // ability ("Name_a-b", "Name_a") against the seize price of that level of
  // the "transformTo" chain.
  void checkBuildings(mission::Mission& world, const ActorsDataBase& db) {
    const Json rows = data::grimoralia::BuildingStats::getData();
    const Json prices = data::grimoralia::Abilities::getData();
    const std::string building = TowerDefenseWorld::BUILDING_TYPE;
    for (const auto& [id, row] : rows.items()) {
      const auto first = db.getActorTypeDef(building, id);
      if (!first) continue;
      const std::string where = typeName(building, id);
      // The stats compared below are those of the "normal" record, so without that record no
      // building is made; the priced steps are checked either way.
      const auto holder = row.contains("normal") ? made(world, building, id, where) : nullptr;
      if (holder) {
        for (const Json& stat : row["normal"].value("stats", Json::array())) {
          const std::string name = stat.value("name", "");
          double expected = 0;
          try {
            // std::stod reads a leading number and ignores what follows, so "120 m" counts as 120.
            // Text that does not start with a number throws and the row is skipped.
            expected = std::stod(stat.value("value", ""));
          } catch (const std::exception&) {
            continue;  // a row without a number has nothing to compare
          }
          // Stats with other names are passed over. "recharge" is held against the value the
          // holder calls fireRate.
          if (name == "range") compare(where, name, expected, holder->get_range());
          if (name == "recharge") compare(where, name, expected, holder->get_fireRate());
          if (name == "damage") compare(where, name, expected, holder->get_damage());
        }
        holder->dispose();
      }
      // The chain of levels, the first one at index 1.
      std::vector<std::shared_ptr<ActorDef>> chain{nullptr, first};
      // Guards against a chain that leads back into itself: with A to B to A the second A is
      // refused, and the chain ends as null, A, B.
      std::set<std::string> seen{id};
      for (auto level = first;;) {
        const ActorDef::ActorRefs* next = level->getActorsRefs("transformTo");
        // The level's first "transformTo" reference leads on; further ones are not followed. A
        // missing or empty list marks the last level.
        if (next == nullptr || next->empty() || !next->front()) break;
        level = db.getActorTypeDef(next->front()->name, next->front()->subName);
        if (!level || !seen.insert(level->subName).second) break;
        chain.push_back(level);
      }
      // A seized record's range that starts within the normal record's
      // priced steps counts on after them (the lighthouse's fire lamps
      // "1-3" follow its three broken lamps: steps 4 to 6); one that starts
      // after them names the steps themselves (the tavern's "4-6").
      int lastNormalStep = 0;
      // "normal" must come before "seized", since the seized steps are counted on from the last
      // normal one.
      for (const char* state : {"normal", "seized"}) {
        if (!row.contains(state)) continue;
        const bool seized = std::string_view(state) == "seized";
        for (const Json& ability : row[state].value("ability", Json::array())) {
          std::optional<PricedSteps> steps = pricedSteps(ability.get<std::string>(), prices);
          if (!steps) continue;
          // With normal steps up to 3, a seized "1-3" starts at or before 3 and becomes 4 to 6,
          // while "4-6" starts after it and stays.
          if (seized && steps->from <= lastNormalStep) {
            steps->from += lastNormalStep;
            steps->to += lastNormalStep;
          }
          // Seized abilities do not raise the mark, so several of them are shifted by the same
          // number of steps.
          if (!seized) lastNormalStep = std::max(lastNormalStep, steps->to);
          checkSteps(where, *steps, chain);
        }
      }
    }
  }

  // The seize steps "from" to "to" of a priced ability ("Name_a-b", "Name_a")
  // with the price of each.
  struct PricedSteps {
    // The part before the underscore, which is also the key in the price table.
    std::string name;
    // First and last step, both included; 1 is the building's first level.
    int from = 0;
    int to = 0;
    // The price of one step, the same for each step of the range, in the resource given below.
    double cost = 0;
    // The number of the resource, held as a double because it is compared with a parameter value.
    double resource = 0;
  };

  // "Name_2-4" gives the name "Name" and steps 2 to 4, "Name_3" gives 3 to 3. None when there is
  // no underscore, when the name has no price or when the steps are not numbers: such an ability
  // is not checked.
  static std::optional<PricedSteps> pricedSteps(const std::string& ability, const Json& prices) {
    const std::size_t cut = ability.find('_');
    if (cut == std::string::npos || !prices.contains(ability.substr(0, cut))) return std::nullopt;
    PricedSteps steps;
    steps.name = ability.substr(0, cut);
    const Json& price = prices[steps.name];
    // A price in mana goes before one in gold, and the same choice sets both the amount and the
    // resource.
    const bool mana = price.contains("manaCost");
    steps.cost = price[mana ? "manaCost" : "goldCost"].get<double>();
    steps.resource = static_cast<double>(mana ? veltmark::tdengine::GameResource::MANA
                                              : veltmark::tdengine::GameResource::GOLD);
    const std::string range = ability.substr(cut + 1);
    const std::size_t dash = range.find('-');
    try {
      // Without a dash the cut takes the whole text, so one line serves both forms. std::stoi
      // throws on text without a number and on one out of range, and both end in none.
      steps.from = std::stoi(range.substr(0, dash));
      steps.to = dash == std::string::npos ? steps.from : std::stoi(range.substr(dash + 1));
    } catch (const std::exception&) {
      return std::nullopt;
    }
    return steps;
  }

  void checkSteps(const std::string& where, const PricedSteps& steps,
                  const std::vector<std::shared_ptr<ActorDef>>& chain) {
    // Starts at 1 at the lowest, because index 0 of the chain is a null placeholder that must not
    // be dereferenced.
    for (int step = std::max(steps.from, 1); step <= steps.to; ++step) {
      // The chain has one entry more than the building has levels. With three levels and steps 4
      // to 6, step 4 meets a size of 4: it is reported and the loop ends, so 5 and 6 add no faults
      // of their own.
      if (static_cast<std::size_t>(step) >= chain.size()) {
        fault(ACTORS, where, quote(steps.name) + NO_STEP + std::to_string(step));
        break;
      }
      const ActorDef& level = *chain[static_cast<std::size_t>(step)];
      const std::string levelWhere = where + ", step " + std::to_string(step) + " (" + quote(level.subName) +
                                     ") of " + quote(steps.name);
      compareAt(levelWhere, "siezeCost", steps.cost, parameterValue(level, "siezeCost"));
      compareAt(levelWhere, "siezeResourceId", steps.resource, parameterValue(level, "siezeResourceId"));
    }
  }

  // Like compare, but for a parameter that may be absent: a priced step must have its cost and its
  // resource, so a missing one is a fault and is not taken as 0.
  void compareAt(const std::string& where, const std::string& field, double expected,
                 std::optional<double> actual) {
    if (!actual) {
      fault(ACTORS, where, quote(field) + " is missing, the encyclopedia says " + number(expected));
    } else if (!same(*actual, expected)) {
      mismatch(where, field, expected, *actual);
    }
  }

  // ---- the world and the mission's rules ------------------------------------

  void buildWorld(std::map<std::string, std::shared_ptr<XmlDocument>>& documents,
                  const std::shared_ptr<veltmark::tdengine::map::MapDefinition>& mapDef,
                  const std::shared_ptr<veltmark::tdengine::spawner::SpawnerDef>& spawnerDef,
                  const ActorsDataBase& db) {
    // The least a mission needs to be created: the parsed map and spawners, the first level by
    // day, and empty restrictions, bonuses, badges and currency.
    auto def = std::make_shared<mission::MissionDef>();
    def->mapDef = mapDef;
    def->spawnerDef = spawnerDef;
    def->levelIndex = 0;
    def->regim = "day";
    def->missionRestrictions = veltmark::core::create<metagame::MissionRestrictions>();
    def->playerBonuses = std::make_shared<metagame::PlayerBonuses>();
    def->badges = std::make_shared<badges::Badges>();
    def->premiumCurrency = std::make_shared<purchases::PremiumCurrency>();

    std::shared_ptr<mission::Mission> world;
    try {
      world = mission::Mission::create(def, *documents[ACTORS], *documents[ACTORS_MAP_OBJECTS],
                                       *documents[SPELLS]);
    } catch (const std::exception& error) {
      // Creation reads the three documents together, so the fault names all of them; the message
      // tells what went wrong.
      fault(std::string(ACTORS) + ", " + ACTORS_MAP_OBJECTS + ", " + SPELLS, "",
            WORLD_NOT_BUILT + std::string(error.what()));
      return;
    }
    // The three checks share this one world and dispose the actors they make. The settings come
    // last, because loading them changes the world.
    checkInstances(*world, db);
    checkTowers(*world, db);
    checkBuildings(*world, db);
    if (documents[MISSION_SETTINGS]) checkSettings(*world, *documents[MISSION_SETTINGS], *documents[SPELLS]);
    // The world goes before the restrictions its definition holds.
    world->dispose();
    def->missionRestrictions->dispose();
  }

  void checkSettings(mission::Mission& world, const XmlDocument& settings, const XmlDocument& spells) {
    try {
      // The prices asked for below come from these settings, so they have to be loaded first; when
      // that fails the rest would report nothing useful.
      world.loadSettings(settings);
    } catch (const std::exception& error) {
      fault(MISSION_SETTINGS, "", error.what());
      return;
    }
    // The grand spells are the first three of the spells file; the others
    // are power-ups with prices of their own.
    int index = 0;
    for (const XmlElement& spell : spells.root().children()) {
      if (index++ >= 3) break;
      const std::string name = spell.attributeText("name");
      // A negative cost stands for a spell without a price; 0 passes as a price.
      if (world.getSpellCost(name) < 0)
        fault(MISSION_SETTINGS, "spellCosts", SPELL_UNPRICED + name + SPELL_UNPRICED_TAIL);
    }
    const XmlElement timer = settings.root().firstChild("resIncomeTimer");
    const std::optional<double> period = timer ? timer.attributeNumber("value") : std::nullopt;
    // Written as not above 0, rather than as 0 or less, so that NaN is refused too. A missing
    // timer or value gives the same fault.
    if (!period || !(*period > 0)) fault(MISSION_SETTINGS, "resIncomeTimer", INCOME_PERIOD);
  }

  // ---- map definition and map picture ---------------------------------------

  void checkPathLayers(const XmlDocument& document, const veltmark::tdengine::map::MapDefinition& mapDef) {
    walkLayers(document.root(), document.root().name(), mapDef);
  }

  // Visits the whole tree, as a path layer can be named at any depth. An absent or empty
  // "pathLayerId" names no layer and is fine.
  void walkLayers(const XmlElement& element, const std::string& path,
                  const veltmark::tdengine::map::MapDefinition& mapDef) {
    for (const XmlElement& child : element.children()) {
      std::string childPath = path + "/" + child.name();
      // The id tells apart elements of the same name, as in "map/paths/path[3]".
      if (const auto id = child.attribute("id")) childPath += "[" + *id + "]";
      if (const auto layer = child.attribute("pathLayerId");
          layer && !layer->empty() && !mapDef.hasPathLayer(*layer))
        fault(MAP_DEFINITION, childPath, UNDECLARED_LAYER + *layer + UNDECLARED_LAYER_TAIL);
      walkLayers(child, childPath, mapDef);
    }
  }

  // Checks that the art the map settings name is in an atlas and of the right kind. If the
  // catalogue cannot be read or parsed, that one fault is reported instead of one for each
  // picture.
  void checkArt(const XmlDocument& settings) {
    std::ifstream in(m_options.artCatalogue, std::ios::binary);
    if (!in) {
      fault(ART_CATALOGUE, m_options.artCatalogue, "cannot be read");
      return;
    }
    tools::atlasgen::IdTables tables;
    // The parser needs the code's image ids to resolve the names written in the catalogue, so the
    // table is filled before it is called.
    for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
    // One id can have several entries, in one atlas or in more, so its kinds are gathered in a
    // set.
    std::map<std::string, std::set<tools::atlasgen::ArtKind>> kinds;
    try {
      const auto catalogue =
          tools::atlasgen::parseArtCatalogue(std::string(std::istreambuf_iterator<char>(in), {}), tables);
      for (const auto& atlas : catalogue.atlases) {
        for (const auto& entry : atlas.entries) kinds[entry.id].insert(entry.kind);
      }
    } catch (const std::exception& error) {
      fault(ART_CATALOGUE, m_options.artCatalogue, error.what());
      return;
    }
    for (const XmlElement& setting : settings.root().children("setting")) {
      std::vector<mission::MapView::SettingArt> settingArt;
      try {
        settingArt = mission::MapView::getSettingArt(setting);
      } catch (const std::exception& error) {
        fault(MAP_VIEW_SETTINGS, "", error.what());  // the message names the setting
        continue;
      }
      for (const mission::MapView::SettingArt& art : settingArt) {
        const std::string where = "setting " + quote(setting.attributeText("name")) + " " + art.path;
        const auto found = kinds.find(art.id);
        if (found == kinds.end()) {
          fault(MAP_VIEW_SETTINGS, where, "\"" + art.id + ART_MISSING);
          continue;
        }
        const bool asPicture = found->second.contains(tools::atlasgen::ArtKind::Picture);
        // True when the set holds a kind other than Picture: {Picture} gives 1 > 1, which is
        // false, while a set with one other kind gives 1 > 0 and both together give 2 > 1.
        const bool asAnimation = found->second.size() > (asPicture ? 1u : 0u);
        // An id that has both kinds satisfies either use.
        if (art.animation ? !asAnimation : !asPicture)
          fault(MAP_VIEW_SETTINGS, where,
                "\"" + art.id + ART_WRONG_KIND + (art.animation ? "an animation" : "a picture"));
      }
    }
  }

  std::string m_folder;
  // Held by reference: the options must outlive the checker.
  const CheckOptions& m_options;
  std::vector<Fault> m_faults;
  // Addresses of references already checked, used for identity alone. They mean something just
  // while run's database lives.
  std::set<const ActorReference*> m_checkedReferences;
};

}  // namespace

// For example: Actors.xml: actor "unit" / "orc": "hp" is 90, the encyclopedia says 100. Without a
// place it is the file and the message alone.
std::string Fault::text() const { return file + (where.empty() ? "" : ": " + where) + ": " + what; }

// Lists each name with its kind and the table it comes from, the form in which checkVocabulary
// looks it up and reports it. A name in several tables is listed several times; the duplicates are
// dropped there.
std::vector<WantedName> codeVocabulary() {
  std::vector<WantedName> names;
  for (const media::SoundConst::KeyedNames& table : media::SoundConst::keyedNames()) {
    for (const std::string& name : table.names)
      names.push_back({name, table.kind, "sound table " + table.table});
  }
  // Kept in a variable because items() refers to the object it is called on; a temporary could be
  // gone before the loop has run.
  const Json units = data::grimoralia::UnitStats::getData();
  for (const auto& [id, row] : units.items()) {
    // This row is left out, so the database is not asked for a unit of that name.
    if (id != "theDwarfKings") names.push_back({id, TowerDefenseWorld::UNIT_TYPE, "encyclopedia units"});
  }
  const Json towers = data::grimoralia::TowersStats::getData();
  for (const auto& [id, row] : towers.items())
    names.push_back({id, TowerDefenseWorld::TOWER_TYPE, "encyclopedia towers"});
  const Json buildings = data::grimoralia::BuildingStats::getData();
  for (const auto& [id, row] : buildings.items())
    names.push_back({id, TowerDefenseWorld::BUILDING_TYPE, "encyclopedia buildings"});
  return names;
}

// Answers an empty list when nothing is wrong. Problems in the files come back as faults and not
// as exceptions.
std::vector<Fault> checkContent(const std::string& defsFolder, const CheckOptions& options) {
  // Made actors may ask for sounds: keep the media silent while checking.
  media::MediaLock::bind([] { return true; });
  std::vector<Fault> faults;
  try {
    // Catching here also makes sure that the media lock below is released. After an exception the
    // answer holds just the "check stopped" fault, as the checker and its own list are gone.
    faults = Checker(defsFolder, options).run();
  } catch (const std::exception& error) {
    faults.push_back({defsFolder, "", std::string("check stopped: ") + error.what()});
  }
  // The empty callback takes the lock away again; without it the process would stay silent after
  // the check.
  media::MediaLock::bind({});
  return faults;
}

}  // namespace contentcheck
