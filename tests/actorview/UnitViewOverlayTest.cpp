// What decorates a unit's picture: status overlays, property and
// critical-hit effects, the gem row, and the hit blink behind signalHit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UnitViewFixture.h"
#include "actorview/UnitView.h"
#include "veltmark/graphic/IVltAnimation.h"

namespace actorview::unit_overlay_tests {
namespace {

using testing::UnitViewTest;

// The ids of the root sprite's children, bottom to top.
std::vector<std::string> childIds(const UnitView& view) {
  std::vector<std::string> ids;
  const auto& image = *view.get_image();
  for (int i = 0; i < image.get_numChildren(); ++i) {
    const auto child = image.getChildAt(i);
    // The picture and the gun holder are told by identity and get fixed marks, so expected lists
    // need not name the current phase's art. Every other child is listed by its own name.
    if (child.get() == view.get_curPhase()->get_image().get()) {
      ids.emplace_back("<picture>");
    } else if (child.get() == view.get_gunHolder().get()) {
      ids.emplace_back("<guns>");
    } else {
      ids.push_back(child->get_name());
    }
  }
  return ids;
}

class UnitViewOverlays : public UnitViewTest {
 protected:
  // Fires the signal directly, so a test decides when and how often a property triggers without
  // playing out the game rule behind it.
  void trigger(veltmark::actor::Actor& actor, veltmark::actor::Property& property) {
    actor.signalPropertyTriggered.dispatch(&actor, &property);
  }
};

// Covers both ways an overlay can arise: from a property added while the view is listening, and
// from one the unit already carries when its view is built.
TEST_F(UnitViewOverlays, PropertiesPutTheirOverlaysInFrontOfAndBehindThePicture) {
  struct Case {
    const char* property;
    std::vector<std::string> children;
  };
  // Magic armor is the one case with a part on each side of the picture. Haste stands for a
  // property without an overlay: its list holds just the picture, the aura and the guns.
  const Case cases[] = {
      {"magicArmor",
       {"GFX_MagicArmor_Back", "<picture>", "GFX_UnitSelectShadowClass", "<guns>", "GFX_MagicArmor_Front"}},
      {"slow", {"<picture>", "GFX_UnitSelectShadowClass", "<guns>", "GFX_Stun"}},
      {"freeze", {"<picture>", "GFX_UnitSelectShadowClass", "<guns>", "GFX_FreezeSlow"}},
      {"blizzardFreeze", {"<picture>", "GFX_UnitSelectShadowClass", "<guns>", "GFX_Freeze_Effect"}},
      {"haste", {"<picture>", "GFX_UnitSelectShadowClass", "<guns>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    auto unit = makeUnit("amazon");
    auto view = makeView(unit);
    addProperty(*unit, c.property);
    addProperty(*unit, c.property);
    EXPECT_EQ(childIds(*view), c.children) << "one overlay per name, however many properties";
    view->dispose();
  }
  // Carried before the view was made: the overlays lie about the aura.
  auto unit = makeUnit("amazon");
  addProperty(*unit, "magicArmor");
  auto view = makeView(unit);
  // The front part lies below the guns here, whereas in the case above, where the property came
  // after the view, it lies over them. The two orders differ, so they are checked separately.
  EXPECT_EQ(childIds(*view),
            (std::vector<std::string>{"GFX_MagicArmor_Back", "<picture>", "GFX_UnitSelectShadowClass",
                                      "GFX_MagicArmor_Front", "<guns>"}));
  view->dispose();
}

TEST_F(UnitViewOverlays, AFreezeOverlayRestsOnItsLastFrameOthersLoop) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  addProperty(*unit, "blizzardFreeze");
  addProperty(*unit, "slow");
  // Twelve ticks are enough for the freeze animation to reach its end, while the stun, stepped
  // just as long, must still be running.
  step(*view, 12);
  auto* freeze = asAnimation(view->get_propertiesFrontGfxs().at("blizzardFreeze").get());
  auto* stun = asAnimation(view->get_propertiesFrontGfxs().at("slow").get());
  EXPECT_FALSE(freeze->get_playing());
  EXPECT_EQ(freeze->get_currentFrame(), freeze->get_totalFrames());
  // Resting on the last frame must not count as finished: the overlay stays alive, unlike the
  // one-pass effects.
  EXPECT_FALSE(view->get_propertiesFrontGfxs().at("blizzardFreeze")->get_disposed());
  EXPECT_TRUE(stun->get_playing());
  view->dispose();
}

TEST_F(UnitViewOverlays, FearStandsAboveTheHead) {
  // Gives the picture a known height before the view is built. With y growing downwards, the top
  // of a 36 pixel picture is at -36, where the overlay is expected.
  manager->sizes["UNIT_Amazon_WalkingSE"] = {30, 36};
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  addProperty(*unit, "fear");
  EXPECT_DOUBLE_EQ(view->get_propertiesFrontGfxs().at("fear")->get_y(), -36);
  view->dispose();
}

TEST_F(UnitViewOverlays, SprintingAddsTheLastingAuraAndOnePassOfTheEffectBehind) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  addProperty(*unit, "sprint");
  const auto ids = childIds(*view);
  EXPECT_EQ(ids, (std::vector<std::string>{"GFX_SpeedUp_Effect", "GFX_SpeedUp_Aura", "<picture>",
                                           "GFX_UnitSelectShadowClass", "<guns>"}));
  // Eight ticks outlast the single pass of the effect, so what remains behind the picture is the
  // aura alone.
  step(*view, 8);
  EXPECT_EQ(childIds(*view), (std::vector<std::string>{"GFX_SpeedUp_Aura", "<picture>",
                                                       "GFX_UnitSelectShadowClass", "<guns>"}))
      << "the effect went after its pass";
  view->dispose();
}

TEST_F(UnitViewOverlays, AtMostFiveHealEffectsPlayAtOnce) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  auto heal = addProperty(*unit, "heal");
  // Counts all requests made so far, including effects that have since ended, while
  // get_healEffectCount tells how many are still playing. After five have ended and one more has
  // started, the two read 6 and 1.
  auto count = [&] {
    return std::count(manager->requests.begin(), manager->requests.end(),
                      testing::RecordingViewManager::Request{"animation", "GFX_Heal_Effect"});
  };
  for (int i = 0; i < 6; ++i) trigger(*unit, *heal);
  EXPECT_EQ(count(), 5) << "the sixth is ignored";
  EXPECT_EQ(view->get_healEffectCount(), 5u);
  step(*view, 4);
  EXPECT_EQ(view->get_healEffectCount(), 0u) << "each left at the end of its pass";
  trigger(*unit, *heal);
  EXPECT_EQ(count(), 6);
  EXPECT_EQ(view->get_healEffectCount(), 1u);
  // The one-pass effects of the other triggers, on top.
  trigger(*unit, *addProperty(*unit, "instantKill"));
  trigger(*unit, *addProperty(*unit, "wizardCharging"));
  // Haste is triggered last but adds nothing, so the wizard's charge must still be the topmost
  // child.
  trigger(*unit, *addProperty(*unit, "haste"));
  const auto ids = childIds(*view);
  EXPECT_EQ(std::vector<std::string>(ids.end() - 3, ids.end()),
            (std::vector<std::string>{"GFX_Heal_Effect", "GFX_InstantKill", "GFX_Wizard_Charge"}));
  view->dispose();
}

TEST_F(UnitViewOverlays, ACriticalHitIsHandedOverAtTheGroundPoint) {
  auto unit = makeUnit("kiteDruid", 6.5, 2.5);
  // The height of 1.5 is there to expose a wrong y: the ground point is 2.5 * 32 = 80, but taking
  // the height off would give 32.
  unit->setPosition(6.5, 2.5, 1.5);
  auto view = makeView(unit);
  std::vector<ViewPtr> effects;
  view->signalSingleGfxCreated.addSlot(
      veltmark::signal::VltSlot<ViewPtr>::closure([&](ViewPtr effect) { effects.push_back(effect); }));
  unit->signalCriticalHit.dispatch(unit.get());
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->get_name(), "GFX_Critical");
  EXPECT_TRUE(asAnimation(effects[0].get())->get_selfDestroy());
  EXPECT_DOUBLE_EQ(effects[0]->get_x(), 6.5 * 32);
  EXPECT_DOUBLE_EQ(effects[0]->get_y(), 2.5 * 32) << "the height is not subtracted";
  EXPECT_EQ(effects[0]->get_parent(), nullptr) << "the listener places it";
  view->dispose();
}

// Indicator i of n stands at (i - (n - 1) / 2) * 10. Three gems give -10, 0 and 10; with the
// middle one gone, the remaining two close up to -5 and 5.
TEST_F(UnitViewOverlays, GemIndicatorsStandTenPixelsApartAboutTheMiddle) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  auto xs = [&] {
    std::vector<double> result;
    for (const auto& [gem, indicator] : view->get_gemViews()) result.push_back(indicator->get_x());
    return result;
  };
  auto first = makeGem(1);
  auto middle = makeGem(2);
  auto last = makeGem(3);
  unit->pickGem(first.get());
  EXPECT_EQ(xs(), std::vector<double>{0});
  const ViewPtr indicator = view->get_gemViews()[0].second;
  EXPECT_EQ(indicator->get_name(), "Gem_Indicator_1");
  EXPECT_DOUBLE_EQ(indicator->get_scaleX(), 0.65);
  EXPECT_DOUBLE_EQ(indicator->get_scaleY(), 0.65);
  EXPECT_EQ(indicator->get_parent(), view->get_gemHolder().get());
  unit->pickGem(middle.get());
  unit->pickGem(last.get());
  EXPECT_EQ(xs(), (std::vector<double>{-10, 0, 10}));
  unit->removeGem(middle.get());
  EXPECT_EQ(xs(), (std::vector<double>{-5, 5}));
  EXPECT_EQ(view->get_gemHolder()->get_numChildren(), 2);
  // A gem the view never showed changes nothing.
  auto stranger = makeGem(4);
  // The handler is called directly because the unit never carried this gem. It has to cope with a
  // gem that has no indicator.
  view->onUnitDroppedGem(unit.get(), stranger.get());
  EXPECT_EQ(xs(), (std::vector<double>{-5, 5}));
  // A dying unit drops the rest while its dying picture plays.
  unit->die();
  EXPECT_TRUE(xs().empty());
  EXPECT_EQ(view->get_gemHolder()->get_numChildren(), 0);
  view->dispose();
}

// The blink lasts nine ticks, so each check is made a little before or after that mark instead of
// on it, where rounding of the summed steps could decide the result.
TEST_F(UnitViewOverlays, SignalHitComesOnceWhenTheBlinkOfTheLastSurvivedHitHasRunOut) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  int hits = 0;
  view->signalHit.addSlot(veltmark::signal::VltSlot<UnitView*>::closure([&](UnitView*) { ++hits; }));
  auto hp = unit->getParameter("hp");

  // One hit, 50 to 10: a blink of 0.3 s, then one signal.
  hp->set_value(10);
  step(*view);
  EXPECT_TRUE(view->get_isBlink());
  // Eight ticks since the hit, about 0.27 s, are still within the blink; the four that follow
  // bring it to 0.4 s, past the end.
  step(*view, 7);
  EXPECT_EQ(hits, 0);
  step(*view, 4);
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(view->get_isBlink());
  step(*view, 20);
  EXPECT_EQ(hits, 1);

  // Hits every 0.2 s: one signal, 0.3 s after the last.
  hits = 0;
  for (int i = 0; i < 4; ++i) {
    hp->set_value(hp->get_value() - 1);
    // Six ticks are shorter than the blink, so each new hit arrives while the last one's blink is
    // running and must start it afresh. After the loop the last hit is six ticks old: two more
    // make eight, without a signal, and four more make twelve, with one.
    step(*view, 6);
  }
  EXPECT_EQ(hits, 0);
  step(*view, 2);
  EXPECT_EQ(hits, 0);
  step(*view, 4);
  EXPECT_EQ(hits, 1);

  // A gain, and the killing hit, start nothing.
  hp->set_value(20);
  // Fifteen ticks, 0.5 s, would be long enough for a blink to run out and signal, so an unchanged
  // count shows that none was started.
  step(*view, 15);
  hp->set_value(0);
  step(*view, 15);
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(view->get_isBlink());
  view->dispose();
}

// Each case changes one condition against the first, which is the only one that blinks.
TEST_F(UnitViewOverlays, AShieldLossBlinksOnlyWhileTheShieldShowsAndTheHitPointsStay) {
  struct Case {
    const char* what;
    bool shieldShown;
    bool hpChangesToo;
    bool blinks;
  };
  const Case cases[] = {
      {"a shield loss", true, false, true},
      {"with a change of the hit points", true, true, false},
      {"with the shield bar hidden", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto unit = makeUnit("knight");
    auto view = makeView(unit);
    // Lowers the hit points first, so that the later 45 is a gain. A gain starts no blink by
    // itself, so the second case shows that even a rise in hit points suppresses the shield's
    // blink.
    unit->getParameter("hp")->set_value(40);
    view->synchronizePosition();
    // Lets any blink from the change above run out, so the final check sees only what the shield
    // loss causes.
    step(*view, 15);
    if (!c.shieldShown) view->get_shieldBar()->hide();
    unit->getParameter("shieldHP")->set_value(12);
    if (c.hpChangesToo) unit->getParameter("hp")->set_value(45);
    // Both changes are made before this one tick, so the view meets them together.
    step(*view);
    EXPECT_EQ(view->get_isBlink(), c.blinks);
    view->dispose();
  }
}

}  // namespace
}  // namespace actorview::unit_overlay_tests
