// The window icons, their definitions and the two-tap complete icons, on the
// HUD layer of a running mission (the top render layer of its visual
// manager), with the interface sounds recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "hud/HudFixture.h"
#include "hud/RecordingViewManager.h"
#include "hud/item/ButtonWithLock.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWConfirmIconDef.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HWSmartIconDef.h"
#include "hud/item/HudHelper.h"
#include "hud/item/IconAndText.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundConst.h"
#include "render/RenderLayerNME.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::test {
namespace {

using item::HudHelper;
using item::HWCompleteSmartIcon;
using item::HWConfirmIcon;
using item::HWSmartIcon;
using item::IconAndText;
using media::testing::RecordingSoundManager;
using veltmark::core::create;
using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;

// Whether a view shows the same atlas picture as a fresh bitmap of the id.
bool showsArt(veltmark::graphic::IVltViewManager& viewManager, const veltmark::graphic::VltViewObject& view,
              const std::string& id) {
  // The comparison bitmap exists only for this call: the result is worked out before it is
  // disposed, and its image is not touched afterwards.
  const auto expected = viewManager.createBitmap(id);
  const auto* a = dynamic_cast<const veltmark::graphic::VltBitmapNME*>(&view);
  const auto* b = dynamic_cast<const veltmark::graphic::VltBitmapNME*>(expected.get());
  // A view that is no bitmap casts to null and counts as different, as does a bitmap without an
  // image. The tile index is compared too, because pictures of one atlas can share a texture.
  const bool same = a != nullptr && b != nullptr && a->get_image() && b->get_image() &&
                    a->get_image()->textureID == b->get_image()->textureID &&
                    a->get_image()->tileIndex == b->get_image()->tileIndex;
  expected->dispose();
  return same;
}

// Gives each test a running mission and two recording sound managers. Tests build icons through
// the helpers below, change the resource or tap, and call process(STEP) where a change takes
// effect only at the next step.
class WindowIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The router comes before the mission, so the sounds of the mission and its icons go to the
    // recorders from the start.
    media::SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
    MissionRunnerOptions options = HudMission::fieldOptions();
    options.mediaLock = [] { return false; };
    hud = std::make_unique<HudMission>(std::move(options));
    viewManager = hud->runner().visualManager();
  }
  void TearDown() override {
    // Teardown reverses the setup: the icons go while their mission still stands, then the
    // mission, then the sound router.
    for (const auto& owned : made) owned->dispose();
    hud.reset();
    media::SoundConst::destroy();
  }

  // Each call makes a separate parameter. A test that changes the amount later must keep this
  // pointer and hand the same one to the icon.
  std::shared_ptr<Parameter> resource(double value) {
    auto parameter = std::make_shared<Parameter>(std::make_shared<ParameterDef>("gold", 0, 100000, 0.0));
    parameter->set_value(value);
    return parameter;
  }
  template <class T>
  std::shared_ptr<T> keep(std::shared_ptr<T> object) {
    // Registered objects are disposed in TearDown, which also runs when an ASSERT leaves the test
    // early. The same pointer is returned, so a creation can be wrapped in place.
    made.push_back(object);
    return object;
  }
  // A tower button paid from the resource, as the build window makes it.
  std::shared_ptr<HWCompleteSmartIcon> towerButton(const std::shared_ptr<Parameter>& gold, double price) {
    // The plain icon and the confirm icon get the same parameter, so one set_value changes what
    // both can pay.
    auto plain = HudHelper::createTowerIcon(viewManager, gold);
    item::HWConfirmIconDef def;
    def.viewManager = viewManager;
    def.param = gold;
    def.icText = IconAndText::createGoldIconText(*viewManager);
    auto button = keep(create<HWCompleteSmartIcon>(*viewManager, plain, create<HWConfirmIcon>(def)));
    // The step after the price brings the enabled state up to date. Without it a test would start
    // from the state before the price was set.
    button->setCost(price);
    button->process(STEP);
    return button;
  }
  // Dispatches the touch signal directly, with no pointer position and no hit test, so a test must
  // check for itself which of the two icons is shown.
  static void tap(item::HWIcon& icon) { icon.image->signalTouch.dispatch(icon.image.get(), 0, 0, 0); }
  static std::string label(const item::HWIcon& icon) { return icon.icText->textField()->get_text(); }
  static int colour(const item::HWIcon& icon) { return icon.icText->textField()->get_textFormat()->color; }
  // Counts id 101 in the interface recorder only. The count runs on through the whole test, so a
  // check compares it with the expected total or with an earlier count.
  int clicks() const {
    const auto ids = gui->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), 101));
  }

  std::shared_ptr<RecordingSoundManager> gui = create<RecordingSoundManager>();
  std::shared_ptr<RecordingSoundManager> game = create<RecordingSoundManager>();
  std::unique_ptr<HudMission> hud;
  std::shared_ptr<render::KX5VisualManager> viewManager;
  // Filled by keep() and disposed in order of creation.
  std::vector<std::shared_ptr<veltmark::core::VltDisposableObject>> made;
};

// The price is given in the definition and no step is run, so the constructor itself must settle
// enabled state, shade, label and colour. An equal amount is enough (100 against 100), one less is
// not (99 against 100), and a price of 0 is covered even by 0.
TEST_F(WindowIcons, ThePriceEnablesTheIconWhenTheResourceCoversItAndColoursTheLabel) {
  const struct {
    double gold, price;
    bool enabled;
    int colour;
  } cases[] = {
      {100, 100, true, IconAndText::COLOR_MAIN},
      {99, 100, false, IconAndText::COLOR_WARNING},
      {0, 50, false, IconAndText::COLOR_WARNING},
      {0, 0, true, IconAndText::COLOR_MAIN},
  };
  for (const auto& c : cases) {
    item::HWSmartIconDef def;
    def.viewManager = viewManager;
    // An empty sprite serves as the picture, since the test looks only at the shade and the label.
    def.set_icon(viewManager->createSprite());
    def.param = resource(c.gold);
    def.cost = c.price;
    def.icText = IconAndText::createGoldIconText(*viewManager);
    const auto icon = keep(create<HWSmartIcon>(def));
    EXPECT_EQ(icon->get_enable(), c.enabled) << c.gold << " against " << c.price;
    EXPECT_EQ(icon->m_shadow->get_visible(), !c.enabled) << "the shade";
    EXPECT_EQ(label(*icon), HWSmartIcon::costText(c.price));
    EXPECT_EQ(colour(*icon), c.colour);
  }
}

// Separates what changes at once from what waits for process(): a new price rewrites and recolours
// the labels immediately, while the enabled state and the shade follow at the step.
TEST_F(WindowIcons, TheIconFollowsItsResourceAtTheNextStepAndANewPriceAtOnceInColour) {
  const auto gold = resource(99);
  const auto button = towerButton(gold, 100);
  HWSmartIcon& icon = *button->smartIcon;
  ASSERT_FALSE(icon.get_enable());
  // The amount now equals the price exactly, but changing the parameter does not reach the icon by
  // itself; the icon looks at it during process().
  gold->set_value(100);
  EXPECT_FALSE(icon.get_enable()) << "not before the step";
  button->process(STEP);
  EXPECT_TRUE(icon.get_enable());
  EXPECT_TRUE(button->m_iconConfirm->get_enable()) << "the confirm mark too";
  EXPECT_EQ(colour(icon), IconAndText::COLOR_MAIN);

  // Set on the complete icon, the price reaches both inner icons. Gold is 100, so 150 turns the
  // label to the warning colour although the icon still counts as enabled until the step.
  button->setCost(150);
  EXPECT_EQ(label(icon), "150");
  EXPECT_EQ(label(*button->m_iconConfirm), "150");
  EXPECT_EQ(colour(icon), IconAndText::COLOR_WARNING) << "red at once";
  EXPECT_FALSE(icon.m_shadow->get_visible()) << "the shade waits for the step";
  button->process(STEP);
  EXPECT_FALSE(icon.get_enable());
  EXPECT_TRUE(icon.m_shadow->get_visible());
}

// The definition leaves param null, and the icon must still work. A price of 1 is covered and a
// price of 2 is not, so its own resource holds at least 1 and less than 2.
TEST_F(WindowIcons, AnIconWithoutAResourcePaysFromOneOfItsOwn) {
  item::HWSmartIconDef def;
  def.viewManager = viewManager;
  def.set_icon(viewManager->createSprite());
  def.icText = IconAndText::createGoldIconText(*viewManager);
  const auto icon = keep(create<HWSmartIcon>(def));
  // No price was given, and the label stays empty.
  EXPECT_EQ(label(*icon), "");
  EXPECT_TRUE(icon->get_enable());
  icon->setCost(1);
  icon->process(STEP);
  EXPECT_TRUE(icon->get_enable());
  icon->setCost(2);
  icon->process(STEP);
  EXPECT_FALSE(icon->get_enable());
}

TEST_F(WindowIcons, TheTowerPictureShowsTheKindsFrame) {
  const auto icon = keep(HudHelper::createTowerIcon(viewManager, resource(0)));
  auto* picture = dynamic_cast<veltmark::graphic::IVltAnimation*>(icon->icon.get());
  ASSERT_NE(picture, nullptr);
  // The highest frame asked for below is 27, so a shorter animation stops the test here.
  ASSERT_GE(picture->get_totalFrames(), 27);
  for (const auto& [kind, frame] : {std::pair{"templeOfBlackSunTower", 27}, std::pair{"denTower2", 2},
                                    std::pair{"cryptTower", 10}, std::pair{"noSuchTower", 1}}) {
    // One icon runs through all the kinds. The unknown name comes last, after frame 10, which
    // shows that it goes back to frame 1 and does not keep the previous picture.
    icon->reInitTower(kind);
    EXPECT_EQ(picture->get_currentFrame(), frame) << kind;
    EXPECT_FALSE(picture->get_playing()) << kind;
  }
}

// The helpers and tests fill in only a few fields, so the frame, shadow and confirm pictures of
// their icons come from these default ids.
TEST_F(WindowIcons, TheConfirmIconsDefaultsAreTheThreeRecordsDefaults) {
  const item::HWConfirmIconDef def;
  EXPECT_EQ(def.viewManager, nullptr);
  EXPECT_EQ(def.get_icon(), nullptr);
  EXPECT_EQ(def.icText, nullptr);
  EXPECT_EQ(def.param, nullptr);
  EXPECT_EQ(def.icTextY, 35.0);
  EXPECT_EQ(def.cost, 0.0);
  EXPECT_EQ(def.frameViewId, "HWIconFrameClass");
  EXPECT_EQ(def.frameViewIdOver, "tower_over");
  EXPECT_EQ(def.iconShadowID, "HWIconShadowClass");
  EXPECT_EQ(def.backViewID, "HWIconOKBackClass");
  EXPECT_EQ(def.iconPicViewID, "HWIconOKClass");
  EXPECT_EQ(def.iconPicDisableViewID, "HWIconOKDisableClass");
}

// Follows one button through select, confirm, a cancelled selection and a blocked confirm.
// Selection and activation act at the tap; the report and the click come from process().
TEST_F(WindowIcons, TwoTapsSelectAndConfirmAndTheSelectionIsReportedOnceWithOneClick) {
  const auto gold = resource(100);
  const auto button = towerButton(gold, 100);
  int activations = 0;
  std::vector<bool> reports;
  button->signalActivate.addSlot(veltmark::signal::VltSlot<item::HWCompleteIcon*>::closure(
      [&](item::HWCompleteIcon*) { ++activations; }));
  button->signalSwitchSelected.addSlot(veltmark::signal::VltSlot<item::HWCompleteIcon*, bool>::closure(
      [&](item::HWCompleteIcon*, bool selected) { reports.push_back(selected); }));
  EXPECT_TRUE(button->smartIcon->image->get_visible());
  EXPECT_FALSE(button->icConfirm->image->get_visible());
  // The step looks for a change of selection, and a new button has none to announce.
  button->process(STEP);
  EXPECT_TRUE(reports.empty()) << "a fresh icon reports nothing";

  tap(*button->smartIcon);
  EXPECT_TRUE(button->get_selected());
  EXPECT_TRUE(button->icConfirm->image->get_visible());
  EXPECT_FALSE(button->smartIcon->image->get_visible());
  // Two steps are run on purpose: the second would add another report if the selection were
  // announced at each step and not only when it changed.
  button->process(STEP);
  button->process(STEP);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(clicks(), 1);

  // The second tap activates and clears the selection at once. The next step reports the change to
  // false, but only selecting makes a click, so the count stays at 1.
  tap(*button->icConfirm);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(button->get_selected());
  button->process(STEP);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks(), 1) << "confirming makes no click";

  // Selected and unselected again between two steps: nothing to report.
  button->set_selected(true);
  // The step sees the same unselected state that was last reported, so neither the report list nor
  // the click count grows.
  button->set_selected(false);
  button->process(STEP);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(clicks(), 1);

  // A disabled mark ignores its tap; raised gold lets the next one through.
  gold->set_value(10);
  // Gold of 10 does not cover the price of 100, and this step is what disables the confirm icon.
  button->process(STEP);
  // The first tap still selects although the price is not covered; only the second tap, on the
  // confirm icon, is held back.
  tap(*button->smartIcon);
  tap(*button->icConfirm);
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(button->get_selected());
  gold->set_value(100);
  // Needed before the tap: until a step is run the confirm icon stays disabled in spite of the new
  // amount.
  button->process(STEP);
  tap(*button->icConfirm);
  EXPECT_EQ(activations, 2);
  EXPECT_TRUE(button->smartIcon->image->get_visible());
}

// The lock is laid over whatever the button showed: locking hides the plain and confirm icons, and
// unlocking brings back the one that matches the kept selection.
TEST_F(WindowIcons, ALockHidesBothIconsAndKeepsTheSelection) {
  const auto gold = resource(100);
  auto plain = HudHelper::createTowerIcon(viewManager, gold);
  item::HWConfirmIconDef def;
  def.viewManager = viewManager;
  // No icText is set, so the confirm icon is also built here without a label.
  def.param = gold;
  auto button = keep(create<item::ButtonWithLock>(*viewManager, plain, create<HWConfirmIcon>(def),
                                                  HudHelper::createLockHWIcon(viewManager)));
  EXPECT_FALSE(button->m_iconLock->image->get_visible()) << "a fresh button is unlocked";
  const auto* back = dynamic_cast<veltmark::graphic::IVltAnimation*>(
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(button->m_iconLock->icon)
          ->getChildByName("back")
          .get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_currentFrame(), 1);
  // A lock carries no price: no price plate under it, lit or not.
  for (const auto& plate : {button->m_iconLock->frame_view_, button->m_iconLock->frame_view_over_})
    EXPECT_NE(std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(plate), nullptr)
        << "an empty sprite";

  button->set_selected(true);
  // Lets the selection be reported and clicked before the lock, so that the later click count
  // covers only the unlocking.
  button->process(STEP);
  // Locking and unlocking change the visible icons at once, without a step.
  button->enableButton(false);
  EXPECT_TRUE(button->m_iconLock->image->get_visible());
  EXPECT_FALSE(button->smartIcon->image->get_visible());
  EXPECT_FALSE(button->m_iconConfirm->image->get_visible());
  // The confirm icon returns, not the plain one, because the button is still selected.
  button->enableButton(true);
  EXPECT_FALSE(button->m_iconLock->image->get_visible());
  EXPECT_TRUE(button->get_selected());
  EXPECT_TRUE(button->m_iconConfirm->image->get_visible());
  EXPECT_FALSE(button->smartIcon->image->get_visible());
  const int before = clicks();
  button->process(STEP);
  EXPECT_EQ(clicks(), before) << "re-showing the selection reports nothing";
}

// Sell icons are tried with no price, a usual one and a huge one, and none of them may disable the
// button.
TEST_F(WindowIcons, SellAndPowerUpIconsAreAlwaysEnabledAndShowTheirStateByArt) {
  for (double price : {0.0, 75.0, 1e9}) {
    const auto sell = keep(HudHelper::createHWSellCompleteIcon(viewManager, price));
    sell->process(STEP);
    EXPECT_TRUE(sell->icon->get_enable()) << price;
    EXPECT_TRUE(sell->icConfirm->get_enable()) << price;
  }
  // The two power-up icons differ in their confirm back only; no empty id
  // reaches the view manager.
  const auto recording = std::make_shared<RecordingViewManager>(viewManager);
  const auto enabled = keep(HudHelper::createInAppIcon(recording, "PowerUpMana", 150));
  // The ids are copied before the recorder is cleared, so each list holds the requests of one icon
  // only.
  std::vector<std::string> enabledIds = recording->ids;
  recording->ids.clear();
  const auto disabled = keep(HudHelper::createInAppIcon(recording, "PowerUpMana", 150, true));
  std::vector<std::string> disabledIds = recording->ids;
  for (auto* ids : {&enabledIds, &disabledIds}) {
    EXPECT_EQ(std::count(ids->begin(), ids->end(), std::string()), 0);
  }
  // Takes the eight letters of "Disabled" off, so "DisabledInAppConfirm_over" becomes
  // "InAppConfirm_over". After that both lists must agree in content, length and order.
  for (std::string& id : disabledIds) {
    if (id.rfind("Disabled", 0) == 0) id = id.substr(8);
  }
  EXPECT_EQ(enabledIds, disabledIds);
  // Looks in the recorder's own list, as the copy has lost its prefixes. Without this check the
  // comparison above would also pass if both icons used the same art.
  EXPECT_NE(std::find(recording->ids.begin(), recording->ids.end(), "DisabledInAppConfirm_over"),
            recording->ids.end());
  // Only the art says disabled: the confirm icon still takes taps after a step.
  disabled->process(STEP);
  EXPECT_TRUE(disabled->icConfirm->get_enable());
  EXPECT_EQ(disabled->icConfirm->icText->image->get_y(), 62);
  EXPECT_EQ(disabled->icConfirm->icText->image->get_x(), 20);
}

TEST_F(WindowIcons, HoverLightsTheFrameOnlyOnAShownIconOfOneOfTheTwoTopLayers) {
  const auto icon = keep(HudHelper::createTowerIcon(viewManager, resource(0)));
  auto holder =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager->createSprite());
  // The icon sits at the holder's origin, so a pointer at 200, 200 is right on it.
  holder->addChild(icon->image);
  holder->set_x(200);
  holder->set_y(200);
  hud->runner().imageHud()->addChild(holder);

  viewManager->signalMove.dispatch(200, 200);
  EXPECT_TRUE(icon->frame_view_over_->get_visible());
  EXPECT_EQ(viewManager->custom_cursor_type_, 2);
  viewManager->signalMove.dispatch(600, 600);
  EXPECT_FALSE(icon->frame_view_over_->get_visible()) << "the pointer left it";

  // Only the parent is hidden; the icon's own visible flag is untouched, so the hover check has to
  // look up the chain of parents.
  holder->set_visible(false);
  viewManager->signalMove.dispatch(200, 200);
  EXPECT_FALSE(icon->frame_view_over_->get_visible()) << "under a hidden ancestor";
  holder->set_visible(true);

  // Two more layers above: the HUD layer is third from the top.
  std::vector<std::shared_ptr<render::RenderLayerNME>> above;
  // The HUD layer starts as the topmost, and each new layer goes above it, which makes it the
  // third.
  for (int i = 0; i < 2; ++i) {
    above.push_back(viewManager->createRenderLayer({}));
    viewManager->addRenderLayer(above.back());
  }
  viewManager->signalMove.dispatch(200, 200);
  EXPECT_FALSE(icon->frame_view_over_->get_visible()) << "below the two topmost layers";
  for (const auto& layer : above) layer->dispose();
  // The icon is taken out before its holder is disposed, because the icon itself is disposed
  // later, in TearDown.
  holder->removeChild(icon->image.get());
  holder->dispose();
}

// Sign and text are laid out as one block around x = 0, whatever their widths.
TEST_F(WindowIcons, ALabelCentresSignAndTextOnItsOrigin) {
  const auto label = keep(IconAndText::createGoldIconText(*viewManager, std::string("150")));
  const double iw = label->icon->get_width();
  const double tw = label->text->get_width();
  // With a width of 0 the position checks below would say little about the layout.
  ASSERT_GT(iw, 0);
  ASSERT_GT(tw, 0);
  // The -1 lets sign and text overlap by one unit. With widths 20 and 31 half is 25: the sign
  // spans -25 to -5 and the text -6 to 25.
  const double half = (iw + tw - 1) / 2;
  EXPECT_DOUBLE_EQ(label->icon->get_x(), iw / 2 - half)
      << "the sign, drawn about its centre, starts at -half";
  EXPECT_DOUBLE_EQ(label->text->get_x(), half - tw) << "the text ends at +half";
  // The next call gives no colour, so the warning colour set here must survive the change of text.
  label->setText("9", IconAndText::COLOR_WARNING);
  label->setText("10");
  EXPECT_EQ(label->textField()->get_textFormat()->color, IconAndText::COLOR_WARNING) << "-1 keeps the colour";
  label->setText("10", IconAndText::COLOR_MAIN);
  EXPECT_EQ(label->textField()->get_textFormat()->color, IconAndText::COLOR_MAIN);
  const auto byType = keep(IconAndText::createIconTextByType(*viewManager, 3));
  EXPECT_TRUE(showsArt(*viewManager, *byType->icon, IconAndText::MANA_ICON_ID)) << "any other type is mana";
}

}  // namespace
}  // namespace hud::test
