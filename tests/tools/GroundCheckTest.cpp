// The ground of every shipped map as the game draws it (the map picture of
// the level on the 1024 x 768 stage): a place, not a grid. Per map it
// measures and prints
//   - the share of flat 32 x 32 blocks (luminance spread below 3),
//   - the open water's likeness to itself one and two tiles on (a water
//     tile that repeats every tile is alike at 32 and 64 picture pixels),
//   - the longest straight seam along a grid line between two ground kinds,
//     in tiles (a run of tile edges where the picture steps right on the
//     grid line, row after row),
//   - the borders' likeness to themselves one and two tiles on (a border
//     drawn with the same piece at every tile is alike at 32 and 64 picture
//     pixels along it),
//   - the holy ground's likeness to itself one tile on (a holy place drawn
//     as the same disc on every tile is),
// and holds each map to its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/capture/MapPicture.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/MapTileType.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace {

constexpr double FLAT_SPREAD = 3;  // luminance standard deviation of a flat block
constexpr double MOST_FLAT_SHARE = 0.10;
// Set from the water of the first build, whose 32-pixel tile repeated
// visibly: it was alike at 0.87 to 1.00 over one and two tiles.
constexpr double MOST_WATER_LIKENESS = 0.5;
constexpr int LONGEST_SEAM = 3;  // tiles
// Water nearer than this to its shore (picture pixels) is the shore's.
constexpr double SHORE_BAND = 10;
// Fewest pairs of water pixels for a likeness worth the name.
constexpr long FEWEST_WATER_PAIRS = 2000;
// Borders: one piece repeated at every tile is alike at over 0.8 (the
// measures' own check below), a border that wanders freely far less.
constexpr double MOST_BORDER_LIKENESS = 0.5;
constexpr long FEWEST_BORDER_PAIRS = 200;
// Holy ground: the same for a disc repeated on every holy tile.
constexpr double MOST_HOLY_LIKENESS = 0.5;
constexpr long FEWEST_HOLY_PAIRS = 2000;
// Rock and snow: the same for a texture every tile of a field shares.
constexpr double MOST_UPLAND_LIKENESS = 0.3;
constexpr long FEWEST_UPLAND_PAIRS = 2000;

double luminance(std::uint32_t argb) {
  const double r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// The kind of ground a tile shows: the upland kinds, water, and the low
// ground (the road and whatever else lies on it).
char kindOf(const veltmark::tdengine::map::MapTile* tile) {
  if (tile == nullptr || !tile->basisType) return 'v';
  const std::string& id = tile->basisType->id;
  if (id == "grass") return 'g';
  if (id == "rock") return 'k';
  if (id == "snow") return 's';
  if (id == "hole") return 'w';
  return 'r';
}

struct Figures {
  int level = 0;
  double flatShare = 0;
  long waterPairs = 0;
  double likeness32 = 0;
  double likeness64 = 0;
  int seam = 0;
  long borderPairs = 0;
  double border32 = 0;
  double border64 = 0;
  long holyPairs = 0;
  double holy32 = 0;
  double grass32 = 0;
  long rockPairs = 0;
  double rock32 = 0;
  long snowPairs = 0;
  double snow32 = 0;
};

// The picture's luminance, the map's kinds and the conversions, for one level.
struct Picture {
  int width = 0, height = 0;
  std::vector<double> lum;
  int cols = 0, rows = 0;
  std::vector<char> kinds;
  std::vector<bool> covered;         // tiles under a map object (caves, forests, buildings) and beside them
  std::vector<bool> holy;            // tiles of a holy place
  std::vector<bool> blocked;         // tiles under a map object other than a holy place, and beside them
  double x0 = 0, y0 = 0, scale = 1;  // screen = x0 + picture * scale

  double at(int x, int y) const { return lum[static_cast<std::size_t>(y * width + x)]; }
  char kind(int c, int r) const {
    return c < 0 || r < 0 || c >= cols || r >= rows ? 'v' : kinds[static_cast<std::size_t>(r * cols + c)];
  }
  bool under(int c, int r) const {
    return c < 0 || r < 0 || c >= cols || r >= rows || covered[static_cast<std::size_t>(r * cols + c)];
  }
  bool flag(const std::vector<bool>& tiles, int c, int r) const {
    return c >= 0 && r >= 0 && c < cols && r < rows && !tiles.empty() &&
           tiles[static_cast<std::size_t>(r * cols + c)];
  }
};

double flatShare(const Picture& p) {
  const int left = static_cast<int>(std::ceil(p.x0)), top = static_cast<int>(std::ceil(p.y0));
  const int right = std::min(p.width, static_cast<int>(p.x0 + p.cols * 32 * p.scale));
  const int bottom = std::min(p.height, static_cast<int>(p.y0 + p.rows * 32 * p.scale));
  int blocks = 0, flat = 0;
  for (int by = top; by + 32 <= bottom; by += 32) {
    for (int bx = left; bx + 32 <= right; bx += 32) {
      double sum = 0, squares = 0;
      for (int y = by; y < by + 32; ++y)
        for (int x = bx; x < bx + 32; ++x) {
          sum += p.at(x, y);
          squares += p.at(x, y) * p.at(x, y);
        }
      const double mean = sum / 1024;
      ++blocks;
      if (std::sqrt(std::max(0.0, squares / 1024 - mean * mean)) < FLAT_SPREAD) ++flat;
    }
  }
  return blocks > 0 ? double(flat) / blocks : 1;
}

// Whether the screen pixel shows open water away from every shore.
bool openWater(const Picture& p, int x, int y) {
  const double px = (x + 0.5 - p.x0) / p.scale, py = (y + 0.5 - p.y0) / p.scale;
  const int c = static_cast<int>(std::floor(px / 32)), r = static_cast<int>(std::floor(py / 32));
  if (p.kind(c, r) != 'w' || p.under(c, r)) return false;
  const double ox = px - c * 32, oy = py - r * 32;
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr) {
      if (p.kind(c + dc, r + dr) == 'w') continue;
      const double gapX = dc < 0 ? ox : dc > 0 ? 32 - ox : 0;
      const double gapY = dr < 0 ? oy : dr > 0 ? 32 - oy : 0;
      if (std::hypot(gapX, gapY) < SHORE_BAND) return false;
    }
  return true;
}

// Whether the screen pixel shows holy ground away from its edge, from the
// stone and anything else standing on it, and from the borders between
// kinds of ground (whose pieces have their own textures).
bool innerHoly(const Picture& p, int x, int y) {
  const double px = (x + 0.5 - p.x0) / p.scale, py = (y + 0.5 - p.y0) / p.scale;
  const int c = static_cast<int>(std::floor(px / 32)), r = static_cast<int>(std::floor(py / 32));
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if (!p.flag(p.holy, c + dc, r + dr) || p.kind(c + dc, r + dr) != p.kind(c, r)) return false;
  return !p.flag(p.blocked, c, r);
}

// Whether the screen pixel shows open upland of one kind away from its edges
// and from every object. The grass's likeness to itself is the one with
// which the holy ground's is compared; a kind whose tiles repeat a texture
// every tile is alike at 32 picture pixels.
template <char KIND>
bool innerUpland(const Picture& p, int x, int y) {
  const double px = (x + 0.5 - p.x0) / p.scale, py = (y + 0.5 - p.y0) / p.scale;
  const int c = static_cast<int>(std::floor(px / 32)), r = static_cast<int>(std::floor(py / 32));
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if (p.kind(c + dc, r + dr) != KIND || p.under(c + dc, r + dr)) return false;
  return true;
}

// The correlation of a set of pairs of values.
struct Correlation {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  long n = 0;
  void add(double a, double b) {
    sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
    ++n;
  }
  double value() const {
    if (n == 0) return 0;
    const double cov = sab / n - (sa / n) * (sb / n);
    const double va = saa / n - (sa / n) * (sa / n), vb = sbb / n - (sb / n) * (sb / n);
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 1;
  }
};

// The correlation of the luminance of the pixels `within` with itself `lag`
// picture pixels to the right and below.
template <class Within>
double likeness(const Picture& p, double lag, long& pairs, Within within) {
  const int step = static_cast<int>(std::lround(lag * p.scale));
  Correlation corr;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (!within(p, x, y)) continue;
      for (const auto& [dx, dy] : {std::pair{step, 0}, std::pair{0, step}}) {
        if (x + dx >= p.width || y + dy >= p.height || !within(p, x + dx, y + dy)) continue;
        corr.add(p.at(x, y), p.at(x + dx, y + dy));
      }
    }
  pairs = corr.n;
  return corr.value();
}

double likeness(const Picture& p, double lag, long& pairs) { return likeness(p, lag, pairs, openWater); }

// The borders along the grid lines: every run of four tiles or more where
// the same two kinds meet on the same sides of a line, none of them under an
// object. Along each, the mean luminance across the border (a band a tile
// wide about the line, reaching further to the low side where the walls
// drop) is a profile; its likeness to itself `lag` picture pixels on, over
// all runs, each less its own mean. A border drawn with one piece at every
// tile repeats its profile every tile.
double borderLikeness(const Picture& p, double lag, long& pairs) {
  Correlation corr;
  const int step = static_cast<int>(std::lround(lag * p.scale));
  const auto profileAt = [&](bool vertical, int line, int along) {
    double sum = 0;
    int n = 0;
    for (int k = -static_cast<int>(14 * p.scale); k <= static_cast<int>(20 * p.scale); ++k) {
      const int x = vertical ? line + k : along, y = vertical ? along : line + k;
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      sum += p.at(x, y);
      ++n;
    }
    return n > 0 ? sum / n : 0;
  };
  const auto runs = [&](bool vertical) {
    const int lines = vertical ? p.cols : p.rows, length = vertical ? p.rows : p.cols;
    for (int l = 1; l < lines; ++l) {
      int start = 0;
      for (int i = 0; i <= length; ++i) {
        const auto pairAt = [&](int k) {
          const int c0 = vertical ? l - 1 : k, r0 = vertical ? k : l - 1, c1 = vertical ? l : k,
                    r1 = vertical ? k : l;
          if (k >= length || p.under(c0, r0) || p.under(c1, r1) || p.kind(c0, r0) == p.kind(c1, r1))
            return std::string();
          return std::string{p.kind(c0, r0), p.kind(c1, r1)};
        };
        if (i < length && !pairAt(i).empty() && pairAt(i) == pairAt(start)) continue;
        if (i - start >= 4 && !pairAt(start).empty()) {
          const double origin = vertical ? p.x0 + l * 32 * p.scale : p.y0 + l * 32 * p.scale;
          const double from = (vertical ? p.y0 : p.x0) + start * 32 * p.scale,
                       to = from + (i - start) * 32 * p.scale;
          const int line = static_cast<int>(std::lround(origin));
          // The profile less its run's mean: the runs' differences in light
          // are not a repeat.
          std::vector<double> profile;
          for (int a = static_cast<int>(std::ceil(from)); a < to; ++a)
            profile.push_back(profileAt(vertical, line, a));
          double mean = 0;
          for (const double v : profile) mean += v / static_cast<double>(profile.size());
          for (std::size_t a = 0; a + static_cast<std::size_t>(step) < profile.size(); ++a)
            corr.add(profile[a] - mean, profile[a + static_cast<std::size_t>(step)] - mean);
        }
        start = i;
      }
    }
  };
  runs(true);
  runs(false);
  pairs = corr.n;
  return corr.value();
}

// Whether the picture steps right on the grid line across this screen
// row (vertical line at screen x) or column (horizontal line at screen y).
bool stepOnLine(const Picture& p, int line, int along, bool vertical) {
  const auto lum = [&](int across) { return vertical ? p.at(across, along) : p.at(along, across); };
  const int size = vertical ? p.width : p.height;
  if (line - 5 < 0 || line + 5 >= size) return false;
  const double onLine = std::abs(lum(line + 1) - lum(line - 1));
  const double before = std::abs(lum(line - 3) - lum(line - 5)),
               after = std::abs(lum(line + 5) - lum(line + 3));
  return onLine >= 12 && onLine > 1.8 * std::max(before, after);
}

// Whether the edge of two tiles is a straight seam: the step sits on the
// grid line in three quarters of its rows.
bool straightEdge(const Picture& p, int c, int r, bool vertical) {
  const double lineX = p.x0 + c * 32 * p.scale, lineY = p.y0 + r * 32 * p.scale;
  const int line = static_cast<int>(std::lround(vertical ? lineX : lineY));
  const double start = (vertical ? lineY : lineX) + 3, end = start + 32 * p.scale - 6;
  int rows = 0, stepped = 0;
  for (int along = static_cast<int>(std::ceil(start)); along < end; ++along) {
    if (along < 0 || along >= (vertical ? p.height : p.width)) continue;
    ++rows;
    if (stepOnLine(p, line, along, vertical)) ++stepped;
  }
  return rows > 0 && stepped * 4 >= rows * 3;
}

// The longest run of straight edges between two kinds along one grid line.
int longestSeam(const Picture& p) {
  int longest = 0;
  // Vertical lines: between columns c - 1 and c, run down the rows.
  for (int c = 1; c < p.cols; ++c) {
    int run = 0;
    for (int r = 0; r < p.rows; ++r) {
      const bool edge = p.kind(c - 1, r) != p.kind(c, r) && !p.under(c - 1, r) && !p.under(c, r);
      run = edge && straightEdge(p, c, r, true) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  for (int r = 1; r < p.rows; ++r) {
    int run = 0;
    for (int c = 0; c < p.cols; ++c) {
      const bool edge = p.kind(c, r - 1) != p.kind(c, r) && !p.under(c, r - 1) && !p.under(c, r);
      run = edge && straightEdge(p, c, r, false) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

class GroundCheck : public ::testing::Test, protected map_picture::MapPictureScene {
 protected:
  void SetUp() override { ASSERT_TRUE(openScene()); }
  void TearDown() override { closeScene(); }

  Picture picture(int level) {
    const auto frame = drawMap(level);
    Picture p;
    p.width = frame->width();
    p.height = frame->height();
    for (const std::uint32_t argb : frame->pixels()) p.lum.push_back(luminance(argb));
    const auto& map = *mission->get_map();
    p.cols = map.get_bounds().cols;
    p.rows = map.get_bounds().rows;
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.cols; ++c) p.kinds.push_back(kindOf(map.getTile(c, r).get()));
    p.covered.assign(p.kinds.size(), false);
    p.holy.assign(p.kinds.size(), false);
    p.blocked.assign(p.kinds.size(), false);
    for (const auto& object : map.objects) {
      const bool holy = object->def->id == "holyPlace";
      if (holy && object->col >= 0 && object->row >= 0 && object->col < p.cols && object->row < p.rows)
        p.holy[static_cast<std::size_t>(object->row * p.cols + object->col)] = true;
      for (int c = object->col - 1; c <= object->col + object->def->width; ++c)
        for (int r = object->row - 1; r <= object->row + object->def->height; ++r)
          if (c >= 0 && r >= 0 && c < p.cols && r < p.rows) {
            p.covered[static_cast<std::size_t>(r * p.cols + c)] = true;
            if (!holy) p.blocked[static_cast<std::size_t>(r * p.cols + c)] = true;
          }
    }
    p.x0 = mapView->getScreenX(0);
    p.y0 = mapView->getScreenY(0);
    p.scale = mapView->getScreenX(1000) / 1000 - p.x0 / 1000;
    closeMission();
    return p;
  }
};

TEST_F(GroundCheck, EveryMapIsAPlaceNotAGrid) {
  const std::vector<int> levels = map_picture::shippedMaps();
  ASSERT_EQ(levels.size(), 24u);
  std::vector<Figures> table;
  for (const int level : levels) {
    const Picture p = picture(level);
    ASSERT_GT(p.scale, 0.5) << "level " << level;
    Figures f;
    f.level = level;
    f.flatShare = flatShare(p);
    long pairs64 = 0;
    f.likeness32 = likeness(p, 32, f.waterPairs);
    f.likeness64 = likeness(p, 64, pairs64);
    f.waterPairs = std::min(f.waterPairs, pairs64);
    f.seam = longestSeam(p);
    long borderPairs64 = 0;
    f.border32 = borderLikeness(p, 32, f.borderPairs);
    f.border64 = borderLikeness(p, 64, borderPairs64);
    f.borderPairs = std::min(f.borderPairs, borderPairs64);
    f.holy32 = likeness(p, 32, f.holyPairs, innerHoly);
    long grassPairs = 0;
    f.grass32 = likeness(p, 32, grassPairs, innerUpland<'g'>);
    f.rock32 = likeness(p, 32, f.rockPairs, innerUpland<'k'>);
    f.snow32 = likeness(p, 32, f.snowPairs, innerUpland<'s'>);
    table.push_back(f);
  }
  std::printf(
      "level  flat blocks  water pairs  water alike at 32  at 64  longest straight seam (tiles)  border "
      "pairs  "
      "border alike at 32  at 64  holy pairs  holy alike at 32  grass alike at 32  rock pairs  rock alike at "
      "32  snow pairs  snow alike at 32\n");
  int measuredWater = 0, measuredBorders = 0, measuredHoly = 0, measuredUpland = 0;
  for (const Figures& f : table) {
    std::printf(
        "%5d  %10.1f%%  %11ld  %17.2f  %5.2f  %30d  %12ld  %18.2f  %5.2f  %10ld  %16.2f  %17.2f  %10ld  "
        "%16.2f  "
        "%10ld  %16.2f\n",
        f.level, f.flatShare * 100, f.waterPairs, f.likeness32, f.likeness64, f.seam, f.borderPairs,
        f.border32, f.border64, f.holyPairs, f.holy32, f.grass32, f.rockPairs, f.rock32, f.snowPairs,
        f.snow32);
    for (const auto& [kind, pairs, alike] :
         {std::tuple{"rock", f.rockPairs, f.rock32}, std::tuple{"snow", f.snowPairs, f.snow32}}) {
      if (pairs < FEWEST_UPLAND_PAIRS) continue;
      ++measuredUpland;
      EXPECT_LT(alike, MOST_UPLAND_LIKENESS)
          << "level " << f.level << ": the " << kind << " repeats every tile";
    }
    if (f.borderPairs >= FEWEST_BORDER_PAIRS) {
      ++measuredBorders;
      EXPECT_LT(f.border32, MOST_BORDER_LIKENESS) << "level " << f.level << ": the borders repeat every tile";
      EXPECT_LT(f.border64, MOST_BORDER_LIKENESS)
          << "level " << f.level << ": the borders repeat every two tiles";
    }
    if (f.holyPairs >= FEWEST_HOLY_PAIRS) {
      ++measuredHoly;
      EXPECT_LT(f.holy32, MOST_HOLY_LIKENESS)
          << "level " << f.level << ": the holy ground repeats every tile";
    }
    EXPECT_LE(f.flatShare, MOST_FLAT_SHARE) << "level " << f.level << ": too many flat blocks";
    EXPECT_LE(f.seam, LONGEST_SEAM) << "level " << f.level << ": a straight seam between two ground kinds";
    if (f.waterPairs < FEWEST_WATER_PAIRS) continue;
    ++measuredWater;
    EXPECT_LT(f.likeness32, MOST_WATER_LIKENESS) << "level " << f.level << ": the water repeats every tile";
    EXPECT_LT(f.likeness64, MOST_WATER_LIKENESS)
        << "level " << f.level << ": the water repeats every two tiles";
  }
  // Most maps hold open water wide enough to measure; a check that finds
  // none no longer measures anything. The same for long borders and for
  // holy places (the stones of the later chapters).
  EXPECT_GE(measuredWater, 8);
  EXPECT_GE(measuredBorders, 12);
  EXPECT_GE(measuredHoly, 1);
  EXPECT_GE(measuredUpland, 12);
}

}  // namespace

// The measures themselves, on pictures made for them: a straight seam, a
// wandering one, water that repeats every tile and water that does not, a
// flat ground and a textured one. A measure that cannot tell these apart
// would pass any map.
namespace {

// Eight by eight tiles at one screen pixel per picture pixel: the left four
// columns grass, the right four road, or all water; `lum` paints each pixel.
template <class Paint>
Picture synthetic(char left, char right, Paint lum) {
  Picture p;
  p.cols = p.rows = 8;
  p.width = p.height = 8 * 32;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) p.kinds.push_back(c < 4 ? left : right);
  p.covered.assign(p.kinds.size(), false);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.lum.push_back(lum(x, y));
  return p;
}

// A texture without a period: a hash of the pixel.
double grain(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return (h & 0xFF) / 255.0 * 8;
}

TEST(GroundCheckMeasures, TellAPlaceFromAGrid) {
  const Picture straight =
      synthetic('g', 'r', [](int x, int y) { return (x < 128 ? 80 : 150) + grain(x, y); });
  EXPECT_EQ(longestSeam(straight), 8);
  const Picture wandering = synthetic('g', 'r', [](int x, int y) {
    const double edge = 128 + 9 * std::sin(y * 0.35) + 5 * std::sin(y * 0.11 + 1);
    return (x < edge ? 80 : 150) + grain(x, y);
  });
  EXPECT_LE(longestSeam(wandering), 1);

  long pairs = 0;
  const Picture tiled = synthetic('w', 'w', [](int x, int y) { return 40 + grain(x % 32, y % 32) * 3; });
  EXPECT_GT(likeness(tiled, 32, pairs), 0.9);
  EXPECT_GT(pairs, FEWEST_WATER_PAIRS);
  EXPECT_GT(likeness(tiled, 64, pairs), 0.9);
  const Picture open = synthetic('w', 'w', [](int x, int y) { return 40 + grain(x, y) * 3; });
  EXPECT_LT(std::abs(likeness(open, 32, pairs)), 0.2);

  // A border that repeats its piece every tile, and one that wanders
  // without a period: here the grass meets the road on a vertical line.
  const Picture pieced = synthetic('g', 'r', [](int x, int y) {
    const double edge = 128 + 8 * std::sin((y % 32) * 0.2);
    return (x < edge ? 80 : 150) + grain(x, y);
  });
  EXPECT_GT(borderLikeness(pieced, 32, pairs), 0.8);
  EXPECT_GT(pairs, FEWEST_BORDER_PAIRS);
  const Picture free = synthetic('g', 'r', [](int x, int y) {
    const double edge = 128 + 7 * std::sin(y * 0.071) + 4 * std::sin(y * 0.23 + 1);
    return (x < edge ? 80 : 150) + grain(x, y);
  });
  EXPECT_LT(borderLikeness(free, 32, pairs), MOST_BORDER_LIKENESS);

  // Holy ground: a disc on every tile, and glow with scattered runes.
  const auto holy = [](Picture p) {
    p.holy.assign(p.kinds.size(), true);
    p.blocked.assign(p.kinds.size(), false);
    return p;
  };
  const Picture discs = holy(synthetic('g', 'g', [](int x, int y) {
    return 80 + grain(x, y) + (std::hypot(x % 32 - 16, y % 32 - 16) < 10 ? 60 : 0);
  }));
  EXPECT_GT(likeness(discs, 32, pairs, innerHoly), 0.8);
  EXPECT_GT(pairs, FEWEST_HOLY_PAIRS);
  const Picture runes = holy(synthetic('g', 'g', [](int x, int y) { return 100 + grain(x / 3, y / 3) * 3; }));
  EXPECT_LT(likeness(runes, 32, pairs, innerHoly), MOST_HOLY_LIKENESS);

  EXPECT_EQ(flatShare(synthetic('g', 'g', [](int, int) { return 90.0; })), 1.0);
  EXPECT_EQ(flatShare(synthetic('g', 'g', [](int x, int y) { return 90 + grain(x, y) * 2; })), 0.0);
}

}  // namespace
