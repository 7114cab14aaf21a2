// One frame of the field in the middle of a wave, drawn headless by the
// runner's visual manager over the generated atlases with every view block
// live: built towers of the three races (one upgraded to the ballista den
// with its rank badge), walking units with their bars, a hero carrying a
// gem behind a tower, two heroes standing one just below the other,
// projectiles (one over a tower) and a beam, the town with its capture
// icons, the wall, a dropped coin and a floating message. Kept in the build
// tree for a look (tests/artifacts/mission_view_blocks.png) and probed at
// known places: the ballista's gun where the gun stands (and not a second
// holder offset away), its rank badge, the coin at its tile, the lower of
// two overlapping heroes on top, the carrier's bar and gem row over the
// tower in front of it, the arrow over the tower under it, the beam between
// its ends, the message where it floats, and no more draw calls than the
// frame has same-atlas runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "actorview/IGunView.h"
#include "actorview/TopDownActorViewBuilder.h"
#include "actorview/TowerView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/UnitView.h"
#include "hud/HudCapture.h"
#include "ids/IMG_ID.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "veltmark/actor/topdown/TopDownActor.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission::test::capture {
namespace {

namespace fs = std::filesystem;
using platform::display::Point;

// The colour the generated art gives an id in the last levels' atlas.
std::uint32_t artColour(const std::string& id) {
  return hud::test::capture::artColour(autoplay::missionAtlasOf(23), id);
}

// The colours the generated art draws an id of the last levels' atlas with.
hud::test::capture::ArtPalette artPalette(const std::string& id) {
  return hud::test::capture::artPaletteOf(autoplay::missionAtlasOf(23), id);
}

bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((pixel >> shift) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > tolerance) return false;
  }
  return true;
}

// The art of a projectile kind in the builder's table; empty when it has none.
std::string projectileArtOf(const std::string& subName) {
  for (const auto& row : actorview::TopDownActorViewBuilder::projectileArt()) {
    for (const char* name : row.subNames) {
      if (subName == name) return *row.art;
    }
  }
  return {};
}

// What the renderer is handed for a frame: the same-atlas runs of tiles
// (one tile command each) and every other drawn picture, and the tiles.
struct Runs {
  int runs = 0;
  std::size_t tiles = 0;
};
void countRuns(const platform::display::DisplayObject& node, Runs& out) {
  if (!node.get_visible() || node.get_alpha() <= 0) return;
  if (const auto* sprite = dynamic_cast<const platform::display::Sprite*>(&node)) {
    for (const auto& command : sprite->graphics()) {
      ++out.runs;
      if (command.kind == platform::display::Graphics::CommandKind::TILES)
        out.tiles += command.data.size() / 7;
    }
    for (const auto& child : sprite->children()) countRuns(*child, out);
  } else {
    ++out.runs;
  }
}

TEST(MissionViewBlocksCapture, AWaveOnTheFieldShowsEveryKindOfViewInItsPlace) {
  MissionRunner runner(fieldOptions(23));
  platform::display::StageOptions stageOptions;
  stageOptions.headless = true;
  const auto stage = platform::display::Stage::create(stageOptions);
  stage->root()->addChild(runner.visualManager()->root);

  MissionApp& app = runner.app();
  Mission& mission = runner.mission();
  const double side = MapView::MAP_TILE_SIDE;
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  const std::shared_ptr<veltmark::tdengine::Tower> den = mission.buildTower("denTower", 2, 6);
  ASSERT_TRUE(den);
  // Raised to the snipers' second den, tall enough that a hero's bar and
  // gem row behind it stand over its picture.
  for (int step = 0; step < 3; ++step) {
    den->getParameter("xp")->set_value(1e9);
    ASSERT_TRUE(mission.upgradeTower(den.get(), 0));
  }
  den->getParameter("xp")->set_value(0);
  // Actors held where they are put.
  auto held = [&](const char* type, const char* kind, double x, double y, double z) {
    const auto actor =
        std::dynamic_pointer_cast<veltmark::actor::topdown::TopDownActor>(mission.createActor(type, kind));
    if (actor) {
      actor->setPosition(x, y, z);
      actor->set_paused(true);
    }
    return actor;
  };
  // A wounded hero just behind the den carrying the first gem, taken before
  // the wave carries both off: its bar and gem row stand over the den's
  // picture (a hero stands tall enough that a step further back lifts them
  // over its top).
  const auto carrier =
      std::dynamic_pointer_cast<veltmark::tdengine::Unit>(held("unit", "barbarian", den->x, den->y - 0.1, 0));
  ASSERT_TRUE(carrier);
  carrier->getParameter("hp")->set_value(carrier->getParameter("hp")->def->maxValue / 2);
  ASSERT_FALSE(mission.get_map()->get_gems().empty());
  const std::shared_ptr<veltmark::tdengine::map::GemObject> gemObject = mission.get_map()->get_gems().front();
  const std::shared_ptr<veltmark::tdengine::Gem> gem = mission.getGemByMapObject(gemObject.get());
  ASSERT_TRUE(gem);
  carrier->pickGem(gem.get());
  ASSERT_TRUE(carrier->get_hasGem());
  // The wave, then the other towers by the road while it walks in.
  ASSERT_TRUE(runner.forceAttackIfAllowed());
  for (int frame = 0; frame < 30 * 90 && app.unitsViews.size() < 4; ++frame) runner.frame();
  ASSERT_GE(app.unitsViews.size(), 2u) << "the wave is on the map";
  const std::shared_ptr<veltmark::tdengine::Tower> crypt = mission.buildTower("cryptTower", 4, 12);
  ASSERT_TRUE(crypt);
  const std::shared_ptr<veltmark::tdengine::Tower> temple = mission.buildTower("templeTower", 9, 12);
  ASSERT_TRUE(temple);
  const std::shared_ptr<veltmark::tdengine::Tower> ballista = mission.buildTower("denTower", 14, 6);
  ASSERT_TRUE(ballista);
  for (int branch : {0, 1}) {
    ballista->getParameter("xp")->set_value(1e9);
    ASSERT_TRUE(mission.upgradeTower(ballista.get(), branch));
  }
  // No further upgrade earned: no level-up marker over the badge.
  ballista->getParameter("xp")->set_value(0);
  const auto coin =
      std::dynamic_pointer_cast<veltmark::tdengine::Item>(mission.createActor("item", "goldCoin"));
  ASSERT_TRUE(coin);
  coin->setPosition(16.5, 4.5, 0);

  // Two heroes of different kinds the last levels send, the sapper a third
  // of a tile below the miner.
  const auto upper = held("unit", "dwarfMiner", 12.5, 9.2, 0);
  const auto lower = held("unit", "dwarfSapper", 12.5, 9.55, 0);
  ASSERT_TRUE(upper && lower);
  // An arrow over the crypt and a beam from the temple's top down to the road.
  const auto arrow = held("projectile", "denArrow", crypt->x, crypt->y - 0.5, 0);
  ASSERT_TRUE(arrow);
  const auto beam = held("projectile", "templeBeam", 10.5, 10.5, 0.5);
  ASSERT_TRUE(beam);
  beam->get_lastTargetChangedPos() =
      veltmark::actor::topdown::Vector2DTarget(temple->x, temple->y, temple->z + 1.5);

  for (int frame = 0; frame < 30 * 5; ++frame) {
    runner.frame();
    if (app.projectilesViews.size() > 2 && frame > 30) break;
  }
  // A floating message over the road, a few ticks into its rise.
  const double messageX = 20 * side;
  const double messageY = 9 * side;
  app.onResGeneratedAt(veltmark::tdengine::GameResource::GOLD, "+25",
                       veltmark::math::Vector2D(messageX, messageY));
  for (int frame = 0; frame < 3; ++frame) runner.frame();

  stage->step();
  const int drawCalls = stage->drawCalls();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "mission_view_blocks.png";
  fs::create_directories(artifact.parent_path());
  EXPECT_TRUE(frame->savePng(artifact.string()));

  const auto world = app.mapView->image;
  auto pixel = [&](const std::shared_ptr<platform::display::BitmapData>& shot, const Point& at) {
    const int x = static_cast<int>(std::floor(at.x));
    const int y = static_cast<int>(std::floor(at.y));
    if (x < 0 || y < 0 || x >= shot->width() || y >= shot->height()) return 0u;
    return shot->getPixel32(x, y);
  };
  // Pixels of a square of the map picture, centred on a point, that show rgb.
  auto countShowing = [&](double cx, double cy, int half, std::uint32_t rgb) {
    int shown = 0;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        if (near(pixel(frame, world->localToGlobal({cx + dx, cy + dy})), rgb, 10)) ++shown;
      }
    }
    return shown;
  };
  // A picture's box on the stage.
  auto globalBox = [](const std::shared_ptr<veltmark::graphic::VltViewObject>& picture) {
    const auto local = picture->getBounds(nullptr);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Point& corner :
         {Point{local.x, local.y}, Point{local.x + local.width, local.y},
          Point{local.x, local.y + local.height}, Point{local.x + local.width, local.y + local.height}}) {
      const Point at = picture->localToGlobal(corner);
      left = std::min(left, at.x), right = std::max(right, at.x);
      top = std::min(top, at.y), bottom = std::max(bottom, at.y);
    }
    return platform::display::Rectangle{left, top, right - left, bottom - top};
  };
  // Whether a stage point lies in a picture's box.
  auto inBox = [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& picture, const Point& at) {
    const auto box = globalBox(picture);
    return at.x >= box.x && at.x < box.x + box.width && at.y >= box.y && at.y < box.y + box.height;
  };
  auto towerPicture = [&](const veltmark::tdengine::Tower* tower) {
    std::shared_ptr<veltmark::graphic::VltViewObject> picture;
    for (const auto& [key, view] : app.m_towerViews) {
      if (key == tower) picture = view->get_image();
    }
    return picture;
  };
  auto projectilePicture = [&](const veltmark::actor::Actor* projectile) {
    for (const auto& [key, view] : app.projectilesViews) {
      if (key == projectile) return view;
    }
    return std::shared_ptr<veltmark::graphic::VltViewObject>();
  };
  // The frame again after a change of what is shown, time standing still.
  auto redraw = [&] {
    runner.visualManager()->process(MissionRunner::TICK);
    return stage->capture();
  };
  // Pixels of a square of the stage, centred on a point, that a picture
  // draws in its own colours: they change when it is hidden. A picture
  // drawn elsewhere, or under another, draws none there.
  auto drawnBy = [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& picture, const Point& centre,
                     int half, const hud::test::capture::ArtPalette& palette) {
    const bool shown = picture->get_visible();
    const auto with = redraw();
    picture->set_visible(false);
    const auto without = redraw();
    picture->set_visible(shown);
    int drawn = 0;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        const Point at{centre.x + dx, centre.y + dy};
        drawn +=
            pixel(with, at) != pixel(without, at) && hud::test::capture::inPalette(pixel(with, at), palette);
      }
    }
    return drawn;
  };
  // The middle of a picture's box on the stage.
  auto middleOf = [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& picture) {
    const auto box = globalBox(picture);
    return Point{box.x + box.width / 2, box.y + box.height / 2};
  };

  // The ballista's gun: at its own point, not a holder's offset away from it.
  std::shared_ptr<actorview::IGunView> gunView;
  veltmark::tdengine::Gun* gun = nullptr;
  for (const auto& [holder, view] : app.m_gunViews) {
    if (holder->get_parent().get() == ballista.get() && view && view->get_image()) {
      gun = holder;
      gunView = view;
    }
  }
  ASSERT_TRUE(gun);
  const auto gunColours = artPalette(ids::IMG_ID::GunBallistaDen);
  const double gunX = side * gun->xGlobal;
  const double gunY = side * (gun->yGlobal - gun->zGlobal);
  EXPECT_GE(drawnBy(gunView->get_image(), world->localToGlobal({gunX, gunY}), 6, gunColours), 20)
      << "the gun is drawn at its point";
  EXPECT_EQ(drawnBy(gunView->get_image(), world->localToGlobal({2 * gunX, 2 * gunY}), 6, gunColours), 0)
      << "and not once more a holder away";

  // Its rank badge, the third rank's.
  std::shared_ptr<actorview::TowerView> ballistaView;
  for (const auto& [key, view] : app.m_towerViews) {
    if (key == ballista.get()) ballistaView = view;
  }
  ASSERT_TRUE(ballistaView);
  ASSERT_EQ(ballista->get_rank(), 3);
  ASSERT_TRUE(ballistaView->get_rankIcon());
  EXPECT_GE(drawnBy(ballistaView->get_rankIcon(), middleOf(ballistaView->get_rankIcon()), 3,
                    artPalette(*actorview::TowerView::rankBadgeArt()[1])),
            10)
      << "the rank badge";

  // The coin lies at its tile.
  EXPECT_GE(countShowing(16.5 * side, 4.5 * side, 5, artColour(ids::IMG_ID::ItemGoldCoin)), 8);

  // The carrier stands behind the den, its bar and gem row over the den's picture.
  const auto carrierView = app.unitViewOf(carrier.get());
  ASSERT_TRUE(carrierView);
  const auto stripe = carrierView->get_hpBar()->get_healthStripe();
  ASSERT_TRUE(stripe && stripe->get_visible() && carrierView->get_hpBar()->get_image()->get_visible());
  const auto denPicture = towerPicture(den.get());
  ASSERT_TRUE(denPicture);
  const auto stripeBox = globalBox(stripe);
  const Point stripeMiddle{stripeBox.x + stripeBox.width / 2, stripeBox.y + stripeBox.height / 2};
  ASSERT_TRUE(inBox(denPicture, stripeMiddle)) << "the probe lies over the den";
  // Along the stripe's best row: the bar stands over the hero's picture, so
  // its rows fall where that picture's top does, between two screen rows or
  // on one (its edges blend into the den below).
  const hud::test::capture::ArtPalette stripeArt = artPalette(ids::IMG_ID::HealthBarStripe);
  int stripeShown = 0;
  for (int y = static_cast<int>(stripeBox.y); y < stripeBox.y + stripeBox.height; ++y) {
    int shownInRow = 0;
    for (int x = static_cast<int>(stripeBox.x); x < stripeBox.x + stripeBox.width; ++x) {
      if (hud::test::capture::inPalette(pixel(frame, {x + 0.5, y + 0.5}), stripeArt)) ++shownInRow;
    }
    stripeShown = std::max(stripeShown, shownInRow);
  }
  EXPECT_GE(stripeShown, std::max(6.0, stripeBox.width * 0.8)) << "the bar above the den";
  const auto gemRow = carrierView->get_gemHolder();
  ASSERT_TRUE(gemRow && gemRow->get_visible());
  const auto* row = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(gemRow.get());
  ASSERT_TRUE(row && row->get_numChildren() == 1);
  const auto indicator = row->getChildAt(0);
  const auto indicatorBox = globalBox(indicator);
  ASSERT_TRUE(
      inBox(denPicture, {indicatorBox.x + indicatorBox.width / 2, indicatorBox.y + indicatorBox.height / 2}))
      << "the probe lies over the den";
  EXPECT_GE(drawnBy(indicator, middleOf(indicator), 2,
                    artPalette(ids::IMG_ID::GEM_INDICATOR_NAME_X + std::to_string(gemObject->number))),
            2)
      << "the gem row above the den";

  // The arrow over the crypt's picture shows whole.
  const auto arrowPicture = projectilePicture(arrow.get());
  const auto cryptPicture = towerPicture(crypt.get());
  ASSERT_TRUE(arrowPicture && cryptPicture);
  const auto arrowBox = globalBox(arrowPicture);
  ASSERT_TRUE(inBox(cryptPicture, {arrowBox.x + arrowBox.width / 2, arrowBox.y + arrowBox.height / 2}))
      << "the probe lies over the crypt";
  EXPECT_GE(drawnBy(arrowPicture, middleOf(arrowPicture), 2, artPalette(projectileArtOf("denArrow"))), 5)
      << "the projectile above the object";

  // The beam reaches from the temple's top to its head, its middle drawn.
  const auto beamPicture = projectilePicture(beam.get());
  ASSERT_TRUE(beamPicture);
  EXPECT_GT(beamPicture->get_scaleX(), 1) << "stretched";
  // Along its own axis, over its stretched length, the beam is drawn.
  const auto beamLocal = beamPicture->getBounds(nullptr);
  beamPicture->set_visible(false);
  const auto withoutBeam = redraw();
  beamPicture->set_visible(true);
  constexpr int SAMPLES = 20;
  int beamDrawn = 0;
  for (int i = 0; i < SAMPLES; ++i) {
    const double u = beamLocal.x + beamLocal.width * (i + 0.5) / SAMPLES;
    const Point at = beamPicture->localToGlobal({u, beamLocal.y + beamLocal.height / 2});
    if (pixel(frame, at) != pixel(withoutBeam, at)) ++beamDrawn;
  }
  const double beamLength =
      side * std::hypot(beam->x - temple->x, (beam->y - beam->z) - (temple->y - temple->z - 1.5));
  EXPECT_NEAR(beamLocal.width * beamPicture->get_scaleX(), beamLength, 1) << "as long as from its origin";
  EXPECT_GE(beamDrawn, SAMPLES * 3 / 4) << "the beam";

  // The message floats above where it was made.
  std::shared_ptr<veltmark::graphic::VltViewObject> message;
  const auto* messages =
      dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(app.mapView->getLayer("message").get());
  ASSERT_TRUE(messages);
  for (const auto& child : messages->children()) {
    if (child->get_x() == messageX && child->get_y() < messageY) message = child;
  }
  ASSERT_TRUE(message) << "the message rises";
  const auto messageBox = globalBox(message);
  message->set_visible(false);
  const auto withoutMessage = redraw();
  message->set_visible(true);
  int messagePixels = 0;
  for (int y = static_cast<int>(messageBox.y); y < messageBox.y + messageBox.height; ++y) {
    for (int x = static_cast<int>(messageBox.x); x < messageBox.x + messageBox.width; ++x) {
      if (pixel(frame, {x + 0.5, y + 0.5}) != pixel(withoutMessage, {x + 0.5, y + 0.5})) ++messagePixels;
    }
  }
  EXPECT_GE(messagePixels, 20) << "the message is drawn where it floats";

  // Where the two heroes overlap, the lower one's pixels show.
  const auto upperView = app.unitViewOf(dynamic_cast<veltmark::tdengine::Unit*>(upper.get()));
  const auto lowerView = app.unitViewOf(dynamic_cast<veltmark::tdengine::Unit*>(lower.get()));
  ASSERT_TRUE(upperView && lowerView);
  const auto upperPicture = upperView->get_image();
  const auto lowerPicture = lowerView->get_image();
  ASSERT_GT(lowerPicture->get_y() - upperPicture->get_y(), 1) << "a whole pixel and more apart";
  upperPicture->set_visible(false);
  const auto lowerOnly = redraw();
  lowerPicture->set_visible(false);
  const auto neither = redraw();
  upperPicture->set_visible(true);
  const auto upperOnly = redraw();
  lowerPicture->set_visible(true);
  const auto both = redraw();
  const auto box = globalBox(lowerPicture);
  // Where both heroes have pixels of their own colours, the frame shows
  // exactly the lower one's (its own pixel over the ground, when opaque) and
  // never exactly the upper one's.
  int lowerShown = 0;
  int upperShown = 0;
  for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y) {
    for (int x = static_cast<int>(box.x); x < box.x + box.width; ++x) {
      const Point at{x + 0.5, y + 0.5};
      const std::uint32_t bg = pixel(neither, at);
      const std::uint32_t lowerPixel = pixel(lowerOnly, at);
      const std::uint32_t upperPixel = pixel(upperOnly, at);
      // A faint rim pixel (an antialiased edge that barely tints the ground)
      // cannot tell which hero is on top: only pixels that clearly show a hero count.
      const auto channelGap = [](std::uint32_t a, std::uint32_t b) {
        int gap = 0;
        for (int shift = 0; shift < 24; shift += 8)
          gap = std::max(
              gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return gap;
      };
      if (channelGap(lowerPixel, bg) <= 8 || channelGap(upperPixel, bg) <= 8 || lowerPixel == upperPixel)
        continue;
      if (pixel(both, at) == lowerPixel) ++lowerShown;
      if (pixel(both, at) == upperPixel) ++upperShown;
    }
  }
  EXPECT_GE(lowerShown, 20) << "the two heroes overlap";
  // Both heroes wear the same dark ink outline: where the lower one's
  // translucent rim lies over the upper one's ink, the frame shows that ink
  // whichever is on top. Wrongly ordered, the upper hero would show over
  // most of the overlap.
  EXPECT_LE(upperShown * 50, lowerShown) << "the lower hero on top";

  // Bars, gem rows and messages on "message", projectiles on "projectiles":
  // both stand above "objects" in the map picture.
  auto indexOf = [&](const char* name) {
    const auto container = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(world);
    return container ? container->getChildIndex(app.mapView->getLayer(name).get()) : -1;
  };
  EXPECT_GT(indexOf("message"), indexOf("objects"));
  EXPECT_GT(indexOf("projectiles"), indexOf("objects"));
  for (const auto& [unit, view] : app.unitsViews) {
    EXPECT_EQ(view->get_hpBar()->get_image()->get_parent(), app.mapView->getLayer("message").get());
    EXPECT_EQ(view->get_gemHolder()->get_parent(), app.mapView->getLayer("message").get());
  }

  // One draw call at most per same-atlas run or other picture, however many
  // tiles the runs hold.
  Runs runs;
  countRuns(*stage->root(), runs);
  EXPECT_LE(drawCalls, runs.runs);
  EXPECT_GE(runs.tiles, 10u * static_cast<std::size_t>(drawCalls)) << drawCalls << " draw calls";
}

}  // namespace
}  // namespace mission::test::capture
