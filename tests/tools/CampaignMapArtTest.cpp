// The campaign map's back and flags as the art step paints them: a land in
// relief lit from the upper left, the Wasteland dry and red, beside each
// flag the landmark its level's texts name, and flags that tell a won level,
// an open one and one not yet open apart by value and shape. The back with
// its flags in those three states is kept in the build's test pictures as
// "art-campaign-map.png" for a look.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "atlasgen/ArtGenerator.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/CampaignMap.h"
#include "atlasgen/Painters.h"
#include "atlasgen/PngWriter.h"
#include "tools/ArtSheet.h"
#include "tools/ViewArt.h"

namespace campaign_map_art {
namespace {

using namespace tools::atlasgen;
namespace fs = std::filesystem;
using art_sheet::drawCanvas;

constexpr double W = 1024, H = 768;

const ArtEntry& entryOf(const ArtCatalogue& catalogue, const std::string& id) {
  for (const auto& spec : catalogue.atlases)
    for (const auto& entry : spec.entries)
      if (entry.id == id) return entry;
  throw std::runtime_error("no art " + id);
}

double luminance(const Rgba& p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

// The mean luminance of a box of the picture, in design units (the picture
// at ART_SCALE pixels a unit).
double meanLuminance(const Canvas& picture, double x0, double y0, double x1, double y1) {
  double sum = 0;
  int count = 0;
  for (int y = static_cast<int>(y0 * ART_SCALE); y < static_cast<int>(y1 * ART_SCALE); ++y)
    for (int x = static_cast<int>(x0 * ART_SCALE); x < static_cast<int>(x1 * ART_SCALE); ++x) {
      if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
      sum += luminance(picture.pixel(x, y));
      ++count;
    }
  return count > 0 ? sum / count : 0;
}

Canvas landscape(bool withLandmarks) {
  return paintSurface(static_cast<int>(W * ART_SCALE), static_cast<int>(H * ART_SCALE), ART_SCALE,
                      [&](cairo_t* cr) { paintCampaignLandscape(cr, "iPad", W, H, withLandmarks); });
}

// One back painted for the whole file: it takes seconds.
const Canvas& back() {
  static const Canvas picture = paintArt(entryOf(view_art::artCatalogue(), "MapBackClassIPad"), 0);
  return picture;
}

const CampaignMapPlan& plan() {
  static const CampaignMapPlan planned = planCampaignMap("iPad", W, H);
  return planned;
}

TEST(CampaignMapArt, EachLevelHasALandmarkOfItsOwnNamedByItsTexts) {
  const CampaignMapPlan& map = plan();
  ASSERT_EQ(map.landmarkWords.size(), 24u);
  const std::set<std::string> distinct(map.landmarkWords.begin(), map.landmarkWords.end());
  EXPECT_EQ(distinct.size(), 24u) << "two levels share a landmark";
  // The first word of the table wins: the flagship's bay also speaks of
  // pirates, the Barbarian Queen's ring of its stones.
  EXPECT_EQ(map.landmarkWords[20], "flagship");
  EXPECT_EQ(map.landmarkWords[17], "ring");
  // Each stands beside its flag, clear of it.
  for (std::size_t i = 0; i < map.flags.size(); ++i) {
    const double d = std::hypot(map.landmarks[i].x - map.flags[i].x, map.landmarks[i].y - map.flags[i].y);
    EXPECT_GT(d, 30) << "level " << i + 1;
    EXPECT_LT(d, 60) << "level " << i + 1;
  }
}

TEST(CampaignMapArt, LandmarksArePaintedBesideTheirFlags) {
  const CampaignMapPlan& map = plan();
  const Canvas with = landscape(true), without = landscape(false);
  ASSERT_EQ(with.width(), without.width());
  const double reach = 26 * map.landmarkScale;  // the table's parts lie within about 20 units
  long inside = 0, outside = 0;
  std::vector<int> perLevel(map.landmarks.size(), 0);
  for (int y = 0; y < with.height(); y += 2)
    for (int x = 0; x < with.width(); x += 2) {
      const Rgba p = with.pixel(x, y), q = without.pixel(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 60) continue;
      const double ux = x / double(ART_SCALE), uy = y / double(ART_SCALE);
      bool near = false;
      for (std::size_t i = 0; i < map.landmarks.size(); ++i)
        if (std::abs(ux - map.landmarks[i].x) < reach && uy - map.landmarks[i].y < 8 * map.landmarkScale &&
            map.landmarks[i].y - uy < 2 * reach) {
          ++perLevel[i];
          near = true;
        }
      ++(near ? inside : outside);
    }
  for (std::size_t i = 0; i < perLevel.size(); ++i)
    EXPECT_GT(perLevel[i], 40) << "level " << i + 1 << "'s landmark (" << map.landmarkWords[i] << ")";
  // The landmarks change the land round them, not elsewhere (their flattened
  // ground and the trees they push aside stay close by).
  EXPECT_LT(outside, inside / 4);
}

TEST(CampaignMapArt, ReliefIsLitFromTheUpperLeft) {
  const CampaignMapPlan& map = plan();
  const Canvas& picture = back();
  // Hills: points higher than everything within 10 units and well above
  // the ring round them at that distance.
  int hills = 0, lit = 0;
  for (int y = 40; y < 600; y += 6)
    for (int x = 40; x < 984; x += 6) {
      const double top = map.heightAt(x, y);
      bool peak = true;
      double ring = 1e9;
      for (int k = 0; k < 16 && peak; ++k) {
        const double a = k * M_PI / 8;
        for (const double r : {4.0, 7.0, 10.0})
          if (map.heightAt(x + r * std::cos(a), y + r * std::sin(a)) > top) peak = false;
        ring = std::min(ring, map.heightAt(x + 10 * std::cos(a), y + 10 * std::sin(a)));
      }
      if (!peak || top - ring < 5) continue;
      ++hills;
      const double upperLeft = meanLuminance(picture, x - 8, y - 8, x - 4, y - 4);
      const double lowerRight = meanLuminance(picture, x + 4, y + 4, x + 8, y + 8);
      if (upperLeft > lowerRight + 8) ++lit;
    }
  ASSERT_GE(hills, 20) << "the land has hills";
  EXPECT_GE(lit, hills * 8 / 10) << lit << " of " << hills << " hills lit on their upper-left side";
}

TEST(CampaignMapArt, TheWastelandIsRedAndTheMeadowGreen) {
  const CampaignMapPlan& map = plan();
  const Canvas& picture = back();
  // The land round a flag: a ring of it, off the flag's clearing.
  const auto landRound = [&](std::size_t level) {
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int k = 0; k < 24; ++k) {
      const double a = k * M_PI / 12;
      const Rgba p = picture.pixel(static_cast<int>((map.flags[level - 1].x + 30 * std::cos(a)) * ART_SCALE),
                                   static_cast<int>((map.flags[level - 1].y + 30 * std::sin(a)) * ART_SCALE));
      r += p.r, g += p.g, b += p.b, ++count;
    }
    return std::array<double, 3>{r / count, g / count, b / count};
  };
  for (const std::size_t level : {16u, 17u, 18u}) {
    const auto [r, g, b] = landRound(level);
    EXPECT_GT(r, g * 1.2) << "level " << level;
    EXPECT_GT(g, b) << "level " << level;
  }
  const auto [r, g, b] = landRound(1);
  EXPECT_GT(g, r) << "level 1";
  EXPECT_GT(g, b * 1.3) << "level 1";
}

TEST(CampaignMapArt, FlagsAreNumberedAndTheirStatesDifferByValue) {
  const ArtCatalogue& catalogue = view_art::artCatalogue();
  const CampaignMapPlan& map = plan();
  const ArtEntry& newMark = entryOf(catalogue, "FlagNew");
  const ArtEntry& stars = entryOf(catalogue, "LevelIconDayStar");
  // The numbers: the banners of two flags differ, their poles do not.
  const Canvas one = paintArt(entryOf(catalogue, "LevelIcon_1level"), 0);
  const Canvas twelve = paintArt(entryOf(catalogue, "LevelIcon_12level"), 0);
  int banner = 0, pole = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) {
      const Rgba p = one.pixel(x, y), q = twelve.pixel(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 60) continue;
      ++(x > one.width() / 2 - 3 ? banner : pole);  // the pole stands 3 units left of the middle
    }
  EXPECT_GT(banner, 60) << "the number on the banner";
  EXPECT_EQ(pole, 0);

  // One level's point in three states, as the screen stacks them: locked
  // (the back alone), open (its flag and the new-level mark, 15 units below
  // its foot), won (its flag and its stars, 1 unit above it).
  const std::size_t level = 9;
  const double fx = map.flags[level - 1].x, fy = map.flags[level - 1].y;
  const ArtEntry& flag = entryOf(catalogue, "LevelIcon_" + std::to_string(level) + "level");
  const auto state = [&](const ArtEntry* mark, int frame, double dy) {
    return paintSurface(
        static_cast<int>(W * ART_SCALE), static_cast<int>(H * ART_SCALE), ART_SCALE, [&](cairo_t* cr) {
          drawCanvas(cr, back(), 0, 0, 1.0 / ART_SCALE);
          if (!mark) return;
          drawCanvas(cr, paintArt(flag, 0), fx - flag.anchorX, fy - flag.anchorY, 1.0 / ART_SCALE);
          drawCanvas(cr, paintArt(*mark, frame), fx - mark->anchorX, fy + dy - mark->anchorY,
                     1.0 / ART_SCALE);
        });
  };
  const Canvas locked = state(nullptr, 0, 0), open = state(&newMark, 1, 15), won = state(&stars, 4, -1);
  // At the foot: the new level's ring of light is brightest, the won flag's
  // dark plaque of stars darkest, the grey waystone of a locked level between.
  const auto foot = [&](const Canvas& picture) {
    return meanLuminance(picture, fx - 16, fy - 8, fx + 14, fy + 8);
  };
  EXPECT_GT(foot(open), foot(locked) + 20) << "open " << foot(open) << ", locked " << foot(locked);
  EXPECT_GT(foot(locked), foot(won) + 20) << "locked " << foot(locked) << ", won " << foot(won);
  // Above the foot an open or won flag flies its banner; a locked level has none.
  const auto bannerAgainstLand = [&](const Canvas& picture) {
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>((fy - 46) * ART_SCALE); y < (fy - 30) * ART_SCALE; ++y)
      for (int x = static_cast<int>((fx + 2) * ART_SCALE); x < (fx + 20) * ART_SCALE; ++x) {
        const Rgba p = picture.pixel(x, y), q = locked.pixel(x, y);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        ++count;
      }
    return sum / count;
  };
  EXPECT_GT(bannerAgainstLand(open), 60);
  EXPECT_GT(bannerAgainstLand(won), 60);

  // The sheet: the back, levels 1 to 5 won with their stars, 6 open, the
  // rest not yet open.
  const Canvas sheet = paintSurface(static_cast<int>(W), static_cast<int>(H), 1, [&](cairo_t* cr) {
    drawCanvas(cr, back(), 0, 0, 1.0 / ART_SCALE);
    for (std::size_t i = 0; i < 6; ++i) {
      const ArtEntry& picture = entryOf(catalogue, "LevelIcon_" + std::to_string(i + 1) + "level");
      const double x = map.flags[i].x, y = map.flags[i].y;
      drawCanvas(cr, paintArt(picture, 0), x - picture.anchorX, y - picture.anchorY, 1.0 / ART_SCALE);
      if (i < 5)
        drawCanvas(cr, paintArt(stars, 2 + static_cast<int>(i % 3)), x - stars.anchorX, y - 1 - stars.anchorY,
                   1.0 / ART_SCALE);
      else
        drawCanvas(cr, paintArt(newMark, 1), x - newMark.anchorX, y + 15 - newMark.anchorY, 1.0 / ART_SCALE);
    }
  });
  const fs::path path = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "art-campaign-map.png";
  fs::create_directories(path.parent_path());
  writeGeneratedFiles(path.parent_path(), {{path.filename().string(), "IMAGE", encodePng(sheet)}});
}

}  // namespace
}  // namespace campaign_map_art
