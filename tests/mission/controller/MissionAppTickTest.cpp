// The controller's tick: mission steps, speed-up, the forced attack, the end
// countdown, commands, power-ups, the meteor and the collecting of drops.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Statistics.h"
#include "ids/RACE_ID.h"
#include "mission/controller/MissionAppFixture.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/TestHttpServer.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"
#include "veltmark/xml/NumberScanner.h"

namespace mission::test {
namespace {

using TickTest = MissionAppTest;

// Steps of the mission per tick, seen through a stand-in item view (the
// item block steps every item view once per mission step), with the pause
// of the build markers at each of them.
TEST_F(TickTest, OneMissionStepAtNormalSpeedFourAtHighWithTheMarkersPausedInTheExtraSteps) {
  MissionApp& app = build();
  auto item = std::make_shared<StandInItemView>(false, false);
  std::vector<bool> pausedAtStep;
  item->onStep = [&] { pausedAtStep.push_back(layer("buildMarkers").get_paused()); };
  app.itemsViews.emplace_back(nullptr, item);

  tick();
  EXPECT_EQ(pausedAtStep, (std::vector<bool>{false}));
  EXPECT_EQ(image->steps, 0);

  pausedAtStep.clear();
  app.enableFastSpeed(true);
  EXPECT_TRUE(app.isGameFastSpeedOn());
  std::vector<bool> upPausedAtLayerStep;
  image->onStep = [&] { upPausedAtLayerStep.push_back(layer("buildMarkersUp").get_paused()); };
  tick();
  EXPECT_EQ(pausedAtStep, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(upPausedAtLayerStep, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(layer("buildMarkers").get_paused());
  EXPECT_FALSE(layer("buildMarkersUp").get_paused());

  app.enableFastSpeed(false);
  EXPECT_FALSE(app.isGameFastSpeedOn());
  item->steps = 0;
  tick();
  EXPECT_EQ(item->steps, 1);
}

TEST_F(TickTest, TheHudStepsOnceATickBeforeTheMissionAndSeesWhatChanged) {
  MissionApp& app = build();
  app.enableFastSpeed(true);
  auto item = std::make_shared<StandInItemView>(false, false);
  item->onStep = [&] { log.push_back("mission"); };
  app.itemsViews.emplace_back(nullptr, item);
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"hud", "mission", "mission", "mission", "mission"}));
  EXPECT_EQ(app.m_saveGoldVal, app.mission->get_gold());
  EXPECT_EQ(app.m_saveManaVal, app.mission->get_mana());
  EXPECT_EQ(app.m_saveSkullVal, app.mission->get_skull());

  app.mission->addGameResource(veltmark::tdengine::GameResource::GOLD, 5);
  tick(2);
  ASSERT_EQ(hud->updatesSeen.size(), 3u);
  // First step: everything is new; then only the gold that came between.
  EXPECT_EQ(hud->updatesSeen[0], (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(hud->updatesSeen[1], (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(hud->updatesSeen[2], (std::array<bool, 3>{false, false, false}));
}

TEST_F(TickTest, TheCountdownRunsSixtyTicksWithoutHudOrMessagesThenTellsOnce) {
  MissionApp& app = build();
  app.enableFastSpeed(true);
  tick();
  const auto tween =
      veltmark::core::create<veltmark::tween::Tween>(veltmark::core::create<veltmark::tween::Transition>(
          &veltmark::tween::Transition::linear, 0.0, 1.0, 10.0));
  app.m_messages.push_back(tween);
  auto item = std::make_shared<StandInItemView>(false, false);
  app.itemsViews.emplace_back(nullptr, item);
  int over = 0;
  MissionStats* told = nullptr;
  app.signalMissionOver.addSlot(veltmark::signal::VltSlot<MissionStats*>::closure([&](MissionStats* stats) {
    ++over;
    told = stats;
  }));

  app.mission->missionOver();
  EXPECT_EQ(app.finalTime, MissionApp::FINAL_TIME);
  const int hudSteps = hud->steps;
  const double tweenTime = tween->get_lifetime();
  item->steps = 0;
  tick(59);
  EXPECT_EQ(over, 0);
  tick();
  EXPECT_EQ(over, 1);
  EXPECT_EQ(told, app.mission->get_missionStats().get());
  EXPECT_EQ(hud->steps, hudSteps);
  EXPECT_EQ(tween->get_lifetime(), tweenTime);
  // One mission step per countdown tick, also at high speed.
  EXPECT_EQ(item->steps, 60);
  tick(3);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(hud->steps, hudSteps + 3);
  tween->dispose();
}

// The forced attack at normal and at high speed: the wave comes within a
// few ticks and the attack's flags are back in the tick it comes.
TEST_F(TickTest, AForcedAttackBringsTheFirstWaveAtOnce) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast);
    MissionApp& app = build();
    app.enableFastSpeed(fast);
    int started = 0;
    app.mission->signalAttackStarted.addSlot(
        veltmark::signal::VltSlot<int, bool>::closure([&](int, bool) { ++started; }));
    EXPECT_FALSE(app.mission->spawnTimerOn);
    ASSERT_TRUE(app.canNextAttack());
    app.startForceAttack();
    EXPECT_TRUE(app.mission->spawnTimerOn);
    EXPECT_TRUE(app.m_isNextAttackOn);
    EXPECT_EQ(app.m_processTimeModifer, MissionApp::FORCE_ATTACK_MODIFIER);
    int ticks = 0;
    while (!app.mission->get_attackInProgress() && ticks < 30) {
      EXPECT_TRUE(app.m_isNextAttackOn);
      tick();
      ++ticks;
    }
    EXPECT_TRUE(app.mission->get_attackInProgress());
    EXPECT_LE(ticks, fast ? 6 : 20);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(app.m_isNextAttackOn);
    EXPECT_EQ(app.m_processTimeModifer, 1);
    EXPECT_EQ(app.processCallNum, fast ? 4 : 1);
    controller->dispose();
  }
}

// What calling the next wave pays: the income of the time it skips (the
// fixture pays 10 gold and 2 mana every 5 s, at most 100 mana from 50), as
// the button's hint foretells it, then paid by the forced attack and shown
// as a "+N" of each at the point the HUD names for its counter.
TEST_F(TickTest, ACalledWavePaysTheIncomeItsHintForetoldAndShowsIt) {
  const struct {
    double timer;
    double gold, mana;
  } cases[] = {
      // The first income falls in the first tick, then one every 5 s.
      {12, 30, 6},
      // Forty periods: the mana stops at its maximum.
      {199, 400, 50},
      // Less than a tick: the tick of the wave still pays.
      {TICK / 2, 10, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    MissionApp& app = build();
    hud->goldPoint = veltmark::math::Vector2D(500, 700);
    hud->manaPoint = veltmark::math::Vector2D(600, 700);
    WaveTimer::set(*app.mission, c.timer);
    const ResourceIncome foretold = app.forcedAttackPays();
    EXPECT_DOUBLE_EQ(foretold.gold, c.gold);
    EXPECT_DOUBLE_EQ(foretold.mana, c.mana);

    const double gold = app.mission->get_gold();
    const double mana = app.mission->get_mana();
    const int shown = layer("message").get_numChildren();
    app.startForceAttack();
    EXPECT_DOUBLE_EQ(app.forcedAttackPays().gold, 0) << "nothing more to call while it runs";
    for (int ticks = 0; !app.mission->get_attackInProgress() && ticks < 100; ++ticks) tick();
    ASSERT_TRUE(app.mission->get_attackInProgress());
    EXPECT_DOUBLE_EQ(app.mission->get_gold() - gold, c.gold);
    EXPECT_DOUBLE_EQ(app.mission->get_mana() - mana, c.mana);

    // The messages at the HUD's points (the map's buildings may have shown
    // their own gains meanwhile), told apart by the colours of their texts:
    // gold yellow, mana blue.
    const struct {
      double x;
      std::uint32_t color;
      double amount;
    } expected[] = {{500, 0xFFFF00, c.gold}, {600, 0x00CCFF, c.mana}};
    auto& messages = layer("message");
    for (const auto& e : expected) {
      std::vector<MissionApp::ViewPtr> paid;
      for (int i = shown; i < messages.get_numChildren(); ++i) {
        const auto message = messages.getChildAt(i);
        if (message->get_x() == app.mapView->getMapX(e.x)) paid.push_back(message);
      }
      ASSERT_EQ(paid.size(), 1u) << e.x;
      auto* sprite = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(paid[0].get());
      ASSERT_NE(sprite, nullptr);
      auto* text = dynamic_cast<veltmark::graphic::IVltTextField*>(sprite->getChildAt(1).get());
      ASSERT_NE(text, nullptr);
      ASSERT_TRUE(text->get_textFormat());
      EXPECT_EQ(text->get_textFormat()->color, e.color);
      EXPECT_EQ(text->get_text(), "+" + veltmark::xml::NumberScanner::toText(e.amount));
      EXPECT_LE(paid[0]->get_y(), app.mapView->getMapY(700)) << "rising from the counter";
    }
    controller->dispose();
  }
}

// The wave timer stands at or under one tick when a forced step begins: the
// step is the tick minus what is left; a step of 0 would never reach the
// wave and is one tick instead.
TEST_F(TickTest, TheLastForcedStepIsShortenedAndNeverZero) {
  const struct {
    double timer;
    int ticksToWave;
  } cases[] = {{TICK / 2, 2}, {TICK, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    MissionApp& app = build();
    app.startForceAttack();
    WaveTimer::set(*app.mission, c.timer);
    app.mission->resetAccumulator();
    int ticks = 0;
    while (!app.mission->get_attackInProgress() && ticks < 10) {
      tick();
      ++ticks;
      if (!app.mission->get_attackInProgress()) {
        // The multiplier is down, the attack still on.
        EXPECT_EQ(app.m_processTimeModifer, 1);
        EXPECT_TRUE(app.m_isNextAttackOn);
      }
    }
    EXPECT_EQ(ticks, c.ticksToWave);
    EXPECT_FALSE(app.m_isNextAttackOn);
    controller->dispose();
  }
}

// A world whose wave timer has run past its end with no wave left to bring:
// each forced step stays within its tick instead of covering twice the time
// of the one before.
TEST_F(TickTest, AForcedStepStaysWithinItsTickWhenTheWorldHasNoWaveLeft) {
  MissionApp& app = build();
  const auto& spawner = app.mission->get_spawner();
  ASSERT_TRUE(spawner);
  while (spawner->spawnWave()) {
  }
  app.startForceAttack();
  WaveTimer::set(*app.mission, -1.0);
  double timer = app.mission->get_spawnTimer();
  for (int i = 0; i < 20; ++i) {
    tick();
    const double now = app.mission->get_spawnTimer();
    EXPECT_GE(now, timer - TICK - 1e-9) << "tick " << i;
    timer = now;
  }
  EXPECT_FALSE(app.mission->get_attackInProgress());
}

TEST_F(TickTest, NoForcedAttackWhileOneRunsAWaveAttacksTheMissionIsOverOrTheTutorialLocks) {
  const struct {
    const char* name;
    std::function<void(MissionApp&, TickTest&)> arrange;
  } cases[] = {
      {"forced attack running", [](MissionApp& app, TickTest&) { app.startForceAttack(); }},
      {"wave attacking",
       [](MissionApp& app, TickTest& test) {
         app.startForceAttack();
         for (int i = 0; i < 30 && app.m_isNextAttackOn; ++i) test.tick();
       }},
      {"mission over", [](MissionApp& app, TickTest&) { app.mission->missionOver(); }},
      {"tutorial lock",
       [](MissionApp&, TickTest& test) {
         test.tutorial->signalLockCommand.dispatch(0, true);
         // Other commands are not the forced attack's.
         test.tutorial->signalLockCommand.dispatch(1, false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MissionApp& app = build();
    c.arrange(app, *this);
    EXPECT_FALSE(app.canNextAttack());
    const bool wasOn = app.m_isNextAttackOn;
    const bool timerOn = app.mission->spawnTimerOn;
    const double timer = app.mission->get_spawnTimer();
    app.startForceAttack();
    EXPECT_EQ(app.m_isNextAttackOn, wasOn);
    EXPECT_EQ(app.mission->spawnTimerOn, timerOn);
    EXPECT_EQ(app.mission->get_spawnTimer(), timer);
    controller->dispose();
  }
  MissionApp& app = build();
  tutorial->signalLockCommand.dispatch(0, true);
  tutorial->signalLockCommand.dispatch(0, false);
  EXPECT_TRUE(app.canNextAttack());
}

TEST_F(TickTest, TheTutorialLockGivesWayWhileTheGoldPaysForNoTower) {
  MissionApp& app = build();
  Mission& mission = *app.mission;
  std::int32_t cheapest = -1;
  for (const std::string* race : {&ids::RACE_ID::Orcs, &ids::RACE_ID::Undead, &ids::RACE_ID::Demons}) {
    const std::int32_t cost = mission.getTowerCost(*race);
    if (cost >= 0 && (cheapest < 0 || cost < cheapest)) cheapest = cost;
  }
  ASSERT_GT(cheapest, 0);
  tutorial->signalLockCommand.dispatch(0, true);
  const double gold = mission.get_gold();
  struct Case {
    double gold;
    bool canAttack;
  };
  // Exactly the cheapest price still buys a tower: the lock holds.
  for (const Case c : {Case{cheapest + 50.0, false}, Case{double(cheapest), false},
                       Case{cheapest - 1.0, true}, Case{0, true}}) {
    mission.addGameResource(veltmark::tdengine::GameResource::GOLD, c.gold - mission.get_gold());
    EXPECT_EQ(app.canNextAttack(), c.canAttack) << c.gold;
  }
  app.startForceAttack();
  EXPECT_TRUE(app.m_isNextAttackOn);
  mission.addGameResource(veltmark::tdengine::GameResource::GOLD, gold - mission.get_gold());
}

TEST_F(TickTest, ASpeedChangeDuringAForcedAttackTakesEffectWhenTheWaveComes) {
  MissionApp& app = build();
  app.startForceAttack();
  app.enableFastSpeed(true);
  EXPECT_EQ(app.m_gameSpeed, 4);
  EXPECT_EQ(app.processCallNum, 1);
  for (int i = 0; i < 30 && app.m_isNextAttackOn; ++i) tick();
  EXPECT_EQ(app.processCallNum, 4);

  app.stopForceAttack();
  EXPECT_EQ(app.processCallNum, 4);
}

TEST_F(TickTest, StopForceAttackEndsItAtOnce) {
  MissionApp& app = build();
  app.startForceAttack();
  app.stopForceAttack();
  EXPECT_FALSE(app.m_isNextAttackOn);
  EXPECT_EQ(app.m_processTimeModifer, 1);
  EXPECT_EQ(app.processCallNum, 1);
}

TEST_F(TickTest, Commands) {
  const struct {
    const char* command;
    const char* parameter;
    int menus;
    int overs;
    std::int32_t result;
    bool toHud;
  } cases[] = {
      {"menu", "", 1, 0, 3, false},    {"win", "2", 0, 1, 2, false},          {"win", "7", 0, 1, 3, false},
      {"win", "-1", 0, 1, 3, false},   {"win", "abc", 0, 1, 0, false},        {"win", "0x2", 0, 1, 2, false},
      {"gold", "250", 0, 0, 3, false}, {"noSuchCommand", "x", 0, 0, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.parameter);
    MissionApp& app = build();
    int menus = 0;
    int overs = 0;
    app.signalMenu.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++menus; }));
    app.signalMissionOver.addSlot(veltmark::signal::VltSlot<MissionStats*>::closure([&](MissionStats* stats) {
      ++overs;
      EXPECT_EQ(stats, app.mission->get_missionStats().get());
    }));
    EXPECT_TRUE(app.processCommand(c.command, c.parameter));
    EXPECT_EQ(menus, c.menus);
    EXPECT_EQ(overs, c.overs);
    EXPECT_EQ(app.mission->get_missionStats()->missionResult, c.result);
    EXPECT_EQ(hud->commands.size(), c.toHud ? 1u : 0u);
    // "win" skips the countdown and the mission's own end.
    EXPECT_EQ(app.finalTime, 0);
    controller->dispose();
  }
  MissionApp& app = build();
  app.processCommand("gold", "250");
  EXPECT_EQ(app.mission->get_gold(), 250);
}

TEST_F(TickTest, PowerUpsSendTheirAnalyticsEventWithTheMissionsLabel) {
  testsupport::TestHttpServer server;
  platform::analytics::AnalyticsClient::setEndpoint(server.url());
  app::Statistics::start();
  MissionApp& app = build(4, "day");
  EXPECT_FALSE(app.activatePowerUp("noSuchPowerUp"));
  for (const char* name : {"gemsReturnPowerUp", "goldPowerUp", "manaPowerUp", "totalKillPowerUp"}) {
    app.activatePowerUp(name);
  }
  const auto bodies = server.waitForBodies(4);
  platform::analytics::AnalyticsClient::stop();
  platform::analytics::AnalyticsClient::setEndpoint("");
  const std::vector<std::string> expected = {"&ec=Spell&ea=Return&el=d-05", "&ec=Spell&ea=Money&el=d-05",
                                             "&ec=Spell&ea=Mana&el=d-05", "&ec=Spell&ea=Blizzard&el=d-05"};
  ASSERT_EQ(bodies.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(bodies[i].substr(bodies[i].find("&ec=")), expected[i]) << i;
  }
}

TEST_F(TickTest, AMeteorShowsItsBlastAndMarkerAtItsTile) {
  MissionApp& app = build();
  manager->animations.clear();
  const int blasts = layer("blasts").get_numChildren();
  const int waterTop = layer("waterTop").get_numChildren();
  // Another spell shows nothing here.
  app.onSpellActivated(app.mission->getSpell("terrorSpell").get(), 3, 4);
  EXPECT_EQ(layer("blasts").get_numChildren(), blasts);

  app.onSpellActivated(app.mission->getSpell("meteorSpell").get(), 3, 4);
  ASSERT_EQ(layer("blasts").get_numChildren(), blasts + 1);
  ASSERT_EQ(layer("waterTop").get_numChildren(), waterTop + 1);
  const auto meteor = layer("blasts").getChildAt(blasts);
  const auto marker = layer("waterTop").getChildAt(waterTop);
  EXPECT_EQ(meteor->get_x(), 96);
  EXPECT_EQ(meteor->get_y(), 128);
  EXPECT_EQ(marker->get_x(), 96);
  EXPECT_EQ(marker->get_y(), 128);
  // (The manager stands its placeholder in for art it lacks.)
  std::vector<std::string> asked;
  for (const std::string& id : manager->animations) {
    if (id != "UnknownClicpClass") asked.push_back(id);
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"GFX_Meteor", "MeteorCursorMarkerClass"}));
}

TEST_F(TickTest, GoldAndSkullsArePickedUpWhenAWaveComesAndWhenTheMissionEnds) {
  MissionApp& app = build();
  auto gold = std::make_shared<StandInItemView>(true, false);
  auto skull = std::make_shared<StandInItemView>(false, true);
  auto scroll = std::make_shared<StandInItemView>(false, false);
  // A picked-up coin leaves the map at once; the skull after it is still visited.
  gold =
      std::make_shared<StandInItemView>(true, false, [&] { app.itemsViews.erase(app.itemsViews.begin()); });
  app.itemsViews = {{nullptr, gold}, {nullptr, skull}, {nullptr, scroll}};

  app.onAttackStarted(0, false);
  EXPECT_EQ(gold->pickUps, 1);
  EXPECT_EQ(skull->pickUps, 1);
  EXPECT_EQ(scroll->pickUps, 0);
  EXPECT_EQ(app.itemsViews.size(), 2u);

  app.onMissionOver(app.mission->get_missionStats().get());
  EXPECT_EQ(skull->pickUps, 2);
  EXPECT_EQ(scroll->pickUps, 0);
  EXPECT_EQ(app.finalTime, MissionApp::FINAL_TIME);
}

TEST_F(TickTest, TheObjectsLayerIsKeptInDepthOrderByWholePixels) {
  MissionApp& app = build();
  auto& objects = layer("objects");
  const double ys[] = {10.6, 10, 9};
  std::vector<MissionApp::ViewPtr> views;
  for (double y : ys) {
    views.push_back(manager->createSprite());
    views.back()->set_y(y);
    objects.addChild(views.back());
  }
  tick();
  // Less than a pixel apart keeps the order; a pixel or more sorts by y.
  EXPECT_LT(objects.getChildIndex(views[2].get()), objects.getChildIndex(views[0].get()));
  EXPECT_EQ(objects.getChildIndex(views[0].get()) + 1, objects.getChildIndex(views[1].get()));
  EXPECT_EQ(app.__sort(*views[0], *views[1]), 0);
  EXPECT_EQ(app.__sort(*views[2], *views[0]), -1);
}

}  // namespace
}  // namespace mission::test
