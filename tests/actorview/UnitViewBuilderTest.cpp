// The unit art: the three set shapes and their sectors, the lookups' rules
// and irregular rows, and what a name outside the tables gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "RecordingViewManager.h"
#include "actorview/PhaseView.h"
#include "actorview/UnitViewBuilder.h"
#include "veltmark/graphic/IVltAnimation.h"

namespace actorview::unit_builder_tests {
namespace {

using testing::RecordingViewManager;

constexpr double PI = std::numbers::pi;
constexpr double DEGREE = PI / 180;

// The recording manager keeps a list of what art was asked for, so the tests can compare picture
// ids and their order without any real art. The builder holds the lookups under test, and both are
// made afresh for each test.
class UnitViewBuilderTest : public ::testing::Test {
 protected:
  // The shown picture's id and whether it is mirrored, at a heading.
  std::pair<std::string, bool> shownAt(PhaseView& set, double heading) {
    // The heading must be set before the image is read, since it decides which phase is the
    // current one. A mirrored picture is recognised by its negative horizontal scale.
    set.set_rotation(heading);
    const ViewPtr image = set.get_curPhaseImage();
    return {image->get_name(), image->get_scaleX() < 0};
  }

  // Steps a set's shown animation; true when it finished a pass.
  static bool finishesWithin(PhaseView& set, int ticks) {
    auto* animation = asAnimation(set.get_curPhaseImage().get());
    bool finished = false;
    auto slot = veltmark::signal::VltSlot<veltmark::graphic::IVltAnimation*>::closure(
        [&](veltmark::graphic::IVltAnimation*) { finished = true; });
    animation->get_signalFinished()->addSlot(slot);
    // Steps one frame of 1/30 second at a time and stops at the first finished signal. A looping
    // animation uses up all the ticks, and the result stays false.
    for (int i = 0; i < ticks && !finished; ++i) set.get_curPhaseImage()->process(1.0 / 30);
    return finished;
  }

  UnitViewBuilder builder;
  std::shared_ptr<RecordingViewManager> manager = veltmark::core::create<RecordingViewManager>();
};

// Twelve phases of 30 degrees form six sectors: SE from 330 to 60, S to 120, SE mirrored to 210,
// NW to 240, N to 300, and NW mirrored to 330. The start of a sector belongs to it and its end
// does not, so 210 shows NW while 209.9 still shows the mirrored SE.
TEST_F(UnitViewBuilderTest, AFourImageSetShowsItsSectorsPictureMirroredWhereTheSideIsTheOther) {
  struct Case {
    double degrees;
    const char* id;
    bool mirrored;
  };
  const Case cases[] = {
      // The four main headings.
      {0, "UNIT_Amazon_WalkingSE", false},
      {180, "UNIT_Amazon_WalkingSE", true},
      {90, "UNIT_Amazon_WalkingS", false},
      {270, "UNIT_Amazon_WalkingN", false},
      // Each boundary belongs to the sector that starts there ...
      {60, "UNIT_Amazon_WalkingS", false},
      {120, "UNIT_Amazon_WalkingSE", true},
      {210, "UNIT_Amazon_WalkingNW", false},
      {240, "UNIT_Amazon_WalkingN", false},
      {300, "UNIT_Amazon_WalkingNW", true},
      {330, "UNIT_Amazon_WalkingSE", false},
      // ... and just below it to the one before.
      {59.9, "UNIT_Amazon_WalkingSE", false},
      {209.9, "UNIT_Amazon_WalkingSE", true},
      {299.9, "UNIT_Amazon_WalkingN", false},
      {329.9, "UNIT_Amazon_WalkingNW", true},
  };
  auto set = builder.createWalkingView(manager, "amazon");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->get_numPhases(), 12);
  EXPECT_EQ(manager->ids("animation"),
            (std::vector<std::string>{"UNIT_Amazon_WalkingSE", "UNIT_Amazon_WalkingNW",
                                      "UNIT_Amazon_WalkingS", "UNIT_Amazon_WalkingN"}))
      << "four animations for twelve phases";
  // Going round twice: a mirror left by one phase never shows in the next.
  for (int lap = 0; lap < 2; ++lap) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.degrees);
      EXPECT_EQ(shownAt(*set, c.degrees * DEGREE), std::make_pair(std::string(c.id), c.mirrored));
    }
  }
}

// With two phases each covers half a turn. The mirrored half runs from 90 degrees, included, up to
// 270, excluded: PI / 2 is mirrored and PI / 2 - 0.01 is not, while 3 * PI / 2 is plain and just
// below it is mirrored.
TEST_F(UnitViewBuilderTest, ATwoSidedSetMirrorsItsPictureOverTheLeftHalfStraightDownIncluded) {
  auto set = builder.create2SidedPhaseView(manager, "UNIT_Queen_Sing");
  EXPECT_EQ(set->get_numPhases(), 2);
  EXPECT_LT(set->get_curPhaseImage()->get_scaleX(), 0) << "mirrored until a heading is given";
  const std::pair<double, bool> cases[] = {{PI, true},
                                           {0, false},
                                           {PI / 2, true},
                                           {3 * PI / 2, false},
                                           {PI / 2 - 0.01, false},
                                           {3 * PI / 2 - 0.01, true}};
  for (const auto& [heading, mirrored] : cases) {
    SCOPED_TRACE(heading);
    EXPECT_EQ(shownAt(*set, heading), std::make_pair(std::string("UNIT_Queen_Sing"), mirrored));
  }
  // Both phases show one and the same animation, and turning the set asks for no further art.
  EXPECT_EQ(manager->ids("animation").size(), 1u);
}

// Regular names are put together by rule: "dwarfDrillMaster" gets a capital, a "UNIT_" in front
// and "_Walking" with the direction behind. The other rows check exceptions, such as
// "dwarfSapper2", whose number moves behind the direction, "eagleDruid", which uses the KiteDruid
// art, and names that have a single picture for all headings.
TEST_F(UnitViewBuilderTest, RulesAndIrregularRowsAskForTheirArtInTheOrderSeNwSN) {
  using Lookup = std::function<std::shared_ptr<PhaseView>(const std::string&)>;
  const Lookup walking = [&](const std::string& n) { return builder.createWalkingView(manager, n); };
  const Lookup dying = [&](const std::string& n) { return builder.createWalkingDeathView(manager, n); };
  const Lookup flyingDeath = [&](const std::string& n) { return builder.createFlyingDeathView(manager, n); };
  const Lookup continuous = [&](const std::string& n) {
    return builder.createContinuousGunAbilityView(manager, n);
  };
  const Lookup ability = [&](const std::string& n) { return builder.createGunAbilityView(manager, n); };
  struct Case {
    // A pointer to one of the lookups above, which live until the end of the test, so several rows
    // can share one without copying it.
    const Lookup* lookup;
    const char* name;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {&walking,
       "dwarfDrillMaster",
       {"UNIT_DwarfDrillMaster_WalkingSE", "UNIT_DwarfDrillMaster_WalkingNW",
        "UNIT_DwarfDrillMaster_WalkingS", "UNIT_DwarfDrillMaster_WalkingN"}},
      // The last capital N names the direction, wherever it stands.
      {&walking,
       "berserkPhase2",
       {"UNIT_BerserkN_WalkingSE", "UNIT_BerserkN_WalkingNW", "UNIT_BerserkN_WalkingS",
        "UNIT_BerserkN_WalkingN"}},
      {&walking,
       "dwarfSapper2",
       {"UNIT_DwarfSapper_WalkingSE_2", "UNIT_DwarfSapper_WalkingNW_2", "UNIT_DwarfSapper_WalkingS_2",
        "UNIT_DwarfSapper_WalkingN_2"}},
      {&continuous,
       "dwarfGigaDrillGun",
       {"UnitDwarfDrillMaster_shot_SE", "UnitDwarfDrillMaster_shot_NW", "UnitDwarfDrillMaster_shot_S",
        "UnitDwarfDrillMaster_shot_N"}},
      {&walking, "highPriest2", {"UNIT_HighPriest_Praying"}},
      {&dying, "archDruid", {"UNIT_ArchDruid_Death"}},
      {&dying, "knight", {"UNIT_Knight_WalkingDeath"}},
      {&dying, "dwarfEngineer2", {"UNIT_DwarfEngeneerr_Death"}},
      {&dying, "flagship", {"UNIT_Flagship_Death"}},
      {&flyingDeath,
       "eagleDruid",
       {"UNIT_KiteDruid_FlyingDeathSE", "UNIT_KiteDruid_FlyingDeathNW", "UNIT_KiteDruid_FlyingDeathS",
        "UNIT_KiteDruid_FlyingDeathN"}},
      {&ability,
       "kingTeleportGun",
       {"UNIT_King_SummonSE", "UNIT_King_SummonNW", "UNIT_King_SummonS", "UNIT_King_SummonN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager is shared by all cases, so the earlier requests have to go before this case's
    // list is compared as a whole, order included.
    manager->requests.clear();
    EXPECT_TRUE((*c.lookup)(c.name));
    EXPECT_EQ(manager->ids("animation"), c.ids);
  }
}

// The flag is what tells a dying set from a walking one of the same name. A walking set that
// destroyed itself would vanish after one pass while its unit still lives.
TEST_F(UnitViewBuilderTest, OnlyTheDyingSetsAndTheEffectsDestroyThemselves) {
  for (const char* name : {"amazon", "flagship", "dwarfSoldier2"}) {
    SCOPED_TRACE(name);
    // The set is a temporary that lives to the end of the full expression, so the flag has to be
    // read within it and the raw animation pointer must not be kept.
    EXPECT_FALSE(
        asAnimation(builder.createWalkingView(manager, name)->get_curPhaseImage().get())->get_selfDestroy());
    EXPECT_TRUE(asAnimation(builder.createWalkingDeathView(manager, name)->get_curPhaseImage().get())
                    ->get_selfDestroy());
  }
  EXPECT_TRUE(asAnimation(builder.createFlyingDeathView(manager, "kiteDruid")->get_curPhaseImage().get())
                  ->get_selfDestroy());
  EXPECT_FALSE(asAnimation(builder.createFlyingView(manager, "kiteDruid")->get_curPhaseImage().get())
                   ->get_selfDestroy());
  for (const ViewPtr& effect :
       {builder.createTransformSingleGfx(manager, "wizard"), builder.createFlyinUpSingleGfx(manager, "diver"),
        builder.createLandingSingleGfx(manager, "diver")}) {
    // Stops here if a lookup gave null, since the next check goes through the pointer.
    ASSERT_TRUE(effect);
    EXPECT_TRUE(asAnimation(effect.get())->get_selfDestroy()) << effect->get_name();
  }
}

// Names that differ only in their ending behave differently: "flagship" and "flagshipDive" finish
// a pass, "flagshipNormal" loops, and likewise "queenSmash" against "queenSing".
TEST_F(UnitViewBuilderTest, TheEmergingFlagshipPlaysOncePlainSetsKeepLooping) {
  struct Case {
    const char* name;
    bool playedOnce;
  };
  for (const Case c : {Case{"flagship", true}, Case{"flagshipDive", true}, Case{"flagshipNormal", false},
                       Case{"queenSmash", true}, Case{"queenSing", false}, Case{"amazon", false}}) {
    SCOPED_TRACE(c.name);
    auto set = builder.createWalkingView(manager, c.name);
    // Twenty ticks are two thirds of a second. A set played once has to report its end within
    // them, and a looping one has to get through all of them without a signal.
    EXPECT_EQ(finishesWithin(*set, 20), c.playedOnce);
  }
}

TEST_F(UnitViewBuilderTest, NamesOutsideTheTablesGetNothingButAShadow) {
  using Lookup = std::function<bool(const std::string&)>;
  // Each lookup is reduced to "gave something or not", which lets functions with different return
  // types stand in one list. The index printed on failure is the position in this list.
  const std::vector<Lookup> lookups = {
      [&](const std::string& n) { return builder.createStartView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createWalkingView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createWalkingDeathView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createFlyingView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createFlyingDeathView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createGunAbilityView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createContinuousGunAbilityView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createTransformView(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createTransformSingleGfx(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createFlyinUpSingleGfx(manager, n) != nullptr; },
      [&](const std::string& n) { return builder.createLandingSingleGfx(manager, n) != nullptr; },
  };
  // Near misses of known names: wrong case, a trailing space and the empty string, along with
  // names that are in no table. The match has to be exact, with no trimming or case folding.
  for (const char* name : {"Amazon", "KiteDruid", "FLAGSHIP", "chicken", "", "diver ", "cookmeatgun"}) {
    SCOPED_TRACE(name);
    for (std::size_t i = 0; i < lookups.size(); ++i) EXPECT_FALSE(lookups[i](name)) << "lookup " << i;
    // Stricter than a null result: a failed lookup must not even ask the manager for art.
    EXPECT_TRUE(manager->requests.empty());
    EXPECT_TRUE(builder.createShadow(manager, name));
    // The shadow has just left a request of its own, which would spoil the check for an empty list
    // at the next name.
    manager->requests.clear();
  }
  struct Shadow {
    const char* name;
    bool has;
  };
  // The shadow works the other way round from the other lookups: a name gets one unless it is an
  // exception, and here "flagship" and "flagshipDive" are the exceptions.
  for (const Shadow s : {Shadow{"flagship", false}, Shadow{"flagshipDive", false},
                         Shadow{"flagshipBottom", true}, Shadow{"flagshipNormal", true}}) {
    SCOPED_TRACE(s.name);
    const ViewPtr shadow = builder.createShadow(manager, s.name);
    EXPECT_EQ(shadow != nullptr, s.has);
    if (shadow) {
      // Read only when a shadow was made, because the request list may be empty otherwise and has
      // no last element then.
      EXPECT_EQ(manager->requests.back(), (RecordingViewManager::Request{"bitmap", "GFX_UnitShadow"}));
    }
  }
}

TEST_F(UnitViewBuilderTest, EveryKnownNameGetsSomethingFromSomeLookup) {
  const auto names = UnitViewBuilder::knownSubNames();
  // A sample of names that must be listed. It also keeps the loop below from passing without
  // having checked anything, as it would with an empty list.
  for (const char* name : {"amazon", "flagshipDive", "dwarfGigaDrillGun", "engineer", "diver"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The chain stops at the first lookup that gives something. The last term is negated because
    // having no shadow is itself a special entry: nearly any name gets a shadow, so getting one
    // would prove nothing.
    const bool any =
        builder.createStartView(manager, name) || builder.createWalkingView(manager, name) ||
        builder.createWalkingDeathView(manager, name) || builder.createFlyingView(manager, name) ||
        builder.createFlyingDeathView(manager, name) || builder.createGunAbilityView(manager, name) ||
        builder.createContinuousGunAbilityView(manager, name) || builder.createTransformView(manager, name) ||
        builder.createTransformSingleGfx(manager, name) || builder.createFlyinUpSingleGfx(manager, name) ||
        builder.createLandingSingleGfx(manager, name) || !builder.createShadow(manager, name);
    EXPECT_TRUE(any);
  }
}

}  // namespace
}  // namespace actorview::unit_builder_tests
