// The content checker over a small valid set of definition files (base/, the
// mission fixture level with the encyclopedia's numbers on the few types
// that have a row, and three levels in base/maps/) and over copies of it
// with one seeded fault each
// (faults/<name>.txt: the file, then the text to replace between "<<<<" and
// "====" and its replacement up to ">>>>").
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "actorview/BuildingViewBuilder.h"
#include "actorview/ItemView.h"
#include "actorview/TopDownActorViewBuilder.h"
#include "contentcheck/ContentCheck.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

namespace fs = std::filesystem;
using contentcheck::Fault;

const fs::path FIXTURES = VELTMARK_CONTENT_FIXTURES;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The code's names that the base set provides under any kind: the checks of
// the kind stay real, and a copy that loses one of them must be told.
std::vector<contentcheck::WantedName> baseVocabulary() {
  const auto document = veltmark::xml::XmlDocument::load((FIXTURES / "base" / "Actors.xml").string());
  veltmark::actor::database::ActorsDataBase db;
  db.parseXml(*document);
  std::vector<contentcheck::WantedName> kept;
  for (const contentcheck::WantedName& wanted : contentcheck::codeVocabulary()) {
    bool found = db.getPropertyDef(wanted.name) != nullptr;
    for (const auto& [name, subTypes] : db.get_actorTypeDefs())
      found = found || subTypes.contains(wanted.name);
    if (found) kept.push_back(wanted);
  }
  return kept;
}

contentcheck::CheckOptions options() {
  contentcheck::CheckOptions result;
  result.vocabulary = baseVocabulary();
  result.artCatalogue = VELTMARK_ART_CATALOGUE;
  return result;
}

std::vector<std::string> texts(const std::vector<Fault>& faults) {
  std::vector<std::string> result;
  for (const Fault& fault : faults) result.push_back(fault.text());
  return result;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string result;
  for (const std::string& line : lines) result += line + "\n";
  return result;
}

// A fresh copy of the base set in a folder of the test's own.
class ContentCheckFolder {
 public:
  explicit ContentCheckFolder(const std::string& name)
      : m_path(fs::temp_directory_path() / ("contentcheck_" + std::to_string(::getpid()) + "_" + name)) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
    fs::copy(FIXTURES / "base", m_path, fs::copy_options::recursive);
  }
  ~ContentCheckFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  ContentCheckFolder(const ContentCheckFolder&) = delete;
  ContentCheckFolder& operator=(const ContentCheckFolder&) = delete;

  // Applies faults/<name>.txt; false when the edit does not fit the base once.
  bool seed(const std::string& name) {
    std::istringstream in(readFile(FIXTURES / "faults" / (name + ".txt")));
    std::string file;
    std::getline(in, file);
    std::string line;
    std::string from;
    std::string to;
    std::string* part = nullptr;
    while (std::getline(in, line)) {
      if (line == "<<<<") {
        part = &from;
      } else if (line == "====") {
        part = &to;
      } else if (line == ">>>>") {
        part = nullptr;
      } else if (part != nullptr) {
        *part += line + "\n";
      }
    }
    std::string text = readFile(m_path / file);
    const std::size_t at = text.find(from);
    if (from.empty() || at == std::string::npos || text.find(from, at + 1) != std::string::npos) return false;
    text.replace(at, from.size(), to);
    std::ofstream(m_path / file, std::ios::binary | std::ios::trunc) << text;
    return true;
  }

  std::string path() const { return m_path.string(); }

 private:
  fs::path m_path;
};

TEST(ContentCheck, TheBaseSetHasNoFault) {
  const ContentCheckFolder folder("base");
  EXPECT_EQ(joined(texts(contentcheck::checkContent(folder.path(), options()))), "");
}

TEST(ContentCheck, TheBaseVocabularyHoldsSoundFacadeNames) {
  const auto vocabulary = baseVocabulary();
  EXPECT_TRUE(std::any_of(vocabulary.begin(), vocabulary.end(), [](const contentcheck::WantedName& wanted) {
    return wanted.name == "treasureChest" && wanted.source.starts_with("sound table");
  }));
}

struct SeededFault {
  const char* name;
  const char* message;
};

const SeededFault SEEDED_FAULTS[] = {
    {"unknownDropActor",
     "Actors.xml: actor \"unit\": \"drop\" names \"item\" / \"manaFlask\", which is not a type"},
    {"missingRequiredParameter",
     "Actors.xml: Actor type \"building\" subtype \"sacredStoneBuilding\": missing parameter "
     "\"startSpawnDelay\""},
    {"unpricedSpell", "MissionSettings.xml: spellCosts: the grand spell \"meteorSpell\" has no price"},
    {"incomePeriodZero", "MissionSettings.xml: resIncomeTimer attribute value must be greater than 0"},
    // Numbers are read whole, and a parameter's default lies within its range.
    {"goldNotWhole", "MissionSettings.xml: gold attribute defaultValue is not a number: \"42x0\""},
    {"incomePeriodNotWhole", "MissionSettings.xml: resIncomeTimer attribute value is not a number: \"5s\""},
    {"hpOverItsRange",
     "Actors.xml: parameter attribute defaultValue is not from 0 to 30: \"99999999999999999999\""},
    {"durationNotWhole", "Actors.xml: active attribute duration is not a number: \"1.5.0\""},
    {"dropChanceWord", "Actors.xml: actorReference attribute dropChance is not a number: \"abc\""},
    {"scatterChanceNotWhole",
     "MapViewSettings.xml: MapViewSettings.xml, setting \"default\": scatter: item \"MapScatterTuft1\" has "
     "no number for its chance: \"0.1x\""},
    {"wallVariantsNotWhole",
     "MapViewSettings.xml: MapViewSettings.xml, setting \"default\": south has no count of 1 to 9 in its "
     "variants: \"3x\""},
    {"itemWithoutActive",
     "Actors.xml: Actor type \"item\" subtype \"goldCoin\": missing parameter \"active\""},
    {"towerRangeDiffers",
     "Actors.xml: actor \"tower\" / \"snipersDenTower\": \"range\" is 6, the encyclopedia says 5"},
    {"buildingStepPricedWrong",
     "Actors.xml: actor \"building\" / \"sacredStoneBuilding\", step 1 (\"sacredStoneBuilding\") of "
     "\"BreakStone\": \"siezeCost\" is 120, the encyclopedia says 150"},
    {"artIdNotInCatalogue",
     "MapViewSettings.xml: setting \"default\" groundTile: \"MapMeadow\" is in no atlas"},
    {"soundFacadeNameMissing", "Actors.xml: sound table ITEM_PICKED_UP: no item \"treasureChest\""},
    {"readerError", "Actors.xml: XML element 'actor' has no attribute 'name'"},
    {"undeclaredPathLayer", "names the path layer \"baseFlyng\", which is not declared"},
    {"unsendableUnit",
     "SpawnerDefs.xml: actor \"unit\" / \"bird\": sent by \"spawnerDefs\", has no difficulty above 0"},
    {"unknownChampion",
     "SpawnerDefs.xml: spawners/champions/champion: the row names \"unit\" / \"paladn\", which is not a "
     "type"},
    {"wrongReferenceClass",
     "Actors.xml: actor \"tower\" / \"orcTower2\": \"upgradeTo\" names \"unit\" / \"knight\", which is not a "
     "tower"},
    {"blockedRoad", "maps/Map_1.xml: entrance (0, 16) reaches no cave exit on layer base"},
    {"gemOnUpland", "maps/Map_1.xml: gem 2 lies on a tile that layer gems cannot pass"},
    {"entranceInsideMap", "maps/Map_1.xml: entrance (4, 16) lies inside the map, not on its edge"},
    {"unitOneWaveEarly",
     "maps/Enemies_2.xml: knight first appears in wave 5; the schedule opens it at mission 2 wave 6"},
    {"bossWaveMissing",
     "maps/Enemies_15.xml: bossWaves: the last wave (35) brings no boss; a boss level ends with its boss "
     "wave"},
    {"endlessLevel", "maps/Enemies_1.xml: wavesNumber: addPortion is 2, so the level never ends"},
    {"championNotAlone",
     "maps/Enemies_1.xml: wave 1 brings the champion paladin with 3 more units; a champion comes alone"},
    {"difficultyFalls",
     "maps/Enemies_2.xml: the mean enemy hit points per wave fall from 137.5 (level 1) to 87.0833"},
    {"tutorialSpotTaken",
     "maps/Map_1.xml: no first tower may stand with its centre on the tutorial spot (8, 11)"},
    {"forestOnRoad",
     "maps/Map_1.xml: the forest at (5, 15) stands on the road at (5, 15); scenery stands on upland"},
    {"forestOnBuildingSite",
     "maps/Map_1.xml: the forest at (11, 11) covers the site of the sacredStone at (10, 10)"},
    {"forestOnTutorialSpot", "maps/Map_1.xml: the forest at (9, 9) covers the tutorial spot (9, 9)"},
    {"hugeWaveCount", "maps/Enemies_1.xml: wavesNumber: the level has 100000000 waves, not 8"},
    {"entranceOffTheMap", "maps/Map_1.xml: Tile is out of the map"},
    {"plainPond",
     "maps/Map_1.xml: the hole at (20, 3) to (22, 5) is a plain rectangle of 3 x 3 tiles; its borders must "
     "step"},
    {"mapReaderError",
     "maps/Map_1.xml: Map fixture1: defaultTile names tile type meadow, which the map definition does not "
     "hold"},
};

TEST(ContentCheck, EverySeededFaultIsReportedWithItsMessage) {
  for (const SeededFault& seeded : SEEDED_FAULTS) {
    SCOPED_TRACE(seeded.name);
    ContentCheckFolder folder(seeded.name);
    ASSERT_TRUE(folder.seed(seeded.name)) << "the edit does not fit the base set once";
    const std::vector<std::string> found = texts(contentcheck::checkContent(folder.path(), options()));
    EXPECT_TRUE(
        std::any_of(found.begin(), found.end(),
                    [&](const std::string& text) { return text.find(seeded.message) != std::string::npos; }))
        << "expected: " << seeded.message << "\nfound:\n"
        << joined(found);
  }
}

struct TerrainBlock {
  const char* kind;
  int left;
  int top;
  int right;
  int bottom;
};

struct ShapeCase {
  const char* name;
  std::vector<TerrainBlock> blocks;
  // The shape fault expected, or none.
  const char* message;
};

// Lays each case's terrain over the fixture level's grass (the later block
// wins a tile) and holds the faults whose text holds `marker` to the case's:
// one with its message, or none.
template <std::size_t N>
void expectShapeFaults(const std::string& prefix, const ShapeCase (&cases)[N], const std::string& marker) {
  for (const ShapeCase& shape : cases) {
    SCOPED_TRACE(shape.name);
    ContentCheckFolder folder(prefix + std::to_string(&shape - cases));
    const fs::path map = fs::path(folder.path()) / "maps" / "Map_1.xml";
    std::string text = readFile(map);
    std::string tiles;
    for (const TerrainBlock& block : shape.blocks) {
      for (int row = block.top; row <= block.bottom; ++row) {
        for (int col = block.left; col <= block.right; ++col)
          tiles += "<tile tileTypeId=\"" + std::string(block.kind) + "\" col=\"" + std::to_string(col) +
                   "\" row=\"" + std::to_string(row) + "\"/>\n";
      }
    }
    const std::size_t at = text.find("</tiles>");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, tiles);
    std::ofstream(map, std::ios::binary | std::ios::trunc) << text;
    std::vector<std::string> found;
    for (const std::string& fault : texts(contentcheck::checkContent(folder.path(), options()))) {
      if (fault.find(marker) != std::string::npos) found.push_back(fault);
    }
    if (shape.message == nullptr) {
      EXPECT_EQ(joined(found), "");
    } else {
      ASSERT_EQ(found.size(), 1U) << joined(found);
      EXPECT_NE(found.front().find(std::string("maps/Map_1.xml: ") + shape.message), std::string::npos)
          << found.front();
    }
  }
}

// Terrain laid over the fixture level's grass (the later block wins a tile):
// only a region that fills a rectangle of three by three or more is a
// block; a stepped shore, a thinner strip or a rectangle cut out of the
// grass by roads alone is not.
TEST(ContentCheck, APlainRectangleOfTerrainIsAFault) {
  const ShapeCase cases[] = {
      {"pond",
       {{"hole", 20, 3, 22, 5}},
       "the hole at (20, 3) to (22, 5) is a plain rectangle of 3 x 3 tiles"},
      {"rock field",
       {{"rock", 20, 3, 23, 5}},
       "the rock at (20, 3) to (23, 5) is a plain rectangle of 4 x 3 tiles"},
      {"snow across the top",
       {{"snow", 0, 0, 27, 2}},
       "the snow at (0, 0) to (27, 2) is a plain rectangle of 28 x 3 tiles"},
      {"pond with a stepped corner", {{"hole", 20, 3, 22, 5}, {"grass", 22, 5, 22, 5}}, nullptr},
      {"pond with a bay", {{"hole", 20, 3, 22, 5}, {"hole", 23, 4, 23, 4}}, nullptr},
      {"strip two tiles wide", {{"hole", 20, 3, 27, 4}}, nullptr},
      {"rock cut out by the road", {{"rock", 0, 18, 27, 22}}, nullptr},
  };
  expectShapeFaults("shape_", cases, "plain rectangle");
}

// A tile one tile thin between two other kinds of ground, for fewer than
// three tiles along, is a seam: a grass tile between the road and a pond, a
// road notch that units walk into between the grass and a pond. A bank of
// three or more, a sliver between two tiles of one kind and the road itself
// are not; nor is a sliver beside the pond that nothing walks on or builds
// on (a road notch under the grass, a walled tile; a grass tooth over the
// pond), which the map picture draws as the pond.
TEST(ContentCheck, ASliverOfGroundBetweenTwoOtherKindsIsAFault) {
  const ShapeCase cases[] = {
      {"grass between a pond and the road",
       {{"hole", 10, 12, 15, 14}, {"grass", 12, 14, 12, 14}},
       "the grass at (12, 14) is a sliver one tile thin between hole and road, 1 long"},
      {"two grass tiles between a pond and the road",
       {{"hole", 10, 12, 15, 14}, {"grass", 12, 14, 13, 14}},
       "the grass at (12, 14) is a sliver one tile thin between hole and road, 2 long"},
      {"a road notch beside the pond that units walk into",
       {{"hole", 10, 12, 15, 14}, {"road", 16, 13, 16, 14}},
       "the road at (16, 13) is a sliver one tile thin between hole and upland, 2 long"},
      {"a walled road notch under the grass", {{"hole", 10, 13, 15, 14}, {"road", 12, 13, 12, 13}}, nullptr},
      {"a grass tooth over the pond",
       {{"road", 20, 5, 21, 14}, {"hole", 16, 8, 19, 12}, {"grass", 19, 10, 19, 10}},
       nullptr},
      {"a bank three tiles long", {{"hole", 10, 12, 15, 14}, {"grass", 11, 14, 13, 14}}, nullptr},
      {"an island in the pond", {{"hole", 10, 11, 15, 14}, {"grass", 12, 12, 12, 12}}, nullptr},
  };
  expectShapeFaults("sliver_", cases, "sliver");
}

TEST(ContentCheck, AMissingOrBrokenFileIsAFaultNotACrash) {
  ContentCheckFolder folder("broken");
  fs::remove(fs::path(folder.path()) / "SpawnerDefs.xml");
  std::ofstream(fs::path(folder.path()) / "Spells.xml", std::ios::trunc) << "<spells><meteor";
  const std::string found = joined(texts(contentcheck::checkContent(folder.path(), options())));
  EXPECT_NE(found.find("SpawnerDefs.xml: does not load: "), std::string::npos) << found;
  EXPECT_NE(found.find("Spells.xml: does not load: "), std::string::npos) << found;
}

// A level's file that is missing or does not parse is named; so is every
// level without its files when the whole campaign is asked for.
TEST(ContentCheck, AMissingOrBrokenLevelFileIsAFault) {
  ContentCheckFolder folder("levels");
  const fs::path maps = fs::path(folder.path()) / "maps";
  fs::remove(maps / "Enemies_2.xml");
  std::ofstream(maps / "Map_15.xml", std::ios::trunc) << "<map><size";
  contentcheck::CheckOptions campaign = options();
  campaign.allLevels = true;
  const std::string found = joined(texts(contentcheck::checkContent(folder.path(), campaign)));
  for (const char* expected : {"maps/Enemies_2.xml: does not load: ", "maps/Map_15.xml: does not load: ",
                               "maps/Map_3.xml: does not load: ", "maps/Enemies_24.xml: does not load: "})
    EXPECT_NE(found.find(expected), std::string::npos) << expected << "\n" << found;
  EXPECT_EQ(found.find("maps/Map_1.xml"), std::string::npos) << found;
}

// The names the actor views' tables key on, read from the tables: each must
// be an actor of its kind. The keys are sub-name constants, so each is an
// actor of the file; what this adds is its kind, and the building levels the
// building table makes by appending a digit to a kind. The unit views' tables
// mix units and their guns and tell no kind: their constants alone vouch.
const char* const VIEW_NAMES_SOURCE = "actor views";

std::vector<contentcheck::WantedName> viewVocabulary() {
  using actorview::TopDownActorViewBuilder;
  std::vector<contentcheck::WantedName> names;
  const auto add = [&](std::string_view kind, std::string_view name) {
    names.push_back({std::string(name), std::string(kind), VIEW_NAMES_SOURCE});
  };
  for (const auto table : {TopDownActorViewBuilder::projectileArt(), TopDownActorViewBuilder::blastArt(),
                           TopDownActorViewBuilder::groundBlastArt()}) {
    for (const TopDownActorViewBuilder::ArtRow& row : table) {
      for (const char* name : row.subNames) add("projectile", name);
    }
  }
  for (const char* name : TopDownActorViewBuilder::gunSubNames()) add("gun", name);
  for (const actorview::ItemView::ItemArt& row : actorview::ItemView::itemArt()) add("item", row.subName);
  for (const actorview::BuildingViewBuilder::BuildingArt& row :
       actorview::BuildingViewBuilder::buildingArt()) {
    add("building", row.kind);
    for (std::size_t level = 2; level <= row.higher.size() + 1; ++level)
      add("building", std::string(row.kind) + std::to_string(level));
  }
  return names;
}

// The program checks the shipped files against the code's own tables; the
// views' names are checked here, by kind.
TEST(ContentCheck, TheShippedActorsHaveEveryViewName) {
  ASSERT_TRUE(fs::exists(fs::path(VELTMARK_DEFS_DIR) / "Actors.xml"));
  contentcheck::CheckOptions shipped;
  shipped.vocabulary = viewVocabulary();
  std::set<std::string> kinds;
  for (const contentcheck::WantedName& wanted : shipped.vocabulary) kinds.insert(wanted.kind);
  EXPECT_EQ(kinds, (std::set<std::string>{"building", "gun", "item", "projectile"}));
  shipped.artCatalogue = VELTMARK_ART_CATALOGUE;
  std::vector<std::string> missing;
  for (const Fault& fault : contentcheck::checkContent(VELTMARK_DEFS_DIR, shipped)) {
    if (fault.where == VIEW_NAMES_SOURCE) missing.push_back(fault.text());
  }
  EXPECT_EQ(joined(missing), "");
}

}  // namespace
