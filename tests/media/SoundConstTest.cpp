/*
 * Checks the static SoundConst facade through two recording managers, one taking interface sounds
 * and the other gameplay sounds. The fixture sets up the facade afresh over a new pair of
 * recorders, the tests fire events, and the recorders' plays, stops, clears and volumes show what
 * came through. Events that pick at random are repeated until their whole set of ids has shown up.
 * The last test puts real managers over a fake audio backend and reads the volume from the voice
 * itself. The volume and the media lock are kept outside the instance, so the fixture resets both
 * around each test.
 */
#include "media/SoundConst.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/MediaLock.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundManagerKX5.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundChannel.h"
#include "veltmark/core/VltDisposableObject.h"

namespace media {
namespace {

using testing::RecordingSoundManager;
using veltmark::core::create;
using veltmark::core::VltDisposableObject;

// What a muted manager is given instead of 0. The step table compares it exactly, so it tells a
// muted manager from one whose volume was set to 0.
constexpr double SILENT = 1e-7;

// Googletest builds a new fixture object for each test, so recorded calls and channel counters
// start empty, while SoundConst, MediaLock and the random seed are global and need setting here.
class SoundConstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With nothing bound the media count as unlocked. A lock left bound by another test would turn
    // the expected plays into -1.
    MediaLock::bind({});
    // A fixed seed makes the random picks repeatable, so a test over alternatives gives the same
    // result on each run.
    platform::seedRandom(42);
    // The first manager takes ids up to 300, the second those above. Swapping them would reverse
    // the routing expectations.
    SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
    // The volume outlives the instance, so a value from an earlier test would carry over. The
    // setter throws without an instance, hence its place after create.
    SoundConst::set_volume(1.0);
  }
  void TearDown() override {
    // Also runs after a test that has already destroyed the instance, so a second destroy has to
    // be harmless.
    SoundConst::destroy();
    MediaLock::bind({});
  }

  // The sound ids an event played, interface manager first.
  std::vector<int> idsOf(const std::function<void()>& event) {
    // Forgets earlier plays so that the result belongs to this event alone. The recorders' channel
    // counters go on counting.
    gui->plays.clear();
    game->plays.clear();
    event();
    // A play of -1 is routed to the interface recorder and kept, so {-1} means a play call without
    // a sound and {} means no play call at all. For an event using both managers the time order
    // between them is lost.
    std::vector<int> ids = gui->ids();
    for (int id : game->ids()) ids.push_back(id);
    return ids;
  }

  // The fixture shares ownership of both recorders, so they survive SoundConst::destroy and can be
  // handed to a second create.
  std::shared_ptr<RecordingSoundManager> gui = create<RecordingSoundManager>();
  std::shared_ptr<RecordingSoundManager> game = create<RecordingSoundManager>();
};

// Without an instance, the listed calls must throw the same error instead of quietly doing
// nothing.
TEST_F(SoundConstTest, EveryOperationNeedsTheInstance) {
  SoundConst::destroy();
  // Each call is wrapped so that it runs inside its own try block; one that fails to throw is
  // reported and the loop still reaches the rest.
  const std::vector<std::function<void()>> operations = {
      [] { SoundConst::get_instance(); },
      [] { SoundConst::process(0.1); },
      [] { SoundConst::getSoundManager(SoundId::ButtonClick); },
      [] { SoundConst::playSoundID(SoundId::ButtonClick); },
      [] { SoundConst::stopSound(SoundId::ButtonClick, 0); },
      [] { SoundConst::clearSounds(); },
      [] { SoundConst::set_enable(true); },
      [] { SoundConst::get_enable(); },
      [] { SoundConst::set_lockGamplaySounds(true); },
      [] { SoundConst::playClick(); },
      [] {
        // The call takes its owner by reference, so it needs a real object even though it is
        // expected to throw.
        auto owner = create<VltDisposableObject>();
        SoundConst::createGameCycleSound(SoundId::ShotDemonFire, *owner);
      },
  };
  for (const auto& operation : operations) {
    try {
      operation();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      // Comparing the text tells the missing instance from any other runtime_error the call might
      // raise.
      EXPECT_STREQ(error.what(), "You must call 'SoundConst::create' before using 'SoundConst'.");
    }
  }
  // The setter throws and still leaves 0.3 behind. The next SetUp puts the volume back to 1.0.
  EXPECT_THROW(SoundConst::set_volume(0.3), std::runtime_error);
  EXPECT_EQ(SoundConst::get_volume(), 0.3) << "the volume is stored before the instance is looked for";
}

// The border lies between 300 and 301, and the ids -1 and 0 also belong to the interface side.
TEST_F(SoundConstTest, RoutesIdsUpTo300ToTheInterfaceManager) {
  const std::pair<int, RecordingSoundManager*> cases[] = {{-1, gui.get()},   {0, gui.get()},
                                                          {101, gui.get()},  {300, gui.get()},
                                                          {301, game.get()}, {2108, game.get()}};
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(SoundConst::getSoundManager(SoundId{id}).get(), expected) << id;
    // stopSound has to route by id just as getSoundManager does. The recorder accepts any channel
    // number, so 7 need not have been played.
    SoundConst::stopSound(SoundId{id}, 7);
    EXPECT_EQ(expected->stops.back(), 7) << id;
    // Emptied so that the next case on the same manager cannot pass on the 7 recorded here.
    expected->stops.clear();
  }
  // 300 is the last interface id; the loop count must arrive unchanged as the second half of the
  // recorded pair.
  EXPECT_EQ(idsOf([] { SoundConst::playSoundID(SoundId{300}, 999999); }), std::vector<int>{300});
  EXPECT_EQ(gui->plays.back().second, 999999);
  SoundConst::playSoundID(SoundId::Attack_Sound);
  EXPECT_EQ(game->ids(), std::vector<int>{301});
  // Clearing reaches the gameplay manager and leaves interface sounds alone.
  SoundConst::clearSounds();
  EXPECT_EQ(game->clears, 1);
  EXPECT_EQ(gui->clears, 0);
  // The elapsed time goes to both managers, each adding it to its own lifetime, which starts at 0
  // in this test.
  SoundConst::process(0.5);
  EXPECT_DOUBLE_EQ(game->get_lifetime(), 0.5);
  EXPECT_DOUBLE_EQ(gui->get_lifetime(), 0.5);
}

TEST_F(SoundConstTest, LockedMediaPlayNothingEvenBeforeCreate) {
  // The lock is bound before the instance is destroyed, so the next play shows that the lock is
  // tested first: it returns -1 where the missing instance would otherwise throw.
  MediaLock::bind([] { return true; });
  SoundConst::destroy();
  EXPECT_EQ(SoundConst::playSoundID(SoundId::ButtonClick), -1);
  SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
  auto owner = create<VltDisposableObject>();
  // The expected list is empty, not {-1}: under the lock an event does not get as far as a
  // manager. Unlocked, the seized ship alone would give 903 and 907.
  EXPECT_EQ(idsOf([&] {
              SoundConst::playClick();
              SoundConst::playUnitDie("knight", false);
              SoundConst::playBuildingSeized("ship2");
              EXPECT_EQ(SoundConst::playProjectileCycle("templeBeam", *owner), -1);
              EXPECT_EQ(SoundConst::playUnitPhaseSoundCycle("dwarfDrillMaster", *owner), -1);
            }),
            std::vector<int>{});
  // No cycle was started, so nothing is tied to the owner and its disposal sends no stop.
  owner->dispose();
  EXPECT_TRUE(game->stops.empty());
}

// The steps build on each other: every row starts from the volume, switch and lock that the rows
// above left behind, so reordering them changes the expected values.
TEST_F(SoundConstTest, VolumeSwitchAndLockGiveTheManagersTheirVolumes) {
  bool lastSwitch = false;
  SoundConst::get_instance().signalSwitchOnOff.addSlot(
      veltmark::signal::VltSlot<bool>::closure([&](bool on) { lastSwitch = on; }));
  // One change, followed by the volume each manager must hold and what get_enable must answer
  // after it.
  struct Step {
    std::function<void()> action;
    double guiVolume;
    double gameVolume;
    bool enabled;
  };
  // In the third row set_volume hands 0.5 to both managers although the gameplay lock is on; the
  // set_enable after it mutes gameplay again. Switching off mutes both managers, and lifting the
  // lock while off leaves them muted. Switching on then brings back the stored 0.5. A volume of 0
  // makes get_enable answer false by itself.
  const Step steps[] = {
      {[] { SoundConst::set_volume(0.6); }, 0.6, 0.6, true},
      {[] { SoundConst::set_lockGamplaySounds(true); }, 0.6, SILENT, true},
      {[] { SoundConst::set_volume(0.5); }, 0.5, 0.5, true},
      {[] { SoundConst::set_enable(true); }, 0.5, SILENT, true},
      {[] { SoundConst::set_enable(false); }, SILENT, SILENT, false},
      {[] { SoundConst::set_lockGamplaySounds(false); }, SILENT, SILENT, false},
      {[] { SoundConst::set_enable(true); }, 0.5, 0.5, true},
      {[] { SoundConst::set_volume(0); }, 0, 0, false},
      {[] { SoundConst::set_lockGamplaySounds(true); }, 0, SILENT, false},
      {[] { SoundConst::set_lockGamplaySounds(false); }, 0, SILENT, false},
  };
  int index = 0;
  for (const Step& step : steps) {
    step.action();
    EXPECT_EQ(gui->volume, step.guiVolume) << "step " << index;
    EXPECT_EQ(game->volume, step.gameVolume) << "step " << index;
    EXPECT_EQ(SoundConst::get_enable(), step.enabled) << "step " << index;
    ++index;
  }
  // The last signal came from switching on. The later change to volume 0 turns get_enable false
  // but sends no off signal, or this would be false.
  EXPECT_TRUE(lastSwitch);
  EXPECT_FALSE(SoundConst::get_lockGamplaySounds());
}

// Covers events whose sound follows from their arguments alone, so one call is enough for each
// row.
TEST_F(SoundConstTest, EventsPlayTheirSounds) {
  struct Case {
    const char* name;
    std::function<void()> event;
    std::vector<int> ids;
  };
  // Several rows differ in one argument to show which one decides. For callUnits, king and general
  // in the second place give 1715 and 1701 though the third is general in both, whereas berserk is
  // recognised from the third with "b" in the second. A property of nullopt makes no play call,
  // hence {}, while an unmatched name plays -1.
  const Case cases[] = {
      {"click", [] { SoundConst::playClick(); }, {101}},
      {"gold plus", [] { SoundConst::playMissionOverRatingGoldPlus(); }, {208}},
      {"show letter", [] { SoundConst::playShowWindow(1); }, {110}},
      {"show other", [] { SoundConst::playShowWindow(2); }, {-1}},
      {"hide letter", [] { SoundConst::playHideWindow(1); }, {111}},
      {"freeze", [] { SoundConst::playGrandSpellActivated(3); }, {910}},
      {"no spell", [] { SoundConst::playGrandSpellActivated(5); }, {-1}},
      {"build undead", [] { SoundConst::playBuildSound("Undead"); }, {502}},
      {"open demons", [] { SoundConst::playOpenTowerSound("Demons"); }, {403}},
      {"tavern6", [] { SoundConst::playOpenBuildingSound("tavern", "tavern6"); }, {412}},
      {"town5", [] { SoundConst::playOpenBuildingSound("town", "town5"); }, {407}},
      {"good graveyard", [] { SoundConst::playOpenBuildingSound("graveyard", "graveyard"); }, {413}},
      {"evil graveyard", [] { SoundConst::playOpenBuildingSound("graveyard", "graveyard2"); }, {414}},
      {"unknown building", [] { SoundConst::playOpenBuildingSound("hut", "hut"); }, {-1}},
      {"ship seized", [] { SoundConst::playBuildingSeized("ship2"); }, {903, 907}},
      {"seized", [] { SoundConst::playBuildingSeized("town"); }, {903}},
      {"smoke gun", [] { SoundConst::playGunFire("smokeMissilesGun"); }, {1724}},
      {"food", [] { SoundConst::playProjectileCreated("tavernFoodMissile"); }, {1801}},
      {"splinter", [] { SoundConst::playProjectileLaunched("cryptOfSplittingSoulsSplinter"); }, {704}},
      {"king part", [] { SoundConst::playHit("kingPartMissile"); }, {605}},
      {"barrel", [] { SoundConst::playHit("beerBarrel"); }, {1618}},
      {"no hit", [] { SoundConst::playHit("denArrow3"); }, {-1}},
      {"gem", [] { SoundConst::playUnitPickedGem("peasant"); }, {1201}},
      {"flagship", [] { SoundConst::playUnitCreated("flagship"); }, {1722}},
      {"diver lands", [] { SoundConst::playUnitLanding("diver"); }, {1618}},
      {"iron guard flies", [] { SoundConst::playUnitFlyingUp("ironGuard3"); }, {1614}},
      {"archmage", [] { SoundConst::playUnitTransformed("archmage"); }, {-1}},
      {"king3", [] { SoundConst::playUnitTransformed("king3"); }, {1716}},
      {"chest", [] { SoundConst::playItemPickedUp("treasureChest"); }, {2001}},
      {"egg", [] { SoundConst::playItemCreated("archDruidEgg2"); }, {1710}},
      {"bomb", [] { SoundConst::playItemSelfDestroyed("flagshipBomb"); }, {1725}},
      {"consecration", [] { SoundConst::playTowerPropAdded("consecration"); }, {1612}},
      {"charging", [] { SoundConst::playUnitPropTriggered("wizardCharging"); }, {1607}},
      {"king calls", [] { SoundConst::playUnitPropAdded("callUnits", "king", "general", false); }, {1715}},
      {"general calls",
       [] { SoundConst::playUnitPropAdded("callUnits", "general", "general", false); },
       {1701}},
      {"ninja hides",
       [] { SoundConst::playUnitPropAdded("invisibility", "ninja2", "ninja", false); },
       {1605}},
      {"berserk", [] { SoundConst::playUnitPropAdded("magic_protection", "b", "berserk", false); }, {1616}},
      {"sprint", [] { SoundConst::playUnitPropAdded("sprint", "bard", "bard", false); }, {1507}},
      {"no property", [] { SoundConst::playUnitPropAdded(std::nullopt, "bard", "bard", false); }, {}},
      {"priest", [] { SoundConst::playUnitPropRemoved("invulnerability", "highPriest"); }, {1707}},
      {"not priest", [] { SoundConst::playUnitPropRemoved("invulnerability", "king"); }, {-1}},
      {"queen", [] { SoundConst::playUnitPropRemoved("queenTransform2", "queen"); }, {1721}},
      {"monkey scared", [] { SoundConst::playUnitPropAdded("fear", "monkey", "monkey", false); }, {1412}},
  };
  // Rows are independent because idsOf clears the recorders first. The name in the message points
  // to the failing row.
  for (const Case& c : cases) EXPECT_EQ(idsOf(c.event), c.ids) << c.name;
}

// Covers events that choose among several sounds; the full set of choices is compared, not a
// single outcome.
TEST_F(SoundConstTest, AlternativesPickEveryListedSoundAndNothingElse) {
  struct Case {
    const char* name;
    std::function<void()> event;
    std::set<int> ids;
  };
  // An empty set means the event made no play call in any round; {-1} means it called play without
  // a sound. The druid rows show the flying flag at work: in the air its death gives -1, on the
  // ground it draws from five ids.
  const Case cases[] = {
      {"armoured hit", [] { SoundConst::playUnitHit("knight", false); }, {1015, 1016, 1017}},
      {"armoured metal kind", [] { SoundConst::playUnitHit("dwarfDrillMaster", false); }, {1015, 1016, 1017}},
      {"tree hit", [] { SoundConst::playUnitHit("tree", false); }, {1012, 1013, 1014}},
      {"male hit", [] { SoundConst::playUnitHit("peasant", false); }, {1007, 1008}},
      {"female hit", [] { SoundConst::playUnitHit("amazon", false); }, {1007, 1008}},
      {"parrot hit", [] { SoundConst::playUnitHit("parrot", false); }, {1020, 1021}},
      {"ship hit", [] { SoundConst::playUnitHit("flagship", false); }, {}},
      {"flying druid dies", [] { SoundConst::playUnitDie("eagleDruid", true); }, {-1}},
      {"walking druid dies",
       [] { SoundConst::playUnitDie("eagleDruid", false); },
       {1002, 1003, 1004, 1101, 1104}},
      {"female dies", [] { SoundConst::playUnitDie("queen", false); }, {1005, 1006}},
      {"chicken dies", [] { SoundConst::playUnitDie("chicken", false); }, {1110, 1111}},
      {"iron guard dies", [] { SoundConst::playUnitDie("ironGuard", false); }, {1112}},
      {"druid escapes", [] { SoundConst::playUnitEscaped("kiteDruid"); }, {1301, 1302}},
      {"tree escapes", [] { SoundConst::playUnitEscaped("tree"); }, {1306, 1307}},
      {"ship escapes", [] { SoundConst::playUnitEscaped("flagship"); }, {-1}},
      {"valkyrie scared", [] { SoundConst::playUnitScared("valkyrie", false); }, {1404, 1405}},
      {"flying druid scared", [] { SoundConst::playUnitScared("eagleDruid", true); }, {1407, 1408}},
      {"iron guard scared", [] { SoundConst::playUnitScared("ironGuard", false); }, {}},
      {"bottle", [] { SoundConst::playHit("tavernBottleMissile"); }, {1803, 1804}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // Enough rounds to meet every choice: with five equally likely ids, the chance of missing one
    // in 200 draws is about 5 * 0.8^200, or 2e-19.
    for (int i = 0; i < 200; ++i) {
      for (int id : idsOf(c.event)) seen.insert(id);
    }
    // Set equality works both ways, so a missing alternative fails as much as an unlisted one.
    EXPECT_EQ(seen, c.ids) << c.name;
  }
}

TEST_F(SoundConstTest, UnitKindsAndArmour) {
  struct Case {
    const char* subtype;
    bool inAir;
    int kind;
  };
  // The two kiteDruid rows differ only in the flag, which turns a male into a bird. The monkey
  // keeps its kind in the air, so the flag does not make every unit a bird.
  const Case cases[] = {
      {"peasant", false, SoundConst::UNIT_KIND_MALE},
      {"priestess", false, SoundConst::UNIT_KIND_FEMALE},
      {"waterElementalMinion", false, 3},
      {"ironGuardInvisible", false, SoundConst::UNIT_KIND_METAL},
      {"kiteDruid", true, SoundConst::UNIT_KIND_BIRD},
      {"kiteDruid", false, SoundConst::UNIT_KIND_MALE},
      {"flagshipDive", false, SoundConst::UNIT_KIND_SHIP},
      {"monkey", true, SoundConst::UNIT_KIND_MONKEY},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundConst::determineUnitKind(c.subtype, c.inAir), c.kind) << c.subtype;
  // Armour goes by the particular subtype: templarMinion has it and templarMinion2 does not, so a
  // shared prefix is not enough.
  EXPECT_TRUE(SoundConst::unitIsArmored("templarMinion"));
  EXPECT_FALSE(SoundConst::unitIsArmored("templarMinion2"));
  // An empty list gives id 0 instead of failing or returning -1.
  EXPECT_EQ(SoundConst::chooseRandomId({}), SoundId{0});
}

// A cycle's life is tied to its owner: the owner's disposal, not the caller, ends the loop.
TEST_F(SoundConstTest, ProjectileCycleLoopsUntilItsProjectileIsDisposed) {
  auto beam = create<VltDisposableObject>();
  const int channel = SoundConst::playProjectileCycle("templeBeam", *beam);
  // Has to be an ASSERT, since the next line reads element 0.
  ASSERT_EQ(game->plays.size(), 1u);
  EXPECT_EQ(game->plays[0], std::make_pair(801, 999999));
  EXPECT_TRUE(game->stops.empty());
  beam->dispose();
  // The stop must carry the channel that the play returned, and it must come once.
  EXPECT_EQ(game->stops, std::vector<int>{channel});

  auto arrow = create<VltDisposableObject>();
  EXPECT_EQ(SoundConst::playProjectileCycle("denArrow", *arrow), -1);
  // A projectile without a cycle sound must leave no listener on its owner, or disposal would try
  // to stop a channel that was never started.
  EXPECT_EQ(arrow->signalDisposed.numSlots(), 0u);
  EXPECT_EQ(SoundConst::createGameCycleSound(SoundId::ButtonClick, *arrow), -1)
      << "interface ids never cycle";
  EXPECT_TRUE(gui->plays.empty());
}

TEST_F(SoundConstTest, CycleOfAnOwnerAlreadyDisposedStopsAtOnce) {
  auto gone = create<VltDisposableObject>();
  gone->dispose();
  // The sound is started and then stopped again on channel 0, the first one given out. The caller
  // gets -1, so it holds no id of a channel that is already over.
  EXPECT_EQ(SoundConst::playProjectileCycle("templeOfIfritRay", *gone), -1);
  ASSERT_EQ(game->plays.size(), 1u);
  EXPECT_EQ(game->stops, std::vector<int>{0});
}

TEST_F(SoundConstTest, PhaseCycleIsStoppedOnTheManagerThatStartedIt) {
  // Both managers have a channel 0; only the gameplay one is the cycle's.
  SoundConst::playClick();
  auto drill = create<VltDisposableObject>();
  const int channel = SoundConst::playUnitPhaseSoundCycle("dwarfDrillMaster", *drill);
  // The opening sound 2103 takes channel 0 and the looping 2102 takes channel 1. The returned id
  // is that of the loop, since this is the one to be stopped later.
  EXPECT_EQ(game->ids(), (std::vector<int>{2103, 2102}));
  EXPECT_EQ(game->plays[1].second, 999999);
  EXPECT_EQ(channel, 1);
  // The unit has changed subtype meanwhile.
  SoundConst::stopUnitPhaseSoundCycle("dwarfSoldier", channel);
  // The stop goes by the channel id. The subtype passed along has no cycle of its own, as the -1
  // below shows, and must not prevent the stop.
  EXPECT_EQ(game->stops, std::vector<int>{channel});
  EXPECT_TRUE(gui->stops.empty());
  EXPECT_EQ(SoundConst::playUnitPhaseSoundCycle("dwarfSoldier", *drill), -1);
  drill->dispose();
}

// With the real managers: the lock mutes gameplay sounds that are playing,
// and lifting it gives them the player's volume at once.
TEST(SoundConstLock, LockedGameplaySoundsPlayMutedAndUnlockRestoresThem) {
  // The clock is under manual control and is not advanced here, so the sound is still playing at
  // both volume readings.
  platform::ManualTimerScope timer;
  auto fake = std::make_shared<platform::FakeAudioBackend>();
  fake->addFile("snd/GemSteal.ogg", 5000);
  platform::Audio::setBackend(fake);
  auto gui = create<SoundManagerKX5>();
  auto game = create<SoundManagerKX5>();
  SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
  // The volume is set before the lock, so the unlock has to bring back a stored 0.8 rather than
  // one passed in again.
  SoundConst::set_volume(0.8);
  SoundConst::set_lockGamplaySounds(true);

  SoundConst::playUnitPickedGem("peasant");
  // Channel 0 is the first play of a fresh manager. The record is borrowed from the manager, so it
  // is read before the manager is disposed.
  const veltmark::sound::ChannelRecord* record = game->getChannelRecord(0);
  ASSERT_NE(record, nullptr);
  // Reads the voice in the backend, so the mute must have passed through manager and channel to
  // what is heard.
  EXPECT_EQ(fake->voiceTransform(record->channel->get_voice()).volume, SILENT);
  SoundConst::set_lockGamplaySounds(false);
  EXPECT_DOUBLE_EQ(fake->voiceTransform(record->channel->get_voice()).volume, 0.8);

  // Taken down from the outside in: the facade, then its managers, then the backend that the
  // managers play through.
  SoundConst::destroy();
  game->dispose();
  gui->dispose();
  platform::Audio::setBackend(nullptr);
}

}  // namespace
}  // namespace media
