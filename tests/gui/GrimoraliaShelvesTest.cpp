/*
 * Builds the encyclopedia's shelves of entry buttons and compares their places, stacking order and
 * faces with the content table, then clicks free and locked entries and watches the left sheet.
 * The screen's button list is the shared state: the create methods add to a list the caller has
 * started, while the place methods build a whole page of groups and leave only that page's buttons
 * in it. List order, data order and child order agree, which lets the tests find a button by
 * index. Progress decides which entries are locked, so it is set before the screen opens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GrimoraliaFixture.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/TabButton.h"
#include "metagame/MissionRestrictions.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using test::SOUND_CLICK;

using nlohmann::json;
using veltmark::gui::VltButton;

// Unlike a fixture that opens the screen in SetUp, this one leaves it to each test, because some
// must set the player's progress first.
class Shelves : public test::GrimoraliaScreen {
 protected:
  const json& three() const { return (*screen->m_grimoralia)["screen"]["wndThreeInLine"]; }
  const json& list(const char* group, const char* key) const { return (*screen->m_grimoralia)[group][key]; }
  // Gives a layout point in the table's own form, so expectAt can take it or a raw table entry. A
  // positive shift moves the point up: y 100 with a shift of 30 becomes 70.
  static json point(const json& points, std::size_t i, double shiftUp = 0) {
    return json{{"x", points[i]["x"].get<double>()}, {"y", points[i]["y"].get<double>() - shiftUp}};
  }
  static void expectAt(const ViewPtr& view, const json& at, const std::string& what) {
    // Compared exactly, since the coordinates are expected to arrive from the table unrounded.
    EXPECT_EQ(view->get_x(), at["x"].get<double>()) << what;
    EXPECT_EQ(view->get_y(), at["y"].get<double>()) << what;
  }
  // The face sprite a button shows in a state.
  static ContainerPtr face(const std::shared_ptr<VltButton>& button, int state) {
    return box(button->viewForState(state));
  }
};

struct Group {
  const char* label;
  std::function<ScreenGrimoralia::ContainerPtr(ScreenGrimoralia&, const json&)> make;
  const char* listGroup;  // content table list (and key, when not empty)
  // When empty, the table under listGroup is itself the list, as with buildings and tips.
  const char* listKey;
  // True for groups with a title: they have two header children, art and text, where the others
  // have the art alone.
  bool header;
  // Shelf pieces besides the header; 0 when the header's art is all the shelf there is.
  int rows;
  // A key into the layout's shelfHeader record, where the sprite's name is found. Groups with no
  // shelf piece below use the closing variant, HeaderEndID.
  const char* headerArt;
  const char* positionsKey;
  // Set for the groups without a title: their shelves and buttons stand higher by
  // shelfHeaderTipOffsetY, while the header art keeps its place.
  bool tipShift;
};

TEST_F(Shelves, GroupsLayTheirHeaderShelvesAndButtons) {
  open();
  const Group groups[] = {
      {"regular enemies", [](ScreenGrimoralia& s, const json& l) { return s.createEnemies(l, "REGULAR"); },
       "enemies", "regular", true, 7, "HeaderID", "positions", false},
      {"spells", [](ScreenGrimoralia& s, const json& l) { return s.createDrops(l, "SPELLS"); }, "drops",
       "basic", true, 0, "HeaderEndID", "positions2", false},
      {"items", [](ScreenGrimoralia& s, const json& l) { return s.createDrops(l, "ITEMS"); }, "drops",
       "resources", true, 1, "HeaderID", "positions", false},
      {"empty list",
       [](ScreenGrimoralia& s, const json&) { return s.createEnemies(json::array(), "BOSSES"); }, "drops",
       "scrolls", true, 0, "HeaderEndID", "positions", false},
      {"buildings", [](ScreenGrimoralia& s, const json& l) { return s.createBuildings(l, std::nullopt); },
       "buildings", "", false, 4, "TipShelfNoHeader", "positions", true},
      {"tips", [](ScreenGrimoralia& s, const json& l) { return s.createTips(l, std::nullopt); }, "tips", "",
       false, 4, "TipShelfNoHeader", "positions", true},
  };
  const json& w = three();
  const json& shelfHeader = w["shelfHeader"];
  const double shift = w["shelfHeaderTipOffsetY"].get<double>();
  for (const Group& g : groups) {
    SCOPED_TRACE(g.label);
    // Starts an empty list, so the size checked below counts this group's buttons only.
    screen->m_buttons.emplace();
    const json& entries = *g.listKey ? list(g.listGroup, g.listKey) : (*screen->m_grimoralia)[g.listGroup];
    // The case is picked by its label, so this string must match the one in the table. The
    // conditional yields a temporary, either the empty array or a copy of the entries, and the
    // reference keeps it alive until the round ends.
    const json& used = std::string(g.label) == "empty list" ? json::array() : entries;
    const auto group = g.make(*screen, used);
    const int n = static_cast<int>(used.size());
    const int headerParts = g.header ? 2 : 1;
    // Shelf pieces, header parts and buttons make up the whole group: the items have 1 + 2
    // children plus one for each entry, the buildings 4 + 1 plus theirs.
    ASSERT_EQ(group->get_numChildren(), g.rows + headerParts + n);
    EXPECT_TRUE(group->get_touchEnable());
    // The shelf pieces lie beneath everything, the last one first.
    for (int i = 0; i < g.rows; ++i) {
      // Counted backwards: with four rows, shelf 0 is child 3 and shelf 3 is child 0, so an upper
      // piece is drawn over the one below it.
      const ViewPtr piece = group->getChildAt(g.rows - 1 - i);
      expectAt(piece, point(w["shelfPositions"], static_cast<std::size_t>(i), g.tipShift ? shift : 0),
               "shelf " + std::to_string(i));
      // The lowest row takes the closing art; in a group of one row that is its only piece.
      EXPECT_TRUE(shows(piece, shelfHeader[i < g.rows - 1 ? "Shelf" : "ShelfEnd"].get<std::string>())) << i;
    }
    const ViewPtr headerArt = group->getChildAt(g.rows);
    EXPECT_TRUE(shows(headerArt, shelfHeader[g.headerArt].get<std::string>()));
    expectAt(headerArt, shelfHeader, "header art");
    if (g.header) {
      EXPECT_TRUE(isText(group->getChildAt(g.rows + 1)));
    }
    ASSERT_EQ(screen->m_buttons->size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const auto& elem = (*screen->m_buttons)[static_cast<std::size_t>(i)];
      EXPECT_EQ(elem.name, used[static_cast<std::size_t>(i)]["name"].get<std::string>());
      // Buttons come after all shelf and header children, so they are drawn over them.
      EXPECT_EQ(group->getChildAt(g.rows + headerParts + i), elem.btn);
      expectAt(elem.btn, point(w[g.positionsKey], static_cast<std::size_t>(i), g.tipShift ? shift : 0),
               elem.name);
    }
    screen->clearButtons();
    group->dispose();
  }
}

TEST_F(Shelves, OneDropTakesItsOwnPointAndListsStopAtTheirPoints) {
  open();
  screen->m_buttons.emplace();
  // json::array is spelled out because plain braces around one value may be read as a copy of that
  // value and not as a list holding it.
  const json one = json::array({list("drops", "resources")[0]});
  auto group = screen->createDrops(one, "ITEMS");
  // A single drop is placed from positions1 and not from the first point of the usual positions.
  expectAt(screen->m_buttons->front().btn, three()["positions1"][0], "one drop");
  group->dispose();
  screen->clearButtons();

  // More entries than points and more rows than shelf points: the rest is
  // left out.
  json many = json::array();
  // The entries all have the same name, and each still gets its own button, so the count is
  // limited by the points and not by duplicates.
  for (int i = 0; i < 40; ++i) many.push_back(json{{"name", "peasant"}, {"back", "EnemyBackSetting1"}});
  screen->m_buttons.emplace();
  group = screen->createEnemies(many, "REGULAR");
  const std::size_t points = three()["positions"].size();
  const int shelves = static_cast<int>(three()["shelfPositions"].size());
  EXPECT_EQ(screen->m_buttons->size(), points);
  EXPECT_EQ(group->get_numChildren(), shelves + 2 + static_cast<int>(points));
  group->dispose();
}

TEST_F(Shelves, RootsStackTheirGroups) {
  open();
  const json& towersLayout = (*screen->m_grimoralia)["screen"]["wndTowers"];
  const double offset = towersLayout["groupOffsetY"].get<double>();
  const auto towers = screen->placeTowers();
  ASSERT_EQ(towers->get_numChildren(), 3);
  const char* backs[] = {"TowerBackOrcs", "TowerBackUndead", "TowerBackDemons"};
  for (int race = 0; race < 3; ++race) {
    const auto group = childBox(towers, race);
    EXPECT_EQ(group->get_numChildren(), 2 + 9) << "back, header and nine towers";
    for (int i = 0; i < 9; ++i) {
      // The page's list runs through all three groups: tower 2 of the second group is entry 1 * 9
      // + 2 = 11. Its point is looked up by i alone, since each group has its own coordinates.
      const auto& elem = (*screen->m_buttons)[static_cast<std::size_t>(race * 9 + i)];
      expectAt(elem.btn, towersLayout["positions"][static_cast<std::size_t>(i)], elem.name);
      EXPECT_TRUE(shows(face(elem.btn, VltButton::STATE_UP)->getChildAt(0), backs[race])) << elem.name;
      EXPECT_TRUE(shows(face(elem.btn, VltButton::STATE_DISABLED)->getChildAt(0), "ButtonBackLock"));
    }
  }
  // A later group starts at the height of what stands above it, less 30:
  // towers over it, enemies and items beneath it.
  EXPECT_EQ(childBox(towers, 1)->get_y(), childBox(towers, 0)->get_height() + offset);
  EXPECT_GT(childBox(towers, 2)->get_y(), childBox(towers, 1)->get_y());

  const auto enemies = screen->placeEnemies();
  ASSERT_EQ(enemies->get_numChildren(), 3);
  // The 27 tower buttons are gone from the list, so placing the enemies started it anew.
  EXPECT_EQ(screen->m_buttons->size(), 43u);
  const double threeOffset = three()["groupOffsetY"].get<double>();
  const auto regular = childBox(enemies, 2);
  // Child order and screen order are opposite here: the regular enemies are the last child, yet
  // they stand at the top and their buttons come first in the list. Child 9 is the first button,
  // after seven shelf pieces and two header parts.
  EXPECT_EQ(regular->getChildAt(7 + 2), screen->m_buttons->front().btn) << "bosses, champions, then regular";
  EXPECT_EQ(childBox(enemies, 1)->get_y(), regular->get_height() + threeOffset);
  EXPECT_GT(childBox(enemies, 0)->get_y(), childBox(enemies, 1)->get_y());

  const auto drops = screen->placeDrops();
  ASSERT_EQ(drops->get_numChildren(), 2);
  EXPECT_EQ(screen->m_buttons->size(), 8u);
  // As with the enemies, the later child stands on top and the earlier one starts beneath it.
  EXPECT_EQ(childBox(drops, 0)->get_y(), childBox(drops, 1)->get_height() + threeOffset);
  towers->dispose();
  enemies->dispose();
  drops->dispose();
}

TEST_F(Shelves, EntryButtonsHaveTheirFourFaces) {
  open("peasant");
  const auto& button = screen->m_buttons->front().btn;
  EXPECT_EQ(face(button, VltButton::STATE_UP)->get_numChildren(), 2);
  const auto down = face(button, VltButton::STATE_DOWN);
  EXPECT_EQ(down->get_numChildren(), 3);
  // The pressed face is drawn at nine tenths of its size, while the over face keeps full size and
  // differs by the art laid on top as its third child.
  EXPECT_EQ(down->get_scaleX(), 0.9);
  EXPECT_EQ(down->get_scaleY(), 0.9);
  const auto over = face(button, VltButton::STATE_OVER);
  EXPECT_EQ(over->get_numChildren(), 3);
  EXPECT_EQ(over->get_scaleX(), 1);
  EXPECT_TRUE(shows(over->getChildAt(2), "grimoralia_right_panel_button_over"));
  // An enemy's locked face has a question mark, where a tower's has a lock.
  EXPECT_TRUE(shows(face(button, VltButton::STATE_DISABLED)->getChildAt(0), "ButtonBackQuestionMark"));
}

// The shelf buttons show pictures only: the one under the pointer (its
// over face) has its entry's name written under it, above the shelves.
TEST_F(Shelves, TheEntryUnderThePointerShowsItsName) {
  open();
  // The tab's handler is called directly with its own image; it puts the towers on the shelves and
  // fills the button list again.
  screen->m_tab2->onClick(screen->m_tab2->get_image().get(), 0, 0, 0);
  ASSERT_TRUE(screen->m_buttons);
  // A reference into the screen's list, good only as long as no tab click or page build replaces
  // that list.
  const ButtonElem& entry = screen->m_buttons->at(1);
  ASSERT_TRUE(entry.btn->get_enable());
  // Setting the state by hand stands in for the pointer, as updateShelfName goes by the button's
  // face.
  entry.btn->changeState(VltButton::STATE_OVER);
  screen->updateShelfName();
  const auto& name = screen->m_txtShelfName;
  ASSERT_TRUE(name);
  EXPECT_TRUE(name->get_visible());
  EXPECT_EQ(name->get_text(), text::TextRes::getTowerName(entry.name));
  // The last child is drawn on top, so the name has to be at the end of the scrolled container.
  EXPECT_EQ(screen->m_spScroll->getChildAt(screen->m_spScroll->get_numChildren() - 1), name)
      << "above the shelves";
  // Measured in the scrolled container's coordinates, the ones the name's own x and y use; the two
  // centres may differ by a pixel.
  const auto box = entry.btn->getBounds(screen->m_spScroll.get());
  EXPECT_NEAR(name->get_x() + name->get_width() * 0.5, box.x + box.width * 0.5, 1);
  EXPECT_GT(name->get_y(), box.y) << "at the button's foot";
  entry.btn->changeState(VltButton::STATE_UP);
  screen->updateShelfName();
  EXPECT_FALSE(name->get_visible());
}

TEST_F(Shelves, LockedEntriesShowTheirLockAndChangeNothing) {
  // Called before opening, so that the buttons are built with these locks.
  reach(0, 2);  // peasants have come, guards not yet
  open();
  screen->m_tab3->onClick(screen->m_tab3->get_image().get(), 0, 0, 0);
  EXPECT_EQ(screen->m_currTab, screen->m_tab3.get());
  EXPECT_EQ(textOf(screen->m_spSheet->getChildAt(1)), text::TextRes::getUnitName("peasant"));
  const auto& guard = (*screen->m_buttons)[1];
  ASSERT_EQ(guard.name, "guard");
  EXPECT_FALSE(guard.btn->get_enable());
  EXPECT_TRUE((*screen->m_buttons)[0].btn->get_enable());

  // A click on the locked button: no sound, the sheet stays.
  const auto peasantTitle = screen->m_spSheet->getChildAt(1);
  frame();
  // Cleared after a frame, so that sounds from opening the screen and from the tab are not counted
  // as the locked button's.
  sounds->plays.clear();
  click(guard.btn);
  frame();
  EXPECT_TRUE(sounds->ids().empty());
  EXPECT_EQ(screen->m_spSheet->getChildAt(1), peasantTitle);
  // The same through the entry changer.
  screen->changeEnemySheet("guard");
  EXPECT_EQ(screen->m_spSheet->getChildAt(1), peasantTitle);

  // A click on a free one: its sheet with a click.
  screen->m_downTime = screen->get_lifetime();
  screen->onClickEnemy((*screen->m_buttons)[0].btn.get(), 0, 0, 0);
  EXPECT_EQ(sounds->ids(), std::vector<int>{SOUND_CLICK});
  EXPECT_NE(screen->m_spSheet->getChildAt(1), peasantTitle) << "the sheet is drawn anew";

  // A locked spell: its tab rebuilds the shelves and leaves the sheet.
  reach(0, -2);
  // The screen is already open, so its restrictions are brought to the new progress by hand before
  // the tab is clicked.
  screen->m_missionRestrictions->updateRestrictions(0, -2);
  const auto before = screen->m_spSheet->getChildAt(1);
  // Runs only while the spell is locked at this progress; with a free spell the tab would be
  // expected to change the sheet.
  if (!screen->m_missionRestrictions->checkIDAvailable("terrorSpell")) {
    screen->m_tab5->onClick(screen->m_tab5->get_image().get(), 0, 0, 0);
    EXPECT_EQ(screen->m_spSheet->getChildAt(1), before);
    EXPECT_EQ(screen->m_buttons->size(), 8u);
  }
}

TEST_F(Shelves, LockedTowersShowTheTowerLock) {
  reach(0, -2);
  open("denTower");
  // Without this flag the test would pass with no locked tower at all, since the loop skips free
  // ones.
  bool anyLocked = false;
  for (const auto& elem : *screen->m_buttons) {
    if (elem.btn->get_enable()) continue;
    anyLocked = true;
    // A locked button already rests in its disabled state, so the lock is the face on show and not
    // just one it could show.
    EXPECT_EQ(elem.btn->get_state(), VltButton::STATE_DISABLED) << elem.name;
    EXPECT_TRUE(shows(face(elem.btn, VltButton::STATE_DISABLED)->getChildAt(0), "ButtonBackLock"));
  }
  EXPECT_TRUE(anyLocked) << "a fresh profile has towers to come";
}

}  // namespace
}  // namespace gui
