#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../veltmark/tdengine/actor/WorldFixture.h"
#include "media/MediaLock.h"
#include "spell/AddGoldSpell.h"
#include "spell/AddManaSpell.h"
#include "spell/ArmageddonSpell.h"
#include "spell/CutOutSpell.h"
#include "spell/GemsReturnSpell.h"
#include "spell/MeteorSpell.h"
#include "spell/SpellSupport.h"
#include "spell/TerrorSpell.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/xml/XmlElement.h"

// The world tests' world with the game's seven spells read from
// "Spells.xml" beside this file, and gold and mana kept as a mission keeps
// them; sounds are locked for the whole test.
namespace spell::testing {

using namespace veltmark::tdengine::testing;
using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;
using veltmark::tdengine::Gem;
using veltmark::tdengine::Projectile;
using veltmark::tdengine::TowerDefenseWorld;
using veltmark::tdengine::Unit;

inline std::string spellsText() {
  // Appended in place: GCC 12 takes the chain of + over a folder name of some
  // lengths for a copy out of bounds (-Warray-bounds) and stops the build.
  std::string path = VELTMARK_SPELL_FIXTURES;
  path += "/Spells.xml";
  std::ifstream file(path);
  if (!file) throw std::runtime_error("missing fixture Spells.xml");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class SpellWorld : public TestWorld {
 public:
  using TestWorld::TestWorld;

  // Loads the seven spells as the mission does, refusing a spell whose
  // reference lists do not fit the actor database.
  void loadSpells(const veltmark::xml::XmlDocument& spellsDocument) override {
    TowerDefenseWorld::loadSpells(spellsDocument);
    const auto elements = spell::support::spellElements(spellsDocument.root());
    add<MeteorSpell>(elements[0]);
    add<TerrorSpell>(elements[1]);
    add<CutOutSpell>(elements[2]);
    add<AddGoldSpell>(elements[3]);
    add<AddManaSpell>(elements[4]);
    add<ArmageddonSpell>(elements[5]);
    add<GemsReturnSpell>(elements[6]);
  }

  std::shared_ptr<Parameter> getGameResParamter(veltmark::tdengine::GameResource resource) override {
    if (!keepsResources) return TowerDefenseWorld::getGameResParamter(resource);
    if (resource == veltmark::tdengine::GameResource::GOLD) return gold;
    if (resource == veltmark::tdengine::GameResource::MANA) return mana;
    return nullptr;
  }

  template <class S>
  std::shared_ptr<S> spell(const std::string& name) const {
    return std::dynamic_pointer_cast<S>(getSpell(name));
  }

  // The first undisposed projectile of that subtype, or null.
  std::shared_ptr<Projectile> projectile(const std::string& kind, const std::string& subName) const {
    for (const auto& actor : getActors(kind, subName)) {
      if (auto found = std::dynamic_pointer_cast<Projectile>(actor)) return found;
    }
    return nullptr;
  }

  // A walker standing still at the point.
  std::shared_ptr<Unit> standingWalker(double x, double y) {
    auto unit = std::dynamic_pointer_cast<Unit>(createActor("unit", "walker"));
    if (!unit) throw std::runtime_error("no walker");
    unit->setPosition(x, y, 0);
    unit->getParameter("speed")->set_value(0);
    return unit;
  }

  static double hpOf(const Unit& unit) { return unit.getParameter("hp")->get_value(); }

  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += STEP) process(STEP);
  }

  static constexpr double STEP = 1.0 / 30;

  std::shared_ptr<Parameter> gold =
      std::make_shared<Parameter>(std::make_shared<ParameterDef>("gold", 0, 100000, 0));
  std::shared_ptr<Parameter> mana =
      std::make_shared<Parameter>(std::make_shared<ParameterDef>("mana", 0, 100, 0));
  bool keepsResources = true;

 private:
  template <class S>
  void add(const veltmark::xml::XmlElement& element) {
    std::shared_ptr<S> made = veltmark::core::create<S>();
    made->parseXml(element);
    std::vector<std::string> problems;
    made->checkActorsRefs(*get_dataBase(), problems);
    if (!problems.empty()) throw std::runtime_error(problems.front());
    made->signalActivated.addSlot(static_cast<TowerDefenseWorld*>(this),
                                  &TowerDefenseWorld::onSpellActivated);
    m_spells[made->get_name()] = made;
  }
};

struct SpellTexts : WorldTexts {
  SpellTexts() { spells = spellsText(); }
  std::string definition = fixtureText("MapDefinition.xml");
};

// Loaded with the fixture map, the spawn timer off.
inline std::shared_ptr<SpellWorld> makeSpellWorld(const SpellTexts& texts = {}) {
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*parseDocument(texts.spawnerDefs));
  std::shared_ptr<SpellWorld> world = veltmark::core::create<SpellWorld>(
      definitionFromText(texts.definition), spawnerDef, *parseDocument(texts.actors),
      *parseDocument(texts.actorsMapObjects));
  world->bindMissionKinds();
  world->init(*parseDocument(texts.spells));
  world->spawnTimerOn = false;
  world->loadMap(*parseDocument(texts.map), parseDocument(texts.enemies).get());
  return world;
}

// Keeps every sound off, as headless runs do.
class SoundsLocked {
 public:
  SoundsLocked() {
    media::MediaLock::bind([] { return true; });
  }
  ~SoundsLocked() { media::MediaLock::bind({}); }
  SoundsLocked(const SoundsLocked&) = delete;
  SoundsLocked& operator=(const SoundsLocked&) = delete;
};

// Disposes the world (its actors with it) at the end of a scope.
class SpellWorldScope {
 public:
  explicit SpellWorldScope(std::shared_ptr<SpellWorld> world) : m_world(std::move(world)) {}
  ~SpellWorldScope() {
    if (m_world) m_world->dispose();
  }
  SpellWorldScope(const SpellWorldScope&) = delete;
  SpellWorldScope& operator=(const SpellWorldScope&) = delete;
  SpellWorld* operator->() const { return m_world.get(); }
  SpellWorld* get() const { return m_world.get(); }

 private:
  std::shared_ptr<SpellWorld> m_world;
};

}  // namespace spell::testing
