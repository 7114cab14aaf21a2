// The build window over the running map with the den selected, drawn headless
// by the runner's visual manager over the generated atlases, kept in the
// build tree for a look (tests/artifacts/hud_build_window.png) and probed:
// the range circle, the tower pictures at their angles, the confirm mark in
// the den's place, the prices on their tags (white, and red with no gold),
// the hint beside the icons and the map away from it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "hud/HudCapture.h"
#include "hud/HudFixture.h"
#include "hud/MissionControl.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWIcon.h"
#include "hud/item/IconAndText.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/RadiusView.h"
#include "platform/display/BitmapData.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace hud::test {
namespace {

using platform::display::BitmapData;
using platform::display::Point;
using platform::display::Rectangle;

std::uint32_t artColour(const std::string& id) { return capture::objectColour(id); }

Rectangle around(const Point& centre, double half) { return capture::boxAround(centre, half); }

TEST(BuildWindowCapture, TheWindowWithTheDenSelectedShowsItsCircleIconsMarkAndHint) {
  HudMission hud;
  hud.frame();
  hud.runner().frame();
  const auto before = hud.stage().capture();
  ASSERT_TRUE(before);

  // The middle of the field's lower grass: every edge of the screen is far.
  const int col = 8;
  const int row = 15;
  win::BuildHudWindow& window = *hud.manager().winBuild;
  ASSERT_EQ(window.getTileMaskForBuild(col, row), win::BuildHudWindow::MSK_ALL_TILE);
  const Point spot = hud.tileCentre(col, row);
  hud.press(spot.x, spot.y);
  ASSERT_TRUE(window.isShowed());
  window.butGreen->set_selected(true);
  // The pop-ups run their course.
  for (int i = 0; i < 30; ++i) hud.frame();
  ASSERT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));

  hud.stage().step();
  const auto frame = hud.stage().capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(capture::keepPng(*frame, "hud_build_window.png"));

  const Point centre = window.image->localToGlobal({0, 0});
  const double scale = hud.mapView().image->get_scaleX();
  const double side = mission::MapView::MAP_TILE_SIDE * scale;
  // The range circle, half its radius below the centre, clear of the build place.
  const double radius = window.get_radius() * side;
  ASSERT_GT(radius, 2 * side);
  EXPECT_GT(capture::tintedTowards(*frame, *before, around({centre.x, centre.y + radius * 0.5}, 4),
                                   artColour("TowerRadiusClass")),
            10)
      << "the circle tints the field inside its radius";
  // The build place's corner brackets: the upper arm of its upper-left one,
  // 19 of its 64 units left of the middle and 3 in from its top.
  EXPECT_GT(capture::shareOfArt(*frame, around({centre.x - 19 * scale, centre.y - 28.8 * scale}, 1),
                                capture::artPaletteOf("object", "BuidCursorClass")),
            0.5)
      << "the build place";

  // Sector 4: green at -90, blue at -50, red at -10 degrees, 4.5 tiles out.
  const struct {
    const std::shared_ptr<item::HWCompleteSmartIcon>& button;
    double angle;
  } icons[] = {{window.butGreen, -90}, {window.butBlue, -50}, {window.butRed, -10}};
  for (const auto& icon : icons) {
    const Point at = icon.button->image->localToGlobal({0, 0});
    const double radians = icon.angle * std::numbers::pi / 180;
    EXPECT_NEAR(at.x - centre.x, std::cos(radians) * win::BaseHudWindow::WINDOW_BUT_RAD * side, 1.0)
        << icon.angle;
    EXPECT_NEAR(at.y - centre.y, std::sin(radians) * win::BaseHudWindow::WINDOW_BUT_RAD * side, 1.0)
        << icon.angle;
    if (icon.button == window.butGreen) {
      EXPECT_GT(capture::shareOfArt(*frame, around({at.x, at.y + 22 * scale}, 3),
                                    capture::artPaletteOf("object", "HWIconOKBackClass")),
                0.7)
          << "the confirm plate in the den's place";
      // The tick's long stroke crosses the plate's middle line a little
      // below its centre.
      EXPECT_GT(capture::shareOfArt(*frame, around({at.x, at.y + 4.5 * scale}, 1),
                                    capture::artPaletteOf("object", "HWIconOKClass")),
                0.6)
          << "its mark";
    } else {
      EXPECT_GT(capture::shareOfArt(*frame, around({at.x + 8 * scale, at.y + 8 * scale}, 3),
                                    capture::artPaletteOfFrames("object", "TowerIconsClass")),
                0.7)
          << "the tower picture at " << icon.angle;
    }
  }

  // The hint's back, beside the icons.
  const auto hint = hud.hints().getHintWindow(GameHints::HUD_HINT_TOWER_L);
  const Rectangle back = hint->get_background()->getBounds(nullptr);
  const Point backAt = hint->get_background()->localToGlobal({0, 0});
  const Rectangle backArea{backAt.x, backAt.y, back.width * scale, back.height * scale};
  // Docked on the icons' left when it fits there, else on their right.
  const double iconsLeft = window.butGreen->image->localToGlobal({0, 0}).x - 28 * scale;
  const double iconsRight = window.butRed->image->localToGlobal({0, 0}).x + 28 * scale;
  EXPECT_TRUE(backArea.right() <= iconsLeft + 1 || backArea.x >= iconsRight - 1)
      << "beside the icons: " << backArea.x << ".." << backArea.right() << " against " << iconsLeft << ".."
      << iconsRight;
  EXPECT_LT(backArea.y, window.butRed->image->localToGlobal({0, 0}).y) << "level with them";
  EXPECT_GT(capture::shareOfArt(*frame, backArea, capture::artPaletteOf("object", "HintBackClass")), 0.4)
      << "the hint back";

  // The hint's texts clear its frame and its gold lines: the title lies
  // below the frame's top rail, the line under the description passes below
  // its last line and above the statistics.
  const auto& hintView = hint->get_image();
  const auto field = [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    const Rectangle local = view->getBounds(view.get());
    const Point from = view->localToGlobal({local.x, local.y});
    const Point to = view->localToGlobal({local.right(), local.bottom()});
    return Rectangle{from.x, from.y, to.x - from.x, to.y - from.y};
  };
  // The rows of a rectangle holding pixels of a text's colour.
  const auto inkRows = [&](const Rectangle& area, const std::function<bool(std::uint32_t)>& ink) {
    std::vector<int> rows;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x)
        if (ink(frame->getPixel32(x, y))) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  const auto grey = [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return std::min({r, g, b}) > 150 && std::max({r, g, b}) - std::min({r, g, b}) < 30;
  };
  const auto paleYellow = [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 170 && g > 170 && b < 150;
  };
  const auto param =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(hintView->getChildByName("param"));
  ASSERT_TRUE(param);
  const Rectangle line = field(param->getChildByName("paramLine"));
  const std::vector<int> body = inkRows(field(hintView->getChildByName("text")), grey);
  // From the line down: a text's box reaches above its first row by its glow.
  Rectangle labelsArea = field(param->getChildByName("tex0"));
  labelsArea.height = labelsArea.bottom() - line.y;
  labelsArea.y = line.y;
  const std::vector<int> labels = inkRows(labelsArea, paleYellow);
  ASSERT_GE(body.size(), 30u) << "the description's lines";
  ASSERT_FALSE(labels.empty()) << "the statistics' labels";
  EXPECT_LT(body.back(), static_cast<int>(line.y)) << "the description's last line above the gold line";
  EXPECT_GE(labels.front(), static_cast<int>(line.bottom()) + 1) << "the labels below it";
  // The caption's first row and the frame's top rail, down a column right
  // of the caption's word, where the back's slate shows below the rail.
  const Rectangle caption = field(hintView->getChildByName("txtCaption"));
  const std::vector<int> title = inkRows(caption, paleYellow);
  ASSERT_FALSE(title.empty()) << "the caption";
  const int column = static_cast<int>(backArea.x + backArea.width * 0.8);
  int rail = static_cast<int>(backArea.y);
  const auto slate = [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, b = p & 0xFF;
    return r > 30 && b >= r + 3;
  };
  while (rail < title.front() && !slate(frame->getPixel32(column, rail))) ++rail;
  EXPECT_GE(title.front() - rail, 2) << "slate between the top rail (to " << rail << ") and the caption";

  // Every price reads on the black tag under its icon: white while the gold
  // covers it and warning red once it does not, whichever icon (plain or
  // the den's confirm mark) is showing.
  const auto price = [](const item::HWCompleteSmartIcon& button) {
    const auto& shown =
        button.icConfirm->image->get_visible() ? button.icConfirm->icText : button.icon->icText;
    const auto& text = shown->text;
    const Rectangle local = text->getBounds(text.get());
    const Point from = text->localToGlobal({local.x, local.y});
    const Point to = text->localToGlobal({local.right(), local.bottom()});
    return Rectangle{from.x, from.y, to.x - from.x, to.y - from.y};
  };
  for (const auto& icon : icons)
    EXPECT_GE(capture::inkContrast(*frame, price(*icon.button), item::IconAndText::COLOR_MAIN), 4.5)
        << "the price at " << icon.angle << ", white";
  hud.manager().get_goldParameter()->set_value(0);
  for (int i = 0; i < 3; ++i) hud.frame();
  hud.stage().step();
  const auto broke = hud.stage().capture();
  ASSERT_TRUE(broke);
  EXPECT_TRUE(capture::keepPng(*broke, "hud_build_window_no_gold.png"));
  for (const auto& icon : icons)
    EXPECT_GE(capture::inkContrast(*broke, price(*icon.button), item::IconAndText::COLOR_WARNING), 4.5)
        << "the price at " << icon.angle << ", red";

  // The map far from the window is as it was.
  for (const Point& far : {hud.tileCentre(25, 16), hud.tileCentre(1, 18), hud.tileCentre(27, 1)}) {
    const auto x = static_cast<int>(far.x);
    const auto y = static_cast<int>(far.y);
    EXPECT_EQ(frame->getPixel32(x, y), before->getPixel32(x, y)) << x << "," << y;
  }
}

// A site on the field's last rows lies partly under the bottom panel: the
// window lifts its icons so that every icon and price stays above the panel
// and readable.
TEST(BuildWindowCapture, AtTheFieldsBottomTheIconsAndPricesStayAboveTheBottomPanel) {
  HudMission hud(HudMission::levelOptions(1));
  hud.manager().get_goldParameter()->set_value(1e5);
  hud.frame();
  win::BuildHudWindow& window = *hud.manager().winBuild;
  const auto& bounds = hud.mission().get_map()->get_bounds();
  const MissionControl& root = hud.root();
  // A view's own box on the stage.
  const auto onStage = [](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    const Rectangle local = view->getBounds(view.get());
    const Point from = view->localToGlobal({local.x, local.y});
    const Point to = view->localToGlobal({local.right(), local.bottom()});
    return Rectangle{from.x, from.y, to.x - from.x, to.y - from.y};
  };
  const double panelTop = onStage(root.m_downPanel).y;
  // The lowest free site of level 1 whose spot is still on the field.
  std::optional<Point> site;
  for (int row = bounds.rows - 1; row >= 0 && !site; --row) {
    for (int col = 0; col < bounds.cols && !site; ++col) {
      if (window.getTileMaskForBuild(col, row) == 0) continue;
      const Point spot = hud.tileCentre(col, row);
      if (spot.y >= panelTop) continue;
      hud.press(spot.x, spot.y);
      if (window.isShowed()) site = spot;
    }
  }
  ASSERT_TRUE(site) << "a free site on the field above " << panelTop << " of " << bounds.rows << " rows";
  ASSERT_GT(site->y, panelTop - 3 * mission::MapView::MAP_TILE_SIDE) << "within three tiles of the panel";
  for (int i = 0; i < 30; ++i) hud.frame();
  ASSERT_TRUE(window.isShowed());
  hud.stage().step();
  const auto frame = hud.stage().capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(capture::keepPng(*frame, "hud_build_window_bottom.png"));
  for (const auto* button : {window.butGreen.get(), window.butBlue.get(), window.butRed.get()}) {
    if (!button->image->get_visible()) continue;
    const Rectangle price = onStage(button->icon->icText->text);
    EXPECT_LE(onStage(button->image).bottom(), panelTop) << "the icon with its tag above the panel";
    EXPECT_GE(capture::inkContrast(*frame, price, item::IconAndText::COLOR_MAIN), 4.5)
        << "the price reads at " << price.x << "," << price.y;
  }
}

}  // namespace
}  // namespace hud::test
