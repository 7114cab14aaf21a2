// The level window's previews and the ratings, as the build wrote them: the
// results' rating shows none to three marks at the frames the results screen
// stops at, the three-mark animation takes over where the rating stops and
// repeats its last frames without a jump, the level window's start buttons
// show the stars won in their frames, and every level has a preview of its
// own. Contact sheets of the previews and of the ratings are kept in the
// build's test pictures. (That each preview matches its own map's picture
// better than any other map's is held where the map pictures are drawn.)
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "tools/ArtSheet.h"
#include "tools/AtlasReader.h"
#include "tools/ViewArt.h"

namespace {

using namespace tools::atlasgen;
using atlas_reader::Picture;

struct Written {
  ArtCatalogue catalogue = view_art::artCatalogue();
  atlas_reader::Atlas statistic = view_art::writtenAtlas(catalogue, "scrstatistic");
  atlas_reader::Atlas map = view_art::writtenAtlas(catalogue, "scrmap");

  const ArtEntry& entry(const std::string& atlas, const std::string& id) const {
    for (const auto& entry : catalogue.findAtlas(atlas)->entries)
      if (entry.id == id) return entry;
    throw std::runtime_error("the catalogue has no " + id + " in " + atlas);
  }
};

const Written& written() {
  static const Written art;
  return art;
}

std::size_t frameCount(const atlas_reader::Atlas& atlas, const std::string& id) {
  return atlas.resources.at(id).frames.size();
}

int channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

// Opaque pixels of the picture within the columns [x0, x1) whose colour lies
// near `colour` (0xRRGGBB): how much of a mark of that colour shows there.
int pixelsNear(const Picture& picture, int x0, int x1, std::uint32_t colour, int tolerance = 60) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x) {
      const std::uint32_t p = picture.pixel(x, y);
      if (channel(p, 0) < 200) continue;
      const int d = std::abs(channel(p, 24) - channel(colour << 8, 24)) +
                    std::abs(channel(p, 16) - channel(colour << 8, 16)) +
                    std::abs(channel(p, 8) - channel(colour << 8, 8));
      if (d <= tolerance) ++count;
    }
  return count;
}

// The marks lit in the three thirds of a rating frame.
int marksShown(const Picture& picture, std::uint32_t colour) {
  const int third = picture.width / 3, area = third * picture.height;
  int marks = 0;
  for (int i = 0; i < 3; ++i)
    if (pixelsNear(picture, i * third, (i + 1) * third, colour) > area / 25) ++marks;
  return marks;
}

// Mean absolute difference of two pictures of one size, over colour and
// alpha, 0 to 255.
double difference(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      sum += std::abs(channel(a.pixels[i], shift) - channel(b.pixels[i], shift));
  return sum / (a.pixels.size() * 4.0);
}

TEST(RatingArt, TheMarksStandAtTheFramesTheResultsStopAt) {
  const Written& art = written();
  for (const std::string id : {"RatingAnimation", "RatingAnimationNight"}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(frameCount(art.statistic, id), 54u);
    const std::uint32_t colour = art.entry("scrstatistic", id).colour;
    // The stop frame of each rating, and the frames at which a mark starts
    // to land (its sound plays there).
    struct Stop {
      int frame, marks;
    };
    for (const Stop stop :
         {Stop{1, 0}, Stop{2, 0}, Stop{17, 1}, Stop{21, 1}, Stop{37, 2}, Stop{39, 2}, Stop{54, 3}}) {
      EXPECT_EQ(marksShown(atlas_reader::framePicture(art.statistic, id, stop.frame - 1), colour), stop.marks)
          << "frame " << stop.frame;
    }
    // A mark once landed stays: the count never falls from frame to frame.
    int before = 0;
    for (int frame = 1; frame <= 54; ++frame) {
      const int now = marksShown(atlas_reader::framePicture(art.statistic, id, frame - 1), colour);
      EXPECT_GE(now, before) << "frame " << frame;
      before = std::max(before, now);
    }
  }
}

TEST(RatingArt, TheThreeMarkAnimationTakesOverAtTheStopAndRepeatsItsLastFramesWithoutAJump) {
  const Written& art = written();
  const std::pair<std::string, std::string> pairs[] = {{"RatingAnimation", "RatingAnimationSuper"},
                                                       {"RatingAnimationNight", "RatingAnimationNightSuper"}};
  for (const auto& [rating, super] : pairs) {
    SCOPED_TRACE(super);
    ASSERT_EQ(frameCount(art.statistic, super), 80u);
    const std::uint32_t colour = art.entry("scrstatistic", super).colour;
    const Picture stopped = atlas_reader::framePicture(art.statistic, rating, 53);
    const Picture first = atlas_reader::framePicture(art.statistic, super, 0);
    EXPECT_EQ(marksShown(first, colour), 3);
    EXPECT_LT(difference(stopped, first), 12) << "the three marks jump when the animations change";
    // From 80 back to 71 the step is no larger than a step within the loop,
    // and the loop moves.
    double largestStep = 0;
    for (int frame = 71; frame < 80; ++frame) {
      largestStep =
          std::max(largestStep, difference(atlas_reader::framePicture(art.statistic, super, frame - 1),
                                           atlas_reader::framePicture(art.statistic, super, frame)));
    }
    EXPECT_GT(largestStep, 0.2);
    EXPECT_LE(difference(atlas_reader::framePicture(art.statistic, super, 79),
                         atlas_reader::framePicture(art.statistic, super, 70)),
              largestStep * 1.25);
    for (int frame = 30; frame <= 80; ++frame)
      EXPECT_EQ(marksShown(atlas_reader::framePicture(art.statistic, super, frame - 1), colour), 3) << frame;
  }
}

TEST(ModeButtonArt, EachFaceShowsTheStarsWonInItsFrame) {
  const Written& art = written();
  for (const std::string mode : {"ButtDay", "ButtNight"}) {
    for (const std::string face : {"_up", "_down", "_over", "_disabled"}) {
      const std::string id = mode + face;
      SCOPED_TRACE(id);
      ASSERT_EQ(frameCount(art.map, id), 4u);
      const Recipe& recipe = art.entry("scrmap", id).recipe;
      const std::uint32_t star = face == "_disabled" ? 0xE8E4D8u : recipe.colour("stars", 0xFFE860);
      int before = -1;
      for (int frame = 0; frame < 4; ++frame) {
        const Picture picture = atlas_reader::framePicture(art.map, id, frame);
        const int lit = pixelsNear(picture, picture.height, picture.width, star, 40);
        if (frame == 0) {
          EXPECT_LT(lit, picture.height) << "no star is won in the first frame";
        } else {
          EXPECT_GT(lit, before + picture.height)
              << "frame " << frame + 1 << " shows no more stars than the one before";
        }
        before = lit;
      }
    }
  }
}

TEST(LevelPreviewArt, EveryLevelHasAWholePreviewOfItsOwn) {
  const Written& art = written();
  ASSERT_EQ(frameCount(art.map, "LevelPreviewSetClass"), 24u);
  std::vector<Picture> previews;
  for (int level = 1; level <= 24; ++level) {
    previews.push_back(atlas_reader::framePicture(art.map, "LevelPreviewSetClass", level - 1));
    const Picture& preview = previews.back();
    // The picture fills the preview's place: opaque to its corners.
    for (const auto& [x, y] : {std::pair{0, 0},
                               {preview.width - 1, 0},
                               {0, preview.height - 1},
                               {preview.width - 1, preview.height - 1},
                               {preview.width / 2, preview.height / 2}})
      EXPECT_EQ(channel(preview.pixel(x, y), 0), 255) << "level " << level << " at " << x << "," << y;
  }
  for (std::size_t a = 0; a < previews.size(); ++a)
    for (std::size_t b = a + 1; b < previews.size(); ++b)
      EXPECT_GT(difference(previews[a], previews[b]), 3)
          << "levels " << a + 1 << " and " << b + 1 << " look alike";
}

// ---- The contact sheets ----------------------------------------------------------------

Canvas canvasOf(const Picture& picture) {
  Canvas canvas(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.pixel(x, y);
      canvas.setPixel(x, y,
                      {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                       static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
    }
  return canvas;
}

void place(cairo_t* cr, const Picture& picture, double x, double y, double scale) {
  art_sheet::drawCanvas(cr, canvasOf(picture), x, y, scale);
}

void label(cairo_t* cr, const std::string& text, double x, double y) {
  kit::drawText(cr, text, x, y, {.font = "sans", .size = 13, .fill = kit::rgb(0xE0E0E0)});
}

TEST(LevelPreviewArt, ContactSheet) {
  const Written& art = written();
  constexpr int COLUMNS = 6, CELL_W = 350, CELL_H = 312;
  const Canvas sheet = paintSurface(COLUMNS * CELL_W, 4 * CELL_H, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.18);
    cairo_paint(cr);
    for (int level = 1; level <= 24; ++level) {
      const double x = ((level - 1) % COLUMNS) * CELL_W + 5, y = ((level - 1) / COLUMNS) * CELL_H + 22;
      label(cr, "level " + std::to_string(level), x, y - 6);
      place(cr, atlas_reader::framePicture(art.map, "LevelPreviewSetClass", level - 1), x, y, 1);
    }
  });
  art_sheet::keepSheet(sheet, "art-level-previews.png");
}

TEST(RatingArt, ContactSheet) {
  const Written& art = written();
  // The rating at its stop frames and the frames where a mark lands; the
  // three-mark animation through its rise and its loop; the start buttons'
  // four frames of each face.
  const std::vector<int> ratingFrames = {1, 3, 6, 9, 12, 17, 22, 30, 37, 40, 47, 54};
  const std::vector<int> superFrames = {1, 5, 10, 15, 20, 25, 30, 50, 71, 74, 77, 80};
  constexpr double CELL_W = 200, CELL_H = 110;
  const int rows = 4 + 8;
  const Canvas sheet =
      paintSurface(static_cast<int>(CELL_W * 12), static_cast<int>(CELL_H * rows), 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.16, 0.17, 0.18);
        cairo_paint(cr);
        int row = 0;
        const auto strip = [&](const atlas_reader::Atlas& atlas, const std::string& id,
                               const std::vector<int>& frames) {
          for (std::size_t i = 0; i < frames.size(); ++i) {
            const double x = i * CELL_W + 10, y = row * CELL_H + 24;
            label(cr, id + " " + std::to_string(frames[i]), x, y - 8);
            place(cr, atlas_reader::framePicture(atlas, id, frames[i] - 1), x, y, 1);
          }
          ++row;
        };
        strip(art.statistic, "RatingAnimation", ratingFrames);
        strip(art.statistic, "RatingAnimationNight", ratingFrames);
        strip(art.statistic, "RatingAnimationSuper", superFrames);
        strip(art.statistic, "RatingAnimationNightSuper", superFrames);
        for (const std::string mode : {"ButtDay", "ButtNight"}) {
          for (const std::string face : {"_up", "_down", "_over", "_disabled"}) {
            for (int frame = 1; frame <= 4; ++frame) {
              const double x = (frame - 1) * CELL_W * 3 + 10, y = row * CELL_H + 24;
              label(cr, mode + face + " " + std::to_string(frame), x, y - 8);
              place(cr, atlas_reader::framePicture(art.map, mode + face, frame - 1), x, y, 0.5);
            }
            ++row;
          }
        }
      });
  art_sheet::keepSheet(sheet, "art-ratings.png");
}

}  // namespace
