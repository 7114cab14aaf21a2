// Contact sheets of the ground, kept in the build's test pictures for a
// look: every piece of the ground kit (tiles, Wang variants, strips, wall and
// shore corners, water, caves, forests, high ground, holy places). The checks
// hold what a look would also see: Wang tiles that share an edge colour meet
// without a seam, a wall piece shows its face on the upland side.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "atlasgen/ArtGenerator.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"
#include "atlasgen/PngWriter.h"
#include "tools/ArtSheet.h"
#include "tools/ViewArt.h"

namespace ground_sheets {

using namespace tools::atlasgen;
namespace fs = std::filesystem;
using art_sheet::drawCanvas;

const std::set<std::string> GROUND_PAINTERS = {"earth", "wang", "strip",  "cliff",      "shore",
                                               "water", "cave", "forest", "highground", "holy",
                                               "fog",   "prop", "scatter"};

void keepGroundSheet(const Canvas& sheet, const std::string& name) {
  const fs::path path = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
  fs::create_directories(path.parent_path());
  writeGeneratedFiles(path.parent_path(), {{path.filename().string(), "IMAGE", encodePng(sheet)}});
}

const ArtEntry* findEntry(const ArtCatalogue& catalogue, const std::string& atlas, const std::string& id) {
  for (const auto& spec : catalogue.atlases) {
    if (spec.name != atlas) continue;
    for (const auto& entry : spec.entries)
      if (entry.id == id) return &entry;
  }
  return nullptr;
}

// A piece of the map picture: on the map's kit, or on the mission's page.
const ArtEntry* groundEntry(const ArtCatalogue& catalogue, const std::string& id) {
  const ArtEntry* entry = findEntry(catalogue, "mapkit", id);
  return entry ? entry : findEntry(catalogue, "object", id);
}

// The mean difference per channel between column xa of a and column xb of b.
double columnDifference(const Canvas& a, int xa, const Canvas& b, int xb) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const Rgba p = a.pixel(xa, y), q = b.pixel(xb, y);
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return sum / (3.0 * a.height());
}

// The kind of ground or object an entry draws: its painter's, or the cave
// for the cave's pieces rendered from its model.
std::string groundKind(const ArtEntry& entry) {
  if (entry.recipe.painter == "render" && entry.recipe.arg(0) == "caves") return "cave";
  return std::string(entry.recipe.painter);
}

TEST(GroundContactSheets, GroundKit) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<const ArtEntry*> entries;
  for (const auto& spec : catalogue.atlases) {
    if (spec.name != "object" && spec.name != "mapkit") continue;
    for (const auto& entry : spec.entries)
      if (GROUND_PAINTERS.contains(groundKind(entry))) entries.push_back(&entry);
  }
  // Every kind of the map's ground and objects has its art.
  std::set<std::string> painters;
  for (const ArtEntry* entry : entries) painters.insert(groundKind(*entry));
  EXPECT_EQ(painters, GROUND_PAINTERS);

  constexpr int CELL = 150, COLUMNS = 12;
  const int rows = (static_cast<int>(entries.size()) + COLUMNS - 1) / COLUMNS;
  const Canvas sheet = paintSurface(COLUMNS * CELL, rows * CELL, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.18);
    cairo_paint(cr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ArtEntry& entry = *entries[i];
      const Canvas picture = paintArt(entry, entry.kind == ArtKind::Picture ? 0 : 1);
      const double cx = (i % COLUMNS) * CELL, cy = (i / COLUMNS) * CELL;
      const double scale =
          std::min(2.0, std::min((CELL - 12.0) / picture.width(), (CELL - 30.0) / picture.height()));
      drawCanvas(cr, picture, cx + (CELL - picture.width() * scale) / 2, cy + 6, scale);
      kit::drawText(cr, entry.id.substr(0, 24), cx + CELL / 2.0, cy + CELL - 8,
                    {.font = "sans", .size = 10, .fill = kit::rgb(0xE0E0E0)}, kit::Align::Centre);
    }
  });
  keepGroundSheet(sheet, "art-ground-kit.png");

  // Wang tiles: where the right edge colour of one is the left edge colour
  // of the next, the two meet as smoothly as a tile's own neighbouring
  // columns; where the colours differ they need not.
  // The map enlarges them from their corner and the next tile covers the
  // overlap: the seam lies where the enlarged tile's view ends.
  std::map<int, Canvas> grass;
  double enlarged = 1;
  for (int h = 0; h < 4; ++h) {
    const std::string id = "MapGrass_" + std::to_string(h) + "0";
    const ArtEntry* entry = groundEntry(catalogue, id);
    ASSERT_NE(entry, nullptr) << id;
    grass.emplace(h, paintArt(*entry, 0));
    enlarged = entry->recipe.number("scale", 1);
  }
  const auto rightColour = [](int h) { return ((h + 1) % 4) / 2; };
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      if (rightColour(a) != b / 2) continue;
      const Canvas& left = grass.at(a);
      const Canvas& right = grass.at(b);
      const int last = static_cast<int>(std::floor(left.width() / enlarged)) - 1;
      const double seam = columnDifference(left, last, right, 0);
      const double inside = columnDifference(left, last - 1, left, last);
      EXPECT_LT(seam, inside * 2.5 + 3) << "MapGrass_" << a << "0 meets MapGrass_" << b << "0 with a seam";
    }
  }
}

// Every wall piece, in every shape, at play size (half the page's pixels):
// along an edge with the upland above the road, an opaque face at least ten
// pixels tall hangs from the upland's brink, darker than its lit lip, and
// casts a translucent shadow below its foot; along an edge with the upland
// left of the road, a side face casts its shadow to the right; the upper
// and western edges show a lip lit brighter than the face.
TEST(GroundContactSheets, EveryWallPieceDropsAFaceWithItsShadowTowardTheViewer) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  int pieces = 0, south = 0, east = 0, lit = 0;
  for (const auto& spec : catalogue.atlases) {
    if (spec.name != "object" && spec.name != "mapkit") continue;
    for (const auto& entry : spec.entries) {
      if (entry.recipe.painter != "cliff") continue;
      SCOPED_TRACE(entry.id);
      ++pieces;
      const std::string key(entry.recipe.arg(0));
      ASSERT_EQ(key.size(), 4u);
      const Canvas piece = paintArt(entry, 0);
      const int corner = static_cast<int>(entry.anchorX * ART_SCALE);
      ASSERT_EQ(corner, static_cast<int>(entry.anchorY * ART_SCALE)) << "the corner is the anchor";
      const auto brightness = [](Rgba p) { return (p.r + p.g + p.b) / 3; };
      // Scans from the corner's row (or column) outward, away from the
      // upland, at a distance `at` from the corner along the edge.
      const auto scan = [&](bool down, int at) {
        struct Run {
          int face = 0, shadow = 0, darkest = 255, brightest = 0;
        } run;
        const int start = corner - static_cast<int>(12 * ART_SCALE);
        const int limit = down ? piece.height() : piece.width();
        int i = start;
        const auto pixel = [&](int k) {
          return down ? piece.pixel(corner + at, k) : piece.pixel(k, corner + at);
        };
        while (i < limit && pixel(i).a < 250) ++i;  // the upland above shows through
        for (; i < limit && pixel(i).a >= 250; ++i) {
          ++run.face;
          run.darkest = std::min(run.darkest, brightness(pixel(i)));
          run.brightest = std::max(run.brightest, brightness(pixel(i)));
        }
        for (; i < limit && pixel(i).a > 12 && pixel(i).a < 250 && brightness(pixel(i)) < 60; ++i)
          ++run.shadow;
        return run;
      };
      for (const int side : {-1, 1}) {
        // The horizontal edge on this side of the corner, and the vertical one.
        const char above = key[side < 0 ? 0 : 1], below = key[side < 0 ? 3 : 2];
        const char leftOf = key[side < 0 ? 0 : 3], rightOf = key[side < 0 ? 1 : 2];
        for (const int along : {8, 12}) {
          const int at = side * static_cast<int>(along * ART_SCALE);
          if (above == 'u' && below == 'r') {
            const auto run = scan(true, at);
            EXPECT_GE(run.face, 10 * ART_SCALE) << "the face's height at " << at;
            EXPECT_GE(run.shadow, 3 * ART_SCALE) << "the shadow below the face at " << at;
            EXPECT_GT(run.brightest, run.darkest + 40) << "a lit brink over a shaded face at " << at;
            ++south;
          }
          if (leftOf == 'u' && rightOf == 'r') {
            const auto run = scan(false, at);
            EXPECT_GE(run.face, 3 * ART_SCALE) << "the side face at " << at;
            // Below a corner where a lower face runs off to the right, the
            // side face stands in front of it: its shadow falls on that face.
            const bool lowerFaceBeside = side > 0 && key[1] == 'u' && key[2] == 'r';
            if (!lowerFaceBeside) {
              EXPECT_GE(run.shadow, 2 * ART_SCALE) << "the side face's shadow at " << at;
            }
            ++east;
          }
          if ((above == 'r' && below == 'u') || (leftOf == 'r' && rightOf == 'u')) {
            // The lit lip: the brightest of the rim stands out of the bank.
            const bool horizontal = above == 'r' && below == 'u';
            int brightest = 0, count = 0;
            for (int k = 0; k < piece.height() && k < piece.width(); ++k) {
              const Rgba p = horizontal ? piece.pixel(corner + at, k) : piece.pixel(k, corner + at);
              if (p.a < 250) continue;
              brightest = std::max(brightest, brightness(p));
              ++count;
            }
            EXPECT_GE(count, 2 * ART_SCALE) << "a bank at " << at;
            EXPECT_GT(brightest, 150) << "a lit lip at " << at;
            ++lit;
          }
        }
      }
    }
  }
  EXPECT_EQ(pieces, 14 * 3) << "fourteen pieces in three shapes";
  EXPECT_GT(south, 0);
  EXPECT_GT(east, 0);
  EXPECT_GT(lit, 0);
}

// The strips between grass and snow, the two kinds furthest apart in light:
// in every shape the border between them is crisp (the step from one kind
// to the other takes at most one pixel at play size, and the seam's shade
// one more) and wanders at least eight pixels off the tile line, and the
// shapes differ from one another.
TEST(GroundContactSheets, StripsAreCrispWanderingAndComeInThreeShapes) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<std::vector<double>> borders;
  for (const char* const id :
       {"MapStripVerticalGreenBlue", "MapStripVerticalGreenBlue_1", "MapStripVerticalGreenBlue_2"}) {
    SCOPED_TRACE(id);
    const ArtEntry* entry = groundEntry(catalogue, id);
    ASSERT_NE(entry, nullptr);
    const Canvas strip = paintArt(*entry, 0);
    const int line = static_cast<int>(entry->anchorX * ART_SCALE);
    std::vector<double> border;
    int wide = 0;
    double furthest = 0;
    for (int y = 0; y < strip.height(); ++y) {
      // Grass left, snow right: the first bright pixel is the snow's edge.
      const auto lum = [&](int x) {
        const Rgba p = strip.pixel(x, y);
        return p.a < 250 ? -1 : (p.r + p.g + p.b) / 3;
      };
      int edge = -1;
      for (int x = 1; x < strip.width(); ++x)
        if (lum(x) > 170 && lum(x - 1) >= 0) {
          edge = x;
          break;
        }
      if (edge < 0) continue;
      // Pixels between the grass's light and the snow's, before the edge.
      int between = 0;
      for (int x = edge - 1; x > 0 && lum(x) > 120 && lum(x) <= 170; --x) ++between;
      wide += between > static_cast<int>(ART_SCALE) + 1 ? 1 : 0;
      border.push_back((edge - line) / double(ART_SCALE));
      furthest = std::max(furthest, std::abs(border.back()));
    }
    EXPECT_GE(border.size(), static_cast<std::size_t>(strip.height() / 2)) << "the border is found";
    EXPECT_LE(wide, strip.height() / 20) << "rows where the border is blurred over more than a pixel";
    EXPECT_GE(furthest, 8) << "how far the border wanders off the tile line";
    borders.push_back(border);
  }
  for (std::size_t a = 0; a < borders.size(); ++a)
    for (std::size_t b = a + 1; b < borders.size(); ++b) {
      double apart = 0;
      for (std::size_t i = 0; i < std::min(borders[a].size(), borders[b].size()); ++i)
        apart = std::max(apart, std::abs(borders[a][i] - borders[b][i]));
      EXPECT_GE(apart, 6) << "shapes " << a << " and " << b << " are alike";
    }
}

// The water's edges: a shore piece lays sand on the land beside the water
// (warm, opaque) under a waterline, its foam moves from frame to frame, and a
// lone corner of water is rounded: the ground just inside the corner is the
// shore's sand, not water.
TEST(GroundContactSheets, ShoresHaveSandMovingFoamAndRoundedCorners) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const auto warm = [](Rgba p) { return p.a == 255 && p.r > p.b + 20 && p.g > p.b; };
  const auto wet = [](Rgba p) { return p.a > 200 && p.b > p.r + 10; };
  for (const char* const id : {"MapPitSideSouth", "MapPitSideSouth_1", "MapPitSideSouth_2"}) {
    SCOPED_TRACE(id);
    const ArtEntry* entry = groundEntry(catalogue, id);
    ASSERT_NE(entry, nullptr);
    ASSERT_GE(entry->frames, 2);
    const Canvas first = paintArt(*entry, 1), second = paintArt(*entry, 2);
    // Water above the corner's row, land below: down each column, water,
    // then sand.
    int sandy = 0, watery = 0;
    for (int x = 4; x < first.width() - 4; x += 4) {
      bool water = false, sand = false;
      for (int y = 0; y < first.height(); ++y) {
        water = water || wet(first.pixel(x, y));
        sand = sand || (water && warm(first.pixel(x, y)));
      }
      watery += water;
      sandy += sand;
    }
    EXPECT_GE(watery * 4, (first.width() / 4 - 2) * 3) << "shallow water along the line";
    EXPECT_GE(sandy * 4, (first.width() / 4 - 2) * 3) << "sand below the water";
    double moved = 0;
    for (int y = 0; y < first.height(); ++y)
      for (int x = 0; x < first.width(); ++x) {
        const Rgba p = first.pixel(x, y), q = second.pixel(x, y);
        moved += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      }
    EXPECT_GT(moved / (first.width() * first.height()), 1.0) << "the foam stands still";
  }
  for (const char* const id : {"MapPitOutsideSe", "MapPitOutsideSe_1", "MapPitOutsideSe_2"}) {
    SCOPED_TRACE(id);
    const ArtEntry* entry = groundEntry(catalogue, id);
    ASSERT_NE(entry, nullptr);
    const Canvas corner = paintArt(*entry, 1);
    // The water is the upper-left quadrant; two units inside its corner lies sand.
    const int c = static_cast<int>(entry->anchorX * ART_SCALE) - 2 * static_cast<int>(ART_SCALE);
    EXPECT_TRUE(warm(corner.pixel(c, c))) << "the water's corner is not rounded";
  }
}

// The fog strips stand in a column beside the map and loop over their
// frames: a strip's bottom row meets the next strip's top row, its last
// frame leads back into its first, and the mist thickens away from the map.
TEST(GroundContactSheets, FogStripsMeetWithoutSeamsAndThickenAwayFromTheMap) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const ArtEntry* fog = findEntry(catalogue, "object", "fog");
  ASSERT_NE(fog, nullptr);
  const auto rowDifference = [](const Canvas& a, int ya, const Canvas& b, int yb) {
    double sum = 0;
    for (int x = 0; x < a.width(); ++x) {
      const Rgba p = a.pixel(x, ya), q = b.pixel(x, yb);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
    }
    return sum / (4.0 * a.width());
  };
  const Canvas first = paintArt(*fog, 1);
  const int last = first.height() - 1;
  EXPECT_LT(rowDifference(first, last, first, 0), 3.0) << "the strips of a column meet at a seam";
  EXPECT_LT(rowDifference(first, 1, first, 0), 3.0);
  // Frames differ (the wisps roll) and the last one comes back to the first.
  const Canvas second = paintArt(*fog, 2);
  EXPECT_GT(rowDifference(first, first.height() / 2, second, first.height() / 2), 1.0);
  const Canvas lastFrame = paintArt(*fog, fog->frames);
  double loop = 0, step = 0;
  for (int y = 0; y < first.height(); y += 4) {
    loop += rowDifference(lastFrame, y, first, y);
    step += rowDifference(first, y, second, y);
  }
  EXPECT_LE(loop, step * 1.1) << "the last frame jumps back to the first";
  const int y = first.height() / 3;
  EXPECT_LT(first.pixel(1, y).a, 16) << "the mist covers the map's edge";
  EXPECT_GT(first.pixel(first.width() - 2, y).a, 200) << "the mist leaves the dark beyond the map open";
}

}  // namespace ground_sheets
