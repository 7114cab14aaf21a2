// The unit view: the set it shows by state, entrance, transformation, gun
// shots and death, its bars, the aura, and when it disposes itself.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "UnitViewFixture.h"
#include "actorview/TopDownActorViewBuilder.h"
#include "actorview/UnitView.h"
#include "veltmark/graphic/IVltAnimation.h"

namespace actorview::unit_view_tests {
namespace {

using testing::UnitViewTest;
using veltmark::tdengine::Unit;

// The id of the picture the view shows now.
std::string shown(const UnitView& view) {
  // Yields an empty string both when the view has no current set and when the set has no picture
  // to show, so a comparison with a name fails with a readable message and does not dereference
  // null.
  const ViewPtr image = view.get_curPhase() ? view.get_curPhase()->get_curPhaseImage() : nullptr;
  return image ? image->get_name() : std::string();
}

// The effects handed to the owner, by id.
struct EffectLog {
  explicit EffectLog(UnitView& view) {
    // The slot captures this log by address, so the log must stay where it is for as long as the
    // view may dispatch. Effects handed over before the log is made, such as while the view is
    // built, are not recorded.
    view.signalSingleGfxCreated.addSlot(veltmark::signal::VltSlot<ViewPtr>::closure([this](ViewPtr effect) {
      ids.push_back(effect->get_name());
      effects.push_back(effect);
    }));
  }
  std::vector<std::string> ids;
  // Grows in step with ids, and holding the pointers keeps the effects alive after the view has
  // let go of them.
  std::vector<ViewPtr> effects;
};

class UnitViewBehaviour : public UnitViewTest {};

TEST_F(UnitViewBehaviour, TheViewBuilderMakesAViewForEveryUnitKind) {
  // The art is the view's own business: a kind no table names gets a view too.
  for (const char* subName : {"amazon", "nobody"}) {
    SCOPED_TRACE(subName);
    auto unit = makeUnit(subName);
    // Goes through the builder directly, so the view arrives fully constructed and the test itself
    // takes no further step to initialise it.
    const std::shared_ptr<UnitView> view = TopDownActorViewBuilder::createUnitView(unit, manager);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->get_actor(), unit);
    ASSERT_NE(view->get_curPhase(), nullptr) << "built through both phases";
  }
}

TEST_F(UnitViewBehaviour, TheFirstSetFollowsTheStateAndTheEntrance) {
  // Where first and afterEntrance are equal the kind has no entrance, and the set must simply
  // stay. The point (6.5, 2.5) lies in tile (6, 2), the water tile of the test map.
  struct Case {
    const char* subName;
    double x, y;
    const char* first;
    const char* afterEntrance;
  };
  const Case cases[] = {
      {"amazon", 2.5, 4.5, "UNIT_Amazon_WalkingSE", "UNIT_Amazon_WalkingSE"},
      // Placed on water: it starts in the air.
      {"kiteDruid", 6.5, 2.5, "UNIT_KiteDruid_FlyingSE", "UNIT_KiteDruid_FlyingSE"},
      {"engineer", 2.5, 4.5, "GFX_King_Teleport", "UNIT_Engineer_WalkingSE"},
      {"tree", 2.5, 4.5, "UNIT_Tree_Summonning", "UNIT_Tree_WalkingSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subName);
    auto unit = makeUnit(c.subName, c.x, c.y);
    auto view = makeView(unit);
    EXPECT_EQ(shown(*view), c.first);
    EXPECT_EQ(view->get_curPhase()->get_image()->get_parent(), view->get_image().get());
    // Index 0 puts the set beneath whatever else the view's image holds. A unit with a back
    // overlay has it at 1 instead, as the test of the overlays shows.
    EXPECT_EQ(view->get_image()->getChildIndex(view->get_curPhase()->get_image().get()), 0);
    // Ten steps outlast both entrances. A set that looped or came back would still carry the
    // entrance's name here.
    step(*view, 10);
    EXPECT_EQ(shown(*view), c.afterEntrance) << "the entrance plays once";
    view->dispose();
  }
}

TEST_F(UnitViewBehaviour, BarsShowForWoundsAndShieldsButNeverForAnEscapedUnit) {
  // All the kinds listed have 50 hit points at full health, so 25 is half a bar and 30 is 0.6 of
  // one.
  struct Case {
    const char* subName;
    double hp;
    double shield;  // -1: leave it as it is
    bool escaped;
    bool hpBar, shieldBar, gemRow;
  };
  const Case cases[] = {
      {"amazon", 50, -1, false, false, false, true},  // full health
      {"amazon", 25, -1, false, true, false, true},  {"amazon", 0, -1, false, false, false, true},  // dead
      {"knight", 50, 20, false, true, true, true},  // a shield shows both, even at full health
      {"knight", 50, 0, false, false, false, true},  {"knight", 30, 0, false, true, false, true},
      {"amazon", 25, -1, true, false, false, false},  // escaped: nothing
      {"knight", 30, 10, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subName) + " " + std::to_string(c.hp) + " " + std::to_string(c.shield));
    auto unit = makeUnit(c.subName);
    auto view = makeView(unit);
    unit->getParameter("hp")->set_value(c.hp);
    // Rows with -1 leave the shield parameter untouched. A row with 0 does write it, which checks
    // that a spent shield hides its bar just as a missing one does.
    if (c.shield >= 0) unit->getParameter("shieldHP")->set_value(c.shield);
    unit->escaped = c.escaped;
    // The bars are compared only after this call, because the changes above reach the parameters
    // and the flag, not the pictures.
    view->synchronizePosition();
    EXPECT_EQ(view->get_hpBar()->get_image()->get_visible(), c.hpBar);
    EXPECT_EQ(view->get_shieldBar()->get_image()->get_visible(), c.shieldBar);
    EXPECT_EQ(view->get_gemHolder()->get_visible(), c.gemRow);
    if (c.hpBar) {
      // At the picture's point, filled by the share of points left.
      EXPECT_DOUBLE_EQ(view->get_hpBar()->get_image()->get_x(), 2.5 * 32);
      // Tiles are 32 units wide, so a unit at (2.5, 4.5) has its bar at (80, 144).
      EXPECT_DOUBLE_EQ(view->get_hpBar()->get_image()->get_y(), 4.5 * 32);
      // The stripe's full scale differs by kind, so the share is multiplied by it: the amazon at
      // 25 of 50 gets 0.5 of curStripeScaleX, the knight at 30 gets 0.6.
      EXPECT_DOUBLE_EQ(view->get_hpBar()->get_healthStripe()->get_scaleX(),
                       c.hp / 50 * view->get_hpBar()->get_curStripeScaleX());
    }
    view->dispose();
  }
}

TEST_F(UnitViewBehaviour, BarsAreSizedAndRaisedByThePicturesOfTheFirstSet) {
  // The amazon's pictures are 48 x 40 about their point; the test stripes are 20 wide.
  for (const char* id :
       {"UNIT_Amazon_WalkingSE", "UNIT_Amazon_WalkingNW", "UNIT_Amazon_WalkingS", "UNIT_Amazon_WalkingN"}) {
    // The sizes have to be known before makeView, since the bars are already checked for width and
    // height before the first synchronizePosition.
    manager->sizes[id] = {48, 40};
  }
  // Half the pictures' height plus 7 gives the health stripe's offset: 40 / 2 + 7 = 27 for the
  // amazon, 20 / 2 + 7 = 17 for the cook, and 7 alone for an empty rectangle. The shield stripe
  // lies 3 higher, except on the flagship.
  struct Case {
    const char* subName;
    double width;
    double hpY, shieldY;
  };
  // A bar spans 0.4 of the pictures' width, a small mark over the figure,
  // and keeps a least width of 8.
  const Case cases[] = {
      {"amazon", 48 * 0.4, -27, -30},
      {"cook", 8, -17, -20},       // 20 x 20 pictures: the bar keeps its least width
      {"nobody", 8, -7, -10},      // no art at all: an empty set, an empty rectangle
      {"flagship", 350, -180, 0},  // the flagship's bar floats high; its shield bar is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subName);
    auto view = makeView(makeUnit(c.subName));
    // Scale times the stripe's own 20 gives the width drawn: 48 * 0.4 = 19.2 means a scale of
    // 0.96, and the flagship's 350 a scale of 17.5.
    EXPECT_DOUBLE_EQ(view->get_hpBar()->get_curStripeScaleX() * 20, c.width);
    EXPECT_DOUBLE_EQ(view->get_shieldBar()->get_curStripeScaleX() * 20, c.width);
    EXPECT_DOUBLE_EQ(view->get_hpBar()->get_healthStripe()->get_y(), c.hpY);
    EXPECT_DOUBLE_EQ(view->get_shieldBar()->get_healthStripe()->get_y(), c.shieldY);
    view->synchronizePosition();
    // For the amazon this is 144 - 27 - 5 = 112. The row follows the health stripe, so on the
    // flagship it rises with it to 144 - 180 - 5 = -41.
    EXPECT_DOUBLE_EQ(view->get_gemHolder()->get_y(), 4.5 * 32 + c.hpY - 5) << "the gem row above the stripe";
    view->dispose();
  }
}

TEST_F(UnitViewBehaviour, AKindWithoutArtShowsAnEmptySetAndGoesAtOnceWhenItDies) {
  auto unit = makeUnit("nobody");
  auto view = makeView(unit);
  ASSERT_TRUE(view->get_curPhase());
  // The set exists but has no phases, so code that follows the current set need not test for null,
  // yet must cope with there being no picture.
  EXPECT_EQ(view->get_curPhase()->get_numPhases(), 0);
  unit->set_angle(2);
  unit->getParameter("hp")->set_value(20);
  // Turning, wounding and stepping are run on the empty set to show that none of them needs a
  // picture. The bar still appears, as 20 is below the full 50.
  view->synchronizePosition();
  step(*view, 3);
  EXPECT_TRUE(view->get_hpBar()->get_image()->get_visible());
  // With no dying picture there is no end of play to wait for, so the view is disposed inside this
  // call, before any step.
  unit->die();
  EXPECT_TRUE(view->get_disposed());
}

TEST_F(UnitViewBehaviour, ADeathWithoutADyingPictureTakesTheViewAtOnce) {
  // A kind with a walking set and no dying set under either name.
  auto ship = makeUnit("flagshipNormal");
  auto shipView = makeView(ship);
  EXPECT_EQ(shown(*shipView), "UNIT_Flagship");
  ship->die();
  EXPECT_TRUE(shipView->get_disposed());
  // A death announced in a state that has no dying set.
  auto amazon = makeUnit("amazon");
  auto amazonView = makeView(amazon);
  ASSERT_TRUE(amazon->stateIsCurrent(Unit::STATE_WALKING));
  // Dispatching the signal by hand leaves the unit walking, whereas die() on the same kind leads
  // to the dying picture in the next test. The view thus looks for a dying set under the walking
  // state and finds none.
  amazon->signalDie.dispatch(amazon.get());
  EXPECT_TRUE(amazonView->get_disposed());
}

TEST_F(UnitViewBehaviour, TheDyingPictureKeepsItsDirectionAndTheViewGoesExactlyAtItsEnd) {
  struct Case {
    const char* subName;
    double x, y;
    const char* dying;
  };
  const Case cases[] = {
      {"amazon", 2.5, 4.5, "UNIT_Amazon_WalkingDeath"},
      {"kiteDruid", 6.5, 2.5, "UNIT_KiteDruid_FlyingDeathSE"},  // killed in the air
  };
  // Six frames make the end exact: five steps must leave the view alive and the sixth must dispose
  // it.
  manager->frames["UNIT_Amazon_WalkingDeath"] = 6;
  manager->frames["UNIT_KiteDruid_FlyingDeathSE"] = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subName);
    auto unit = makeUnit(c.subName, c.x, c.y);
    auto view = makeView(unit);
    bool disposedSignal = false;
    // The slot writes to a local of this pass of the loop, which is fine because the view reaches
    // its end within the same pass.
    view->signalDisposed.addSlot(veltmark::signal::VltSlot<veltmark::core::VltDisposableObject*>::closure(
        [&](veltmark::core::VltDisposableObject*) { disposedSignal = true; }));
    unit->die();
    EXPECT_EQ(shown(*view), c.dying);
    const double rotation = view->get_curPhase()->get_rotation();
    // The unit itself may still turn after its death. Only the view has to ignore the new angle,
    // so the rotation is read before and compared after a synchronisation.
    unit->set_angle(3);
    view->synchronizePosition();
    EXPECT_EQ(view->get_curPhase()->get_rotation(), rotation) << "no turning after death";
    EXPECT_EQ(shown(*view), c.dying);
    step(*view, 5);
    EXPECT_FALSE(view->get_disposed()) << "five of six frames";
    step(*view, 1);
    EXPECT_TRUE(view->get_disposed());
    EXPECT_TRUE(disposedSignal);
  }
}

TEST_F(UnitViewBehaviour, AnEscapedUnitThatWalksOutTakesItsViewAtOnce) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  // The signal alone is enough: the unit is neither killed nor stepped, and no dying picture is
  // played on this way out.
  unit->signalWalkedOut.dispatch(unit.get());
  EXPECT_TRUE(view->get_disposed());
  EXPECT_EQ(view->get_hpBar(), nullptr) << "the bars went with it";
}

TEST_F(UnitViewBehaviour, AChickenShowsTheChickenSetOfItsStateAndDiesAsAChickenEverywhere) {
  struct Case {
    const char* subName;
    double x, y;
    const char* chicken;
  };
  for (const Case c : {Case{"amazon", 2.5, 4.5, "UNIT_Chicken_WalkingSE"},
                       Case{"kiteDruid", 6.5, 2.5, "UNIT_Chicken_FlyingSE"}}) {
    SCOPED_TRACE(c.subName);
    auto unit = makeUnit(c.subName, c.x, c.y);
    auto view = makeView(unit);
    EffectLog effects(*view);
    transform(*unit, "chicken");
    // Checked with no step in between, so the swap must happen within the transformation itself,
    // and it must keep to the ground or the air as the unit's state says.
    EXPECT_EQ(shown(*view), c.chicken) << "at once: there is no transformation art for it";
    EXPECT_TRUE(effects.ids.empty());
    unit->die();
    // Both cases expect the same name, although the ordinary dying sets differ between a walking
    // and a flying unit.
    EXPECT_EQ(shown(*view), "UNIT_Chicken_Death");
    // The dying picture has not been played out here, so the view is still there and is disposed
    // by hand.
    view->dispose();
  }
}

TEST_F(UnitViewBehaviour, TransformationsPlayTheirArtUnlessTheUnitWasAChicken) {
  // A wizard that discharges shows the discharge; a chicken that turns back
  // into a wizard does not, and gets newly built sets.
  auto unit = makeUnit("wizardCharged");
  auto view = makeView(unit);
  EffectLog effects(*view);
  transform(*unit, "wizard");
  EXPECT_EQ(effects.ids, std::vector<std::string>{"GFX_Wizard_Discharge"});
  EXPECT_EQ(shown(*view), "UNIT_Wizard_WalkingSE");
  transform(*unit, "chicken");
  // Kept to compare identity, not names: a rebuilt chicken set would show the same picture and go
  // unnoticed by shown().
  const auto chickenSet = view->get_curPhase();
  transform(*unit, "chicken");
  EXPECT_EQ(view->get_curPhase(), chickenSet) << "the chicken sets are built once";
  // Clearing the record makes the first animation requested afterwards the one that the change
  // back to a wizard asks for. Without it, front() would give a request from the first building of
  // the view.
  manager->requests.clear();
  transform(*unit, "wizard");
  // Still the one discharge from before: leaving the chicken adds no effect, though the type
  // reached is the same wizard.
  EXPECT_EQ(effects.ids.size(), 1u);
  EXPECT_EQ(shown(*view), "UNIT_Wizard_WalkingSE");
  EXPECT_EQ(manager->ids("animation").front(), "UNIT_Wizard_WalkingSE") << "new sets";
  unit->die();
  EXPECT_EQ(shown(*view), "UNIT_Wizard_Death") << "no longer the chicken's";
  view->dispose();

  // A transformation with a set of its own plays it once, then walks.
  auto berserk = makeUnit("berserk");
  auto rage = makeView(berserk);
  transform(*berserk, "berserkPhase2");
  EXPECT_EQ(shown(*rage), "UNIT_Berserk_Amok");
  // Four steps run the rage set to its end. Unlike the discharge, it takes the place of the unit's
  // own set while it plays and is not handed out as an effect.
  step(*rage, 4);
  EXPECT_EQ(shown(*rage), "UNIT_BerserkN_WalkingSE");
  rage->dispose();
}

TEST_F(UnitViewBehaviour, TheNewSetTakesTheOldOnesPlaceAmongTheOverlaysAndItsHeading) {
  auto unit = makeUnit("berserk");
  // Added before the view is made, so its back overlay takes index 0 and the set moves to 1.
  addProperty(*unit, "magicArmor");
  auto view = makeView(unit);
  unit->set_angle(std::numbers::pi);
  view->synchronizePosition();
  const auto& image = view->get_image();
  const int index = image->getChildIndex(view->get_curPhase()->get_image().get());
  EXPECT_EQ(index, 1) << "above the back overlay";
  transform(*unit, "berserkPhase2");
  EXPECT_EQ(image->getChildIndex(view->get_curPhase()->get_image().get()), index);
  // No synchronisation follows the transformation, so the new set must receive the old heading,
  // and the mirroring that goes with it, during the swap.
  EXPECT_EQ(view->get_curPhase()->get_rotation(), std::numbers::pi);
  EXPECT_LT(view->get_curPhase()->get_curPhaseImage()->get_scaleX(), 0) << "heading left: mirrored";
  view->dispose();
}

TEST_F(UnitViewBehaviour, GunShotsPlayTheAbilitySetsAndTheDrillMastersPhaseSound) {
  // A one-time ability plays once, then the walking set.
  auto cook = makeUnit("cook");
  auto cookView = makeView(cook);
  auto meat = makeGun("cookMeatGun");
  // The gun is a free-standing one with no view of its own, hence the nullptr. The view needs it
  // for its shot signals, which the test dispatches itself.
  cookView->addGunView(meat.get(), nullptr);
  meat->signalShotStarted.dispatch(meat.get());
  EXPECT_EQ(shown(*cookView), "UNIT_Cook_Throwing");
  step(*cookView, 4);
  EXPECT_EQ(shown(*cookView), "UNIT_Cook_WalkingSE");
  cookView->dispose();

  // A continuous ability lasts as long as the gun fires; only the drill
  // master's has a sound.
  struct Case {
    const char* unit;
    const char* gun;
    const char* firing;
    const char* walking;
    // The sound ids in the order they must be played. An empty list also means that nothing is to
    // be stopped when the shot ends.
    std::vector<int> sounds;
  };
  const Case cases[] = {
      {"dwarfDrillMaster",
       "dwarfGigaDrillGun",
       "UnitDwarfDrillMaster_shot_SE",
       "UNIT_DwarfDrillMaster_WalkingSE",
       {2103, 2102}},
      {"dwarfMiner", "dwarfMinerGun", "UNIT_DwarfWorker_ShotSE", "UNIT_DwarfWorker_WalkingSE", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // The game's records run on across cases, so the drill master's sounds would otherwise be
    // counted for the miner.
    game->plays.clear();
    game->stops.clear();
    auto unit = makeUnit(c.unit);
    auto view = makeView(unit);
    auto gun = makeGun(c.gun);
    view->addGunView(gun.get(), nullptr);
    gun->signalShotStarted.dispatch(gun.get());
    EXPECT_EQ(shown(*view), c.firing);
    // Far more than the four steps that end the cook's throw, so a set played once would have
    // given way to walking by now.
    step(*view, 20);
    EXPECT_EQ(shown(*view), c.firing) << "it loops";
    EXPECT_EQ(game->ids(), c.sounds);
    EXPECT_TRUE(game->stops.empty());
    gun->signalShotEnded.dispatch(gun.get());
    EXPECT_EQ(shown(*view), c.walking);
    EXPECT_EQ(game->stops.size(), c.sounds.empty() ? 0u : 1u);
    // A repeated end must find the sound already forgotten. Stopping it again would raise the
    // count to 2.
    gun->signalShotEnded.dispatch(gun.get());
    EXPECT_EQ(game->stops.size(), c.sounds.empty() ? 0u : 1u) << "stopped once";
    view->dispose();
  }
}

TEST_F(UnitViewBehaviour, TheAuraShowsOnlyWhileHighlighted) {
  auto view = makeView(makeUnit("amazon"));
  ASSERT_TRUE(view->get_selectAura());
  EXPECT_EQ(view->get_selectAura()->get_name(), "GFX_UnitSelectShadowClass");
  // The aura exists from the start and is merely hidden, so highlighting toggles visibility and
  // creates nothing.
  EXPECT_FALSE(view->get_selectAura()->get_visible());
  EXPECT_TRUE(view->set_highLight(true));
  EXPECT_TRUE(view->get_selectAura()->get_visible());
  view->set_highLight(false);
  EXPECT_FALSE(view->get_selectAura()->get_visible());
  view->dispose();
}

TEST_F(UnitViewBehaviour, TheShadowFollowsThePictureExceptForTheFlagship) {
  auto unit = makeUnit("amazon");
  auto view = makeView(unit);
  ASSERT_EQ(view->get_shadow()->get_numChildren(), 1);
  unit->setPosition(3, 5, 1);
  view->synchronizePosition();
  // With 32 units to a tile, x is 3 * 32 = 96, and y is (5 - 1) * 32 = 128 because the third
  // coordinate lifts the point by one tile.
  EXPECT_DOUBLE_EQ(view->get_shadow()->get_x(), 96);
  EXPECT_DOUBLE_EQ(view->get_shadow()->get_y(), 128);
  view->dispose();
  auto flagship = makeView(makeUnit("flagship"));
  // The flagship still has a shadow holder, so callers may use it without a null check. It just
  // holds no picture.
  EXPECT_EQ(flagship->get_shadow()->get_numChildren(), 0);
  flagship->dispose();
}

}  // namespace
}  // namespace actorview::unit_view_tests
