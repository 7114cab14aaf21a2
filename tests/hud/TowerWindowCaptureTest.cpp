// The tower window over the running mission and the status panel showing
// that tower, drawn headless by the runner's visual manager over the
// generated atlases, kept in the build tree for a look
// (tests/artifacts/hud_tower_window.png) and probed: the rank, the
// experience bar, the sell icon with its price, the two upgrade icons, the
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
  EXPECT_GT(capture::shareOfArt(*frame, box(at(window.xpIndicator), 2),
                                capture::artPaletteOfFrames("object", "ClassTowerWindowXpBar")),
            0.3)
      << "the experience bar";
  const Rectangle rank = onStage(window.txtRank);
  EXPECT_GT(changed(*frame, *before, rank), 0.05) << "the rank's digits";
  EXPECT_GT(capture::shareOfArt(*frame, box({at(window.butSell->image).x, at(window.butSell->image).y - 10 * scale}, 3),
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
  EXPECT_GT(
      capture::shareOfArt(*frame, box(at(root.m_statusIcon), 3),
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
  EXPECT_GT(capture::shareOfArt(*frame, box({1024 - 87, 32}, 6), capture::artPaletteOf("interface", "MenuButtonClass_up")), 0.5)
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
}

}  // namespace
}  // namespace hud::test
