// The right panel, its icons, the mission's keys and hover hints, the attack
// line and the build markers, on the field mission with the real HUD, driven
// by the stage's own mouse and key events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MouseDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "hud/AttackLine.h"
#include "hud/MapWindowsFixture.h"
#include "hud/RightPanel.h"
#include "hud/item/AttackLineIcon.h"
#include "hud/item/IconAndText.h"
#include "hud/item/RPSIcon.h"
#include "hud/item/RPTIcon.h"
#include "hud/item/RPTIcon2.h"
#include "hud/win/BuildHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "platform/display/KeyCodes.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/NumberScanner.h"

namespace hud::test {
namespace {

using platform::display::Point;
using veltmark::core::create;
using veltmark::graphic::IVltAnimation;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

// Gives -1 both for a null view and for one that is not an animation, so a comparison with a real
// frame number fails as an expectation instead of crashing the test.
int animFrame(const ViewPtr& view) {
  const auto* animation = dynamic_cast<const IVltAnimation*>(view.get());
  return animation != nullptr ? animation->get_currentFrame() : -1;
}

// Neither helper checks for null: the icon must already carry a text with a text field, as the
// panel's buttons do once the fixture's first frame has run.
std::string priceText(const item::IRPIcon& icon) { return icon.text->textField()->get_text(); }
int priceColour(const item::IRPIcon& icon) { return icon.text->textField()->get_textFormat()->color; }

// A layer that is null or no container counts as -1, so on its own it cannot be mistaken for an
// empty layer, which counts as 0.
int childCount(const ViewPtr& layer) {
  const auto* container = dynamic_cast<const veltmark::graphic::VltViewObjectContainer*>(layer.get());
  return container != nullptr ? container->get_numChildren() : -1;
}

// Fixture that owns a running mission and acts as its player: the helpers inject stage events and
// run frames, and the tests then read the panel's, the line's and the mission control's fields
// directly. The mission is built anew for each test, so gold, mana and selections do not carry
// over.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    hud.runner().def().deviceControl = mouse;
    // The hook hands the mouse control one tick of time whenever the runner calls it, so the
    // pointer is processed along with the frames. The pointer helpers below end in a frame for
    // this reason.
    hud.runner().beforeFrame = [this](MissionRunner&) { mouse->process(HudMission::TICK); };
    // Gold and mana start high so that the prices are covered. A test about a shortage lowers them
    // itself and then runs a frame.
    hud.manager().get_goldParameter()->set_value(5000);
    hud.manager().get_manaParameter()->set_value(hud.mission().get_manaMax());
    // One frame runs before the test body, so prices, shades and the skull counter have been
    // filled in by the time a test reads them.
    hud.runner().frame();
  }

  RightPanel& panel() { return *hud.root().rightPanel; }
  AttackLine& line() { return *hud.root().m_attackLine; }
  // The result of getIcon is dereferenced unchecked, so the name must be one of the panel's own
  // entries.
  item::IRPIcon& icon(const std::string& name) { return *panel().getIcon(name); }
  // The middle of a button: spell buttons hang from their corner, tower
  // buttons from the middle of their left edge.
  Point centreOf(const std::string& name) {
    // Events are injected in stage coordinates, so the button's origin is converted on each call
    // and follows the panel if a resize moves it. With an origin at (900, 100), a spell button is
    // pressed at (925, 132) and a tower button at (926, 100).
    const Point corner = icon(name).image->localToGlobal({0, 0});
    return RightPanel::isSpell(name) || name == RightPanel::POWERUP_BUT_ID
               ? Point{corner.x + 25, corner.y + 32}
               : Point{corner.x + 26, corner.y};
  }
  // Touches no button, so between a press and a release it acts as a drag.
  void move(const Point& p) {
    hud.stage().injectMouseMove(p.x, p.y);
    hud.runner().frame();
  }
  // The pointer is moved first so that it is already over the target when button 0 goes down. The
  // button stays down until release is called, and since both run a frame, a click spans two
  // frames.
  void press(const Point& p) {
    hud.stage().injectMouseMove(p.x, p.y);
    hud.stage().injectMouseButton(true, 0, p.x, p.y);
    hud.runner().frame();
  }
  void release(const Point& p) {
    hud.stage().injectMouseMove(p.x, p.y);
    hud.stage().injectMouseButton(false, 0, p.x, p.y);
    hud.runner().frame();
  }
  void click(const Point& p) {
    press(p);
    release(p);
  }
  // Runs no frame, unlike the pointer helpers. The tests read the state straight after a key, so
  // the keys have to take effect within the injected event itself.
  void key(int code) {
    hud.stage().injectKey(true, code);
    hud.stage().injectKey(false, code);
  }
  Point mapPoint() { return hud.tileCentre(TOWER_COL, TOWER_ROW); }
  // The field's first level locks the grand spells; a later point opens them.
  void openSpells() {
    hud.mission().get_missionRestrictions()->updateRestrictions(99, 0);
    // An ASSERT in a helper leaves the helper, not the test that called it: the test body goes on
    // after a failure here, with the failure recorded.
    ASSERT_TRUE(hud.mission().get_missionRestrictions()->checkIDAvailable("meteorSpell"));
    // The locks play their opening first.
    for (int i = 0; i < 60 && (icon("meteorSpell").isLocked() || icon("terrorSpell").isLocked()); ++i)
      hud.runner().frame();
    // The wait above gives up after 60 frames, so a lock that stays shut ends in this failure
    // rather than in an endless loop.
    ASSERT_FALSE(icon("meteorSpell").isLocked());
  }
  // Sets the amount without running a frame. Price colours and shades are brought up to date by a
  // frame, so a test that looks at them runs one afterwards.
  void setMana(double mana) { hud.manager().get_manaParameter()->set_value(mana); }
  void setGold(double gold) { hud.manager().get_goldParameter()->set_value(gold); }

  // Members are built in the order they are declared and destroyed in reverse. The mouse must stay
  // below the mission because its initialiser reads the mission's visual manager.
  SoundsInstalled sounds;
  HudMission hud{soundOptions()};
  std::shared_ptr<app::MouseDeviceControl> mouse =
      create<app::MouseDeviceControl>(hud.runner().visualManager()->root);
};

// ---- Icons -----------------------------------------------------------------

TEST_F(Panel, IconsFoldShadeLightAndLockIntoTheirFrame) {
  auto viewManager = hud.runner().visualManager();
  // These icons are made apart from the panel, so its own updates do not change their shade or
  // light during the test, and the test has to dispose of them itself.
  const auto tower = create<item::RPTIcon>(viewManager, "denTower");
  EXPECT_EQ(animFrame(tower->frame), item::RPIcon::FRAME_NORMAL);
  EXPECT_EQ(tower->stripe->get_scaleX(), 0);
  EXPECT_FALSE(tower->shadow2->get_visible()) << "no shade on a new tower button";
  EXPECT_FALSE(tower->isLocked());
  tower->setLocked(true);
  EXPECT_FALSE(tower->isLocked()) << "tower buttons have no lock";

  const auto spell = create<item::RPSIcon>(viewManager, "meteorSpell");
  auto above =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager->createSprite());
  spell->addViewAbovePanel(*above);
  EXPECT_FALSE(spell->isLocked()) << "unlocked once on the panel";
  EXPECT_EQ(animFrame(spell->frame), item::RPIcon::FRAME_NORMAL);

  struct Case {
    double factor;
    bool shaded;
    int frame;
  };
  // The unshaded case stands between two shaded ones, so the loop shows the shade appearing, going
  // away and coming back on the same icon.
  for (const Case& c : {Case{0.5, true, 1}, Case{0.0, false, 2}, Case{1.0, true, 1}}) {
    spell->setShadow(c.factor);
    EXPECT_EQ(spell->shadow->get_visible(), c.shaded) << c.factor;
    EXPECT_EQ(spell->shadow2->get_visible(), c.shaded) << c.factor;
    // The shade is shifted down by the part that is not covered: at a factor of 0.5 it sits half
    // its height down, at 1.0 it is at y 0, and at 0.0 it is a full height down and hidden as
    // well.
    EXPECT_DOUBLE_EQ(spell->shadow->get_y(), spell->shadow->get_height() * (1 - c.factor)) << c.factor;
    EXPECT_EQ(animFrame(spell->frame), c.frame) << c.factor;
  }
  spell->setShadow();
  EXPECT_DOUBLE_EQ(spell->m_savedFactor, 1.0) << "no argument is a full shade";
  spell->enableLight(true);
  EXPECT_EQ(animFrame(spell->frame), item::RPIcon::FRAME_SHADED) << "the shade wins over the light";
  // The light was switched on under the shade and is not switched on again here, so the lit frame
  // proves that the icon remembered it.
  spell->setShadow(0);
  EXPECT_EQ(animFrame(spell->frame), item::RPIcon::FRAME_LIT);
  tower->dispose();
  spell->dispose();
  above->dispose();
}

// The end of the opening is brought about by dispatching the animation's finished signal by hand,
// without running frames. That lets the test place the end of the animation exactly before or
// after a new lock.
TEST_F(Panel, ASpellLockOpensOnceAndALockDuringTheOpeningHolds) {
  auto viewManager = hud.runner().visualManager();
  const auto spell = create<item::RPSIcon>(viewManager, "terrorSpell");
  auto above =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager->createSprite());
  spell->addViewAbovePanel(*above);
  auto* lock = dynamic_cast<IVltAnimation*>(spell->lock.get());
  ASSERT_NE(lock, nullptr);

  spell->setLocked(true);
  EXPECT_TRUE(spell->isLocked());
  EXPECT_FALSE(lock->get_playing()) << "locking shows the lock at once";
  EXPECT_TRUE(spell->emptyBack->get_visible());
  EXPECT_FALSE(spell->icon->get_visible());
  EXPECT_FALSE(spell->text->image->get_visible());

  // Unlocking only starts the opening: the spell's picture is already back, yet isLocked stays
  // true until the finished signal arrives. Code that needs a usable spell must therefore wait, as
  // openSpells does.
  spell->setLocked(false);
  EXPECT_TRUE(spell->isLocked()) << "locked until the lock has opened";
  EXPECT_TRUE(lock->get_playing());
  EXPECT_TRUE(spell->icon->get_visible());
  // Locked again while opening: the lock stays shut past the animation's end.
  spell->setLocked(true);
  // Locking again rewinds the lock to its first, shut frame and stops it, instead of letting the
  // opening run out.
  EXPECT_EQ(lock->get_currentFrame(), 1);
  EXPECT_FALSE(lock->get_playing());
  // A finished signal that comes after the new lock must change nothing. If it were taken as the
  // end of the opening, the spell would open although it had been locked again.
  lock->get_signalFinished()->dispatch(lock);
  EXPECT_TRUE(spell->isLocked());
  EXPECT_TRUE(spell->emptyBack->get_visible());

  spell->setLocked(false);
  lock->get_signalFinished()->dispatch(lock);
  EXPECT_FALSE(spell->isLocked()) << "open once the animation has ended";
  spell->dispose();
  above->dispose();
}

TEST_F(Panel, PictureIdsByName) {
  // The names are compared letter by letter: "denTower" gets the green picture, while "DenTower"
  // with a capital does not match it and gets the blue one that "cryptTower" has.
  EXPECT_EQ(item::RPTIcon2::getIconViewID("denTower"), "RPTIconGreen2Class");
  EXPECT_EQ(item::RPTIcon2::getIconViewID("templeTower"), "RPTIconRed2Class");
  EXPECT_EQ(item::RPTIcon2::getIconViewID("cryptTower"), "RPTIconBlue2Class");
  EXPECT_EQ(item::RPTIcon2::getIconViewID("DenTower"), "RPTIconBlue2Class") << "exact comparison";
  EXPECT_EQ(item::RPSIcon::getIconViewID("cutOutSpell"), "RPSIconGreenClass");
  EXPECT_EQ(item::RPSIcon::getIconViewID("custom"), "RPSIconSpecialClass");
  EXPECT_EQ(item::AttackLineIcon::getUnitIconID("king2"), "UnitIcon31Class");
  EXPECT_EQ(item::AttackLineIcon::getUnitIconID("theDwarfKingMine"), "UnitIconDwarfKingsClass");
  EXPECT_EQ(item::AttackLineIcon::getUnitIconID("Knight"), "UnitIcon2Class");
  EXPECT_EQ(item::AttackLineIcon::getUnitIconID(""), "UnitIcon2Class");
}

// ---- Panel -----------------------------------------------------------------

TEST_F(Panel, TheFirstFrameShowsPricesShadesAndTheSkullCounter) {
  mission::Mission& mission = hud.mission();
  // The expected prices come from the mission, not from fixed numbers, so a change of costs does
  // not break the test. Towers are priced under a kind name, "Orcs" for denTower and "Demons" for
  // templeTower, while spells are priced under their own name.
  EXPECT_EQ(priceText(icon("denTower")), std::to_string(mission.getTowerCost("Orcs")));
  EXPECT_EQ(priceText(icon("templeTower")), std::to_string(mission.getTowerCost("Demons")));
  EXPECT_EQ(priceText(icon("meteorSpell")), std::to_string(mission.getSpellCost("meteorSpell")));
  EXPECT_EQ(priceColour(icon("denTower")), RightPanel::PRICE_COLOR);
  EXPECT_EQ(panel().skull->textField()->get_text(), std::to_string(static_cast<int>(mission.get_skull())));
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  EXPECT_EQ(panel().buildMask, 0);
  // Compared with the mission's own count, so the check holds on whichever side of a hundred the
  // mission starts.
  EXPECT_EQ(panel().touchMe->get_visible(), mission.get_skull() >= 100);
}

TEST_F(Panel, TheMarkerShowsFromAHundredSkulls) {
  const auto& currency = hud.mission().def->premiumCurrency;
  ASSERT_TRUE(currency);
  // Adds the difference, which brings the count to 99 whatever it was: from 30 it adds 69, from
  // 120 it adds -21. The single skull added later then crosses the threshold exactly.
  currency->addSkulls(99 - currency->getSkulls());
  hud.runner().frame();
  EXPECT_FALSE(panel().touchMe->get_visible());
  currency->addSkulls(1);
  hud.runner().frame();
  EXPECT_TRUE(panel().touchMe->get_visible());
  EXPECT_EQ(panel().skull->textField()->get_text(), "100");
  EXPECT_TRUE(icon(RightPanel::POWERUP_BUT_ID).image->get_visible());
}

TEST_F(Panel, PricesTurnRedAndShadeByWhatIsMissing) {
  openSpells();
  mission::Mission& mission = hud.mission();
  const int meteor = mission.getSpellCost("meteorSpell");
  const int den = mission.getTowerCost("Orcs");
  ASSERT_GT(meteor, 0);
  ASSERT_GT(den, 1);
  // Both sides of the limit are tried at once: mana exactly equal to the spell's price, and gold
  // one short of the tower's.
  setMana(meteor);
  setGold(den - 1);
  hud.runner().frame();
  EXPECT_EQ(priceColour(icon("meteorSpell")), RightPanel::PRICE_COLOR) << "mana equal to the price covers it";
  EXPECT_DOUBLE_EQ(dynamic_cast<item::RPIcon&>(icon("meteorSpell")).m_savedFactor, 0);
  EXPECT_EQ(priceColour(icon("denTower")), RightPanel::PRICE_WARNING_COLOR);
  // The stripe's width is the share of the price still missing. With a price of 100 and 99 gold it
  // is 1 - 0.99, so 0.01 of the full width.
  EXPECT_DOUBLE_EQ(dynamic_cast<item::RPTIcon&>(icon("denTower")).stripe->get_scaleX(),
                   1 - static_cast<double>(den - 1) / den);
  EXPECT_TRUE(panel().changeState("meteorSpell"));
  EXPECT_TRUE(panel().changeState("denTower")) << "a tower is selectable whatever the gold";
  // The den's bit in the mask is 4 and the crypt's is 2. The mask tells the map which plots to
  // mark, and it is 0 when nothing is selected.
  EXPECT_EQ(panel().buildMask, 4);
}

TEST_F(Panel, EverySelectionTakenIsAnnouncedAndNoneOrARefusalIsNot) {
  openSpells();
  std::vector<std::string> announced;
  // The closure writes into a local vector by reference, and the signal is the panel's own, so
  // selections made by code and by mouse land in one list in the order they happen.
  panel().signalChangeState.addSlot(veltmark::signal::VltSlot<std::string>::closure(
      [&](std::string state) { announced.push_back(state); }));
  EXPECT_TRUE(panel().changeState("meteorSpell"));
  EXPECT_TRUE(panel().changeState(RightPanel::ST_NO_ACTIVE));
  EXPECT_FALSE(panel().changeState("noSuchEntry"));
  EXPECT_TRUE(panel().changeState("denTower"));
  // The press and the release of this click must add one entry between them. The den is still
  // selected at this point, so a direct switch from one entry to another is covered too.
  click(centreOf("terrorSpell"));
  EXPECT_EQ(announced, (std::vector<std::string>{"meteorSpell", "denTower", "terrorSpell"}));
}

TEST_F(Panel, AMeteorPressedThenClickedOnTheMapIsCastThere) {
  openSpells();
  mission::Mission& mission = hud.mission();
  const double mana = mission.get_mana();
  const int cost = mission.getSpellCost("meteorSpell");
  click(centreOf("meteorSpell"));
  ASSERT_EQ(panel().state, "meteorSpell");
  EXPECT_TRUE(panel().frameMeteor->get_visible());
  EXPECT_EQ(animFrame(dynamic_cast<item::RPIcon&>(icon("meteorSpell")).frame), item::RPIcon::FRAME_LIT);
  EXPECT_GE(sounds.count(media::soundNumber(RightPanel::CLICK_SOUND)), 1);
  EXPECT_TRUE(hud.root().hasDeviceHolder());
  // The pointer is over the map without a button held: after a full click on the spell button the
  // targeting goes on until the next click.
  move(mapPoint());
  EXPECT_TRUE(panel().cursorPlace->get_visible()) << "the cursor over the map";
  EXPECT_EQ(panel().cursorPlace->get_x(), mapPoint().x);
  EXPECT_EQ(panel().cursorPlace->get_y(), mapPoint().y);
  // Going back over the panel hides the cursor but does not end the targeting, as the cast below
  // still succeeds without choosing the spell again.
  move(centreOf("cryptTower"));
  EXPECT_FALSE(panel().cursorPlace->get_visible()) << "hidden over the panel";

  click(mapPoint());
  // Exactly one price is gone, so the press and the release of the single click on the map do not
  // both cast.
  EXPECT_EQ(mission.get_mana(), mana - cost);
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  EXPECT_FALSE(panel().frameMeteor->get_visible());
  EXPECT_FALSE(hud.root().hasDeviceHolder());
}

TEST_F(Panel, ATerrorDraggedOntoTheMapIsCastWhereItIsReleased) {
  openSpells();
  mission::Mission& mission = hud.mission();
  const double mana = mission.get_mana();
  const Point button = centreOf("terrorSpell");
  press(button);
  ASSERT_EQ(panel().state, "terrorSpell");
  // The button is still down, so these moves are a drag in four steps. From x 1000 to x 200 it
  // would pass 800, 600, 400 and 200. Quarters add up without rounding error, so the last step
  // lands on the target itself.
  for (double t = 0.25; t <= 1.0; t += 0.25)
    move({button.x + (mapPoint().x - button.x) * t, button.y + (mapPoint().y - button.y) * t});
  release(mapPoint());
  EXPECT_EQ(mission.get_mana(), mana - mission.getSpellCost("terrorSpell"));
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
}

TEST_F(Panel, TheSelectedButtonClickedAgainOrDraggedOffAndBackCancelsOrKeeps) {
  click(centreOf("denTower"));
  ASSERT_EQ(panel().state, "denTower");
  click(centreOf("denTower"));
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE) << "a second click cancels";

  click(centreOf("denTower"));
  ASSERT_EQ(panel().state, "denTower");
  const Point den = centreOf("denTower");
  // The press lands on a button that is already selected, where a release in place would cancel
  // it. The moves of 15 and then 25 pixels turn it into a drag, and the release is still on the
  // same button.
  press(den);
  move({den.x + 15, den.y + 6});
  move({den.x + 25, den.y + 8});
  release({den.x + 25, den.y + 8});
  EXPECT_EQ(panel().state, "denTower") << "a drag that stays on the selected button keeps it";

  press(centreOf("denTower"));
  move(centreOf("cryptTower"));
  release({centreOf("cryptTower").x, centreOf("cryptTower").y + 8});
  // The check leaves open what is selected after the drag; it requires just that the den no longer
  // is.
  EXPECT_NE(panel().state, "denTower") << "a drag off the selected button ends it";
}

TEST_F(Panel, ARefusedSelectionKeepsTheStateLitAndLeavesThePointerFree) {
  openSpells();
  setMana(0);
  // The frame lets the panel take in the empty mana before the click asks for the spell.
  hud.runner().frame();
  click(centreOf("meteorSpell"));
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  EXPECT_FALSE(hud.root().hasDeviceHolder()) << "nothing selected, nothing held";

  click(centreOf("cryptTower"));
  ASSERT_EQ(panel().state, "cryptTower");
  // The refusal comes while another entry is selected. State, light and mask are checked
  // afterwards, because a change that cleared the old selection before checking the price would
  // lose all three.
  EXPECT_FALSE(panel().changeState("meteorSpell"));
  EXPECT_EQ(panel().state, "cryptTower");
  EXPECT_TRUE(icon("cryptTower").image &&
              dynamic_cast<item::RPIcon&>(icon("cryptTower")).sunlight->get_visible())
      << "the kept state stays lit";
  EXPECT_EQ(panel().buildMask, 2);
}

TEST_F(Panel, APowerUpPressDraggedOffAsksNothing) {
  int offers = 0;
  // The slot is kept in a variable so that the same one can be removed at the end: its closure
  // refers to a local counter, while the app belongs to the fixture and outlives the test body.
  auto slot = veltmark::signal::VltSlot<>::closure([&offers] { ++offers; });
  hud.app().signalPowerUpMenu.addSlot(slot);
  const Point button = centreOf(RightPanel::POWERUP_BUT_ID);
  press(button);
  // The press only arms the button. The offer is asked for on release, and a release elsewhere
  // disarms it and puts out the light.
  EXPECT_TRUE(panel().pwEnable);
  move({button.x - 200, button.y});
  release({button.x - 200, button.y});
  EXPECT_EQ(offers, 0);
  EXPECT_FALSE(panel().pwEnable);
  EXPECT_FALSE(dynamic_cast<item::RPIcon&>(icon(RightPanel::POWERUP_BUT_ID)).sunlight->get_visible());
  click(button);
  EXPECT_EQ(offers, 1) << "a click on it asks for the offer";
  hud.app().signalPowerUpMenu.removeSlot(slot);
}

TEST_F(Panel, ResizeLaysThePanelAndTheOverlaysOut) {
  // The layout is worked out from this shared window rectangle, so it has to be set before resize
  // is called.
  app::ScreenConst::screen_window = {0, 0, 1024, 768};
  hud.root().resize();
  // The panel's origin is at the window's right edge, so it takes the window's full width as its
  // x.
  EXPECT_EQ(panel().m_panel->get_x(), 1024);
  EXPECT_EQ(panel().m_panel->get_y(), 0);
  EXPECT_EQ(panel().frameMeteor->get_scaleX(), 1);
  EXPECT_EQ(panel().frameFear->get_scaleY(), 1);
  // The line's zero point lies 170 above the bottom of the 768 high window. The same 598 is where
  // the icon of the next wave ends its glide.
  EXPECT_EQ(line().m_ZeroPoint, 598);
}

// ---- Keys and hints ----------------------------------------------------------

TEST_F(Panel, KeysTargetTheSpellsAskForThePowerUpAndCallTheNextWave) {
  openSpells();
  using namespace platform::display::Keyboard;
  int offers = 0;
  auto slot = veltmark::signal::VltSlot<>::closure([&offers] { ++offers; });
  hud.app().signalPowerUpMenu.addSlot(slot);
  // The key codes of the digits follow one another from NUMBER_0, so this is the 1 key. Keys 1 and
  // 2 select the two spells and key 3 asks for the power-up.
  key(NUMBER_0 + 1);
  EXPECT_EQ(panel().state, "meteorSpell");
  EXPECT_TRUE(hud.root().hasDeviceHolder());
  key(NUMBER_0 + 1);
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE) << "the key toggles the targeting off";
  key(NUMBER_0 + 2);
  EXPECT_EQ(panel().state, "terrorSpell");
  key(NUMBER_0 + 1);
  EXPECT_EQ(panel().state, "meteorSpell") << "switched from terror";
  // Asking for the power-up with a spell still targeted ends the targeting as well.
  key(NUMBER_0 + 3);
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  hud.runner().frame();

  const int before = hud.mission().get_spawner()->get_curWaveIndex();
  // Letter codes run in alphabetical order, so T is 19 places after A.
  key(A + ('T' - 'A'));
  // The loop stops at the first change of the index, with 60 frames as the limit, so the check
  // that follows sees one wave called and not a later one.
  for (int i = 0; i < 60 && hud.mission().get_spawner()->get_curWaveIndex() == before; ++i)
    hud.runner().frame();
  EXPECT_EQ(hud.mission().get_spawner()->get_curWaveIndex(), before + 1) << "T calls the next wave at once";
  // Escape with nothing selected and a code bound to no action must both leave the state as it is.
  key(ESCAPE);
  key(999);
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  hud.app().signalPowerUpMenu.removeSlot(slot);
}

TEST_F(Panel, KeyOneIsIgnoredInASkippedFrameWhileEscapeStillWorks) {
  using namespace platform::display::Keyboard;
  click(centreOf("denTower"));
  ASSERT_EQ(panel().state, "denTower");
  hud.root().set_skipDeviceProces(true);
  // No frame runs between setting the flag and the two keys, so both meet it while it is set.
  key(NUMBER_0 + 1);
  EXPECT_EQ(panel().state, "denTower");
  key(ESCAPE);
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
}

TEST_F(Panel, SpaceSpeedsUpOnceTheWavesRunHeldOrToggled) {
  using platform::display::Keyboard::SPACE;
  hud.mission().spawnTimerOn = false;
  hud.stage().injectKey(true, SPACE);
  EXPECT_FALSE(panel().space_pressed) << "before the waves space does nothing";
  EXPECT_FALSE(hud.app().isGameFastSpeedOn());
  hud.stage().injectKey(false, SPACE);
  hud.mission().spawnTimerOn = true;

  hud.root().set_speedUpType(0);
  // Two key-down events without a key-up between them are what a held key gives when it repeats.
  // The repeat must not switch the speed back.
  hud.stage().injectKey(true, SPACE);
  hud.stage().injectKey(true, SPACE);
  EXPECT_TRUE(hud.app().isGameFastSpeedOn()) << "held";
  hud.stage().injectKey(false, SPACE);
  EXPECT_FALSE(hud.app().isGameFastSpeedOn());

  hud.root().set_speedUpType(1);
  // In this mode the key's down and up together make one switch, so letting go must not end the
  // fast speed as it does in the held mode.
  key(SPACE);
  EXPECT_TRUE(hud.app().isGameFastSpeedOn()) << "toggled on";
  key(SPACE);
  EXPECT_FALSE(hud.app().isGameFastSpeedOn()) << "toggled off";
}

TEST_F(Panel, ARightClickClearsTheSelection) {
  openSpells();
  click(centreOf("meteorSpell"));
  move(mapPoint());
  ASSERT_TRUE(panel().cursorPlace->get_visible());
  // Button 1 is the right button. No frame is run after it, so the selection, the frame, the
  // cursor and the device holder must all be cleared by the events themselves.
  hud.stage().injectMouseButton(true, 1, mapPoint().x, mapPoint().y);
  hud.stage().injectMouseButton(false, 1, mapPoint().x, mapPoint().y);
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  EXPECT_FALSE(panel().frameMeteor->get_visible());
  EXPECT_FALSE(panel().cursorPlace->get_visible());
  EXPECT_FALSE(hud.root().hasDeviceHolder());
}

TEST_F(Panel, HoverHintsFollowThePointerFromButtonToButton) {
  GameHints& hints = hud.hints();
  move(centreOf("denTower"));
  ASSERT_TRUE(hints.IsVisible(GameHints::ONE_PART_HINT));
  // The window is fetched once and read again after the move to the next button, which relies on
  // the hint reusing one window rather than opening another.
  const auto window = hints.getHintWindow(GameHints::ONE_PART_HINT);
  const double denY = window->get_image()->get_y();
  move(centreOf("cryptTower"));
  EXPECT_TRUE(hints.IsVisible(GameHints::ONE_PART_HINT));
  EXPECT_NE(window->get_image()->get_y(), denY) << "refilled at the next button";

  // The offset is in the button's own coordinates, 20 left of and above its origin, and is then
  // converted to the stage.
  const Point attack = hud.root().m_attackButton->localToGlobal({-20, -20});
  move(attack);
  if (hints.IsVisible(GameHints::TWO_PARTS_HINT)) {
    EXPECT_EQ(hints.GetTwoPartsTitle(), "START NEXT ATTACK WAVE");
  }
  move({10, 10});
  EXPECT_FALSE(hints.IsVisible(GameHints::ONE_PART_HINT));
}

// The next-wave button's hint says what calling the wave now pays, in the
// figures the controller's forecast gives (the rule that pays it), and
// steps aside once the wave is called, so that the payment is seen rising
// over the counters beneath it; it comes back when the pointer does.
TEST_F(Panel, TheAttackHintSaysWhatACalledWavePaysAndStepsAsideWhenItIsCalled) {
  GameHints& hints = hud.hints();
  // Room for the mana to come.
  hud.manager().get_manaParameter()->set_value(0);
  const Point attack = hud.root().m_attackButton->localToGlobal({-20, -20});
  move(attack);
  ASSERT_TRUE(hints.IsVisible(GameHints::TWO_PARTS_HINT));
  EXPECT_EQ(hints.GetTwoPartsTitle(), "START NEXT ATTACK WAVE");
  const auto window = hints.getHintWindow(GameHints::TWO_PARTS_HINT);
  // The forecast is read before the click, while the wave can still be called early, and must be
  // above zero for the figures in the hint to be worth checking.
  const mission::ResourceIncome pays = hud.app().forcedAttackPays();
  ASSERT_GT(pays.gold, 0);
  ASSERT_GT(pays.mana, 0);
  const std::string body = window->get_text()->get_htmlText();
  EXPECT_EQ(body.find("Hotkeys: T, Enter"), 0u) << body;
  // Each amount is looked for between a tag's end and the next tag's start, as in ">+15<", so a
  // larger figure such as +150 cannot pass for +15. The text is made with toText, which is how the
  // hint has to write its numbers too.
  for (const double amount : {pays.gold, pays.mana})
    EXPECT_NE(body.find(">+" + veltmark::xml::NumberScanner::toText(amount) + "<"), std::string::npos)
        << body;

  click(attack);
  // Either state will do: the wave may still be on its way after the click or already have begun
  // its attack.
  ASSERT_TRUE(hud.app().m_isNextAttackOn || hud.mission().get_attackInProgress());
  hud.runner().frame();
  EXPECT_FALSE(hints.IsVisible(GameHints::TWO_PARTS_HINT)) << "aside while the payment rises";
  // One pixel further is still on the button. The hint must stay away until the pointer has really
  // left, not merely moved.
  move({attack.x + 1, attack.y});
  EXPECT_FALSE(hints.IsVisible(GameHints::TWO_PARTS_HINT)) << "the pointer has not left";
  for (int frames = 0; hud.app().m_isNextAttackOn && frames < 100; ++frames) hud.runner().frame();
  ASSERT_FALSE(hud.app().m_isNextAttackOn) << "the wave has come";
  move({10, 10});
  move(attack);
  ASSERT_TRUE(hints.IsVisible(GameHints::TWO_PARTS_HINT));
  EXPECT_EQ(window->get_text()->get_htmlText(), "Hotkeys: T, Enter") << "a wave on its way pays nothing more";
}

// ---- Attack line -------------------------------------------------------------

TEST_F(Panel, TheNextWavesIconGlidesToItsArrivalPoint) {
  AttackLine& attack = line();
  ASSERT_FALSE(attack.m_allIcons.empty());
  const auto& icon0 = *attack.m_allIcons[0]->image;
  // A call covers part of the remaining way, so it is repeated until the strip has come to rest.
  for (int i = 0; i < 20; ++i) attack.oUpdateIconsPlace(0, 1);
  // The icon keeps its place within the strip and the strip itself moves, so the icon's height on
  // the screen is the sum of the two.
  EXPECT_EQ(attack.m_iconsPlace->get_y() + icon0.get_y(), 540);
  const double before = attack.m_iconsPlace->get_y();
  attack.oUpdateIconsPlace(0, 0);
  const double after = attack.m_iconsPlace->get_y();
  // The whole way is 598 - 540 = 58, and one call covers half of it, 29, rounded to a whole
  // number. A strip at 100 would go to floor(129.5) = 129.
  EXPECT_EQ(after, std::floor(before + 29 + 0.5)) << "halfway, whole numbers";
  for (int i = 0; i < 20; ++i) attack.oUpdateIconsPlace(0, 0);
  EXPECT_EQ(attack.m_iconsPlace->get_y() + icon0.get_y(), 598);
}

TEST_F(Panel, EveryStartedWavesIconLeavesTheLine) {
  AttackLine& attack = line();
  auto& spawner = *hud.mission().get_spawner();
  ASSERT_GE(static_cast<int>(attack.m_allIcons.size()), 3);
  // Two waves start before the line is processed, so a single call of process has to clear both
  // icons and not just the newest wave's.
  spawner.spawnWave();
  spawner.spawnWave();
  hud.root().m_attackLine->process(STEP);
  // A removed icon leaves an empty entry in the list, so an index goes on meaning the same wave.
  // The next index to delete therefore ends at 2, the first entry still filled.
  EXPECT_FALSE(attack.m_allIcons[0]);
  EXPECT_FALSE(attack.m_allIcons[1]) << "the skipped wave's icon goes too";
  EXPECT_TRUE(attack.m_allIcons[2]);
  EXPECT_EQ(attack.m_nextIndexForDelete, 2);
}

TEST_F(Panel, AWavesHintNamesItsNumberKindAndSquads) {
  AttackLine& attack = line();
  const auto& spawner = *hud.mission().get_spawner();
  const int limit = spawner.get_wavesLimit();
  const std::string& first = attack.m_allIcons[0]->hintText;
  // Searching backwards from position 0 can match nowhere but at the start, so this is a check for
  // the beginning of the text.
  EXPECT_EQ(first.rfind("Attack Wave: #1/" + std::to_string(limit) + "<br>", 0), 0u) << first;
  for (int i = 0; i < limit; ++i) {
    const item::AttackLineIcon& icon = *attack.m_allIcons[static_cast<std::size_t>(i)];
    // Type 2 is a boss wave and type 1 a champion wave; for other types nothing stands between the
    // line break and the squads' lines.
    const std::string kind = icon.m_type == 2 ? "BOSS" : icon.m_type == 1 ? "CHAMPION" : "";
    const std::string head =
        "Attack Wave: #" + std::to_string(i + 1) + "/" + std::to_string(limit) + "<br>" + kind;
    EXPECT_EQ(icon.hintText, head + icon.m_hintUnitInfoLines);
    const int squads = spawner.getWaveByIndex(i)->get_squadsNumber();
    // One or two squads give as many backs, and three or more share a single one: 2 squads make 2
    // backs, 5 squads make 1.
    EXPECT_EQ(static_cast<int>(icon.backs_.size()), squads >= 3 ? 1 : squads) << "wave " << i;
  }
  const Point at = attack.m_allIcons[0]->image->localToGlobal({10, 10});
  move(at);
  EXPECT_EQ(animFrame(attack.m_allIcons[0]->backs_[0]), 2) << "highlighted";
  EXPECT_TRUE(hud.hints().IsVisible(GameHints::HID_DEFAULT));
  hud.root().resize();
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HID_DEFAULT)) << "a resize closes every hint";
}

TEST_F(Panel, TheWaveHintFollowsThePointerAcrossTheLineAndBackOntoIt) {
  AttackLine& attack = line();
  ASSERT_GE(attack.m_allIcons.size(), 2u);
  const auto& first = *attack.m_allIcons[0];
  const auto& second = *attack.m_allIcons[1];
  // Fetches the window anew on each call and gives an empty text when there is none, so that a
  // missing hint fails the search instead of crashing.
  const auto hintText = [this] {
    const auto window = hud.hints().getHintWindow(GameHints::HID_DEFAULT);
    return window && window->get_text() ? window->get_text()->get_htmlText() : std::string();
  };
  move(first.image->localToGlobal({10, 10}));
  ASSERT_TRUE(hud.hints().IsVisible(GameHints::HID_DEFAULT));
  // The slash belongs to the search: "#1/" is not found in the hint of wave 11, which has "#11/".
  EXPECT_NE(hintText().find("#1/"), std::string::npos) << hintText();

  move(second.image->localToGlobal({10, 10}));
  EXPECT_EQ(animFrame(first.backs_[0]), 1) << "the icon left goes dark";
  EXPECT_EQ(animFrame(second.backs_[0]), 2);
  EXPECT_NE(hintText().find("#2/"), std::string::npos) << hintText();

  move({10, 10});
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HID_DEFAULT)) << "off the line";
  EXPECT_EQ(animFrame(second.backs_[0]), 1);

  // Back onto the same icon, which has not moved: the hint opens again.
  move(second.image->localToGlobal({10, 10}));
  EXPECT_TRUE(hud.hints().IsVisible(GameHints::HID_DEFAULT)) << "the same icon again";
  EXPECT_EQ(animFrame(second.backs_[0]), 2);
  EXPECT_NE(hintText().find("#2/"), std::string::npos) << hintText();
  // The resize closes the hint while the pointer is still over the icon. The icon's place is then
  // worked out again, as the layout may have moved it, and the hint must open although this icon
  // was the last one pointed at.
  hud.root().resize();
  move(second.image->localToGlobal({10, 10}));
  EXPECT_TRUE(hud.hints().IsVisible(GameHints::HID_DEFAULT)) << "after a resize closed it";
}

// ---- Build markers -----------------------------------------------------------

// The encyclopedia button takes the build markers away with the windows,
// even while a tower kind stays selected on the panel.
TEST_F(Panel, TheEncyclopediaButtonClearsTheBuildMarkers) {
  MissionControl& root = hud.root();
  const auto markers = [&] {
    // Markers are spread over two layers, one of them for high ground, so both have to be counted
    // to say that the map is clear.
    return childCount(root.get_buildMarkersLayer()) + childCount(root.get_buildMarkersLayerUp());
  };
  click(centreOf("denTower"));
  hud.runner().frame();
  ASSERT_NE(panel().buildMask, 0);
  // There must be markers to begin with, or the zero at the end would prove nothing.
  ASSERT_GT(markers(), 0) << "the selected den's markers";
  int opened = 0;
  hud.app().signalGrimoralia.addSlot(
      veltmark::signal::VltSlot<std::string, bool>::closure([&](std::string, bool) { ++opened; }));
  // The button's completed click, straight: a click on the screen would
  // first end the panel's selection.
  root.onButtonTouch(root.m_grimButton.get(), 0, 0, 0);
  EXPECT_EQ(opened, 1) << "the encyclopedia is asked for";
  EXPECT_NE(panel().buildMask, 0) << "the den stays selected";
  EXPECT_EQ(markers(), 0) << "no marker is left on the map";
}

TEST_F(Panel, TheMarkersFollowTheSelectedKind) {
  MissionControl& root = hud.root();
  // The view is driven by masks directly, without a selection on the panel: 4 is the den and 2 the
  // crypt.
  root.updateBuildLayerView(4);
  const int den = childCount(root.get_buildMarkersLayer()) + childCount(root.get_buildMarkersLayerUp());
  EXPECT_GT(den, 0);
  root.updateBuildLayerView(2);
  EXPECT_EQ(root.prevMask, 2);
  EXPECT_GT(childCount(root.get_buildMarkersLayer()) + childCount(root.get_buildMarkersLayerUp()), 0);
  // 7 has the bits of both the den and the crypt set, and with it no markers are drawn at all.
  root.updateBuildLayerView(7);
  EXPECT_EQ(childCount(root.get_buildMarkersLayer()) + childCount(root.get_buildMarkersLayerUp()), 0);

  root.updateBuildLayerView(4);
  root.showBuildMarkers(false);
  EXPECT_EQ(childCount(root.get_buildMarkersLayer()), 0);
  // Mask 4 was also the last one asked for before the clear, so it must not be taken as unchanged.
  // The count has to match the first drawing, with nothing missing or doubled.
  root.updateBuildLayerView(4);
  EXPECT_EQ(childCount(root.get_buildMarkersLayer()) + childCount(root.get_buildMarkersLayerUp()), den)
      << "the same kind after a clear draws again";

  root.onActivateSpell(nullptr, 0, 0);
  EXPECT_EQ(root.prevMask, 4) << "no spell, no redraw";
  root.onTowerBuild(nullptr);
  // After a tower is built the remembered mask becomes -1, which is none of the kinds' masks, so
  // the next request differs from it and the plots are drawn afresh.
  EXPECT_EQ(root.prevMask, -1);
}

// A high-ground plot's picture covers its own tiles: its markers lie on
// them, in the layer drawn over the plot, not raised as a tower on it is.
TEST_F(Panel, HighGroundMarkersLieOnThePlotInTheirOwnLayer) {
  MissionControl& root = hud.root();
  root.updateBuildLayerView(4);
  const auto* up =
      dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(root.get_buildMarkersLayerUp().get());
  ASSERT_NE(up, nullptr);
  const double side = mission::MapView::MAP_TILE_SIDE;
  std::set<std::pair<double, double>> tiles;
  // Dividing by the tile side turns a marker's place into column and row, so a marker at 20 sides
  // across and 2 down becomes (20, 2). One raised above its tile would give a different row and
  // fail the comparison.
  for (const auto& marker : up->children()) tiles.emplace(marker->get_x() / side, marker->get_y() / side);
  const std::set<std::pair<double, double>> plot{{20, 2}, {21, 2}, {20, 3}, {21, 3}};
  EXPECT_EQ(tiles, plot) << "the field's plot on (20, 2), each tile at its own place";
}

TEST_F(Panel, TheDenButtonMarksTheMapAndTheNextClickOpensTheBuildWindow) {
  click(centreOf("denTower"));
  ASSERT_EQ(panel().buildMask, 4);
  EXPECT_GT(childCount(hud.root().get_buildMarkersLayer()), 0);
  move(mapPoint());
  ASSERT_TRUE(hud.root().mouse_marker_);
  EXPECT_TRUE(hud.root().mouse_marker_->get_visible()) << "the cursor over a free spot";
  // This one click has two effects, ending the panel's selection and opening the window, so
  // neither may use up the click before the other sees it.
  click(mapPoint());
  EXPECT_EQ(panel().state, RightPanel::ST_NO_ACTIVE);
  EXPECT_TRUE(hud.manager().winBuild->isShowed()) << "the same click opens the build window";
  // Far outside the map there is no tile under the pointer, so the marker has to be hidden rather
  // than left on the last tile it showed.
  move({-500, -500});
  EXPECT_FALSE(hud.root().mouse_marker_->get_visible()) << "no spot off the map";
}

}  // namespace
}  // namespace hud::test
