// The tower window over the running mission and the status panel showing
// that tower, drawn headless by the runner's visual manager over the
// generated atlases, kept in the build tree for a look
// (tests/artifacts/hud_tower_window.png) and probed: the rank on its plate,
// the experience bar, the sell icon with its price, the two upgrade icons, the
// range circle; the tower's icon, name and three cells; the gold and mana
// amounts; the menu, grim, speed (its lock face before the waves) and attack
// buttons at their places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "hud/HudCapture.h"
#include "hud/MapWindowsFixture.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/StatusIconAndText.h"
#include "hud/item/UpgradeButton.h"
#include "hud/win/RadiusView.h"
#include "hud/win/TowerHudWindow.h"
#include "platform/display/BitmapData.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::test {
namespace {

using platform::display::BitmapData;
using platform::display::Point;
using platform::display::Rectangle;

std::uint32_t catalogueColour(const std::string& id) { return capture::objectColour(id); }

double shareOf(const BitmapData& frame, const Rectangle& area, std::uint32_t rgb) {
  return capture::shareOf(frame, area, rgb, 12);
}

// The share of an area's pixels that changed from the picture before.
double changed(const BitmapData& frame, const BitmapData& before, const Rectangle& area) {
  int differ = 0;
  int all = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      ++all;
      if (frame.getPixel32(x, y) != before.getPixel32(x, y)) ++differ;
    }
  }
  return all == 0 ? 0 : static_cast<double>(differ) / all;
}

// A view's own bounds on the stage.
Rectangle onStage(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  const Rectangle local = view->getBounds(view.get());
  const Point a = view->localToGlobal({local.x, local.y});
  const Point b = view->localToGlobal({local.right(), local.bottom()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rectangle box(const Point& centre, double half) { return capture::boxAround(centre, half); }

TEST(TowerWindowCapture, TheWindowAndTheStatusPanelShowTheTower) {
  HudMission hud;
  hud.manager().get_goldParameter()->set_value(5000);
  hud.frame();
  // A den with two branches ahead, in the lower grass far from the edges.
  auto tower = hud.mission().buildTower("denTower", 8, 14);
  ASSERT_TRUE(tower);
  tower->getParameter("xp")->set_value(veltmark::tdengine::Tower::RANKS_XP[1]);
  ASSERT_TRUE(tower->upgrade(0));
  ASSERT_EQ(tower->getUpgradeDirCount(), 2);
  // Enough experience for the next rank: both upgrades are offered.
  tower->getParameter("xp")->set_value(veltmark::tdengine::Tower::RANKS_XP[2]);
  hud.frame();
  hud.runner().frame();
  const auto before = hud.stage().capture();
  ASSERT_TRUE(before);

  const double side = mission::MapView::MAP_TILE_SIDE;
  const Point middle{hud.mapView().getScreenX(tower->x * side), hud.mapView().getScreenY(tower->y * side)};
  hud.press(middle.x, middle.y);
  win::TowerHudWindow& window = *hud.manager().winTower;
  ASSERT_TRUE(window.isShowed());
  for (int i = 0; i < 30; ++i) hud.frame();
  ASSERT_TRUE(window.hasUpgrade2());
  hud.stage().step();
  const auto frame = hud.stage().capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(capture::keepPng(*frame, "hud_tower_window.png"));

  const double scale = hud.mapView().image->get_scaleX();
  const Point centre = window.image->localToGlobal({0, 0});
  const auto at = [](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    return view->localToGlobal({0, 0});
  };
  // The window: circle, bar, rank, sell icon and its price, the upgrades.
  const double radius = window.get_radius() * side * scale;
  ASSERT_GT(radius, 2 * side * scale);
  EXPECT_GT(capture::tintedTowards(*frame, *before, box({centre.x + radius * 0.7, centre.y}, 3),
                                   catalogueColour("TowerRadiusClass")),
            10)
      << "the range circle tints the field";
  // The bar hangs 40 units from the tower, under the rank's plate (the
  // window mirrors the picture to the side away from the screen's edge).
  EXPECT_GT(capture::shareOfArt(*frame, box(window.xpIndicator->localToGlobal({0, -40}), 2),
                                capture::artPaletteOfFrames("object", "ClassTowerWindowXpBar")),
            0.3)
      << "the experience bar";
  const Rectangle rank = onStage(window.txtRank);
  EXPECT_GT(changed(*frame, *before, rank), 0.05) << "the rank's digits";
  // The dark brown digits (large text) read on the light plate whatever
  // the ground under the window.
  EXPECT_GE(capture::inkContrast(*frame, rank, 0x663300), 3.0) << "the rank on its plate";
  EXPECT_GT(capture::shareOfArt(
                *frame, box({at(window.butSell->image).x, at(window.butSell->image).y - 10 * scale}, 3),
                capture::artPaletteOf("object", "HWSellTowerClass")),
            0.5)
      << "the sell icon";
  const auto& label = window.butSell->icon->icText->image;
  EXPECT_GT(changed(*frame, *before, onStage(label)), 0.1) << "the sell price";
  // A branch the first level keeps closed shows the lock over the race's back.
  for (const auto* button : {window.butUpgrade1.get(), window.butUpgrade2.get()}) {
    const Point icon = at(button->image);
    if (button->m_iconLock->image->get_visible()) {
      EXPECT_GT(capture::shareOfArt(*frame, box({icon.x + 7 * scale, icon.y}, 2),
                                    capture::artPaletteOf("object", "HWIconLockClass")),
                0.3)
          << "a lock at " << icon.x << "," << icon.y;
      EXPECT_EQ(window.colorFrame, 1) << "the orcs' colour";
    } else {
      EXPECT_GT(capture::shareOfArt(*frame, box({icon.x + 8 * scale, icon.y + 8 * scale}, 3),
                                    capture::artPaletteOfFrames("object", "TowerIconsClass")),
                0.5)
          << "an upgrade icon at " << icon.x << "," << icon.y;
    }
  }

  // The status panel: the tower's icon, name and its three cells.
  MissionControl& root = hud.root();
  ASSERT_EQ(root.ref_info, &window);
  EXPECT_GT(capture::shareOfArt(*frame, box(at(root.m_statusIcon), 3),
                                capture::artPaletteOf("object", "icons_05_" + window.get_subName())),
            0.5)
      << "the tower's icon";
  EXPECT_GT(changed(*frame, *before, onStage(root.m_statusCaption)), 0.05) << "its name";
  for (const auto* cell : {root.m_ictRange.get(), root.m_ictFireRate.get(), root.m_ictDamage.get()}) {
    ASSERT_TRUE(cell->image->get_visible());
    EXPECT_GT(changed(*frame, *before, box(at(cell->m_icon), 3)), 0.5) << "a cell's icon";
    const Rectangle digits = onStage(cell->m_text);
    EXPECT_LE(digits.bottom(), 768) << "a cell's number on the screen";
    EXPECT_GT(changed(*frame, *before, digits), 0.05) << "a cell's number";
  }
  for (const auto* hidden :
       {root.m_ictShield.get(), root.m_ictShield2.get(), root.m_ictHealth.get(), root.m_ictSpeed.get()})
    EXPECT_FALSE(hidden->image->get_visible());

  // The amounts and the buttons.
  for (const auto& amount : {root.m_txtGold, root.m_txtMana}) {
    const Rectangle area = onStage(amount);
    ASSERT_GT(area.width, 0);
    EXPECT_LT(shareOf(*frame, area, catalogueColour("StatusPanel_left")), 0.99) << "an amount's digits";
  }
  EXPECT_GT(capture::shareOfArt(*frame, box({1024 - 87, 32}, 6),
                                capture::artPaletteOf("interface", "MenuButtonClass_up")),
            0.5)
      << "menu";
  EXPECT_GT(shareOf(*frame, box({20, 768 - 25}, 4), catalogueColour("InfoPediaButtonClass_up")), 0.5)
      << "grim";
  EXPECT_GT(capture::shareOfArt(*frame, box({1024 - 10 - 20, 768 - 57 + 40}, 4),
                                capture::artPaletteOf("object", "SpeedButtonBack3Class")),
            0.5)
      << "the speed button's lock face before the waves";
  EXPECT_GT(shareOf(*frame, box({1024 - 80 - 50, 768 - 87}, 4), catalogueColour("AttackButtonBackClass_up")),
            0.5)
      << "attack";

  // The build cursor keeps off the window's buttons. The sell icon stands
  // over free tiles that would take a tower: with the pointer on it no spot
  // shows round it; away from the window, on free grass, the spot follows
  // the pointer.
  const auto pointAt = [&](const Point& p) {
    hud.device->x = p.x;
    hud.device->y = p.y;
    hud.frame();
    hud.stage().injectMouseMove(p.x, p.y);
    hud.frame();
  };
  // The share of the spot's corners that the cursor changes: the picture
  // against the same picture drawn with the cursor shown, or hidden.
  const auto cursorSeen = [&](const BitmapData& shot, bool shown) {
    const auto spot = root.GetBuildPos(root.get_mapCol(), root.get_mapRow());
    if (!spot || !root.mouse_marker_) return -1.0;
    root.mouse_marker_->set_visible(!shown);
    hud.frame();
    hud.stage().step();
    const auto other = hud.stage().capture();
    root.mouse_marker_->set_visible(shown);
    if (!other) return -1.0;
    const double tile = side * scale;
    const Point corner = {hud.mapView().getScreenX(spot->first * side),
                          hud.mapView().getScreenY(spot->second * side)};
    double seen = 0;
    for (const Point& p : {Point{corner.x + 3, corner.y + 3}, Point{corner.x + 2 * tile - 3, corner.y + 3},
                           Point{corner.x + 3, corner.y + 2 * tile - 3},
                           Point{corner.x + 2 * tile - 3, corner.y + 2 * tile - 3}})
      seen = std::max(seen, changed(shot, *other, box(p, 2)));
    return seen;
  };
  const Point onSell{at(window.butSell->image).x, at(window.butSell->image).y - 10 * scale};
  pointAt(onSell);
  ASSERT_TRUE(window.hitTest(onSell.x, onSell.y)) << "the pointer on the sell icon";
  ASSERT_TRUE(root.GetBuildPos(root.get_mapCol(), root.get_mapRow())) << "a spot under the icon";
  hud.stage().step();
  const auto overIcon = hud.stage().capture();
  ASSERT_TRUE(overIcon);
  EXPECT_TRUE(capture::keepPng(*overIcon, "hud_tower_window_pointer_on_sell.png"));
  ASSERT_TRUE(root.mouse_marker_);
  EXPECT_FALSE(root.mouse_marker_->get_visible()) << "no cursor under the icon";
  EXPECT_GT(cursorSeen(*overIcon, false), 0.3)
      << "no spot round the icon, where a shown cursor would change the picture";
  const Point grass = hud.tileCentre(3, 18);
  pointAt(grass);
  ASSERT_FALSE(window.hitTest(grass.x, grass.y));
  ASSERT_TRUE(root.GetBuildPos(root.get_mapCol(), root.get_mapRow())) << "a spot on the grass";
  hud.stage().step();
  const auto away = hud.stage().capture();
  ASSERT_TRUE(away);
  EXPECT_TRUE(capture::keepPng(*away, "hud_tower_window_pointer_away.png"));
  EXPECT_TRUE(root.mouse_marker_->get_visible());
  EXPECT_GT(cursorSeen(*away, true), 0.3) << "the spot on the grass";
}

}  // namespace
}  // namespace hud::test
