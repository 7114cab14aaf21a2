// Battles as a player sees them, on the shipped levels with the generated
// art: level 6 by day with a tower of each race firing into a wave, a
// champion among the heroes, a meteor falling and the castle seized; level
// 22 at night with its waves in the dark; and levels 1, 5, 8, 12, 15, 19
// and 24 by day and 8 and 15 by night, each with a tower of every race built where a player
// would build first, caught mid-wave with a shot in flight and a strike on
// a hero; the boss levels 12 and 15 with their boss among four kinds of
// heroes; and the dry levels 16 to 18 by day and by night with a tower
// built. Each frame is kept among the build's test pictures and probed
// where its pictures stand, places taken from the game's own state: a
// picture is there when hiding it changes those pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actorview/BuildingView.h"
#include "actorview/TowerView.h"
#include "actorview/UnitView.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "mission/mapview/MapView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/actor/topdown/TopDownActor.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltAnimationNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/MapTileType.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission::test::capture {
namespace {

namespace fs = std::filesystem;
using platform::display::Point;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

// A shipped level played as itself, drawn on a headless stage.
class Battle {
 public:
  Battle(int level, const char* regim, std::uint64_t seed = 5) {
    autoplay::MissionRunnerOptions options = fieldOptions(level - 1);
    options.regim = regim;
    options.seed = seed;
    options.dataManager = std::make_shared<LevelDataManager>(level);
    runner = std::make_unique<autoplay::MissionRunner>(options);
    // The play size the art is made for.
    platform::display::StageOptions stageOptions;
    stageOptions.headless = true;
    stageOptions.width = 1024;
    stageOptions.height = 768;
    stage = platform::display::Stage::create(stageOptions);
    stage->root()->addChild(runner->visualManager()->root);
    // The HUD keeps the night's darkness over the map picture in every
    // frame; its stand-in does not, so the battle does it.
    runner->beforeFrame = [](autoplay::MissionRunner& played) {
      const auto& picture = played.app().mapView->image;
      if (picture && played.app().get_image())
        played.app().get_image()->updateSpotLayerView(picture->get_x(), picture->get_y(),
                                                      picture->get_scaleX(), picture->get_scaleY());
    };
  }

  MissionApp& app() { return runner->app(); }
  Mission& mission() { return runner->mission(); }

  std::shared_ptr<platform::display::BitmapData> capture() {
    stage->step();
    return stage->capture();
  }
  void keep(const platform::display::BitmapData& frame, const std::string& name) {
    const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
    fs::create_directories(artifact.parent_path());
    EXPECT_TRUE(frame.savePng(artifact.string()));
  }

  // The frame again, time standing still: the visual manager renders the
  // layers anew.
  std::shared_ptr<platform::display::BitmapData> redraw() {
    runner->visualManager()->process(autoplay::MissionRunner::TICK);
    return capture();
  }

  // What a picture draws within its box on the stage: the pixels that
  // change when it is hidden by more than `contrast` (the three channels'
  // differences summed), and the extent of those pixels. With a contrast,
  // a faint shadow or the soft rim of a picture does not count, only what
  // covers the ground. Still, the picture's own animation stands on its
  // frame meanwhile, so that a one-shot is measured frame by frame.
  struct Drawn {
    // Every pixel the picture changes, however little.
    int changed = 0;
    int pixels = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };
  Drawn measure(const ViewPtr& picture, int contrast = 0,
                std::shared_ptr<platform::display::BitmapData> with = nullptr, bool still = false) {
    Drawn drawn;
    if (!picture) return drawn;
    const platform::display::Rectangle box = stageBox(*picture);
    // Still: the picture, if it is an animation, stays on its frame while
    // the layers are drawn again.
    auto* animation = still ? dynamic_cast<veltmark::graphic::IVltAnimation*>(picture.get()) : nullptr;
    const double speed = animation ? animation->get_speed() : 0;
    if (animation) animation->set_speed(0);
    if (!with) with = redraw();
    const bool shown = picture->get_visible();
    picture->set_visible(false);
    const auto without = redraw();
    picture->set_visible(shown);
    if (animation) animation->set_speed(speed);
    int left = with->width(), top = with->height(), right = -1, bottom = -1;
    for (int y = std::max(0, static_cast<int>(box.y));
         y < std::min(with->height(), static_cast<int>(box.bottom())); ++y)
      for (int x = std::max(0, static_cast<int>(box.x));
           x < std::min(with->width(), static_cast<int>(box.right())); ++x) {
        const std::uint32_t p = with->getPixel32(x, y);
        const std::uint32_t q = without->getPixel32(x, y);
        if (p == q) continue;
        ++drawn.changed;
        int difference = 0;
        for (int shift : {16, 8, 0})
          difference +=
              std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        if (difference <= contrast) continue;
        ++drawn.pixels;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    if (drawn.pixels > 0) {
      drawn.left = left;
      drawn.top = top;
      drawn.width = right - left + 1;
      drawn.height = bottom - top + 1;
    }
    return drawn;
  }
  // The pixels of the picture's box on the stage that change when it is
  // hidden: what it draws there, over and under the rest.
  int drawnBy(const ViewPtr& picture) { return measure(picture).changed; }

  // Plays frames until a one-shot animation stands on `frame` (at most
  // `limit` frames), keeps that frame of the battle under `name` and
  // measures the animation there, still; nothing drawn when it ended first.
  Drawn followTo(const ViewPtr& picture, int frame, int limit, const std::string& name, int contrast) {
    const auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(picture.get());
    if (!animation) return {};
    for (int played = 0; played < limit && !picture->get_disposed() && animation->get_currentFrame() < frame;
         ++played)
      runner->frame();
    if (picture->get_disposed()) return {};
    if (const auto shown = capture()) keep(*shown, name);
    const Drawn drawn = measure(picture, contrast, nullptr, true);
    std::cout << name << ": frame " << animation->get_currentFrame() << ", " << drawn.width << "x"
              << drawn.height << "\n";
    return drawn;
  }

  // The box on the stage that holds a picture's bounds, turned or not.
  static platform::display::Rectangle stageBox(veltmark::graphic::VltViewObject& picture) {
    auto local = picture.getBounds(nullptr);
    // An animation's bounds come at its atlas's render scale, which its own
    // matrix applies again on the way to the stage (as its hit test does).
    if (const auto* animation = dynamic_cast<const veltmark::graphic::VltAnimationNME*>(&picture);
        animation != nullptr && animation->renderScale > 0 && animation->renderScale != 1) {
      const double s = animation->renderScale;
      local = {local.x / s, local.y / s, local.width / s, local.height / s};
    }
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Point corner : {Point{local.x, local.y}, Point{local.right(), local.y},
                               Point{local.x, local.bottom()}, Point{local.right(), local.bottom()}}) {
      const Point at = picture.localToGlobal(corner);
      left = std::min(left, at.x);
      right = std::max(right, at.x);
      top = std::min(top, at.y);
      bottom = std::max(bottom, at.y);
    }
    return {left, top, right - left, bottom - top};
  }

  std::unique_ptr<autoplay::MissionRunner> runner;
  std::shared_ptr<platform::display::Stage> stage;
};

std::string subNameOf(const veltmark::actor::Actor& actor) {
  return actor.get_def() ? actor.get_def()->subName : "";
}

// The meteor's frame a few ticks after its hit, when its shock ring is
// wide, and how wide it is then at play size (in pixels that stand out
// from the ground by more than the mid-wave frames ask).
constexpr int METEOR_RING_FRAME = 26;
constexpr int METEOR_MIN_RING = 96;
constexpr int METEOR_COVERING = 48;
// Terror's wave at its fifth frame spreads at least this wide.
constexpr int TERROR_WIDE_FRAME = 5;
constexpr int TERROR_MIN_WAVE = 80;

TEST(BattleCapture, LevelSixByDayEveryRaceFiresAtAWaveWithAChampionUnderAMeteorBesideTheSeizedCastle) {
  Battle battle(6, "day");
  Mission& mission = battle.mission();
  MissionApp& app = battle.app();
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  ASSERT_TRUE(app.processCommand("mana", "100000"));
  // A tower of each race on the rock either side of the western road.
  const std::shared_ptr<veltmark::tdengine::Tower> towers[] = {mission.buildTower("denTower", 5, 8),
                                                               mission.buildTower("cryptTower", 10, 9),
                                                               mission.buildTower("templeTower", 5, 12)};
  for (const auto& tower : towers) ASSERT_TRUE(tower);
  // The castle by the western road, seized.
  ASSERT_FALSE(app.m_buildingViews.empty());
  veltmark::tdengine::Building* castle = app.m_buildingViews.front().first;
  ASSERT_TRUE(mission.seizeBuilding(castle));

  // The first wave walks in; a champion of the level's own walks among it.
  ASSERT_TRUE(battle.runner->forceAttackIfAllowed());
  std::shared_ptr<veltmark::actor::topdown::TopDownActor> champion;
  bool fired[3] = {false, false, false};
  for (int frame = 0; frame < 30 * 240; ++frame) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
    if (!champion && app.unitsViews.size() >= 2) {
      champion = std::dynamic_pointer_cast<veltmark::actor::topdown::TopDownActor>(
          mission.createActor("unit", "masterThief"));
      ASSERT_TRUE(champion);
      champion->setPosition(8.5, 10.5, 0);
      champion->set_paused(true);
    }
    for (const auto& [projectile, view] : app.projectilesViews) {
      const std::string kind = subNameOf(*projectile);
      fired[0] = fired[0] || kind.starts_with("den");
      fired[1] = fired[1] || kind.starts_with("crypt");
      fired[2] = fired[2] || kind.starts_with("temple");
    }
    if (champion && fired[0] && fired[1] && fired[2] && !app.projectilesViews.empty() &&
        app.unitsViews.size() >= 4)
      break;
  }
  ASSERT_TRUE(champion) << "no wave came: " << app.unitsViews.size() << " heroes, spawner "
                        << (mission.get_spawner() ? mission.get_spawner()->get_wavesLimit() : -1) << " can "
                        << app.canNextAttack() << " towers " << app.m_towerViews.size() << " shots "
                        << app.projectilesViews.size() << " ticks " << battle.runner->ticks();
  EXPECT_TRUE(fired[0] && fired[1] && fired[2])
      << "den " << fired[0] << ", crypt " << fired[1] << ", temple " << fired[2];
  // The meteor on the road before the cave, a few frames into its fall: the
  // picture the spell puts on the blasts layer (hits come after it).
  const auto blasts =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(app.mapView->getLayer("blasts"));
  ASSERT_TRUE(blasts);
  ASSERT_TRUE(mission.activateSpell("meteorSpell", 12, 19));
  ASSERT_GT(blasts->get_numChildren(), 0);
  const ViewPtr meteor = blasts->getChildAt(blasts->get_numChildren() - 1);
  battle.runner->runTicks(4);

  const auto frame = battle.capture();
  ASSERT_TRUE(frame);
  battle.keep(*frame, "battle_level6_day.png");

  // Every tower, the seized castle, the champion, the heroes walking and
  // the flying shots each draw where they stand.
  for (const auto& [tower, view] : app.m_towerViews)
    EXPECT_GT(battle.drawnBy(view->get_image()), 150) << "a tower";
  const auto& castleView = app.m_buildingViews.front().second;
  EXPECT_GT(castle->get_seizeStep(), 0);
  EXPECT_GT(battle.drawnBy(castleView->get_imageBuilding()), 600) << "the seized castle";
  const auto championView = app.unitViewOf(dynamic_cast<veltmark::tdengine::Unit*>(champion.get()));
  ASSERT_TRUE(championView);
  EXPECT_GT(battle.drawnBy(championView->get_image()), 60) << "the champion";
  int heroesDrawn = 0;
  for (const auto& [unit, view] : app.unitsViews)
    if (unit != champion.get() && battle.drawnBy(view->get_image()) > 40) ++heroesDrawn;
  EXPECT_GE(heroesDrawn, 2) << "heroes of the wave";
  int shotsDrawn = 0;
  for (const auto& [projectile, view] : app.projectilesViews) shotsDrawn += battle.drawnBy(view) > 4;
  EXPECT_GE(shotsDrawn, 1) << "a shot in flight";
  EXPECT_GT(battle.drawnBy(meteor), 100) << "the meteor";

  // The meteor bursts where it lands, once its fall is over: its shock ring
  // spreads over the ground past 96 px across, and the hit leaves a crater
  // on the ground.
  const auto ground =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(app.mapView->getLayer("ground"));
  ASSERT_TRUE(ground);
  const int marks = ground->get_numChildren();
  const Battle::Drawn blast =
      battle.followTo(meteor, METEOR_RING_FRAME, 60, "battle_level6_day_meteor.png", METEOR_COVERING);
  EXPECT_GE(blast.width, METEOR_MIN_RING) << "the meteor's shock ring";
  ASSERT_GT(ground->get_numChildren(), marks) << "no crater";
  EXPECT_GT(battle.drawnBy(ground->getChildAt(ground->get_numChildren() - 1)), 400) << "the crater";

  // Terror on the road by the castle: its wave of ghosts spreads over the
  // ground about its point.
  std::set<const veltmark::graphic::VltViewObject*> known;
  for (int i = 0; i < blasts->get_numChildren(); ++i) known.insert(blasts->getChildAt(i).get());
  ASSERT_TRUE(mission.activateSpell("terrorSpell", 8, 10));
  ViewPtr terror;
  for (int frame = 0; frame < 10 && !terror; ++frame) {
    battle.runner->frame();
    for (int i = 0; i < blasts->get_numChildren() && !terror; ++i) {
      const ViewPtr blast = blasts->getChildAt(i);
      if (!known.contains(blast.get()) && Battle::stageBox(*blast).width >= TERROR_MIN_WAVE) terror = blast;
    }
  }
  ASSERT_TRUE(terror) << "no wave of terror";
  const Battle::Drawn ghosts =
      battle.followTo(terror, TERROR_WIDE_FRAME, 10, "battle_level6_day_terror.png", METEOR_COVERING);
  EXPECT_GE(ghosts.width, TERROR_MIN_WAVE) << "the wave of terror";
}

TEST(BattleCapture, LevelTwentyTwoAtNightShowsItsWaveInTheDark) {
  Battle battle(22, "night");
  Mission& mission = battle.mission();
  MissionApp& app = battle.app();
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  ASSERT_TRUE(battle.runner->forceAttackIfAllowed());
  for (int frame = 0; frame < 30 * 240 && app.unitsViews.size() < 4; ++frame) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
  }
  ASSERT_GE(app.unitsViews.size(), 2u) << "the wave is on the map";
  for (int frame = 0; frame < 30 * 3; ++frame) battle.runner->frame();
  (void)mission;

  const auto frame = battle.capture();
  ASSERT_TRUE(frame);
  battle.keep(*frame, "battle_level22_night.png");
  // The night lies over the map: most of the frame is dark...
  int dark = 0;
  for (int y = 0; y < frame->height(); y += 4)
    for (int x = 0; x < frame->width(); x += 4) {
      const std::uint32_t p = frame->getPixel32(x, y);
      dark += std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) < 0x60;
    }
  EXPECT_GT(dark, (frame->width() / 4) * (frame->height() / 4) / 2) << "the night";
  // ...and yet the heroes show in it.
  int heroesDrawn = 0;
  for (const auto& [unit, view] : app.unitsViews) heroesDrawn += battle.drawnBy(view->get_image()) > 20;
  EXPECT_GE(heroesDrawn, 2) << "heroes in the dark";
}

// ---- Mid-wave frames of seven levels by day and two by night --------------

// What the battle's pictures must draw at play size on the 1024 x 768
// screen, in pixels that stand out from what lies under them by more than
// COVERING (the three channels' differences summed), and the extent of
// those pixels: a first-tier tower stands 44 px tall and 36 px wide or more
// on its two-by-two site, a common hero 34 px tall and 16 px wide on a
// shadow that shows about its feet, a shot is a sprite at least 14 px long
// with its trail (or a beam) and a strike a flash 20 to 32 px across.
constexpr int COVERING = 48;
constexpr int TOWER_MIN_DRAWN = 600;
constexpr int TOWER_MIN_WIDTH = 36;
constexpr int TOWER_MIN_HEIGHT = 44;
constexpr int HERO_MIN_DRAWN = 150;
constexpr int HERO_MIN_HEIGHT = 34;
constexpr int HERO_MIN_WIDTH = 16;
constexpr int HERO_SHADOW_MIN_DRAWN = 60;
constexpr int SHOT_MIN_DRAWN = 50;
constexpr int STRIKE_MIN_DRAWN = 200;
// By night the darkness lies over the blasts outside the lights and halves
// how far a flash stands out from the dark ground under it.
constexpr int STRIKE_MIN_DRAWN_AT_NIGHT = 120;
// A hit flashes 20 px across or more from its first frame through its
// middle; a capture may catch it later, fading, but no smaller.
constexpr int STRIKE_MIN_ACROSS = 20;
// A hit flashes at least 20 px across in each of its first four frames at
// play speed (a frame a tick), by day.
constexpr int STRIKE_MIN_FRAMES = 4;
// A temple's beam leaves from the fire on top of the tower, not from its
// middle: its origin lies in the top quarter of the tower's picture and
// within a few pixels of its middle line.
constexpr double MUZZLE_MAX_DEPTH = 0.25;
constexpr double MUZZLE_MAX_OFF_CENTRE = 6;
// What a hit flashes across in each of its first frames, at play size.
constexpr int FLASH_MIN_ACROSS = 20;
// A picture is found where it changes more pixels than this, by any amount.
constexpr int FOUND = 4;
// One start record for every frame: the same waves walk the same way.
constexpr std::uint64_t BATTLE_SEED = 7;
// Ticks the wave may take to bring every race's fire and a strike.
constexpr int BATTLE_TICK_LIMIT = 30 * 180;

// Each race's first tower, built in this order, and the start of the names
// of its shots.
struct RaceTower {
  const char* tower;
  const char* shots;
};
constexpr RaceTower RACE_TOWERS[] = {{"denTower", "den"}, {"cryptTower", "crypt"}, {"templeTower", "temple"}};

struct BattleCase {
  int level;
  const char* regim;
};
void PrintTo(const BattleCase& battle, std::ostream* out) {
  *out << "level " << battle.level << " " << battle.regim;
}
std::string pngOf(const BattleCase& battle) {
  return "battle_level" + std::to_string(battle.level) + "_" + battle.regim + ".png";
}

using platform::display::Rectangle;

bool inside(const Rectangle& inner, const Rectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}
bool centreInside(const Rectangle& box, const Rectangle& outer) {
  const double x = box.x + box.width / 2;
  const double y = box.y + box.height / 2;
  return x >= outer.x && y >= outer.y && x < outer.right() && y < outer.bottom();
}

// The road beside a tower's two-by-two plot at (col, row): the ring of
// twelve tiles round it counts first, the ring of twenty beyond that breaks
// ties.
int roadBeside(const veltmark::tdengine::map::TDMap& map, int col, int row) {
  int beside = 0;
  int beyond = 0;
  for (int r = row - 2; r < row + 4; ++r)
    for (int c = col - 2; c < col + 4; ++c) {
      if (map.get_bounds().isOutOfBounds(c, r)) continue;
      const auto tile = map.getTile(c, r);
      if (!tile || !tile->basisType || tile->basisType->id != "road") continue;
      (c >= col - 1 && c <= col + 2 && r >= row - 1 && r <= row + 2 ? beside : beyond) += 1;
    }
  return beside * 100 + beyond;
}

// The site a player would build the tower on first: among the free plots
// whose tiles, and the tile above where the tower rises, show on the map's
// part of the screen, the one with the most road beside it (the first in
// reading order of equals).
std::optional<std::pair<int, int>> siteFor(MissionApp& app, const std::string& tower) {
  const Mission& mission = *app.mission;
  const MapView& view = *app.mapView;
  const auto& map = *mission.get_map();
  const double side = MapView::MAP_TILE_SIDE;
  const Rectangle screen = view.viewport ? *view.viewport : Rectangle{0, 0, 1024, 768};
  std::optional<std::pair<int, int>> best;
  int bestRoad = -1;
  for (int row = 0; row < view.rows; ++row)
    for (int col = 0; col < view.cols; ++col) {
      if (!mission.checkCanBuildTowerAt(tower, col, row)) continue;
      const double left = view.getScreenX(col * side);
      const double top = view.getScreenY((row - 1) * side);
      const Rectangle plot{left, top, view.getScreenX((col + 2) * side) - left,
                           view.getScreenY((row + 2) * side) - top};
      if (!inside(plot, screen)) continue;
      const int road = roadBeside(map, col, row);
      if (road > bestRoad) {
        bestRoad = road;
        best = std::pair{col, row};
      }
    }
  return best;
}

// The first-tier tower of each race on the best free site left, as the
// build window does it, the next wave called, and the frame caught once
// every race has fired and a shot flies and a strike flashes on screen
// with the wave on the map. The pictures are measured there.
class BattleMidWave : public ::testing::TestWithParam<BattleCase> {
 protected:
  struct Figures {
    Battle::Drawn towers[3];
    Battle::Drawn hero;
    Battle::Drawn heroShadow;
    Battle::Drawn shot;
    Battle::Drawn strike;
    int heroesOnScreen = 0;
    // Where the temple's last beam seen left from, on the stage.
    std::optional<Point> beamOrigin;
  };

  // Where a beam starts on the stage: the point of its flight's start.
  static Point beamOriginOf(MissionApp& app, const veltmark::tdengine::Projectile& beam) {
    const auto& from = beam.get_lastTargetChangedPos();
    const double side = MapView::MAP_TILE_SIDE;
    return {app.mapView->getScreenX(side * from.get_x()),
            app.mapView->getScreenY(side * (from.get_y() - from.get_z()))};
  }

  // The case's figures, played once for both tests of the case: a battle
  // takes seconds under the sanitizers. Null when the frame never came.
  static const Figures* figuresOfCase() {
    static std::map<std::string, std::optional<Figures>> played;
    const std::string name = pngOf(GetParam());
    auto found = played.find(name);
    if (found == played.end()) {
      Figures figures;
      found = played.emplace(name, play(figures) ? std::optional<Figures>(figures) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
  }

  // Plays the case to its mid-wave frame, keeps the frame and measures it.
  // Answers false, with the failure reported, when the frame never came.
  static bool play(Figures& figures) {
    const BattleCase& battleCase = GetParam();
    Battle battle(battleCase.level, battleCase.regim, BATTLE_SEED);
    MissionApp& app = battle.app();
    Mission& mission = battle.mission();
    const Rectangle screen = app.mapView->viewport ? *app.mapView->viewport : Rectangle{0, 0, 1024, 768};
    auto onScreen = [&](const ViewPtr& picture) {
      return picture && picture->get_visible() && centreInside(Battle::stageBox(*picture), screen);
    };

    EXPECT_TRUE(app.processCommand("gold", "100000"));
    std::shared_ptr<veltmark::tdengine::Tower> towers[3];
    for (int race = 0; race < 3; ++race) {
      const char* kind = RACE_TOWERS[race].tower;
      const auto site = siteFor(app, kind);
      if (!site) {
        ADD_FAILURE() << "no free site on screen for " << kind;
        return false;
      }
      towers[race] = mission.buildTower(kind, site->first, site->second);
      if (!towers[race]) {
        ADD_FAILURE() << kind << " is not built at (" << site->first << ", " << site->second << ")";
        return false;
      }
    }

    // The wave at the fourfold speed, drawn once a frame of four ticks.
    const auto blasts =
        std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(app.mapView->getLayer("blasts"));
    if (!blasts) {
      ADD_FAILURE() << "no blasts layer";
      return false;
    }
    app.enableFastSpeed(true);
    bool fired[3] = {false, false, false};
    ViewPtr shot;
    ViewPtr strike;
    const std::int64_t start = battle.runner->ticks();
    while (battle.runner->ticks() - start < BATTLE_TICK_LIMIT) {
      battle.runner->forceAttackIfAllowed();
      battle.runner->frame();
      shot = nullptr;
      // A charge circling its tower is not yet a shot.
      for (const auto& [projectile, view] : app.projectilesViews) {
        if (subNameOf(*projectile).starts_with("templeBeam"))
          figures.beamOrigin = beamOriginOf(app, *projectile);
        if (!projectile->get_launched()) continue;
        const std::string kind = subNameOf(*projectile);
        for (int race = 0; race < 3; ++race)
          fired[race] = fired[race] || kind.starts_with(RACE_TOWERS[race].shots);
        if (!shot && onScreen(view)) shot = view;
      }
      strike = nullptr;
      for (int i = blasts->get_numChildren() - 1; i >= 0 && !strike; --i)
        if (onScreen(blasts->getChildAt(i))) strike = blasts->getChildAt(i);
      figures.heroesOnScreen = 0;
      for (const auto& [unit, view] : app.unitsViews) figures.heroesOnScreen += onScreen(view->get_image());
      if (fired[0] && fired[1] && fired[2] && shot && strike && figures.heroesOnScreen >= 2) break;
    }
    if (!(fired[0] && fired[1] && fired[2] && shot && strike && figures.heroesOnScreen >= 2)) {
      ADD_FAILURE() << "no mid-wave frame within " << BATTLE_TICK_LIMIT << " ticks: den " << fired[0]
                    << ", crypt " << fired[1] << ", temple " << fired[2] << " fired, shot "
                    << (shot != nullptr) << ", strike " << (strike != nullptr) << ", "
                    << figures.heroesOnScreen << " heroes on screen";
      return false;
    }

    const auto frame = battle.redraw();
    battle.keep(*frame, pngOf(battleCase));
    for (int race = 0; race < 3; ++race) {
      for (const auto& [tower, view] : app.m_towerViews)
        if (tower == towers[race].get())
          figures.towers[race] = battle.measure(view->get_baseView(), COVERING, frame);
    }
    // The wave's best-drawn hero, shot and strike on screen: one may stand
    // half behind a tower or another hero.
    auto best = [&](Battle::Drawn& kept, const ViewPtr& picture) {
      const Battle::Drawn drawn = battle.measure(picture, COVERING, frame);
      if (std::pair{drawn.pixels, drawn.changed} > std::pair{kept.pixels, kept.changed}) kept = drawn;
    };
    for (const auto& [unit, view] : app.unitsViews)
      if (onScreen(view->get_image())) {
        best(figures.hero, view->get_image());
        best(figures.heroShadow, view->get_shadow());
      }
    for (const auto& [projectile, view] : app.projectilesViews)
      if (projectile->get_launched() && onScreen(view)) best(figures.shot, view);
    for (int i = 0; i < blasts->get_numChildren(); ++i)
      if (onScreen(blasts->getChildAt(i))) best(figures.strike, blasts->getChildAt(i));

    // The figures, for the log: covering pixels in their extent, and every
    // changed pixel in brackets.
    auto print = [](const char* what, const Battle::Drawn& drawn) {
      std::cout << " " << what << " " << drawn.pixels << " px in " << drawn.width << "x" << drawn.height
                << " at (" << drawn.left << ", " << drawn.top << ") (" << drawn.changed << ")";
    };
    std::cout << pngOf(battleCase) << " at tick " << battle.runner->ticks() - start << ":";
    for (int race = 0; race < 3; ++race) print(RACE_TOWERS[race].tower, figures.towers[race]);
    print("hero", figures.hero);
    print("shadow", figures.heroShadow);
    print("shot", figures.shot);
    print("strike", figures.strike);
    std::cout << "; " << figures.heroesOnScreen << " heroes on screen\n";
    return true;
  }
};

TEST_P(BattleMidWave, EveryRaceFiresAShotFliesAndAStrikeShowsAmongTheHeroes) {
  const Figures* played = figuresOfCase();
  ASSERT_TRUE(played) << "the mid-wave frame never came";
  const Figures& figures = *played;
  // Every picture is found where the game's state puts it.
  for (int race = 0; race < 3; ++race)
    EXPECT_GT(figures.towers[race].changed, FOUND) << RACE_TOWERS[race].tower;
  EXPECT_GT(figures.hero.changed, FOUND) << "a hero";
  EXPECT_GT(figures.shot.changed, FOUND) << "a shot in flight";
  EXPECT_GT(figures.strike.changed, FOUND) << "a strike";
}

// The pictures at play size (the case above prints every figure).
TEST_P(BattleMidWave, TowersHeroesShotsAndStrikesShowAtPlaySize) {
  const Figures* played = figuresOfCase();
  ASSERT_TRUE(played) << "the mid-wave frame never came";
  const Figures& figures = *played;
  for (int race = 0; race < 3; ++race) {
    const Battle::Drawn& tower = figures.towers[race];
    EXPECT_GT(tower.pixels, TOWER_MIN_DRAWN) << RACE_TOWERS[race].tower;
    EXPECT_GE(tower.width, TOWER_MIN_WIDTH) << RACE_TOWERS[race].tower;
    EXPECT_GE(tower.height, TOWER_MIN_HEIGHT) << RACE_TOWERS[race].tower;
  }
  EXPECT_GT(figures.hero.pixels, HERO_MIN_DRAWN) << "a hero";
  EXPECT_GE(figures.hero.height, HERO_MIN_HEIGHT) << "a hero";
  EXPECT_GE(figures.hero.width, HERO_MIN_WIDTH) << "a hero";
  EXPECT_GT(figures.heroShadow.pixels, HERO_SHADOW_MIN_DRAWN) << "a hero's shadow";
  EXPECT_GT(figures.shot.pixels, SHOT_MIN_DRAWN) << "a shot in flight";
  const bool night = std::string(GetParam().regim) == "night";
  EXPECT_GT(figures.strike.pixels, night ? STRIKE_MIN_DRAWN_AT_NIGHT : STRIKE_MIN_DRAWN) << "a strike";
  EXPECT_GE(std::max(figures.strike.width, figures.strike.height), STRIKE_MIN_ACROSS) << "a strike";
  // The temple's beam leaves from the fire on its top.
  ASSERT_TRUE(figures.beamOrigin) << "the temple fired no beam";
  const Battle::Drawn& temple = figures.towers[2];
  EXPECT_LE(figures.beamOrigin->y - temple.top, MUZZLE_MAX_DEPTH * temple.height)
      << "the beam starts " << figures.beamOrigin->y - temple.top << " px under the top of a temple "
      << temple.height << " px tall";
  EXPECT_GE(figures.beamOrigin->y, temple.top - 2) << "the beam starts over the temple";
  EXPECT_NEAR(figures.beamOrigin->x, temple.left + temple.width / 2.0, MUZZLE_MAX_OFF_CENTRE)
      << "the beam starts beside the temple's fire";
}

// A hit as the player sees it at play speed: the first strike that flashes
// on screen once the towers fire, followed frame by frame from the frame it
// appears, at normal speed (a tick a frame), is at least 20 px across in
// each of its first four frames.
TEST_P(BattleMidWave, AStrikeFlashesTwentyPixelsForFourFramesAtPlaySpeed) {
  const BattleCase& battleCase = GetParam();
  if (std::string(battleCase.regim) == "night")
    GTEST_SKIP() << "the dark halves what a flash shows outside the lights";
  Battle battle(battleCase.level, battleCase.regim, BATTLE_SEED);
  MissionApp& app = battle.app();
  Mission& mission = battle.mission();
  const Rectangle screen = app.mapView->viewport ? *app.mapView->viewport : Rectangle{0, 0, 1024, 768};
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  for (const RaceTower& race : RACE_TOWERS) {
    const auto site = siteFor(app, race.tower);
    ASSERT_TRUE(site) << race.tower;
    ASSERT_TRUE(mission.buildTower(race.tower, site->first, site->second)) << race.tower;
  }
  const auto blasts =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(app.mapView->getLayer("blasts"));
  ASSERT_TRUE(blasts);
  // The blasts of the frame before, to tell a new one.
  std::set<const veltmark::graphic::VltViewObject*> known;
  ViewPtr strike;
  const std::int64_t start = battle.runner->ticks();
  while (!strike && battle.runner->ticks() - start < BATTLE_TICK_LIMIT * 2) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
    std::set<const veltmark::graphic::VltViewObject*> now;
    for (int i = 0; i < blasts->get_numChildren(); ++i) {
      const ViewPtr blast = blasts->getChildAt(i);
      now.insert(blast.get());
      if (!strike && !known.contains(blast.get()) && blast->get_visible() &&
          centreInside(Battle::stageBox(*blast), screen))
        strike = blast;
    }
    known = std::move(now);
  }
  ASSERT_TRUE(strike) << "no strike within " << BATTLE_TICK_LIMIT * 2 << " ticks";
  std::cout << pngOf(battleCase) << " a strike, frame by frame:";
  for (int frame = 0; frame < STRIKE_MIN_FRAMES; ++frame) {
    if (frame > 0) battle.runner->frame();
    const Battle::Drawn drawn = battle.measure(strike, COVERING, nullptr, true);
    std::cout << " " << drawn.width << "x" << drawn.height;
    EXPECT_GE(std::max(drawn.width, drawn.height), FLASH_MIN_ACROSS)
        << "frame " << frame + 1 << " of the strike";
  }
  std::cout << "\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleMidWave,
                         ::testing::Values(BattleCase{1, "day"}, BattleCase{3, "day"}, BattleCase{5, "day"},
                                           BattleCase{8, "day"}, BattleCase{12, "day"}, BattleCase{15, "day"},
                                           BattleCase{19, "day"}, BattleCase{24, "day"},
                                           BattleCase{8, "night"}, BattleCase{15, "night"}),
                         [](const ::testing::TestParamInfo<BattleCase>& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (std::string(info.param.regim) == "day" ? "ByDay" : "ByNight");
                         });

// ---- A boss among four kinds of heroes ----------------------------------------

// A chapter's boss level caught as its first wave walks on screen, its boss
// and three more kinds of heroes set down among the wave: each kind is
// drawn, and the boss covers at least twice a plain hero's pixels.
struct BossCase {
  int level;
  const char* boss;
};
class BattleWithBoss : public testing::TestWithParam<BossCase> {};

constexpr const char* MORE_KINDS[] = {"knight", "monk", "amazon"};
constexpr double BOSS_TO_HERO_AREA = 2.0;

TEST_P(BattleWithBoss, ItsBossWalksAmongFourKindsOfHeroes) {
  const BossCase& bossCase = GetParam();
  Battle battle(bossCase.level, "day", BATTLE_SEED);
  MissionApp& app = battle.app();
  Mission& mission = battle.mission();
  const Rectangle screen = app.mapView->viewport ? *app.mapView->viewport : Rectangle{0, 0, 1024, 768};
  // Well inside the screen, so that the four set down beside it show whole.
  const Rectangle inner{screen.x + 160, screen.y + 120, screen.width - 320, screen.height - 240};
  veltmark::tdengine::Unit* first = nullptr;
  const std::int64_t start = battle.runner->ticks();
  while (!first && battle.runner->ticks() - start < BATTLE_TICK_LIMIT) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
    for (const auto& [unit, view] : app.unitsViews)
      if (view->get_image() && centreInside(Battle::stageBox(*view->get_image()), inner)) first = unit;
  }
  ASSERT_TRUE(first) << "no hero walked on screen";

  // Set down on the wave's road, a step apart, and held there.
  std::vector<std::pair<std::string, std::shared_ptr<veltmark::tdengine::Unit>>> added;
  std::vector<std::string> kinds{bossCase.boss};
  kinds.insert(kinds.end(), std::begin(MORE_KINDS), std::end(MORE_KINDS));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    auto unit = std::dynamic_pointer_cast<veltmark::tdengine::Unit>(mission.createActor("unit", kinds[i]));
    ASSERT_TRUE(unit) << kinds[i];
    const double along = (static_cast<double>(i) - 1.5) * 1.1;
    unit->setPosition(first->x + along, first->y + (i % 2 ? 0.5 : -0.3), 0);
    unit->set_paused(true);
    added.emplace_back(kinds[i], unit);
  }
  for (int frame = 0; frame < 4; ++frame) battle.runner->frame();
  const auto frame = battle.redraw();
  battle.keep(*frame, "battle_level" + std::to_string(bossCase.level) + "_day_boss.png");

  std::map<std::string, int> drawn;
  for (const auto& [kind, unit] : added) {
    const auto view = app.unitViewOf(unit.get());
    ASSERT_TRUE(view) << kind;
    drawn[kind] = battle.measure(view->get_image(), COVERING, frame).pixels;
    std::cout << kind << " " << drawn[kind] << " px\n";
    EXPECT_GT(drawn[kind], FOUND) << kind << " is not drawn";
  }
  std::vector<int> plain;
  for (const char* kind : MORE_KINDS) plain.push_back(drawn[kind]);
  std::sort(plain.begin(), plain.end());
  EXPECT_GE(drawn[bossCase.boss], BOSS_TO_HERO_AREA * plain[1])
      << "the " << bossCase.boss << " against a plain hero's " << plain[1] << " px";
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleWithBoss,
                         ::testing::Values(BossCase{3, "general"}, BossCase{12, "archmage"},
                                           BossCase{15, "king"}),
                         [](const ::testing::TestParamInfo<BossCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// ---- Trails and the meteor's course ------------------------------------------

// An arrow's own picture, with the streak drawn on it, is 24 px long; its
// trail reaches on behind that, over the steps it has just flown.
constexpr int ARROW_OWN_LENGTH = 24;
constexpr int TRAIL_PROBE_FROM = ARROW_OWN_LENGTH + 2;
constexpr int TRAIL_PROBE_TO = ARROW_OWN_LENGTH + 32;
// Of the probes along that stretch (three abreast at each pixel), at least
// this many show the trail over the ground.
constexpr int TRAIL_MIN_PROBES = 12;
// A sample shows a picture where it differs from the frame without it by
// more than this (the three channels' differences summed).
constexpr int TRAIL_CONTRAST = 30;

TEST(BattleCapture, AnArrowInFlightLeavesATrailBehindIt) {
  Battle battle(1, "day", BATTLE_SEED);
  MissionApp& app = battle.app();
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  const auto site = siteFor(app, "denTower");
  ASSERT_TRUE(site);
  ASSERT_TRUE(battle.mission().buildTower("denTower", site->first, site->second));
  const auto layer = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(
      app.mapView->getLayer("projectiles"));
  ASSERT_TRUE(layer);
  const Rectangle screen = app.mapView->viewport ? *app.mapView->viewport : Rectangle{0, 0, 1024, 768};
  // Each arrow's place on the stage in the frame before, and how many
  // frames it has flown.
  std::map<const veltmark::tdengine::Projectile*, std::pair<Point, int>> flown;
  ViewPtr arrow;
  Point head, before;
  for (int frame = 0; frame < BATTLE_TICK_LIMIT && !arrow; ++frame) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
    std::map<const veltmark::tdengine::Projectile*, std::pair<Point, int>> now;
    for (const auto& [projectile, view] : app.projectilesViews) {
      if (!projectile->get_launched() || !subNameOf(*projectile).starts_with("denArrow")) continue;
      const Point at = view->localToGlobal({0, 0});
      const auto seen = flown.find(projectile);
      const int frames = seen == flown.end() ? 1 : seen->second.second + 1;
      now[projectile] = {at, frames};
      // Three steps flown, far enough from the screen's edges to look behind.
      if (!arrow && frames >= 4 && at.x > screen.x + 80 && at.y > screen.y + 80 &&
          at.x < screen.right() - 80 && at.y < screen.bottom() - 80) {
        arrow = view;
        head = at;
        before = seen->second.first;
      }
    }
    flown = std::move(now);
  }
  ASSERT_TRUE(arrow) << "no arrow flew three steps on screen";
  const auto with = battle.redraw();
  battle.keep(*with, "trail_level1_day.png");
  // The same frame with the trails hidden: the shots stay, and the ground.
  std::vector<ViewPtr> hidden;
  for (int i = 0; i < layer->get_numChildren(); ++i) {
    const ViewPtr child = layer->getChildAt(i);
    const bool shot = std::any_of(app.projectilesViews.begin(), app.projectilesViews.end(),
                                  [&](const auto& entry) { return entry.second == child; });
    if (!shot && child->get_visible()) {
      child->set_visible(false);
      hidden.push_back(child);
    }
  }
  const auto without = battle.redraw();
  for (const ViewPtr& child : hidden) child->set_visible(true);
  battle.keep(*without, "trail_level1_day_without.png");

  const double dx = head.x - before.x, dy = head.y - before.y, step = std::hypot(dx, dy);
  ASSERT_GT(step, 0);
  const double ux = dx / step, uy = dy / step;
  int probes = 0, showing = 0;
  for (int back = TRAIL_PROBE_FROM; back <= TRAIL_PROBE_TO; ++back)
    for (int across : {-1, 0, 1}) {
      const int x = static_cast<int>(std::lround(head.x - ux * back - uy * across));
      const int y = static_cast<int>(std::lround(head.y - uy * back + ux * across));
      if (x < 0 || y < 0 || x >= with->width() || y >= with->height()) continue;
      ++probes;
      const std::uint32_t p = with->getPixel32(x, y), q = without->getPixel32(x, y);
      int difference = 0;
      for (int shift : {16, 8, 0})
        difference += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
      showing += difference > TRAIL_CONTRAST;
    }
  std::cout << "an arrow at (" << head.x << ", " << head.y << ") flying (" << ux << ", " << uy
            << "): its trail shows at " << showing << " of " << probes << " probes behind it\n";
  EXPECT_GE(showing, TRAIL_MIN_PROBES) << "no trail behind the arrow";
}

// The meteor as a player follows it at play speed (a frame a tick): its
// picture shows for a second and more from the cast (it falls through the
// ticks before its hit, bursts and smokes after), and the scorch its hit
// leaves on the ground still lies there a second and a third after the hit
// and is gone within four.
constexpr int METEOR_MIN_FRAMES_SHOWN = 30;
constexpr int METEOR_SHOWS = 100;
constexpr int SCORCH_STILL_AFTER = 40;
constexpr int SCORCH_GONE_AFTER = 120;
constexpr int SCORCH_SHOWS = 400;

TEST(BattleCapture, TheMeteorShowsForASecondAndItsScorchLiesAndFades) {
  Battle battle(6, "day");
  MissionApp& app = battle.app();
  ASSERT_TRUE(app.processCommand("mana", "100000"));
  const auto blasts =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(app.mapView->getLayer("blasts"));
  const auto ground =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(app.mapView->getLayer("ground"));
  ASSERT_TRUE(blasts && ground);
  const int marks = ground->get_numChildren();
  ASSERT_TRUE(battle.mission().activateSpell("meteorSpell", 12, 19));
  ASSERT_GT(blasts->get_numChildren(), 0);
  const ViewPtr meteor = blasts->getChildAt(blasts->get_numChildren() - 1);
  int shown = 0, frame = 0, hitAt = -1;
  ViewPtr scorch;
  for (; frame < SCORCH_GONE_AFTER * 2; ++frame) {
    if (!meteor->get_disposed() && battle.measure(meteor, COVERING).pixels > METEOR_SHOWS) ++shown;
    if (!scorch && ground->get_numChildren() > marks) {
      scorch = ground->getChildAt(ground->get_numChildren() - 1);
      hitAt = frame;
    }
    for (const int kept : {10, 26, 40})
      if (frame == kept) battle.keep(*battle.redraw(), "meteor_frame" + std::to_string(kept) + ".png");
    if (scorch && frame - hitAt == SCORCH_STILL_AFTER) {
      battle.keep(*battle.redraw(), "meteor_scorch.png");
      EXPECT_FALSE(scorch->get_disposed()) << "the scorch is gone " << SCORCH_STILL_AFTER << " frames after";
      if (!scorch->get_disposed()) {
        EXPECT_GT(battle.measure(scorch, COVERING).pixels, SCORCH_SHOWS) << "the scorch";
      }
    }
    if (scorch && frame - hitAt >= SCORCH_GONE_AFTER) break;
    battle.runner->frame();
  }
  std::cout << "the meteor shows in " << shown << " frames; its scorch came at frame " << hitAt << "\n";
  EXPECT_GE(shown, METEOR_MIN_FRAMES_SHOWN) << "the meteor";
  ASSERT_TRUE(scorch) << "no scorch";
  EXPECT_TRUE(scorch->get_disposed()) << "the scorch still lies " << SCORCH_GONE_AFTER << " frames after";
}

// ---- The night lit by its fires ---------------------------------------------

double luminance(std::uint32_t p) {
  return 0.2126 * ((p >> 16) & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) + 0.0722 * (p & 0xFF);
}

// A tower's first-tier fire by night: the ground about it, where the
// darkness is wholly cut away, is warmer than open ground of its kind that
// the darkness also leaves (lit by a cave, far from any tower), and brighter
// by a measured margin where that ground is darker than firelight; and the
// night is darker than the day over the map.
constexpr double TOWER_POOL_MARGIN = 10;
constexpr double TOWER_POOL_WARMER = 15;
constexpr double TOWER_POOL_NOISE = 8;
// The luminance of the glow's heart (0xFFE6A8): ground within this much of
// it (snow) can take its colour but hardly more light.
constexpr double FIRELIGHT_BRIGHTNESS = 231;
constexpr double FIRELIGHT_LIFTS = 40;
constexpr double NIGHT_DARKER_BY = 20;

// A den tower built where a player builds first, standing once its
// building dust has settled; null, with a failure, when none could be.
std::shared_ptr<veltmark::tdengine::Tower> standDen(Battle& battle) {
  MissionApp& app = battle.app();
  const auto site = app.processCommand("gold", "100000") ? siteFor(app, "denTower") : std::nullopt;
  auto tower = site ? battle.mission().buildTower("denTower", site->first, site->second) : nullptr;
  if (!tower) {
    ADD_FAILURE() << "no den built";
    return nullptr;
  }
  for (int i = 0; i < 30; ++i) battle.runner->frame();
  return tower;
}

// The frame's mean luminance over the map's view, every fourth pixel.
double meanOverMap(const platform::display::BitmapData& frame, const MapView& view) {
  const Rectangle screen = view.viewport ? *view.viewport : Rectangle{0, 0, 1024, 768};
  double sum = 0;
  int count = 0;
  for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.bottom()); y += 4)
    for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.right()); x += 4) {
      sum += luminance(frame.getPixel32(x, y));
      ++count;
    }
  return count ? sum / count : 0;
}

class NightLight : public ::testing::TestWithParam<int> {};

TEST_P(NightLight, ATowersFireLightsAWarmPoolAndTheNightStaysDarkerThanTheDay) {
  const int level = GetParam();
  double meanOf[2] = {0, 0};
  for (const char* regim : {"day", "night"}) {
    const bool night = std::string(regim) == "night";
    Battle battle(level, regim, BATTLE_SEED);
    MissionApp& app = battle.app();
    const auto tower = standDen(battle);
    ASSERT_TRUE(tower) << regim;
    const auto frame = battle.capture();
    battle.keep(*frame, "night_level" + std::to_string(level) + "_" + regim + ".png");
    const MapView& view = *app.mapView;
    const Rectangle screen = view.viewport ? *view.viewport : Rectangle{0, 0, 1024, 768};
    meanOf[night] = meanOverMap(*frame, view);
    if (!night) continue;

    const auto layer = std::dynamic_pointer_cast<render::RenderLayerNME>(app.get_image());
    ASSERT_TRUE(layer && layer->spotBitmap) << "the darkness";
    const auto& mask = *layer->spotBitmap->get_bitmapData();
    const double side = MapView::MAP_TILE_SIDE;
    const auto& map = *battle.mission().get_map();
    // The kind and mean brightness of an upland tile on screen that the
    // darkness leaves wholly, or nothing.
    struct Lit {
      std::string kind;
      double brightness = 0;
      double warmth = 0;
    };
    auto litTile = [&](int col, int row) -> std::optional<Lit> {
      const auto tile = map.getTile(col, row);
      if (!tile || !tile->basisType) return std::nullopt;
      const std::string& kind = tile->basisType->id;
      if (kind != "grass" && kind != "rock" && kind != "snow") return std::nullopt;
      for (const auto& [dx, dy] : {std::pair{0.2, 0.2}, {0.8, 0.2}, {0.2, 0.8}, {0.8, 0.8}, {0.5, 0.5}}) {
        const int mx = static_cast<int>((col + dx) * side) + layer->spotDX,
                  my = static_cast<int>((row + dy) * side);
        if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height() ||
            (mask.getPixel32(mx, my) >> 24) > 4)
          return std::nullopt;
      }
      const Rectangle box{view.getScreenX(col * side), view.getScreenY(row * side), side, side};
      if (!inside(box, screen)) return std::nullopt;
      double total = 0, warm = 0;
      int n = 0;
      for (int py = 4; py < 28; py += 4)
        for (int px = 4; px < 28; px += 4) {
          const std::uint32_t p =
              frame->getPixel32(static_cast<int>(box.x) + px, static_cast<int>(box.y) + py);
          total += luminance(p);
          warm += static_cast<double>((p >> 16) & 0xFF) - static_cast<double>(p & 0xFF);
          ++n;
        }
      return Lit{kind, total / n, warm / n};
    };
    // Per kind of ground: the pool's tiles and the open ones.
    struct Tiles {
      double brightness = 0;
      double warmth = 0;
      int count = 0;
      void add(const Lit& lit) {
        brightness += lit.brightness;
        warmth += lit.warmth;
        ++count;
      }
    };
    std::map<std::string, std::pair<Tiles, Tiles>> byKind;
    for (int row = 0; row < view.rows; ++row)
      for (int col = 0; col < view.cols; ++col) {
        const double dx = col + 0.5 - tower->x, dy = row + 0.5 - tower->y;
        const double distance = std::hypot(dx, dy);
        const auto lit = litTile(col, row);
        if (!lit) continue;
        auto& [poolSum, openSum] = byKind[lit->kind];
        // Beside and below the tower, clear of its picture and of the
        // shadow it casts to the lower right; open ground lies well past
        // its light.
        if (distance >= 1.2 && distance <= 2.8 && dy > -0.5 && !(dx > 0.5 && dy > 0.5))
          poolSum.add(*lit);
        else if (distance >= 9)
          openSum.add(*lit);
      }
    // The kind of ground most of the pool lies on, seen in the open too.
    Tiles pool, open;
    for (const auto& [kind, tiles] : byKind)
      if (tiles.first.count > pool.count && tiles.second.count > 0) std::tie(pool, open) = tiles;
    ASSERT_GT(pool.count, 0) << "no lit ground about the tower seen in the open too";
    const double brighter = pool.brightness / pool.count - open.brightness / open.count;
    const double warmer = pool.warmth / pool.count - open.warmth / open.count;
    std::cout << "level " << level << " by night: the tower's pool over " << pool.count << " tiles against "
              << open.count << " open ones: brighter by " << brighter << ", warmer by " << warmer << "\n";
    // Firelight is warm on any ground; it brightens ground darker than
    // itself, while snow, brighter already, only takes its colour.
    EXPECT_GE(warmer, TOWER_POOL_WARMER) << "the tower's fire colours its ground";
    if (open.brightness / open.count < FIRELIGHT_BRIGHTNESS - FIRELIGHT_LIFTS)
      EXPECT_GE(brighter, TOWER_POOL_MARGIN) << "the tower's fire lights its ground";
    else
      EXPECT_GE(brighter, -TOWER_POOL_NOISE) << "the tower's fire never darkens its ground";
  }
  std::cout << "level " << level << ": mean brightness by day " << meanOf[0] << ", by night " << meanOf[1]
            << "\n";
  EXPECT_LE(meanOf[1], meanOf[0] - NIGHT_DARKER_BY) << "the night is darker than the day";
}

INSTANTIATE_TEST_SUITE_P(Levels, NightLight, ::testing::Values(8, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

// ---- The dry land by day and by night ---------------------------------------

// The sixth chapter's levels, a tower of the dens standing where a player
// builds first, by day and by night (kept as dryland_level<n>_<mode>.png):
// by day the open dust about the map reads red-orange, by night the
// darkness lies over it as over any land.
constexpr double DUST_RED_MARGIN = 15;

class DryLand : public ::testing::TestWithParam<int> {};

TEST_P(DryLand, TheDustReadsRedByDayAndTheNightLiesOverIt) {
  const int level = GetParam();
  double meanOf[2] = {0, 0};
  for (const char* regim : {"day", "night"}) {
    const bool night = std::string(regim) == "night";
    Battle battle(level, regim, BATTLE_SEED);
    ASSERT_TRUE(standDen(battle)) << regim;
    const auto frame = battle.capture();
    battle.keep(*frame, "dryland_level" + std::to_string(level) + "_" + regim + ".png");
    const MapView& view = *battle.app().mapView;
    const Rectangle screen = view.viewport ? *view.viewport : Rectangle{0, 0, 1024, 768};
    meanOf[night] = meanOverMap(*frame, view);
    if (night) continue;
    // The middles of the dust tiles on screen, whatever stands on them.
    const auto& map = *battle.mission().get_map();
    const double side = MapView::MAP_TILE_SIDE;
    double red = 0, green = 0, blue = 0;
    int tiles = 0;
    for (int row = 0; row < view.rows; ++row)
      for (int col = 0; col < view.cols; ++col) {
        const auto tile = map.getTile(col, row);
        if (!tile || !tile->basisType || tile->basisType->id != "grass") continue;
        const Rectangle box{view.getScreenX(col * side), view.getScreenY(row * side), side, side};
        if (!inside(box, screen)) continue;
        const std::uint32_t p =
            frame->getPixel32(static_cast<int>(box.x + side / 2), static_cast<int>(box.y + side / 2));
        red += (p >> 16) & 0xFF, green += (p >> 8) & 0xFF, blue += p & 0xFF;
        ++tiles;
      }
    ASSERT_GT(tiles, 0) << "no dust on screen";
    red /= tiles, green /= tiles, blue /= tiles;
    std::cout << "level " << level << " by day: the dust's mean colour " << red << " " << green << " " << blue
              << " over " << tiles << " tiles\n";
    EXPECT_GT(red, green + DUST_RED_MARGIN) << "the dust is red";
    EXPECT_GT(green, blue + DUST_RED_MARGIN) << "the dust is orange, not purple";
  }
  EXPECT_LE(meanOf[1], meanOf[0] - NIGHT_DARKER_BY) << "the night is darker than the day";
}

INSTANTIATE_TEST_SUITE_P(Levels, DryLand, ::testing::Values(16, 17, 18),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace mission::test::capture
