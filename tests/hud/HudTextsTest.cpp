// The HUD's text formats and the game hints: shared glows, sizes by layout,
// the tower hint's statistics against a compared kind, the building hint's
// seize steps, the spell hints and the hint area after a resize.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "app/base/ScreenConstKX5.h"
#include "grimoralia/TowerInfo.h"
#include "hud/HudFixture.h"
#include "hud/RecordingViewManager.h"
#include "hud/TextFormatConst.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintConnector.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/actor/Building.h"

namespace hud::test {
namespace {

using veltmark::graphic::IVltTextField;

// The view must be a text field, since the cast's result is dereferenced directly. The reference
// does not keep the view alive; the tests let keep() hold it for that.
IVltTextField& field(const TextFormatConst::ViewPtr& view) {
  return *dynamic_cast<IVltTextField*>(view.get());
}

// Fixture for the text and hint tests. Views made through TextFormatConst go through keep(), so
// they stay alive for the checks and are disposed together while the mission still exists.
class HudTexts : public ::testing::Test {
 protected:
  // The glow filters are static and outlive a test. Dropping them here makes the next creation ask
  // the view manager for a new glow, so the counts of 1 and 3 do not depend on which test ran
  // before.
  void SetUp() override {
    TextFormatConst::glowFilter.reset();
    TextFormatConst::glowFiltercBigIcon.reset();
    TextFormatConst::_statusGlowFilter.reset();
  }
  // Runs before the fixture's members are destroyed, so the views are disposed while the view
  // manager and the mission are still there.
  void TearDown() override {
    for (const auto& view : made) view->dispose();
  }
  // Hands back the pointer it was given, so a call can be wrapped around a creation in place. Pass
  // a view through it once: a view listed twice would be disposed twice.
  TextFormatConst::ViewPtr keep(TextFormatConst::ViewPtr view) {
    made.push_back(view);
    return view;
  }

  // Declared ahead of the view manager, whose initialiser reads the mission's visual manager;
  // members are built in this order and destroyed in reverse.
  HudMission hud;
  std::shared_ptr<RecordingViewManager> viewManager =
      std::make_shared<RecordingViewManager>(hud.runner().visualManager());
  std::vector<TextFormatConst::ViewPtr> made;
};

TEST_F(HudTexts, EachGlowIsMadeOnceAndSharedByItsKind) {
  const auto gold = keep(TextFormatConst::createGoldMessage(*viewManager));
  ASSERT_TRUE(TextFormatConst::glowFilter);
  // The count runs 1 after the gold message, still 1 after the panel text and the mana message, 2
  // after the big icons and 3 after the status pair.
  EXPECT_EQ(viewManager->glows, 1);
  const auto panel = keep(TextFormatConst::createPanelText(*viewManager, 0xFFFFFF));
  const auto mana = keep(TextFormatConst::createManaMessage(*viewManager));
  EXPECT_EQ(viewManager->glows, 1) << "the panel and the next message reuse it";
  for (const auto& view : {gold, panel, mana}) {
    // An assertion that stops the test, because the next lines index the first filter and an empty
    // list has none.
    ASSERT_EQ(field(view).get_filters().size(), 1u);
    EXPECT_EQ(field(view).get_filters()[0].color, 0x000000u);
    EXPECT_EQ(field(view).get_filters()[0].strength, 2.5);
  }
  // Made twice on purpose: the first call may add a glow, the second has to reuse it. The status
  // text and the status number below share one in the same way.
  keep(TextFormatConst::createBigIconVsText(*viewManager));
  keep(TextFormatConst::createBigIconVsText(*viewManager));
  keep(TextFormatConst::createStatusText(*viewManager, "PT Sans", 14, 100));
  keep(TextFormatConst::createStatusNumber(*viewManager, "PT Sans", 14, 100));
  EXPECT_EQ(viewManager->glows, 3);
  EXPECT_EQ(TextFormatConst::glowFiltercBigIcon->color, 0x4B3647u);
  EXPECT_EQ(TextFormatConst::getStatusGlowFilter(*viewManager).color, 0x333333u);
}

TEST_F(HudTexts, FixedSizesHoldOnTheFullLayoutAndScaleOnTheCompactOnes) {
  // The device type is static, so a value left behind would change the sizes in later tests. The
  // loop uses only EXPECT checks, which do not return early, so the restoring line is reached
  // after a failed size too.
  const int saved = app::ScreenConstKX5::m_devType;
  app::ScreenConstKX5 profile;
  profile.initScreenParam(1024, 768);
  // The panel and status columns are the base size times the factor: 23 x 2.0 = 46 and 14 x 2.0 =
  // 28, against 23 and 14 at factor 1.0. The icon, rank and message sizes are not plain doubles of
  // each other, for instance 21 against 11.
  const struct {
    int deviceType;
    double factor;
    double icon, bigIcon, rank, message, panel, status;
  } cases[] = {
      {2, 2.0, 16, 24, 29, 21, 46, 28},
      {3, 1.0, 13, 12, 15, 11, 23, 14},
  };
  for (const auto& c : cases) {
    app::ScreenConstKX5::m_devType = c.deviceType;
    profile.m_sclX6 = c.factor;
    profile.m_sclY6 = c.factor;
    // Every measured view passes through keep(), so the loop's temporaries are disposed in
    // TearDown as well.
    const auto size = [&](const TextFormatConst::ViewPtr& view) {
      return field(keep(view)).get_textFormat()->size;
    };
    EXPECT_EQ(size(TextFormatConst::createIconVsText(*viewManager)), c.icon) << c.deviceType;
    EXPECT_EQ(size(TextFormatConst::createBigIconVsText(*viewManager)), c.bigIcon) << c.deviceType;
    EXPECT_EQ(size(TextFormatConst::createRankText(*viewManager, 50)), c.rank) << c.deviceType;
    EXPECT_EQ(size(TextFormatConst::createGoldMessage(*viewManager)), c.message) << c.deviceType;
    EXPECT_EQ(size(TextFormatConst::createPanelText(*viewManager, 0)), c.panel)
        << "23 scaled, " << c.deviceType;
    EXPECT_EQ(size(TextFormatConst::createStatusText(*viewManager, "PT Sans", 14, 10)), c.status)
        << c.deviceType;
  }
  app::ScreenConstKX5::m_devType = saved;
}

TEST_F(HudTexts, AnAbsentColourIsWhiteAndAGivenZeroIsBlack) {
  EXPECT_EQ(field(keep(TextFormatConst::createIconVsText(*viewManager))).get_textFormat()->color, 0xFFFFFF);
  // Zero is a real colour here. A test for "no colour" that compared with 0 would turn this black
  // text white, which is the difference between this line and the one above.
  EXPECT_EQ(field(keep(TextFormatConst::createIconVsText(*viewManager, 0))).get_textFormat()->color, 0);
  EXPECT_EQ(field(keep(TextFormatConst::createBigIconVsText(*viewManager, 0))).get_textFormat()->color, 0);

  const auto status = keep(TextFormatConst::createStatusText(*viewManager, "PT Sans", 14, 80));
  const auto number = keep(TextFormatConst::createStatusNumber(*viewManager, "PT Sans", 14, 80));
  // Comparing the formats as strings covers whatever toString writes in one check; width and glow
  // lie outside the format and are compared separately below.
  EXPECT_EQ(field(status).get_textFormat()->toString(), field(number).get_textFormat()->toString());
  EXPECT_EQ(field(status).get_width(), field(number).get_width());
  EXPECT_EQ(field(status).get_filters()[0].color, field(number).get_filters()[0].color);

  const auto message = keep(TextFormatConst::createResMessageText(*viewManager, 0x123456));
  // An untouched field supplies the expected auto-size, so the check holds whatever the default
  // is.
  const auto fresh = keep(viewManager->createTextField());
  EXPECT_EQ(field(message).get_width(), 120);
  EXPECT_EQ(field(message).get_autoSize(), field(fresh).get_autoSize()) << "the field's own auto-size";
}

TEST_F(HudTexts, TheTowerHintColoursTheTargetsValuesAgainstTheComparedKind) {
  GameHints& hints = hud.hints();
  const grimoralia::TowerInfo target("denTower2");
  const grimoralia::TowerInfo current("denTower");
  // With equal damages the expected text would carry no colour, and the damage check below would
  // pass without testing the colouring.
  ASSERT_NE(hints.getDamage(target), hints.getDamage(current)) << "the fixture needs a change";
  hints.updateTowerHint(GameHints::HUD_HINT_TOWER_R, "denTower2", true, "denTower");
  const auto window = hints.getHintWindow(GameHints::HUD_HINT_TOWER_R);
  const std::string values = field(childOf(hintChild(window, "param"), "tex1")).get_htmlText();
  // Restates the colour rule apart from the hints' own code. Equal values stay plain; otherwise
  // the better one is green and the worse one orange. With greaterIsBetter false, 1.2 against 1.5
  // is green, because a shorter recharge is better.
  const auto expect = [](double value, double reference, bool greaterIsBetter) {
    const std::string text = GameHints::numberText(value);
    if (value == reference) return text;
    const bool better = greaterIsBetter ? value > reference : value < reference;
    return std::string(better ? "<font color='#99ff65'>" : "<font color='#ff9865'>") + text + "</font>";
  };
  // Position 0 because the damage opens the text. The recharge and the range may stand anywhere
  // after it, so those checks only ask that they are found.
  EXPECT_EQ(values.find(expect(hints.getDamage(target), hints.getDamage(current), true)), 0u) << values;
  EXPECT_NE(values.find(expect(hints.getFireRate(target), hints.getFireRate(current), false)),
            std::string::npos)
      << values;
  EXPECT_NE(values.find(expect(hints.getRange(target), hints.getRange(current), true)), std::string::npos)
      << values;
  EXPECT_EQ(field(hintChild(window, "txtCaption")).get_htmlText(), "DEN 2") << "the target's name";

  // Without a comparison the values stand plain.
  hints.updateTowerHint(GameHints::HUD_HINT_TOWER_L, "denTower", true);
  // Only the two comparison colours must be missing; the text can still hold other font tags, such
  // as the grey around the units.
  const std::string plain =
      field(childOf(hintChild(hints.getHintWindow(GameHints::HUD_HINT_TOWER_L), "param"), "tex1"))
          .get_htmlText();
  EXPECT_EQ(plain.find("<font color='#99ff65'>"), std::string::npos);
  EXPECT_EQ(plain.find("<font color='#ff9865'>"), std::string::npos);
}

// The hints write the figures the built tower's status cells show: the
// bonuses applied, then one decimal at most. Rounded up, damage 12.01 would
// promise 13 where the built tower's cell reads 12.
TEST_F(HudTexts, TheTowerFiguresRoundToOneDecimalAsTheTowersCellsShowThem) {
  GameHints& hints = hud.hints();
  grimoralia::TowerInfo info;
  info.damage = 12.01;
  info.fireRate = 1.23456;
  info.range = 4.26;
  // Rounding goes to the nearest tenth in both directions: 12.01 falls to 12, 1.23456 falls to 1.2
  // and 4.26 rises to 4.3.
  EXPECT_DOUBLE_EQ(hints.getDamage(info), 12);
  EXPECT_DOUBLE_EQ(hints.getFireRate(info), 1.2);
  EXPECT_DOUBLE_EQ(hints.getRange(info), 4.3);
  EXPECT_EQ(GameHints::compareAndColored(5, 5), "5");
  EXPECT_EQ(GameHints::compareAndColored(1.5, 2, false), "<font color='#99ff65'>1.5</font>");
  grimoralia::TowerInfo unknown("noSuchTower");
  EXPECT_EQ(hints.getDamage(unknown), 0) << "a kind the table does not hold";
}

// The orc skill shortens every tower's recharge by its share, as the mission
// applies it to the towers it builds: 0.5 % of 1.5 s and 3 s read 1.5 and 3
// seconds, never 1.51 and 3.01. A beam temple, whose table recharge is 0,
// reads the beat of its beam, as its cell does once built.
TEST_F(HudTexts, TheHintsRechargeIsTheOneTheBuiltTowerHas) {
  // These hints carry their own factors, 0.995 for the recharge and 1.005 for the damage. So 1.5 x
  // 0.995 = 1.4925 reads 1.5, 3 x 0.995 = 2.985 reads 3, and 5 x 1.005 = 5.025 reads 5.
  const auto hints =
      veltmark::core::create<GameHints>(hud.runner().visualManager(), 896, 736, 0.995, 1.005, 1);
  const auto values = [&](const std::string& kind, const std::string& compared = "") {
    hints->updateTowerHint(GameHints::HUD_HINT_TOWER_L, kind, true, compared);
    return field(childOf(hintChild(hints->getHintWindow(GameHints::HUD_HINT_TOWER_L), "param"), "tex1"))
        .get_htmlText();
  };
  const grimoralia::TowerInfo den("denTower");
  ASSERT_DOUBLE_EQ(den.fireRate, 1.5) << "the fixture needs a change";
  EXPECT_DOUBLE_EQ(hints->getFireRate(den), 1.5);
  EXPECT_DOUBLE_EQ(hints->getFireRate(grimoralia::TowerInfo("ballistaDenTower")), 3);
  EXPECT_DOUBLE_EQ(hints->getDamage(den), 5) << "5.025 reads 5";
  // Pins the whole layout: damage without a unit, then recharge and range with grey units,
  // separated by line breaks and without comparison colours, since no compared kind was given.
  EXPECT_EQ(values("denTower"),
            "5<br>1.5 <font color='#cccccc'>seconds</font><br>5 <font color='#cccccc'>tiles</font>");

  const grimoralia::TowerInfo temple("templeTower");
  ASSERT_EQ(temple.fireRate, 0) << "the table's beam temples";
  EXPECT_DOUBLE_EQ(hints->getFireRate(temple), 0.5);
  EXPECT_NE(values("templeTower").find("<br>0.5 <font color='#cccccc'>seconds</font>"), std::string::npos)
      << values("templeTower");
  EXPECT_DOUBLE_EQ(hints->getFireRate(grimoralia::TowerInfo("templeOfInfernoTower")), 5)
      << "a temple that pauses";
  // Made by this test and not through keep(), so TearDown does not know of it and it has to be
  // disposed here.
  hints->dispose();
}

TEST_F(HudTexts, TheBuildingHintHighlightsTheCurrentSeizeStep) {
  veltmark::tdengine::Building* town = hud.manager().__checkTileIsBuilding(6.5, 6.5);
  ASSERT_NE(town, nullptr);
  GameHints& hints = hud.hints();
  // Refreshes the hint on each call and reads the text anew. The town pointer is captured by
  // reference, so after the pointer is looked up again below, the same lambda describes the
  // building found then.
  const auto steps = [&] {
    hints.updateBuildingHint(GameHints::HUD_HINT_BUILDING, *town);
    return field(childOf(hintChild(hints.getHintWindow(GameHints::HUD_HINT_BUILDING), "param"), "tex0"))
        .get_htmlText();
  };
  const std::string before = steps();
  ASSERT_EQ(town->get_seizeStep(), 0);
  EXPECT_EQ(before.find("<font color='#ffff00'>"), std::string::npos) << "no step taken, none highlighted";
  EXPECT_EQ(before.find("[1] "), 0u) << before;

  // Both resources are filled, so the seizure does not fail for want of gold or mana, whichever
  // one the town charges.
  hud.manager().get_goldParameter()->set_value(1e5);
  hud.manager().get_manaParameter()->set_value(1e5);
  ASSERT_TRUE(hud.mission().seizeBuilding(town));
  town = hud.manager().__checkTileIsBuilding(6.5, 6.5);
  ASSERT_NE(town, nullptr);
  ASSERT_EQ(town->get_seizeStep(), 1);
  // Position 0 means the highlight opens right before the first step, now that one step has been
  // taken.
  EXPECT_EQ(steps().find("<font color='#ffff00'>[1] "), 0u) << steps();

  // A maximum that is absent, negative or endless lists no steps.
  const auto structure = town->getSeizeParameter();
  ASSERT_TRUE(structure);
  // NaN is in the list because it compares false with everything: a check such as "maximum < 0"
  // would catch -3 but let NaN through.
  for (double maximum :
       {-3.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    structure->def->maxValue = maximum;
    EXPECT_EQ(steps(), "") << maximum;
  }
}

TEST_F(HudTexts, SpellHintsComeFromTheTextTableAndOtherNamesLeaveThemEmpty) {
  GameHints& hints = hud.hints();
  const auto window = hints.getHintWindow(GameHints::SPELL_HINT);
  const struct {
    const char* name;
    const char* caption;
    const char* key;
  } cases[] = {{"meteorSpell", "METEOR", "Hotkey: 1"},
               {"terrorSpell", "TERROR", "Hotkey: 2"},
               {"power_up", "GRAND SPELLS", "Hotkey: 3"},
               {"cutOutSpell", "", ""}};
  // The unknown name comes last on purpose. The window then still holds the power_up texts, so the
  // empty strings prove that they were cleared.
  for (const auto& c : cases) {
    hints.UpdateSpellHint(c.name);
    EXPECT_EQ(field(hintChild(window, "txtCaption")).get_htmlText(), c.caption);
    EXPECT_EQ(field(childOf(hintChild(window, "param"), "tex0")).get_htmlText(), c.key);
  }
  hints.UpdateTwoPartsHint("TITLE", "text");
  EXPECT_EQ(hints.GetTwoPartsTitle(), "TITLE");
}

TEST_F(HudTexts, AfterAResizeEveryHintStaysInTheHintArea) {
  GameHints& hints = hud.hints();
  EXPECT_EQ(hints.getHintWindow(GameHints::HID_DEFAULT)->getHintConnector()->viewRect.width,
            hud.mapView().viewport->width);
  const platform::display::Rectangle saved = app::ScreenConst::hint_window;
  // Four different numbers, so a swapped position or size would show in the comparison.
  app::ScreenConst::hint_window = {10, 20, 300, 400};
  hints.resize();
  // Walks the hint ids as one unbroken run of integers, both ends included. An id outside that run
  // would not be checked here, and each id inside it must have a window, because the result is
  // dereferenced.
  for (int id = GameHints::HID_DEFAULT; id <= GameHints::ONE_PART_HINT; ++id) {
    EXPECT_EQ(hints.getHintWindow(id)->getHintConnector()->viewRect, app::ScreenConst::hint_window) << id;
    EXPECT_FALSE(hints.IsVisible(id)) << "built hidden";
  }
  app::ScreenConst::hint_window = saved;
}

}  // namespace
}  // namespace hud::test
