// Towers on their plots: a click anywhere on a high-ground plot of the real
// levels 2, 5 and 8 (its picture's corners, edges and middle), or on the
// first lesson's build sites of level 1, opens the build window on that plot
// or site, the window, its build place and the cursor's four markers centred
// on it, and the tower the window builds stands there, its foot on the
// plot's stone. The window over a plinth and the tower on it are kept in the
// build tree for a look (tests/artifacts/hud_plot_*.png) and probed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actorview/TowerView.h"
#include "hud/HudCapture.h"
#include "hud/HudFixture.h"
#include "hud/win/BuildHudWindow.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "nlohmann/json.hpp"
#include "platform/display/BitmapData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialMission1BuildHere.h"
#include "tutorial/steps/TutorialSteps.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace hud::test {
namespace {

using platform::display::Point;
using platform::display::Rectangle;

// A tower's frame hangs from the middle of its 2 x 2 site, 33 units above
// its foot (the art catalogue's tower rows).
constexpr double FOOT_BELOW_SITE_MIDDLE = 33;
constexpr double NEAR = 2;

// A view's bounds on the stage, measured in its parent.
Rectangle onStage(veltmark::graphic::VltViewObject& view) {
  veltmark::graphic::VltViewObjectContainer& parent = *view.get_parent();
  const Rectangle local = view.getBounds(&parent);
  const Point from = parent.localToGlobal({local.x, local.y});
  const Point to = parent.localToGlobal({local.right(), local.bottom()});
  return {from.x, from.y, to.x - from.x, to.y - from.y};
}

Point middleOf(const Rectangle& area) { return {area.x + area.width / 2, area.y + area.height / 2}; }

// Where a click may fall on an area: its corners and edges 2 pixels in, and
// its middle.
std::vector<std::pair<std::string, Point>> clickPoints(const Rectangle& area) {
  std::vector<std::pair<std::string, Point>> points;
  const double in = 2;
  const double xs[] = {area.x + in, area.x + area.width / 2, area.right() - in};
  const double ys[] = {area.y + in, area.y + area.height / 2, area.bottom() - in};
  const char* rows[] = {"top", "middle", "bottom"};
  const char* cols[] = {"left", "middle", "right"};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      points.emplace_back(std::string(rows[j]) + " " + cols[i], Point{xs[i], ys[j]});
  return points;
}

// One site of the map: the cell a tower on it takes and where it is drawn.
struct Site {
  int col = 0;
  int row = 0;
  Rectangle picture;  // what a click may fall on
  Point middle;       // the middle of the cell's 2 x 2 tiles on the stage
};

class PlotBuild {
 public:
  explicit PlotBuild(HudMission& hud) : m_hud(hud) {
    m_hud.manager().get_goldParameter()->set_value(1e6);
    m_hud.frame();
  }

  // The high-ground plots of the level, with their pictures.
  std::vector<Site> plots() {
    std::vector<Site> sites;
    for (const auto& [object, view] : m_hud.mapView().m_objectImageSet) {
      if (!object->def || object->def->id != "highGroundPlot" || !view) continue;
      sites.push_back({object->col, object->row, onStage(*view), middleOfCell(object->col, object->row)});
    }
    return sites;
  }
  Point middleOfCell(int col, int row) {
    const double side = mission::MapView::MAP_TILE_SIDE;
    return {m_hud.mapView().getScreenX((col + 1) * side), m_hud.mapView().getScreenY((row + 1) * side)};
  }

  // A click at a stage point, the build window opened by it and the tower it
  // builds, checked against the site; the tower is sold again.
  void clickAndBuild(const Site& site, const Point& at) {
    win::BuildHudWindow& window = *m_hud.manager().winBuild;
    m_hud.press(at.x, at.y);
    ASSERT_TRUE(window.isShowed());
    EXPECT_EQ(window.col, site.col);
    EXPECT_EQ(window.row, site.row);
    const Point centre = window.image->localToGlobal({0, 0});
    EXPECT_NEAR(centre.x, site.middle.x, NEAR) << "the window";
    EXPECT_NEAR(centre.y, site.middle.y, NEAR) << "the window";
    const Point place = middleOf(onStage(*window.buildPlace));
    EXPECT_NEAR(place.x, site.middle.x, NEAR) << "the build place";
    EXPECT_NEAR(place.y, site.middle.y, NEAR) << "the build place";
    // The cursor follows the pointer sampled in the frame.
    m_hud.root().OnMouseMove(at.x, at.y);
    const auto& cursor = m_hud.root().mouse_marker_;
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->get_visible());
    const Point markers = middleOf(onStage(*cursor));
    EXPECT_NEAR(markers.x, site.middle.x, NEAR) << "the cursor's markers";
    EXPECT_NEAR(markers.y, site.middle.y, NEAR) << "the cursor's markers";

    mission::Mission& mission = m_hud.mission();
    const std::size_t before = m_hud.app().m_towerViews.size();
    m_hud.manager().onActivateBuildDen(nullptr);
    m_hud.frame();
    ASSERT_EQ(m_hud.app().m_towerViews.size(), before + 1);
    const auto& [tower, view] = m_hud.app().m_towerViews.back();
    EXPECT_EQ(tower->x, site.col + 1.0);
    EXPECT_EQ(tower->y, site.row + 1.0);
    const Point foot = view->get_image()->localToGlobal({0, FOOT_BELOW_SITE_MIDDLE});
    EXPECT_NEAR(foot.x, site.middle.x, NEAR) << "the tower's foot";
    EXPECT_GT(foot.y, site.picture.y) << "the foot on the site";
    EXPECT_LE(foot.y, site.picture.bottom() + NEAR) << "the foot on the site";
    EXPECT_TRUE(mission.sellTower(tower));
    m_hud.frame();
    m_hud.frame();
    m_hud.frame();
  }

 private:
  HudMission& m_hud;
};

class PlotLevels : public ::testing::TestWithParam<int> {};

TEST_P(PlotLevels, AClickAnywhereOnAPlotBuildsOnIt) {
  HudMission hud(HudMission::levelOptions(GetParam()));
  PlotBuild build(hud);
  const std::vector<Site> plots = build.plots();
  ASSERT_FALSE(plots.empty()) << "level " << GetParam() << " has plots";
  for (const Site& plot : plots) {
    SCOPED_TRACE("plot (" + std::to_string(plot.col) + ", " + std::to_string(plot.row) + ")");
    // The plot's picture lies on its own tiles, centred on them.
    const Point drawn = middleOf(plot.picture);
    EXPECT_NEAR(drawn.x, plot.middle.x, NEAR) << "the plot's picture";
    EXPECT_NEAR(drawn.y, plot.middle.y, NEAR) << "the plot's picture";
    for (const auto& [where, at] : clickPoints(plot.picture)) {
      SCOPED_TRACE(where);
      build.clickAndBuild(plot, at);
      if (HasFatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PlotLevels, ::testing::Values(2, 5, 8));

// Level 2's western plinth clicked on its right half, where the old search
// built a tile off it: the window over the plinth, then the tower on it.
TEST(PlotBuildCapture, TheWindowAndTheTowerStandOnThePlinth) {
  HudMission hud(HudMission::levelOptions(2));
  PlotBuild build(hud);
  const std::vector<Site> plots = build.plots();
  ASSERT_FALSE(plots.empty());
  const Site& plot = plots.front();
  const capture::ArtPalette stone = capture::artPaletteOf("object", "MapHighGround");
  const capture::ArtPalette place = capture::artPaletteOf("object", "BuidCursorClass");
  hud.stage().step();
  const auto bare = hud.stage().capture();
  ASSERT_TRUE(bare);

  win::BuildHudWindow& window = *hud.manager().winBuild;
  hud.press(plot.picture.right() - 6, plot.middle.y);
  ASSERT_TRUE(window.isShowed());
  hud.root().OnMouseMove(plot.picture.right() - 6, plot.middle.y);
  for (int i = 0; i < 30; ++i) hud.frame();
  hud.stage().step();
  const auto open = hud.stage().capture();
  ASSERT_TRUE(open);
  EXPECT_TRUE(capture::keepPng(*open, "hud_plot_build_window.png"));
  const double scale = hud.mapView().image->get_scaleX();
  // The build place's corner brackets at the plot's four corners, 3 units
  // in; the plinth shows through the middle.
  for (const double dx : {-1.0, 1.0})
    for (const double dy : {-1.0, 1.0})
      EXPECT_GT(capture::shareOfArt(
                    *open,
                    capture::boxAround({plot.middle.x + dx * 29 * scale, plot.middle.y + dy * 29 * scale}, 1),
                    place),
                0.5)
          << "a bracket at " << dx << ", " << dy;
  EXPECT_GT(capture::tintedTowards(*open, *bare, capture::boxAround(plot.middle, 6),
                                   capture::objectColour("BuidCursorClass")),
            0)
      << "the build place's wash over the plinth";

  hud.manager().onActivateBuildDen(nullptr);
  for (int i = 0; i < 5; ++i) hud.frame();
  hud.stage().step();
  const auto built = hud.stage().capture();
  ASSERT_TRUE(built);
  EXPECT_TRUE(capture::keepPng(*built, "hud_plot_tower.png"));
  ASSERT_FALSE(hud.app().m_towerViews.empty());
  const Point foot =
      hud.app().m_towerViews.back().second->get_image()->localToGlobal({0, FOOT_BELOW_SITE_MIDDLE});
  // The plinth's stone on both sides of the tower's foot: it stands on the
  // plinth's middle, not half beside it.
  for (const double dx : {-25.0, 25.0})
    EXPECT_GT(capture::shareOfArt(*built, capture::boxAround({foot.x + dx * scale, foot.y - 2 * scale}, 1.5),
                                  stone),
              0.5)
        << "stone at " << dx;
}

// The first lesson marks its build sites on level 1 with blue markers: a
// click anywhere on a site (its marker, or its 2 x 2 tiles) builds on it, as
// on a plot.
TEST(TutorialSites, AClickAnywhereOnTheFirstLessonsSitesBuildsOnThem) {
  ::tutorial::installTutorialSteps();
  auto tutorial = veltmark::core::create<::tutorial::TutorialManager>(nullptr);
  // The map's and skills' steps done; the build lesson waits.
  tutorial->deserializeMap(nlohmann::json{{"showed", {1, 2, 3, 4, 5, 7}}});
  tutorial->registerTutorials();
  tutorial->signalMapPlayLevel.dispatch(1, true);
  {
    MissionRunnerOptions options = HudMission::levelOptions(1);
    options.tutorial = tutorial;
    HudMission hud(std::move(options));
    tutorial->signalMissionLayer.dispatch(hud.runner().imageHud(), hud.runner().visualManager(),
                                          hud.mapView().getLayer("message"));
    const auto step = std::dynamic_pointer_cast<::tutorial::TutorialMission1BuildHere>(
        tutorial->getTutorial(::tutorial::TutorialMission1BuildHere::ID));
    ASSERT_TRUE(step);
    const auto& points = ::tutorial::TutorialMission1BuildHere::MARKER_POINTS;
    ASSERT_EQ(step->get_markers().size(), points.size());
    PlotBuild build(hud);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto [x, y] = points[i];
      SCOPED_TRACE("site " + std::to_string(x) + ", " + std::to_string(y));
      Site site;
      site.col = static_cast<int>(x) - 1;
      site.row = static_cast<int>(y) - 1;
      site.middle = build.middleOfCell(site.col, site.row);
      ASSERT_TRUE(step->get_markers()[i]);
      const Rectangle marker = onStage(*step->get_markers()[i]);
      EXPECT_NEAR(middleOf(marker).x, site.middle.x, NEAR) << "the marker on its site";
      EXPECT_NEAR(middleOf(marker).y, site.middle.y, NEAR) << "the marker on its site";
      // The site's tiles.
      const double half =
          site.middle.x - hud.mapView().getScreenX(site.col * mission::MapView::MAP_TILE_SIDE);
      site.picture = {site.middle.x - half, site.middle.y - half, 2 * half, 2 * half};
      for (const Rectangle& area : {marker, site.picture})
        for (const auto& [where, at] : clickPoints(area)) {
          SCOPED_TRACE(where);
          build.clickAndBuild(site, at);
          if (HasFatalFailure()) return;
        }
    }
  }
  tutorial->dispose();
}

}  // namespace
}  // namespace hud::test
