// The shipped rule files, "SpawnerDefs.xml", "Spells.xml" and
// "MissionSettings.xml", read by their real readers on the mission tests'
// fixture level, and the rules of the game those files must keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "badges/Badge.h"
#include "badges/Badges.h"
#include "data/InAppPurchaseConst.h"
#include "data/grimoralia/UnitStats.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/RACE_ID.h"
#include "ids/SPELL_ID.h"
#include "mission/Mission.h"
#include "mission/MissionFixture.h"
#include "support/TestSupport.h"
#include "text/TextRes.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace defs::rules_test {
namespace {

using mission::Mission;
using veltmark::actor::database::ActorReference;
using veltmark::tdengine::spawner::SpawnerDef;
using veltmark::xml::XmlDocument;
using veltmark::xml::XmlElement;

std::string defsPath(const std::string& file) {
  // Appended in place: GCC 12 takes the chain of + over a folder name of some
  // lengths for a copy out of bounds (-Warray-bounds) and stops the build.
  std::string path = VELTMARK_DEFS_DIR;
  path += '/';
  path += file;
  return path;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<XmlDocument> loadDefs(const std::string& file) {
  return veltmark::testing::parseDocument(readText(defsPath(file)));
}

ActorReference unitRef(const std::string& subName) { return ActorReference("unit", subName); }

// The enemies of the subtype table: its first group, from the chicken to
// the cook.
std::vector<std::string> enemySubNames() {
  std::vector<std::string> names;
  for (const ids::IdEntry& entry : ids::ACTOR_SUBTYPE_ID::ALL) {
    names.emplace_back(entry.value);
    if (names.back() == ids::ACTOR_SUBTYPE_ID::Cook) break;
  }
  return names;
}

// The sub-names a list of the spawner file names ("champions"/"champion").
std::vector<std::string> listedSubNames(const XmlDocument& document, const char* list, const char* entry) {
  std::vector<std::string> names;
  for (const XmlElement& element : document.root().firstChild(list).children(entry))
    names.push_back(element.attributeText("actorSubName"));
  return names;
}

// ---- Spawner definitions -------------------------------------------------

TEST(DefsSpawnerRules, EveryEnemyCostsAWaveSomething) {
  const std::shared_ptr<XmlDocument> document = loadDefs("SpawnerDefs.xml");
  SpawnerDef def;
  ASSERT_NO_THROW(def.getData(*document));

  const std::vector<std::string> enemies = enemySubNames();
  ASSERT_EQ(enemies.size(), 58u);
  for (const std::string& enemy : enemies) EXPECT_GT(def.getUnitDifficulty(unitRef(enemy)), 0) << enemy;
  // Nothing but enemies is priced.
  for (const XmlElement& unit : document->root().firstChild("units").children("unit")) {
    EXPECT_EQ(unit.attributeText("actorName"), "unit");
    EXPECT_NE(std::find(enemies.begin(), enemies.end(), unit.attributeText("actorSubName")), enemies.end())
        << unit.attributeText("actorSubName");
  }
}

TEST(DefsSpawnerRules, ChampionsAndBossesAreDistinctEncyclopediaUnits) {
  const std::shared_ptr<XmlDocument> document = loadDefs("SpawnerDefs.xml");
  SpawnerDef def;
  def.getData(*document);
  const nlohmann::json stats = data::grimoralia::UnitStats::getData();

  const std::vector<std::string> champions = listedSubNames(*document, "champions", "champion");
  const std::vector<std::string> bosses = listedSubNames(*document, "bosses", "boss");
  EXPECT_EQ(std::set<std::string>(champions.begin(), champions.end()).size(), 11u);
  EXPECT_EQ(std::set<std::string>(bosses.begin(), bosses.end()).size(), 10u);
  for (const std::string& champion : champions) {
    EXPECT_TRUE(def.isUnitType(champion, 1)) << champion;
    EXPECT_FALSE(def.isBoss(champion)) << champion;
    EXPECT_TRUE(stats.contains(champion)) << champion;
  }
  for (const std::string& boss : bosses) {
    EXPECT_TRUE(def.isUnitType(boss, 2)) << boss;
    EXPECT_TRUE(stats.contains(boss)) << boss;
  }
  // The dwarf king comes in three forms, each a boss of its own; the
  // encyclopedia's one entry for them is no unit a wave sends as a boss.
  for (const std::string& form :
       {ids::ACTOR_SUBTYPE_ID::TheDwarfKingKingMitril, ids::ACTOR_SUBTYPE_ID::TheDwarfKingKingBeer,
        ids::ACTOR_SUBTYPE_ID::TheDwarfKingKingMine})
    EXPECT_TRUE(def.isBoss(form)) << form;
  EXPECT_TRUE(def.isUnitType(ids::ACTOR_SUBTYPE_ID::Peasant, 0));
}

// ---- Texts that tell the rules ---------------------------------------------

// The first tip tells where towers stand: it names every ground the tower's
// footprint takes, so that a player who believes it builds everywhere the
// markers allow.
TEST(DefsTexts, TheTipOnWhereTowersStandNamesEveryGroundATowerTakes) {
  const std::shared_ptr<XmlDocument> document = loadDefs("MapDefinition.xml");
  std::vector<std::string> grounds;
  for (const XmlElement& object : document->root().firstChild("objects").children("object")) {
    if (object.attributeText("id") != "towerPlot") continue;
    for (const XmlElement& type :
         object.firstChild("options").firstChild("eligibleTiles").children("tileType"))
      grounds.push_back(type.attributeText("id"));
  }
  ASSERT_FALSE(grounds.empty());
  const std::string tip = text::TextRes::instance().BASICS_TIPS_1_TXT_2();
  for (const std::string& ground : grounds) EXPECT_NE(tip.find(ground), std::string::npos) << ground;
  EXPECT_EQ(tip.find("only"), std::string::npos) << tip;
}

// A boss badge names the boss it asks for, never its place in the campaign.
TEST(DefsTexts, EveryBossBadgeNamesItsBoss) {
  const std::shared_ptr<XmlDocument> document = loadDefs("SpawnerDefs.xml");
  std::vector<std::string> names;
  for (const std::string& boss : listedSubNames(*document, "bosses", "boss")) {
    // The last word of the name: "the Flagship" names the "Pirate Flagship".
    const std::string name = text::TextRes::getUnitName(boss);
    names.push_back(name.substr(name.find_last_of(' ') + 1));
  }
  const badges::Badges badges;
  int bossBadges = 0;
  for (const std::string& id : badges::Badges::BADGES_IDS) {
    if (id.rfind("BADGE_BOSS_", 0) != 0) continue;
    ++bossBadges;
    const std::shared_ptr<badges::Badge> badge = badges.getBadge(id);
    ASSERT_NE(badge, nullptr) << id;
    EXPECT_TRUE(std::any_of(
        names.begin(), names.end(),
        [&badge](const std::string& name) { return badge->description.find(name) != std::string::npos; }))
        << id << ": " << badge->description;
  }
  EXPECT_EQ(bossBadges, 8);
}

// ---- Mission settings ----------------------------------------------------

struct IncomeAccess : Mission {
  static void (Mission::*income())(double) { return &IncomeAccess::processStateBlock; }
};

class DefsMissionSettingsTest : public ::testing::Test {
 protected:
  Mission& start() { return fixture.start("day", {}, "maps/Map_1.xml", loadDefs("MissionSettings.xml")); }

  mission::test::MissionFixture fixture;
};

TEST_F(DefsMissionSettingsTest, LoadsWithEveryRacePricedAndFourUpgrades) {
  Mission& mission = start();
  for (const std::string& race : {ids::RACE_ID::Orcs, ids::RACE_ID::Undead, ids::RACE_ID::Demons})
    EXPECT_GT(mission.getTowerCost(race), 0) << race;
  for (const std::string& spell : {ids::SPELL_ID::Meteor, ids::SPELL_ID::Terror, ids::SPELL_ID::CutOut})
    EXPECT_GT(mission.getSpellCost(spell), 0) << spell;

  // Upgrades to ranks 2 to 5 are priced, and nothing beyond.
  const std::shared_ptr<veltmark::tdengine::Tower> tower = mission.buildTower("orcTower", 3, 3);
  ASSERT_NE(tower, nullptr);
  for (int rank = 2; rank <= 5; ++rank) EXPECT_GT(mission.getTowerUpgradeCost(rank, *tower), 0) << rank;
  EXPECT_EQ(mission.getTowerUpgradeCost(6, *tower), -1);
}

TEST_F(DefsMissionSettingsTest, IncomeComesEveryPeriodAboveZero) {
  // Read first: a period of 0 would keep the catch-up loop from ending.
  const double period = loadDefs("MissionSettings.xml")
                            ->root()
                            .firstChild("resIncomeTimer")
                            .attributeNumber("value")
                            .value_or(0);
  ASSERT_GT(period, 0);

  Mission& mission = start();
  mission.spawnTimerOn = true;
  (mission.*IncomeAccess::income())(0);
  EXPECT_DOUBLE_EQ(mission.get_incomeTime(), period);
}

// The first mission offers the orc den alone, and its tutorial wants three
// of them standing before the first wave.
TEST_F(DefsMissionSettingsTest, StartingGoldBuysThreeFirstTierOrcTowers) {
  Mission& mission = start();
  for (const auto& [col, row] : {std::pair{3, 9}, std::pair{7, 9}, std::pair{11, 9}})
    EXPECT_NE(mission.buildTower("orcTower", col, row), nullptr) << col << ", " << row;
  EXPECT_EQ(mission.getTowerCounter(ids::RACE_ID::Orcs), 3);
}

// The fifth wave comes at the earliest four wave periods after the timer
// started; the mana of the start and of the income until then pays a meteor.
TEST_F(DefsMissionSettingsTest, ManaPaysAMeteorByTheFifthWave) {
  Mission& mission = start();
  mission.spawnTimerOn = true;
  const int steps = static_cast<int>(4 * mission.get_spawnPeriod() / mission::test::MissionFixture::STEP);
  for (int i = 0; i < steps; ++i) (mission.*IncomeAccess::income())(mission::test::MissionFixture::STEP);
  EXPECT_GE(mission.get_mana(), mission.getSpellCost(ids::SPELL_ID::Meteor));
  EXPECT_TRUE(mission.activateSpell(ids::SPELL_ID::Meteor, 5, 5));
}

// ---- Spells --------------------------------------------------------------

// The fixture's actor file with the spells' actors it lacks (it has the
// meteor already), each of the kind its spell creates.
std::shared_ptr<XmlDocument> fixtureActorsWithSpellActors() {
  std::string text = readText(mission::test::fixturePath("Actors.xml"));
  const std::string end = "</actors>\n  </types>";
  const std::size_t at = text.find(end);
  if (at == std::string::npos) throw std::runtime_error("the fixture's actor types end elsewhere");
  // Each gun fires a projectile of its own list; the spells' own shots are
  // of a kind the fixture has no prototype for.
  text.insert(at, R"(  <actor name="projectile4" subName="terror"/>
      <actor name="projectile4" subName="gemReturn"/>
      <actor name="gun" subName="blizzardGun">
        <actorReferences><projectiles><actorReference name="projectile4" subName="terror"/></projectiles></actorReferences>
      </actor>
      <actor name="gun" subName="blizzardFreezeGun">
        <actorReferences><projectiles><actorReference name="projectile4" subName="terror"/></projectiles></actorReferences>
      </actor>
    )");
  const std::string prototypesEnd = "</actors>\n  </prototypes>";
  const std::size_t prototypesAt = text.find(prototypesEnd);
  if (prototypesAt == std::string::npos) throw std::runtime_error("the fixture's prototypes end elsewhere");
  text.insert(prototypesAt, R"(  <actor name="projectile4">
        <parameters><parameter parameterName="splashRadius"/></parameters>
      </actor>
    )");
  return veltmark::testing::parseDocument(text);
}

TEST(DefsSpells, EverySpellLoadsThroughTheMissionUnderItsName) {
  mission::test::MissionFixture fixture;
  mission::test::FixtureDataManager data;
  fixture.mission = Mission::create(fixture.makeDef(), *fixtureActorsWithSpellActors(),
                                    *data.createActorsMapObjects(), *loadDefs("Spells.xml"));
  Mission& mission = *fixture.mission;
  mission.loadSettings(*loadDefs("MissionSettings.xml"));
  mission.loadMap(*mission::test::loadFixture("maps/Map_1.xml"), data.createUnitSpawner(1).get());

  const std::vector<std::string> names = {ids::SPELL_ID::Meteor,
                                          ids::SPELL_ID::Terror,
                                          ids::SPELL_ID::CutOut,
                                          data::InAppPurchaseConst::POWERUP_MONEY,
                                          data::InAppPurchaseConst::POWERUP_MANA,
                                          data::InAppPurchaseConst::POWERUP_KILL,
                                          data::InAppPurchaseConst::POWERUP_GEMS};
  ASSERT_EQ(mission.get_spells().size(), names.size());
  for (const std::string& name : names) EXPECT_NE(mission.getSpell(name), nullptr) << name;

  // The power-ups answer to the dealer's names.
  const double gold = mission.get_gold();
  EXPECT_TRUE(mission.activatePowerUp(data::InAppPurchaseConst::POWERUP_MONEY));
  EXPECT_EQ(mission.get_gold(), gold + 1000);
  EXPECT_TRUE(mission.activatePowerUp(data::InAppPurchaseConst::POWERUP_MANA));
  EXPECT_EQ(mission.get_mana(), mission.get_manaMax());
}

}  // namespace
}  // namespace defs::rules_test
