/*
 * Fills the left page of the encyclopedia screen with the sheets of towers, buildings, enemies and
 * tips, then walks the resulting display tree by child index. A full sheet is one flat container:
 * a marker at 0, title, separator, picture and text at 1 to 4, a statistics block at 5 and
 * abilities at 6, with a seized building's parts after them. Expected texts come from the text
 * resources and expected places from the content table the screen itself reads, so the tests
 * follow that data. Later tests shorten or empty those tables through the screen's pointers before
 * building sheets again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GrimoraliaFixture.h"
#include "gui/item/ScrollBar.h"
#include "gui/item/ScrollLimiter.h"
#include "metagame/Skill.h"
#include "metagame/SkillTree.h"
#include "metagame/SkillTreeSet.h"
#include "progress/Profile.h"

namespace gui {
namespace {

using nlohmann::json;

// Opens the screen on the peasant in SetUp, so each test starts with a sheet already on the left
// page and then replaces it, fills it or resets it.
class Sheets : public test::GrimoraliaScreen {
 protected:
  void SetUp() override {
    GrimoraliaScreen::SetUp();
    open("peasant");
  }
  // Reads the table through the screen's pointer on each call. A test that swaps the table's
  // contents must not use references taken from here before the swap.
  const json& left() const { return (*screen->m_grimoralia)["screen"]["wndLeft"]; }
  ContainerPtr sheet() const { return screen->m_spSheet; }
  // The texts of a column's rows: the text fields of each row, in order.
  static std::vector<std::string> rowTexts(const ContainerPtr& row) {
    std::vector<std::string> texts;
    for (int i = 0; i < row->get_numChildren(); ++i) {
      // Pictures are skipped, so an index into the result is not a child index: in the CriticalHit
      // row the value "50%" is text 0, while child 1 is the ability's picture.
      if (isText(row->getChildAt(i))) texts.push_back(textOf(row->getChildAt(i)));
    }
    return texts;
  }
};

TEST_F(Sheets, TowerSheetHoldsItsPartsInOrder) {
  screen->changeTowerSheet("bunkerDenTower");
  const auto s = sheet();
  ASSERT_EQ(s->get_numChildren(), 7);
  EXPECT_TRUE(shows(s->getChildAt(0), "EmptyPixel"));
  EXPECT_EQ(s->getChildAt(0)->get_y(), 0);
  EXPECT_EQ(textOf(s->getChildAt(1)), text::TextRes::getTowerName("bunkerDenTower"));
  EXPECT_TRUE(shows(s->getChildAt(2), "TitleSeparator"));
  EXPECT_TRUE(shows(s->getChildAt(3), "icons_1_bunkerDenTower"));
  EXPECT_EQ(textOf(s->getChildAt(4)), text::TextRes::getTowerText("bunkerDenTower"));
  const auto stats = childBox(s, 5);
  ASSERT_EQ(stats->get_numChildren(), 5) << "three rows, the quote's plaque and the quote";
  // Value first, then label, in the order the rows stand; row i is compared with child i of the
  // block and lies at 45 * i, so at 0, 45 and 90.
  const std::vector<std::vector<std::string>> rows{{"3", "DAMAGE"}, {"0.2", "RECHARGE"}, {"5", "RANGE"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(childBox(stats, i)->get_y(), 45 * i);
    EXPECT_EQ(rowTexts(childBox(stats, i)), rows[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(shows(stats->getChildAt(3), "stQuoteBack")) << "the plaque under the quote";
  EXPECT_EQ(textOf(stats->getChildAt(4)), text::TextRes::getTowerQuote("bunkerDenTower"));
  EXPECT_EQ(stats->get_x(), left()["stats"]["offset"]["x"].get<double>());
  const auto abilities = childBox(s, 6);
  ASSERT_EQ(abilities->get_numChildren(), 1);
  EXPECT_EQ(rowTexts(childBox(abilities, 0)).front(), "50%") << "CriticalHit_50";
  EXPECT_TRUE(shows(childBox(abilities, 0)->getChildAt(1), "abilities_CriticalHit"));
  EXPECT_GT(abilities->get_y(), stats->get_y());
}

// A tower card shows the figures the mission's hints and the built tower's
// cells show: a beam temple recharges at its beam's beat, and the player's
// skills count (five demon points, 2.5 % more damage: the ballista's 13
// reads 13.3).
TEST_F(Sheets, TowerCardsShowTheFiguresTheMissionShows) {
  // The points are spent before the sheet is built, because the figures are written into its text
  // fields at that time: 13 * 1.025 = 13.325, shown with one decimal as 13.3.
  profile->skillTreeSet->getSkillTree(2)->getSkill(0)->setPoints(5);
  screen->changeTowerSheet("ballistaDenTower");
  EXPECT_EQ(rowTexts(childBox(childBox(sheet(), 5), 0)), (std::vector<std::string>{"13.3", "DAMAGE"}));
  screen->changeTowerSheet("templeTower");
  // Child 5 of the sheet is the statistics block and its row 1 the recharge; row 0, used for the
  // ballista above, is the damage.
  EXPECT_EQ(rowTexts(childBox(childBox(sheet(), 5), 1)), (std::vector<std::string>{"0.5", "RECHARGE"}));
}

TEST_F(Sheets, AbilityRowsShowValueAndPrice) {
  struct Case {
    const char* building;
    // Index of the ability's row within the abilities container, not within the sheet.
    int row;
    std::string value;
    std::string cost;  // empty: no price
    // Stays null for a row without a price; the loop goes on to the next case before it would be
    // read.
    const char* costArt;
  };
  const Case cases[] = {{"tavern", 0, "10", "", nullptr},
                        {"academy", 1, "1-4", "125", "AbilityManaCost"},
                        {"manaPoolBuilding", 1, "1-3", "100", "AbilityGoldCost"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    screen->changeBuildingSheet(c.building);
    // Marker, header (4), normal block, abilities.
    const auto abilities = childBox(sheet(), 6);
    const auto row = childBox(abilities, c.row);
    const auto texts = rowTexts(row);
    EXPECT_EQ(texts.front(), c.value);
    if (c.cost.empty()) {
      EXPECT_EQ(texts.size(), 3u) << "value, title, description";
      continue;
    }
    ASSERT_EQ(texts.size(), 4u);
    // The price is the third text, after value and title, so a priced row has four texts where an
    // unpriced one has three. Its coin or mana picture is looked up from the row's end, as the
    // last child but one.
    EXPECT_EQ(texts[2], c.cost);
    EXPECT_TRUE(shows(row->getChildAt(row->get_numChildren() - 2), c.costArt));
    // Rows stack by their heights with 4 between them.
    EXPECT_EQ(childBox(abilities, 1)->get_y(), std::trunc(childBox(abilities, 0)->get_height() +
                                                          left()["abilities"]["offsetY"].get<double>()));
  }
}

TEST_F(Sheets, BuildingBlocksFollowTheirStatistics) {
  const json& offset = left()["stats"]["offset"];
  const json& quote = left()["stats"]["txtQuote"];

  // The elevator: no statistics, so no step down before its block.
  screen->changeBuildingSheet("elevator");
  auto s = sheet();
  ASSERT_EQ(s->get_numChildren(), 7) << "no seized block";
  auto normal = childBox(s, 5);
  // The block takes its x from the statistics offset even when it holds no statistics.
  EXPECT_EQ(normal->get_x(), offset["x"].get<double>());
  // It starts right at the header's bottom.
  normal->set_visible(false);
  // With the block and the abilities hidden, the sheet's height covers just the marker and the
  // header, which gives the header's bottom without knowing how tall the text came out. Both are
  // shown again afterwards, so the sheet is left as it was built.
  s->getChildAt(6)->set_visible(false);
  EXPECT_EQ(normal->get_y(), s->get_height());
  normal->set_visible(true);
  s->getChildAt(6)->set_visible(true);
  // The block's only child is the quote, so its place is checked only when the text resources have
  // one for this building.
  if (!text::TextRes::getBuildingQuote("elevator").empty()) {
    ASSERT_EQ(normal->get_numChildren(), 1);
    // The vertical offset that statistics would have brought is added to the quote's own y
    // instead, inside the block.
    EXPECT_EQ(normal->getChildAt(0)->get_y(), quote["textY"].get<double>() + offset["y"].get<double>());
  }

  // The tavern: statistics, then a seized block with an empty statistics
  // block and two abilities of its own.
  screen->changeBuildingSheet("tavern");
  s = sheet();
  // The seized state adds two children to the usual seven: its block at 7 and that block's
  // abilities at 8. The elevator and the gold mine stop at 7.
  ASSERT_EQ(s->get_numChildren(), 9);
  normal = childBox(s, 5);
  EXPECT_EQ(childBox(normal, 0)->get_numChildren(), 2) << "recharge and range";
  const auto seized = childBox(s, 7);
  ASSERT_EQ(seized->get_numChildren(), 4);
  EXPECT_TRUE(shows(seized->getChildAt(0), "icons_1_tavern2"));
  EXPECT_EQ(textOf(seized->getChildAt(2)), text::TextRes::getBuildingTextSeized("tavern"));
  // The statistics container is there even with no rows in it, so it keeps its index as the fourth
  // child of the seized block.
  EXPECT_EQ(childBox(seized, 3)->get_numChildren(), 0) << "an empty statistics block";
  EXPECT_EQ(childBox(s, 8)->get_numChildren(), 2);

  screen->changeBuildingSheet("goldMineBuilding");
  EXPECT_EQ(sheet()->get_numChildren(), 7) << "no seized part";
}

TEST_F(Sheets, EnemySheetShowsHealthAndSpeedWord) {
  screen->changeEnemySheet("peasant");
  const auto stats = childBox(sheet(), 5);
  EXPECT_EQ(rowTexts(childBox(stats, 0)), (std::vector<std::string>{"35", "HEALTH"}));
  // Speed is shown as a word and not as a number; the expected word is looked up from the
  // peasant's speed of 1.5.
  EXPECT_EQ(rowTexts(childBox(stats, 1)),
            (std::vector<std::string>{text::TextRes::getSpeedText(1.5), "SPEED"}));
  EXPECT_EQ(sheet()->get_numChildren(), 7);
}

TEST_F(Sheets, EntryWithoutStatisticsKeepsHeaderAndQuote) {
  for (const char* name : {"dwarfSoldier2", "noSuchUnit"}) {
    SCOPED_TRACE(name);
    // The fill methods add to whatever the sheet holds, so it is emptied first. The reset leaves
    // the marker, and the fill adds four header parts and one block, which makes six.
    screen->resetLeft();
    screen->fillEnemySheet(*sheet(), name);
    ASSERT_EQ(sheet()->get_numChildren(), 6) << "marker, header, block; no abilities";
    const auto block = childBox(sheet(), 5);
    ASSERT_EQ(block->get_numChildren(), 1);
    EXPECT_EQ(textOf(block->getChildAt(0)), text::TextRes::getUnitQuote(name));
  }
  screen->resetLeft();
  screen->fillTowerSheet(*sheet(), "noSuchTower");
  EXPECT_EQ(sheet()->get_numChildren(), 6);
  screen->resetLeft();
  screen->fillBuildingSheet(*sheet(), "noSuchBuilding");
  EXPECT_EQ(sheet()->get_numChildren(), 6);
}

TEST_F(Sheets, TipParagraphsStopAtTheShorterList) {
  json& tips = (*screen->m_grimoralia)["tips"];
  const std::size_t paragraphs = text::TextRes::getTipTexts("1").size();
  // With at least two paragraphs, one fewer is still a positive count; from zero the unsigned
  // subtraction would wrap round to a huge number.
  ASSERT_GE(paragraphs, 2u);
  // A copy, not a reference: the loop overwrites this very list, and its second round must still
  // draw on the full set of boxes.
  const json boxes = tips[0]["texts"];
  for (const std::size_t count : {paragraphs - 1, paragraphs + 1}) {
    json trimmed = json::array();
    // The index wraps round, so boxes are repeated when the count asks for more than the layout
    // has. With two paragraphs the rounds use one and three boxes, and the sheet gets one and two
    // fields.
    for (std::size_t i = 0; i < count; ++i) trimmed.push_back(boxes[i % boxes.size()]);
    tips[0]["texts"] = trimmed;
    screen->changeTipSheet("1");
    // Marker, title, separator, picture, then the fields.
    EXPECT_EQ(sheet()->get_numChildren(), 4 + static_cast<int>(std::min(count, paragraphs))) << count;
  }
  // An unknown name gives the first tip instead of null, while a known name gives its own record.
  const json* fallback = screen->getTip("99");
  ASSERT_TRUE(fallback);
  EXPECT_EQ((*fallback)["name"], "1");
  EXPECT_EQ((*screen->getTip("7"))["name"], "7");
}

TEST_F(Sheets, ThreeSmallTowerSheetsSideBySide) {
  screen->changeTipSheet("g0");
  const auto s = sheet();
  ASSERT_EQ(s->get_numChildren(), 4);
  // The three small sheets are shown without scrolling, so both the scroller and its bar are
  // switched off; the last lines check that an ordinary tip switches the scroller on again.
  EXPECT_FALSE(screen->m_scrollerLeft->enable);
  EXPECT_FALSE(screen->left_scroll_bar_->get_enable());
  const json& geometry = (*screen->m_grimoralia)["screen"]["tipTemplates"]["three"]["geometry"];
  const char* towers[] = {"denTower", "cryptTower", "templeTower"};
  for (int i = 0; i < 3; ++i) {
    // Child 0 is the marker, so slot i is child i + 1. The slot's second child is a whole sheet
    // with the same child order as the full one, which is why the indices 1, 3 and 5 below mean
    // title, picture and statistics again.
    const auto slot = childBox(s, i + 1);
    EXPECT_EQ(slot->get_x(), geometry[static_cast<std::size_t>(i)]["x"].get<double>());
    EXPECT_EQ(slot->get_y(), geometry[static_cast<std::size_t>(i)]["y"].get<double>());
    ASSERT_EQ(slot->get_numChildren(), 2);
    const auto inner = childBox(slot, 1);
    ASSERT_EQ(inner->get_numChildren(), 6) << "marker, header, statistics; no abilities";
    EXPECT_EQ(textOf(inner->getChildAt(1)), text::TextRes::getTowerName(towers[i]));
    // The picture at the small sheet's scale of its page size, shrunk
    // until it ends above the description's box (198).
    const auto picture = inner->getChildAt(3);
    EXPECT_GT(picture->get_scaleX(), 0.9);
    EXPECT_LE(picture->get_scaleX(), 0.9 * 2);
    // The bounds are taken in the inner sheet's coordinates, so the limit holds wherever the slot
    // stands.
    EXPECT_LE(picture->getBounds(inner.get()).bottom(), 198);
    EXPECT_EQ(childBox(inner, 5)->get_numChildren(), 5) << "three rows, the quote's plaque and the quote";
    EXPECT_EQ(childBox(childBox(inner, 5), 1)->get_y(), 45) << "rows by the full sheet's step";
  }
  // Any other tip makes the sheet scroll again.
  screen->changeTipSheet("3");
  EXPECT_TRUE(screen->m_scrollerLeft->enable);
}

TEST_F(Sheets, MissingRecordsAreLeftOutAndNothingThrows) {
  const json rows =
      json::array({json{{"name", "damage"}, {"value", "1"}}, json{{"name", "bogus"}, {"value", "2"}}});
  const auto column = screen->createStats(rows);
  EXPECT_EQ(column->get_numChildren(), 1) << "a statistic without its layout is left out";
  // The column was built on its own and not put on a sheet, so the test disposes of it.
  column->dispose();

  // Tables the program lacks read as empty: every key missing.
  *screen->m_grimoralia = json::object();
  *screen->m_unitStats = json::object();
  *screen->m_towersStats = json::object();
  EXPECT_NO_THROW(screen->createEnemySheet("peasant"));
  EXPECT_NO_THROW(screen->createTowerSheet("denTower"));
  EXPECT_NO_THROW(screen->createTipSheet("1"));
  EXPECT_NO_THROW(screen->changeTipSheet("g0"));
  EXPECT_NO_THROW(screen->createDropSheet("terrorSpell"));
  EXPECT_NO_THROW(screen->createBuildingSheet("tavern"));
  // Running a frame also takes the screen's own update through the emptied tables, not just the
  // building of sheets.
  EXPECT_NO_THROW(frame());
}

TEST_F(Sheets, ResetLeftLeavesTheMarkerAtRest) {
  // Everything the reset has to restore is first moved away from rest: the sheet scrolled up, the
  // scroller and both bars off. Otherwise the checks would pass even if it did nothing.
  screen->m_spSheet->set_y(-300);
  screen->m_scrollerLeft->enable = false;
  screen->left_scroll_bar_->set_enable(false);
  screen->right_scroll_bar_->set_enable(false);
  screen->resetLeft();
  EXPECT_EQ(sheet()->get_numChildren(), 1);
  EXPECT_EQ(sheet()->get_x(), screen->m_sheetPoint.x);
  EXPECT_EQ(sheet()->get_y(), screen->m_sheetPoint.y);
  EXPECT_TRUE(screen->m_scrollerLeft->enable);
  EXPECT_TRUE(screen->left_scroll_bar_->get_enable());
  EXPECT_TRUE(screen->right_scroll_bar_->get_enable());
}

}  // namespace
}  // namespace gui
