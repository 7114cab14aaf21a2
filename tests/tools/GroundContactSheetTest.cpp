// Contact sheets of the ground and the campaign map, kept in the build's test
// pictures for a look: every piece of the ground kit (tiles, Wang variants,
// strips, wall and shore corners, water, caves, forests, high ground, holy
// places), and the campaign map's back with its flags and stars where the
// layout puts them. The checks hold what a look would also see: Wang tiles
// that share an edge colour meet without a seam, a wall piece shows its face
// on the upland side, the road runs under every flag.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

const std::set<std::string> GROUND_PAINTERS = {"earth",  "wang",       "strip", "cliff", "shore", "water",
                                               "cave",   "forest",     "highground", "holy", "fog", "prop",
                                               "scatter"};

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

// The mean difference per channel between column xa of a and column xb of b.
double columnDifference(const Canvas& a, int xa, const Canvas& b, int xb) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const Rgba p = a.pixel(xa, y), q = b.pixel(xb, y);
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return sum / (3.0 * a.height());
}

TEST(GroundContactSheets, GroundKit) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<const ArtEntry*> entries;
  for (const auto& spec : catalogue.atlases) {
    if (spec.name != "object") continue;
    for (const auto& entry : spec.entries)
      if (GROUND_PAINTERS.contains(entry.recipe.painter)) entries.push_back(&entry);
  }
  // Every kind of the map's ground and objects has its art.
  std::set<std::string> painters;
  for (const ArtEntry* entry : entries) painters.insert(entry->recipe.painter);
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
      const double scale = std::min(2.0, std::min((CELL - 12.0) / picture.width(), (CELL - 30.0) / picture.height()));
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
    const ArtEntry* entry = findEntry(catalogue, "object", id);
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

  // The south wall piece shows a face on the upland side of its corner
  // (opaque, mostly darker than the lit grass) across the row a little above
  // the grid line, where the wandering edge may lie, and leaves the low
  // ground at its foot mostly clear.
  const ArtEntry* wall = findEntry(catalogue, "object", "MapWallSideSouth");
  ASSERT_NE(wall, nullptr);
  const Canvas piece = paintArt(*wall, 0);
  int opaque = 0, dark = 0, clear = 0;
  for (int x = 0; x < piece.width(); ++x) {
    const Rgba face = piece.pixel(x, piece.height() / 2 - 6);
    opaque += face.a == 255;
    dark += face.a == 255 && face.r + face.g + face.b < 3 * 120;
    clear += piece.pixel(x, piece.height() - 2).a < 40;
  }
  EXPECT_EQ(opaque, piece.width());
  EXPECT_GE(dark * 4, piece.width() * 3);
  EXPECT_GE(clear * 4, piece.width() * 3);
}

TEST(GroundContactSheets, CampaignMap) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const ArtEntry* back = findEntry(catalogue, "scrmapback", "MapBackClassIPad");
  const ArtEntry* star = findEntry(catalogue, "scrmap", "LevelIconDayStar");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(star, nullptr);
  // The flags of the iPad layout.
  std::ifstream in(VELTMARK_LAYOUT_DIR "/ScrMap.json");
  const std::string layout(std::istreambuf_iterator<char>(in), {});
  const std::size_t flagsAt = layout.find("\"flags\"", layout.find("\"iPad\""));
  const std::string list = layout.substr(flagsAt, layout.find(']', flagsAt) - flagsAt);
  std::vector<std::pair<double, double>> flags;
  for (std::size_t at = list.find("\"x\""); at != std::string::npos; at = list.find("\"x\"", at + 1)) {
    const double x = std::stod(list.substr(list.find(':', at) + 1));
    const std::size_t yAt = list.find("\"y\"", at);
    flags.emplace_back(x, std::stod(list.substr(list.find(':', yAt) + 1)));
  }
  ASSERT_EQ(flags.size(), 24u);

  const Canvas map = paintArt(*back, 0);
  // Under each flag the road's trodden clearing, a light earth colour.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const Rgba p = map.pixel(static_cast<int>(flags[i].first * ART_SCALE), static_cast<int>(flags[i].second * ART_SCALE));
    EXPECT_NEAR(p.r, 0xC8, 30) << "flag " << i + 1;
    EXPECT_NEAR(p.g, 0xAC, 30) << "flag " << i + 1;
    EXPECT_NEAR(p.b, 0x78, 40) << "flag " << i + 1;
  }
  // The sheet: the back at design size, each flag on its point, its stars below.
  const Canvas sheet = paintSurface(back->width, back->height, 1, [&](cairo_t* cr) {
    drawCanvas(cr, map, 0, 0, 1.0 / ART_SCALE);
    for (std::size_t i = 0; i < flags.size(); ++i) {
      const ArtEntry* flag = findEntry(catalogue, "scrmap", "LevelIcon_" + std::to_string(i + 1) + "level");
      ASSERT_NE(flag, nullptr);
      const Canvas picture = paintArt(*flag, 0);
      drawCanvas(cr, picture, flags[i].first - flag->anchorX, flags[i].second - flag->anchorY, 1.0 / ART_SCALE);
      const Canvas stars = paintArt(*star, static_cast<int>(i % 4) + 1);
      drawCanvas(cr, stars, flags[i].first - star->anchorX, flags[i].second + 4 - star->anchorY, 1.0 / ART_SCALE);
    }
  });
  keepGroundSheet(sheet, "art-campaign-map.png");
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
