// Every art id the encyclopedia screen can ask for lies in an atlas that the
// render layer drawing it loads: the ids it forms from its tables (shelf
// icons, sheet pictures, ability icons, tip icons) and the ids of its frame,
// tabs, buttons and in-mission window. The pictures have sizes that fit where
// the screen puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "data/LayoutTables.h"
#include "data/grimoralia/Abilities.h"
#include "data/grimoralia/BuildingStats.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "data/grimoralia/TowersStats.h"
#include "data/grimoralia/UnitStats.h"
#include "gui/codes/SubtypeConverter.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/SPELL_ID.h"
#include "tools/AtlasReader.h"
#include "tools/ViewArt.h"

namespace encyclopedia_art_test {

using gui::SubtypeConverter;
using nlohmann::json;
using tools::atlasgen::ArtCategory;
using tools::atlasgen::ArtEntry;

const std::set<std::string>& LOWER = view_art::GRIMORALIA_LOWER_LAYER;
const std::set<std::string>& UPPER = view_art::GRIMORALIA_UPPER_LAYER;

struct Box {
  double left, top, right, bottom;
  bool intersects(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// A picture put at (x, y) with its anchor there, scaled about that point.
Box placedAt(const ArtEntry& art, double x, double y, double scale = 1) {
  const double left = x - art.anchorX * scale, top = y - art.anchorY * scale;
  return {left, top, left + art.width * scale, top + art.height * scale};
}
Box placedAt(const ArtEntry& art, const json& point, double scale = 1) {
  return placedAt(art, point.at("x").get<double>(), point.at("y").get<double>(), scale);
}
Box textBox(const json& box, double dx = 0, double dy = 0) {
  const double x = box.at("textX").get<double>() + dx, y = box.at("textY").get<double>() + dy;
  return {x, y, x + box.at("textWidth").get<double>(), y + box.at("textHeight").get<double>()};
}

std::vector<std::string> names(const json& list) {
  std::vector<std::string> result;
  for (const json& entry : list) result.push_back(entry.at("name").get<std::string>());
  return result;
}

class EncyclopediaArt : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_catalogue = new tools::atlasgen::ArtCatalogue(view_art::artCatalogue());
    s_atlases = new std::map<std::string, atlas_reader::Atlas>();
    for (const char* name : {"scrgrimoralia", "scrgrimoralia1", "interface"})
      s_atlases->emplace(name, view_art::writtenAtlas(*s_catalogue, name));
  }
  static void TearDownTestSuite() {
    delete s_catalogue;
    delete s_atlases;
  }

  // The written atlases of a layer that hold the id.
  static std::set<std::string> holders(const std::string& id, const std::set<std::string>& layer) {
    std::set<std::string> found;
    for (const std::string& atlas : layer) {
      if (s_atlases->at(atlas).resources.contains(id)) found.insert(atlas);
    }
    return found;
  }
  static void expectOnLayer(const std::string& id, const std::set<std::string>& layer,
                            const std::string& why) {
    EXPECT_FALSE(holders(id, layer).empty()) << id << " (" << why << ") in none of the layer's atlases";
  }
  static const ArtEntry& entry(const std::string& id) {
    for (const auto& spec : s_catalogue->atlases) {
      for (const auto& art : spec.entries) {
        if (art.id == id) return art;
      }
    }
    throw std::out_of_range("no catalogue row for " + id);
  }

  static tools::atlasgen::ArtCatalogue* s_catalogue;
  static std::map<std::string, atlas_reader::Atlas>* s_atlases;
};

tools::atlasgen::ArtCatalogue* EncyclopediaArt::s_catalogue = nullptr;
std::map<std::string, atlas_reader::Atlas>* EncyclopediaArt::s_atlases = nullptr;

// The shelves (lower layer): an icon per tower, enemy, building, spell and
// item entry, standing inside its button's back, and an icon per tip.
TEST_F(EncyclopediaArt, EveryShelfIconTheListsFormIsOnTheLowerLayerInsideItsBack) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  std::vector<std::pair<std::string, std::string>> buttons;  // (icon, back)
  for (const auto& [race, back] :
       {std::pair{"orcs", "TowerBackOrcs"}, {"undead", "TowerBackUndead"}, {"demons", "TowerBackDemons"}}) {
    for (const std::string& name : names(content.at("towers").at(race)))
      buttons.emplace_back(SubtypeConverter::createIconName(name, "064"), back);
  }
  for (const json* list :
       {&content.at("/enemies/regular"_json_pointer), &content.at("/enemies/champions"_json_pointer),
        &content.at("/enemies/bosses"_json_pointer), &content.at("buildings"),
        &content.at("/drops/basic"_json_pointer), &content.at("/drops/resources"_json_pointer)}) {
    for (const json& e : *list) {
      buttons.emplace_back(SubtypeConverter::createIconName(e.at("name").get<std::string>(), "064"),
                           e.at("back").get<std::string>());
    }
  }
  for (const json& tip : content.at("tips"))
    buttons.emplace_back("tips_" + tip.at("name").get<std::string>(), tip.at("back").get<std::string>());

  ASSERT_FALSE(buttons.empty());
  for (const auto& [icon, back] : buttons) {
    SCOPED_TRACE(icon);
    expectOnLayer(icon, LOWER, "shelf button icon");
    const Box iconBox = placedAt(entry(icon), 0, 0), backBox = placedAt(entry(back), 0, 0);
    EXPECT_GE(iconBox.left, backBox.left);
    EXPECT_LE(iconBox.right, backBox.right);
    EXPECT_GE(iconBox.top, backBox.top);
    EXPECT_LE(iconBox.bottom, backBox.bottom);
  }
}

// The sheet (lower layer, in both modes) shows "icons_1_" of the entry it
// opens on: every shelf entry, every subtype name the mission's HUD may open
// the full screen on (its unit variants and spell actors too), every name an
// entry code of a tower, enemy, building, spell or item names (the
// in-mission window), and the seized buildings ("2" appended).
TEST_F(EncyclopediaArt, EverySheetPictureTheScreenCanAskForIsOnTheLowerLayer) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  const json units = data::grimoralia::UnitStats::getData();
  const json towers = data::grimoralia::TowersStats::getData();
  const json buildings = data::grimoralia::BuildingStats::getData();

  std::set<std::string> candidates;
  for (const json* list :
       {&content.at("/towers/orcs"_json_pointer), &content.at("/towers/undead"_json_pointer),
        &content.at("/towers/demons"_json_pointer), &content.at("/enemies/regular"_json_pointer),
        &content.at("/enemies/champions"_json_pointer), &content.at("/enemies/bosses"_json_pointer),
        &content.at("buildings"), &content.at("/drops/basic"_json_pointer),
        &content.at("/drops/resources"_json_pointer)}) {
    for (const std::string& name : names(*list)) candidates.insert(name);
  }
  for (const auto& id : ids::ACTOR_SUBTYPE_ID::ALL) candidates.insert(std::string(id.value));
  for (const std::string& spell : {ids::SPELL_ID::Meteor, ids::SPELL_ID::CutOut, ids::SPELL_ID::Terror})
    candidates.insert(spell);
  for (const json* table : {&units, &towers, &buildings}) {
    for (const auto& [name, record] : table->items()) candidates.insert(name);
  }

  std::set<std::string> sheetNames;
  for (const std::string& name : candidates) {
    const std::string category = SubtypeConverter::getTypeFromSubtype(name);
    if (category != SubtypeConverter::UNKNOWN && category != SubtypeConverter::BASICS_AND_TIPS)
      sheetNames.insert(name);
  }
  // Every code a letter, a group letter and a number up to 99 make.
  for (char letter = 'b'; letter <= 'f'; ++letter) {
    for (char group = 'a'; group <= 'c'; ++group) {
      for (int index = 0; index < 100; ++index) {
        const std::string name =
            SubtypeConverter::getSubType(std::string{letter, group} + std::to_string(index));
        if (!name.empty()) sheetNames.insert(name);
      }
    }
  }

  std::set<std::string> pictures;
  for (const std::string& name : sheetNames) pictures.insert(SubtypeConverter::createIconName(name, "1"));
  for (const auto& [name, record] : buildings.items()) {
    if (record.contains("seized")) pictures.insert(SubtypeConverter::createIconName(name + "2", "1"));
  }
  // The irregular ones: a unit variant, the dwarf king's forms folded, a
  // spell actor, the spell only a code names, a seized building.
  for (const char* id : {"icons_1_dwarfSoldier2", "icons_1_theDwarfKings", "icons_1_meteor",
                         "icons_1_cutOutSpell", "icons_1_tavern2", "icons_1_skull"})
    EXPECT_TRUE(pictures.contains(id)) << id;
  EXPECT_FALSE(pictures.contains("icons_1_theDwarfKingMine"));
  for (const std::string& id : pictures) expectOnLayer(id, LOWER, "sheet picture");

  // Where a sheet puts its picture (scaled by its form), clear of the
  // description, with the title's separator centred under the title.
  for (const char* form : {"wndLeft", "wndLeftSmall"}) {
    SCOPED_TRACE(form);
    const json& window = content.at("screen").at(form);
    const json& header = window.at("header");
    const double scale = window.at("scale").get<double>();
    for (const std::string& id : pictures) {
      EXPECT_FALSE(
          placedAt(entry(id), header.at("tower"), scale).intersects(textBox(header.at("txtDescription"))))
          << id;
    }
    const Box separator = placedAt(entry("TitleSeparator"), header.at("titleSeparator"));
    const Box title = textBox(header.at("txtTitle"));
    EXPECT_NEAR((separator.left + separator.right) / 2, (title.left + title.right) / 2, 10);
  }
}

// Every ability line of the statistics tables shows "abilities_" and its
// ability id, on the lower layer; the icon and the price pictures stand
// within their row.
TEST_F(EncyclopediaArt, EveryAbilityOfTheStatisticsTablesHasItsIconOnTheLowerLayer) {
  std::set<std::string> abilityIds;
  const auto addLines = [&](const json& lines) {
    for (const json& line : lines) {
      const std::string text = line.get<std::string>();
      abilityIds.insert(text.substr(0, text.find('_')));
    }
  };
  const json units = data::grimoralia::UnitStats::getData();
  const json towers = data::grimoralia::TowersStats::getData();
  const json buildings = data::grimoralia::BuildingStats::getData();
  for (const json* table : {&units, &towers}) {
    for (const auto& [name, record] : table->items()) addLines(record.at("ability"));
  }
  for (const auto& [name, record] : buildings.items()) {
    for (const char* state : {"normal", "seized"}) {
      if (record.contains(state)) addLines(record.at(state).at("ability"));
    }
  }
  const json costs = data::grimoralia::Abilities::getData();
  for (const auto& [id, cost] : costs.items())
    EXPECT_TRUE(abilityIds.contains(id)) << id << " is priced but unused";
  EXPECT_EQ(abilityIds.size(), 88u);
  for (const std::string& id : abilityIds) expectOnLayer("abilities_" + id, LOWER, "ability icon");

  const json rows =
      data::grimoralia::GrimoraliaData::getData().at("/iPad/screen/wndLeft/abilities"_json_pointer);
  const Box back = placedAt(entry(rows.at("/back/type"_json_pointer).get<std::string>()), rows.at("back"));
  const auto withinRow = [&](const Box& box) { return box.top >= back.top && box.bottom <= back.bottom; };
  for (const std::string& id : abilityIds)
    EXPECT_TRUE(withinRow(placedAt(entry("abilities_" + id), rows.at("icon"))));
  for (const char* price : {"AbilityManaCost", "AbilityGoldCost"}) {
    expectOnLayer(price, LOWER, "ability price");
    EXPECT_TRUE(withinRow(placedAt(entry(price), rows.at("cost")))) << price;
  }
}

// The fixed ids of the frame, the shelves, the tabs, the buttons and the
// in-mission window, on the layer that draws them, with the frames the
// screen plays.
TEST_F(EncyclopediaArt, TheFixedArtIsOnTheLayerThatDrawsIt) {
  const struct {
    std::string id;
    const std::set<std::string>* layer;
    std::size_t frames;
  } fixed[] = {
      {"ScreenGrimoraliaBack", &LOWER, 1},
      {"ScrollBarFore", &LOWER, 1},
      {"ScrollBarBack", &LOWER, 1},
      {"EmptyPixel", &LOWER, 1},
      {"grimoralia_right_panel_button_over", &LOWER, 1},
      {"ButtonBackQuestionMark", &LOWER, 1},
      {"ButtonBackLock", &LOWER, 1},
      {"TowerBackOrcs", &LOWER, 1},
      {"TowerBackUndead", &LOWER, 1},
      {"TowerBackDemons", &LOWER, 1},
      {"TitleSeparator", &LOWER, 1},
      {"GrimoraliaInGameBack", &LOWER, 1},
      {"backStripe_top", &UPPER, 1},
      {"Tab_over", &UPPER, 1},
      {"TabHitClass", &UPPER, 1},
      {"GrimoraliaButtonQuitHit", &UPPER, 1},
      // A click plays it from frame 2 round to frame 1.
      {"GrimoraliaSkullButton", &UPPER, 2},
      {"screen_decor_top", &UPPER, 1},
      {"screen_decor_bottom", &UPPER, 1},
      {"shtorka_down", &UPPER, 1},
      {"snorka_up", &UPPER, 1},
      {"GrimoraliaInGameWindowBottom", &UPPER, 1},
      {"GrimoraliaInGameBasicsBack", &UPPER, 1},
      {"GrimoraliaInGameBuildingBack", &UPPER, 1},
      {"GrimoraliaInGameItemBack", &UPPER, 1},
      {"GrimoraliaInGameEnemyBack", &UPPER, 1},
      {"GrimoraliaInGameSpellBack", &UPPER, 1},
      {"GrimoraliaInGameTowerBack", &UPPER, 1},
  };
  for (const auto& art : fixed) {
    expectOnLayer(art.id, *art.layer, "fixed");
    for (const std::string& atlas : holders(art.id, *art.layer)) {
      EXPECT_GE(std::max<std::size_t>(s_atlases->at(atlas).resources.at(art.id).frames.size(), 1), art.frames)
          << art.id << " in " << atlas;
    }
  }
  for (int tab = 1; tab <= 5; ++tab) {
    for (const char* face : {"_up", "_down"})
      expectOnLayer("Tab" + std::to_string(tab) + face, UPPER, "tab face");
  }
  const json layout = data::ScrGrimoralia::getData().at("iPad");
  for (const char* face : {"_up", "_down", "_over", "_disabled"}) {
    expectOnLayer(layout.at("/btnOk/type"_json_pointer).get<std::string>() + face, UPPER, "close button");
    expectOnLayer(layout.at("/btnOkInGame/type"_json_pointer).get<std::string>() + face, UPPER, "OK button");
  }

  // The back covers the screen; the origin marker is one see-through pixel.
  const ArtEntry& back = entry("ScreenGrimoraliaBack");
  EXPECT_EQ(std::vector<double>({double(back.width), double(back.height), back.anchorX, back.anchorY}),
            std::vector<double>({1024, 768, 0, 0}));
  EXPECT_EQ(entry("EmptyPixel").width, 1);
  EXPECT_EQ(entry("EmptyPixel").height, 1);
  for (const std::string& atlas : holders("EmptyPixel", LOWER)) {
    const atlas_reader::Atlas& sheet = s_atlases->at(atlas);
    const auto& tile =
        sheet.tiles.at(sheet.images.at(sheet.resources.at("EmptyPixel").frames.at(0).at(0)).tile);
    for (int y = tile.y; y < tile.y + tile.h; ++y) {
      for (int x = tile.x; x < tile.x + tile.w; ++x) EXPECT_EQ(sheet.sheet.pixel(x, y) & 0xFF, 0u) << atlas;
    }
  }
}

// Faces and backs fit where the screen puts them: the tabs side by side
// with their captions on them, the skull and the close button clear of
// them; lock faces and the highlight as large as the backs they replace or
// cover, the buttons of one shelf row apart; the scroll bars inside their
// strips and windows; the pieces drawn over the in-mission header text
// see-through where they cover it.
TEST_F(EncyclopediaArt, FacesAndBacksFitWhereTheScreenPutsThem) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  const json layout = data::ScrGrimoralia::getData().at("iPad");
  const json& tabs = content.at("tabs");
  const double tabX = tabs.at("/pos/x"_json_pointer).get<double>(),
               tabY = tabs.at("/pos/y"_json_pointer).get<double>();
  const double step = tabs.at("/step/x"_json_pointer).get<double>();
  std::vector<Box> tabBoxes;
  for (int tab = 1; tab <= 5; ++tab) {
    const double x = tabX + (tab - 1) * step;
    for (const char* face : {"_up", "_down"}) {
      const ArtEntry& art = entry("Tab" + std::to_string(tab) + face);
      const Box box = placedAt(art, x, tabY);
      EXPECT_LE(art.width, step) << art.id;
      for (const char* caption : {"txtCaptionUp", "txtCaptionDown"}) {
        const Box text = textBox(tabs.at(caption + std::to_string(tab)), x, tabY);
        const double middleX = (text.left + text.right) / 2, middleY = (text.top + text.bottom) / 2;
        EXPECT_TRUE(middleX > box.left && middleX < box.right && middleY > box.top && middleY < box.bottom)
            << art.id << " " << caption;
      }
      tabBoxes.push_back(box);
    }
    for (const char* face : {"Tab_over", "TabHitClass"})
      EXPECT_EQ(placedAt(entry(face), x, tabY).left, tabBoxes.back().left) << face;
  }
  const Box skull = placedAt(entry("GrimoraliaSkullButton"), layout.at("skullButton"));
  const Box close =
      placedAt(entry(layout.at("/btnOk/type"_json_pointer).get<std::string>() + "_up"), layout.at("btnOk"));
  for (const Box& tab : tabBoxes) {
    EXPECT_FALSE(skull.intersects(tab));
    EXPECT_FALSE(close.intersects(tab));
  }
  EXPECT_GE(skull.left, 0);
  EXPECT_LE(close.right, 1024);

  const auto sameSize = [&](const std::string& a, const std::string& b) {
    EXPECT_EQ(std::pair(entry(a).width, entry(a).height), std::pair(entry(b).width, entry(b).height))
        << a << " " << b;
  };
  for (const json& e : content.at("/enemies/regular"_json_pointer)) {
    sameSize("ButtonBackQuestionMark", e.at("back").get<std::string>());
    sameSize("grimoralia_right_panel_button_over", e.at("back").get<std::string>());
  }
  for (const char* back : {"TowerBackOrcs", "TowerBackUndead", "TowerBackDemons"})
    sameSize("ButtonBackLock", back);
  // Buttons on one row of a shelf or of a race's tree do not overlap.
  const auto rowsApart = [&](const json& positions, const std::string& back) {
    for (std::size_t i = 1; i < positions.size(); ++i) {
      const json &a = positions[i - 1], &b = positions[i];
      if (a.at("y") != b.at("y")) continue;
      EXPECT_FALSE(placedAt(entry(back), a).intersects(placedAt(entry(back), b))) << back << " at " << b;
    }
  };
  rowsApart(content.at("/screen/wndTowers/positions"_json_pointer), "TowerBackOrcs");
  rowsApart(content.at("/screen/wndThreeInLine/positions"_json_pointer), "ButtonBackQuestionMark");

  // The bars: in their strip, as long as their window allows below their point.
  const json& left = content.at("/screen/wndLeft"_json_pointer);
  const json& right = content.at("/screen/wndTowers/options"_json_pointer);
  const struct {
    double barY, windowBottom, scale;
  } bars[] = {{left.at("/leftScrollBar/y"_json_pointer).get<double>() +
                   left.at("/options/y"_json_pointer).get<double>(),
               left.at("/options/y"_json_pointer).get<double>() +
                   left.at("/options/height"_json_pointer).get<double>(),
               1},
              {left.at("/rightScrollBar/y"_json_pointer).get<double>() +
                   left.at("/options/y"_json_pointer).get<double>(),
               right.at("y").get<double>() + right.at("height").get<double>(), 1},
              // In the window over the mission: the bar's window is 615 high from
              // the top of the stage, and the bar is drawn at 0.9.
              {left.at("/inGameOptions/y"_json_pointer).get<double>() +
                   left.at("/leftScrollBarInGame/y"_json_pointer).get<double>(),
               615, 0.9}};
  for (const char* id : {"ScrollBarBack", "ScrollBarFore"}) {
    const ArtEntry& bar = entry(id);
    EXPECT_GE(-bar.anchorX, view_art::GRIMORALIA_SCROLL_STRIP_X_OFFSET) << id;
    EXPECT_LE(bar.width - bar.anchorX,
              view_art::GRIMORALIA_SCROLL_STRIP_X_OFFSET + view_art::GRIMORALIA_SCROLL_STRIP_WIDTH)
        << id;
    for (const auto& b : bars) EXPECT_LE(b.barY + (bar.height - bar.anchorY) * b.scale, b.windowBottom) << id;
  }

  const Box headerText = textBox(left.at("inGameTxtTitle"));
  for (const char* id :
       {"snorka_up", "GrimoraliaInGameBasicsBack", "GrimoraliaInGameBuildingBack", "GrimoraliaInGameItemBack",
        "GrimoraliaInGameEnemyBack", "GrimoraliaInGameSpellBack", "GrimoraliaInGameTowerBack"}) {
    if (placedAt(entry(id), left.at("inGameTitleBack")).intersects(headerText)) {
      EXPECT_EQ(entry(id).category, ArtCategory::Frame) << id;
    }
  }
  for (const char* id : {"shtorka_down", "GrimoraliaInGameWindowBottom"})
    EXPECT_FALSE(placedAt(entry(id), left.at("inGameWndBottom")).intersects(headerText)) << id;
}

// The screen's own art stays out of the mission's atlases, which the window
// over a running mission does not read; the atlases the screen loads are
// each one sheet within the limit.
TEST_F(EncyclopediaArt, TheMissionsAtlasesHoldNoneOfItAndEachSheetIsWithinTheLimit) {
  for (const char* mission : {"object", "object_d"}) {
    const auto* spec = s_catalogue->findAtlas(mission);
    ASSERT_NE(spec, nullptr);
    for (const ArtEntry& art : spec->entries) {
      for (const char* prefix : {"icons_064_", "icons_1_", "abilities_", "tips_", "Grimoralia", "Tab"})
        EXPECT_FALSE(art.id.starts_with(prefix)) << art.id << " in " << mission;
    }
  }
  for (const auto& [name, atlas] : *s_atlases) {
    EXPECT_LE(atlas.sheet.width, 4096) << name;
    EXPECT_LE(atlas.sheet.height, 4096) << name;
  }
}

}  // namespace encyclopedia_art_test
