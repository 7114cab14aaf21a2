// A walk over every art id that the screens, the HUD and the encyclopedia can
// ask the view manager for, gathered from the code itself rather than listed
// here: the picture id table, the art-name builders applied to every value
// they can be given (the actors, spells and encyclopedia categories of the
// game's definitions, the campaign's levels), and the art ids the code of the
// screens, the HUD and the encyclopedia names where it makes a picture,
// animation or button. Every one must be held by an atlas the build wrote;
// the case names each that is not, with where it comes from.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gui/Letter.h"
#include "gui/ScreenMap.h"
#include "gui/codes/SubtypeConverter.h"
#include "hud/item/AttackLineIcon.h"
#include "hud/item/RPSIcon.h"
#include "ids/IMG_ID.h"
#include "tools/ViewArt.h"

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(VELTMARK_ART_CATALOGUE).parent_path().parent_path();

// Art ids by where they were found.
using Walk = std::map<std::string, std::set<std::string>>;

// The sub-names of the actors of the given kinds ("unit", "tower",
// "building") that the game's actor database defines.
std::vector<std::string> actorSubNames(const std::set<std::string>& kinds) {
  pugi::xml_document actors;
  const fs::path file = SOURCE_ROOT / "data/defs/Actors.xml";
  EXPECT_TRUE(actors.load_file(file.c_str())) << file;
  std::set<std::string> names;
  for (const pugi::xpath_node& node : actors.select_nodes("//actor[@subName]")) {
    const pugi::xml_node actor = node.node();
    if (kinds.contains(actor.attribute("name").as_string()))
      names.insert(actor.attribute("subName").as_string());
  }
  return {names.begin(), names.end()};
}

// The names of the spells of the game's spells file.
std::vector<std::string> spellNames() {
  pugi::xml_document spells;
  const fs::path file = SOURCE_ROOT / "data/defs/Spells.xml";
  EXPECT_TRUE(spells.load_file(file.c_str())) << file;
  std::vector<std::string> names;
  for (const pugi::xml_node& spell : spells.document_element().children())
    if (spell.attribute("name")) names.emplace_back(spell.attribute("name").as_string());
  return names;
}

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The art ids named whole as text where the code of a folder makes a
// picture, an animation or a button of them (a text that a name is built
// on, "Tab" + number, is no id): create(Bitmap|Animation)("Id"...),
// createButtonVM(..., "Id", ...) with its four faces, and "Id" + suffix()
// (the device's "Class" ending).
void namedInCode(const fs::path& folder, Walk& walk) {
  static const std::regex picture(R"re(create(?:Bitmap|Animation)\(\s*"([A-Za-z0-9_]+)"\s*[,)])re");
  static const std::regex either(
      R"re(create(?:Bitmap|Animation)\(\s*[^;"()]*\?\s*"([A-Za-z0-9_]+)"\s*:\s*"([A-Za-z0-9_]+)"\s*[,)])re");
  static const std::regex button(R"re(createButtonVM\([^;"]*"([A-Za-z0-9_]+)")re");
  static const std::regex classed(R"re("([A-Za-z0-9_]+)"\s*\+\s*suffix\(\))re");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string text = readWhole(entry.path());
    const std::string from = fs::relative(entry.path(), SOURCE_ROOT).string();
    for (std::sregex_iterator it(text.begin(), text.end(), picture), end; it != end; ++it)
      walk[from].insert((*it)[1].str());
    for (std::sregex_iterator it(text.begin(), text.end(), either), end; it != end; ++it)
      walk[from].insert({(*it)[1].str(), (*it)[2].str()});
    for (std::sregex_iterator it(text.begin(), text.end(), button), end; it != end; ++it)
      for (const char* face : {"_up", "_down", "_over", "_disabled"})
        walk[from].insert((*it)[1].str() + face);
    for (std::sregex_iterator it(text.begin(), text.end(), classed), end; it != end; ++it)
      walk[from].insert((*it)[1].str() + "Class");
  }
}

Walk walkTheArtIds() {
  Walk walk;
  for (const auto& entry : ids::IMG_ID::ALL) walk["the picture id table"].insert(std::string(entry.value));

  for (int level = 0; level < gui::ScreenMap::LEVEL_COUNT; ++level) {
    const std::string& flag = gui::ScreenMap::m_flagNames[static_cast<std::size_t>(level)];
    walk["the campaign map's flags"].insert(
        {flag, flag + "_over", gui::ScreenMap::m_flagAppearNames[static_cast<std::size_t>(level)]});
  }

  const std::vector<std::string> units = actorSubNames({"unit"});
  EXPECT_GT(units.size(), 40u);
  walk["the attack line's unit icons"].insert(hud::item::AttackLineIcon::getUnitIconID(""));
  for (const std::string& unit : units)
    walk["the attack line's unit icons"].insert(hud::item::AttackLineIcon::getUnitIconID(unit));

  for (const std::string& spell : spellNames())
    walk["the right panel's spell icons"].insert(hud::item::RPSIcon::getIconViewID(spell));

  // The status panel shows the icon of any tower, building or unit selected.
  for (const std::string& name : actorSubNames({"unit", "tower", "building"}))
    walk["the status panel's icons"].insert(gui::SubtypeConverter::createIconName(name, "05", false));

  // A letter's back by the category of its entry code, and its icon.
  for (const char* code : {"a", "b", "c", "d", "e", "f"})
    walk["the letters' backs"].insert(gui::Letter::backArtOf(code));

  for (const char* folder : {"src/gui", "src/hud", "src/grimoralia", "src/tutorial"})
    namedInCode(SOURCE_ROOT / folder, walk);
  return walk;
}

TEST(ArtIdWalk, EveryArtIdTheScreensTheHudAndTheEncyclopediaCanAskForIsInABuiltAtlas) {
  const std::map<std::string, std::set<int>> held = view_art::atlasKinds();
  ASSERT_FALSE(held.empty());
  const Walk walk = walkTheArtIds();
  std::size_t asked = 0;
  std::string missing;
  for (const auto& [from, ids] : walk) {
    for (const std::string& id : ids) {
      ++asked;
      if (held.contains(id)) continue;
      // A value of the picture table may be the stem of a family the
      // catalogue's rule adds endings to ("Clip_Gem_" + "1" ... "9").
      if (from == "the picture id table") {
        const auto next = held.lower_bound(id);
        if (next != held.end() && next->first.starts_with(id)) continue;
      }
      missing += "\n  " + id + " (" + from + ")";
    }
  }
  EXPECT_GT(asked, 1000u) << "the walk found too few ids to be the whole";
  EXPECT_EQ(missing, "") << "art ids that no built atlas holds:";
}

// The walk finds what it should: the level window's and results' own art.
TEST(ArtIdWalk, TheWalkReachesTheLevelWindowAndTheResults) {
  const Walk walk = walkTheArtIds();
  std::set<std::string> all;
  for (const auto& [from, ids] : walk) all.insert(ids.begin(), ids.end());
  for (const char* id :
       {"LevelPreviewSetClass", "WndLevelPreviewFrame", "RatingAnimation", "RatingAnimationNightSuper",
        "LevelIconDayStar", "LevelIcon_12level_over", "Level24Appear", "ButtonClose_over"})
    EXPECT_TRUE(all.contains(id)) << id;
}

}  // namespace
