// Each chapter's battlefield looks like its land: the lowest upland of the
// dry sixth chapter (levels 16 to 18) is red dust, not meadow, and its
// rock red sandstone darker than the dust, while the other chapters keep
// their grass and grey rock; and wherever the ground's hue is close to the
// road's, the road still stands out from it by its brightness.
// Measured on the map pictures as the game draws them (kept as
// Map_<n>.png by the map captures), per map: the mean colour of the
// open tiles of each kind, away from map objects and from other kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/capture/MapPicture.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/MapTileType.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace {

struct Colour3 {
  double r = 0, g = 0, b = 0;
  double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

// The mean colours of one map's open ground, road and rock.
struct Land {
  int level = 0;
  std::string setting;
  Colour3 ground, road, rock;
  int groundTiles = 0, roadTiles = 0, rockTiles = 0;
  double contrast() const { return std::abs(ground.luminance() - road.luminance()); }
  double distance() const { return std::hypot(ground.r - road.r, ground.g - road.g, ground.b - road.b); }
};

// Red over green over blue by this much: a red-orange, nothing green.
constexpr double RED_MARGIN = 15;
// The dry land's rock: red over blue by this much (measured 103 to 105 on
// its three maps), and darker than its dust by this much in luminance
// (measured 20 to 44), so that it reads as red stone and not as more dust.
constexpr double ROCK_WARMTH = 60, ROCK_BELOW_DUST = 12;
// Grey rock: red and blue this close (measured 7 to 10).
constexpr double GREY_SPREAD = 15;
// The sixth chapter's only dry land.
const char* const DRY_SETTING = "chapter6";

class LandLook : public ::testing::Test, protected map_picture::MapPictureScene {
 protected:
  void SetUp() override { ASSERT_TRUE(openScene()); }
  void TearDown() override { closeScene(); }

  Land measure(int level) {
    const auto frame = drawMap(level);
    Land land;
    land.level = level;
    if (!frame) return land;
    const auto& map = *mission->get_map();
    land.setting = map.settingId;
    const int cols = map.get_bounds().cols, rows = map.get_bounds().rows;
    const auto kindAt = [&](int c, int r) -> std::string {
      const auto tile = map.getTile(c, r);
      return tile && tile->basisType ? tile->basisType->id : std::string();
    };
    std::vector<bool> blocked(static_cast<std::size_t>(cols * rows), false);
    // Forests, caves, buildings and plinths stand over the ground; the
    // holy places only lay a light over it.
    for (const auto& object : map.objects)
      if (object->def->id != "holyPlace")
        for (int c = object->col - 1; c <= object->col + object->def->width; ++c)
          for (int r = object->row - 1; r <= object->row + object->def->height; ++r)
            if (c >= 0 && r >= 0 && c < cols && r < rows)
              blocked[static_cast<std::size_t>(r * cols + c)] = true;
    const double side = mission::MapView::MAP_TILE_SIDE;
    for (int r = 1; r + 1 < rows; ++r)
      for (int c = 1; c + 1 < cols; ++c) {
        const std::string kind = kindAt(c, r);
        if ((kind != "grass" && kind != "road" && kind != "rock") ||
            blocked[static_cast<std::size_t>(r * cols + c)])
          continue;
        // The road's tiles between road only, clear of the walls' faces and
        // shadows; the upland's anywhere, by their middles, which no strip
        // or wall lip reaches.
        bool open = true;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) open = open && (kind != "road" || kindAt(c + dc, r + dr) == kind);
        if (!open) continue;
        const double from = kind == "road" ? 0.1 : 0.4, to = 1 - from;
        const double x0 = mapView->getScreenX(c * side), y0 = mapView->getScreenY(r * side);
        const double scale = mapView->getScreenX(side) - mapView->getScreenX(0);
        if (x0 < 0 || y0 < 0 || x0 + scale > frame->width() || y0 + scale > frame->height()) continue;
        Colour3 sum;
        int n = 0;
        for (double fy = from; fy <= to; fy += 0.05)
          for (double fx = from; fx <= to; fx += 0.05) {
            const std::uint32_t p =
                frame->getPixel32(static_cast<int>(x0 + fx * scale), static_cast<int>(y0 + fy * scale));
            sum.r += (p >> 16) & 0xFF, sum.g += (p >> 8) & 0xFF, sum.b += p & 0xFF;
            ++n;
          }
        Colour3& mean = kind == "road" ? land.road : kind == "rock" ? land.rock : land.ground;
        int& count = kind == "road" ? land.roadTiles : kind == "rock" ? land.rockTiles : land.groundTiles;
        mean.r += sum.r / n, mean.g += sum.g / n, mean.b += sum.b / n;
        ++count;
      }
    for (auto [mean, count] : {std::pair{&land.ground, land.groundTiles},
                               {&land.road, land.roadTiles},
                               {&land.rock, land.rockTiles}})
      if (count > 0) mean->r /= count, mean->g /= count, mean->b /= count;
    closeMission();
    return land;
  }
};

TEST_F(LandLook, TheDryLandIsRedDustWithReadableRoadsAndTheOthersKeepTheirGrass) {
  const std::vector<int> levels = map_picture::shippedMaps();
  ASSERT_EQ(levels.size(), 24u);
  std::vector<Land> lands;
  for (const int level : levels) {
    ASSERT_NO_THROW(lands.push_back(measure(level))) << "level " << level;
    const Land& l = lands.back();
    std::printf(
        "level %2d %-9s ground %3.0f %3.0f %3.0f (%3d tiles) road %3.0f %3.0f %3.0f (%3d tiles) "
        "rock %3.0f %3.0f %3.0f (%3d tiles) luminance contrast %5.1f, colour distance %5.1f\n",
        l.level, l.setting.c_str(), l.ground.r, l.ground.g, l.ground.b, l.groundTiles, l.road.r, l.road.g,
        l.road.b, l.roadTiles, l.rock.r, l.rock.g, l.rock.b, l.rockTiles, l.contrast(), l.distance());
  }
  // What tells a green chapter's road from its grass: its colour distance,
  // hue and brightness together (measured at 50 to 71), of which the
  // brightness alone is a small part (0.3 to 28). The dry land's road and
  // dust share a hue, so their brightness must tell them apart as well as
  // the colours do elsewhere: its contrast at least the largest a green
  // chapter has, and the colour distance no less than the smallest.
  double greenLeastDistance = 255, greenMostContrast = 0;
  int dry = 0, dryRock = 0, greyRock = 0;
  for (const Land& l : lands) {
    if (l.rockTiles > 0) {
      if (l.setting == DRY_SETTING) {
        ++dryRock;
        EXPECT_GT(l.rock.r, l.rock.b + ROCK_WARMTH) << "level " << l.level << ": the rock is not red";
        if (l.groundTiles > 0) {
          EXPECT_LT(l.rock.luminance(), l.ground.luminance() - ROCK_BELOW_DUST)
              << "level " << l.level << ": the rock is not darker than the dust";
        }
      } else {
        ++greyRock;
        EXPECT_LT(std::abs(l.rock.r - l.rock.b), GREY_SPREAD)
            << "level " << l.level << ": the rock is not grey";
      }
    }
    if (l.groundTiles == 0) continue;
    if (l.setting == DRY_SETTING) {
      ++dry;
      EXPECT_GT(l.ground.r, l.ground.g + RED_MARGIN) << "level " << l.level << ": the dust is not red";
      EXPECT_GT(l.ground.g, l.ground.b + RED_MARGIN) << "level " << l.level << ": the dust is not orange";
    } else {
      EXPECT_GT(l.ground.g, l.ground.r + RED_MARGIN) << "level " << l.level << ": the grass is not green";
      EXPECT_GT(l.ground.g, l.ground.b + RED_MARGIN) << "level " << l.level << ": the grass is not green";
      if (l.roadTiles == 0) continue;
      greenLeastDistance = std::min(greenLeastDistance, l.distance());
      greenMostContrast = std::max(greenMostContrast, l.contrast());
    }
  }
  EXPECT_EQ(dry, 3) << "the dry chapter's three maps, each with dust in view";
  EXPECT_GE(dryRock, 1) << "no rock in view on the dry land";
  EXPECT_GE(greyRock, 1) << "no rock in view elsewhere";
  ASSERT_GT(greenMostContrast, 0) << "no green chapter's road measured";
  for (const Land& l : lands) {
    if (l.setting != DRY_SETTING || l.groundTiles == 0) continue;
    ASSERT_GT(l.roadTiles, 0) << "level " << l.level;
    EXPECT_GE(l.contrast(), greenMostContrast) << "level " << l.level << ": the road's brightness";
    EXPECT_GE(l.distance(), greenLeastDistance) << "level " << l.level << ": the road's colour";
  }
}

}  // namespace
