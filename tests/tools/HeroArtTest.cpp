// The heroes' art: every kind of attacking unit is its own picture, its
// direction pictures and walk steps differ, and a contact sheet shows each
// kind in every direction, its two steps and its fall, for a look.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"
#include "tools/ArtSheet.h"
#include "tools/Thumbnail.h"
#include "tools/ViewArt.h"

namespace {

using namespace tools::atlasgen;

using art_thumb::Thumb;

// A hero's picture has room for a boss in its ring: the glance takes in the
// window a plain hero stands in, 44 units wide and 52 high about its feet,
// as a player's eye finds a figure on the road.
Canvas figureWindow(const Canvas& picture, const ArtEntry& entry) {
  constexpr int WIDTH = 44 * ART_SCALE, HEIGHT = 52 * ART_SCALE, BELOW = 2 * ART_SCALE;
  const int left = static_cast<int>(entry.anchorX * ART_SCALE) - WIDTH / 2;
  const int top = static_cast<int>(entry.anchorY * ART_SCALE) + BELOW - HEIGHT;
  Canvas window(WIDTH, HEIGHT);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      if (left + x >= 0 && left + x < picture.width() && top + y >= 0 && top + y < picture.height())
        window.setPixel(x, y, picture.pixel(left + x, top + y));
  return window;
}
Thumb heroThumb(const Canvas& picture, const ArtEntry& entry, bool mirrored = false) {
  return art_thumb::thumbnail(figureWindow(picture, entry), mirrored);
}
constexpr double DISTINCT_THRESHOLD = art_thumb::LOOK_ALIKE;
// Two direction pictures or two steps differ at least this much.
constexpr double PHASE_THRESHOLD = 1.0;
const auto meanDifference = art_thumb::difference;

// The kinds: each unit name's first walking (or flying, or swimming) set,
// by the four pictures the view turns through (south-east, north-west,
// south, north), and its fall.
struct Kind {
  std::string name;
  std::map<std::string, const ArtEntry*> sides;  // "SE", "NW", "S", "N"
  const ArtEntry* death = nullptr;
};

std::vector<Kind> heroKinds(const ArtCatalogue& catalogue) {
  static const std::regex walking(R"(UNIT_([A-Za-z]+)_(Walking|Flying|Swimming)(SE|NW|S|N))");
  static const std::regex dying(R"(UNIT_([A-Za-z]+)_(Walking|Flying|Swimming)?Death)");
  std::map<std::string, Kind> kinds;
  std::map<std::string, std::string> stateOf;
  std::map<std::string, const ArtEntry*> deaths;
  // A kind lies only in the atlases of the levels that send it.
  std::vector<const ArtEntry*> entries;
  std::set<std::string> seen;
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (seen.insert(entry.id).second) entries.push_back(&entry);
  for (const ArtEntry* placed : entries) {
    const ArtEntry& entry = *placed;
    std::smatch m;
    if (std::regex_match(entry.id, m, walking) && m[1] != "Chicken") {
      const std::string name = m[1];
      if (!stateOf.contains(name)) stateOf[name] = m[2];
      if (stateOf[name] != m[2]) continue;
      kinds[name].name = name;
      kinds[name].sides.emplace(m[3], &entry);
    } else if (std::regex_match(entry.id, m, dying) && !deaths.contains(m[1])) {
      deaths[m[1]] = &entry;
    }
  }
  std::vector<Kind> result;
  for (auto& [name, kind] : kinds) {
    if (kind.sides.size() != 4) continue;
    if (deaths.contains(name)) kind.death = deaths[name];
    result.push_back(kind);
  }
  return result;
}

TEST(HeroArt, EveryKindIsItsOwnPicture) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const std::vector<Kind> kinds = heroKinds(catalogue);
  ASSERT_GE(kinds.size(), 40u);
  std::vector<Thumb> drawn, standIns;
  for (const Kind& kind : kinds) {
    const ArtEntry& first = *kind.sides.at("SE");
    EXPECT_FALSE(first.recipe.empty()) << first.id << " has no recipe";
    drawn.push_back(heroThumb(paintArt(first, 1), first));
    standIns.push_back(heroThumb(paintSurface(first.width * ART_SCALE, first.height * ART_SCALE, ART_SCALE,
                                              [&](cairo_t* cr) {
                                                paintPlaceholder(
                                                    cr, PaintJob{first, first.recipe, 1, double(first.width),
                                                                 double(first.height)});
                                              }),
                                 first));
  }
  double closestStandIns = 1e9;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    for (std::size_t j = i + 1; j < kinds.size(); ++j) {
      const double d = meanDifference(drawn[i], drawn[j]);
      EXPECT_GE(d, DISTINCT_THRESHOLD)
          << kinds[i].name << " looks like " << kinds[j].name << " (" << d << ")";
      closestStandIns = std::min(closestStandIns, meanDifference(standIns[i], standIns[j]));
    }
  // The threshold is one that the stand-ins fail.
  EXPECT_LT(closestStandIns, DISTINCT_THRESHOLD);
}

TEST(HeroArt, DirectionsAndStepsDiffer) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  for (const Kind& kind : heroKinds(catalogue)) {
    // The view's turn: SE as drawn, S, SE mirrored (facing south-west), NW,
    // N, NW mirrored (facing north-east), and back to SE.
    const ArtEntry& seEntry = *kind.sides.at("SE");
    const Canvas se = paintArt(seEntry, 1), nw = paintArt(*kind.sides.at("NW"), 1);
    const std::vector<std::pair<std::string, Thumb>> turn = {
        {"SE", heroThumb(se, seEntry)},
        {"S", heroThumb(paintArt(*kind.sides.at("S"), 1), seEntry)},
        {"SW", heroThumb(se, seEntry, true)},
        {"NW", heroThumb(nw, seEntry)},
        {"N", heroThumb(paintArt(*kind.sides.at("N"), 1), seEntry)},
        {"NE", heroThumb(nw, seEntry, true)}};
    for (std::size_t i = 0; i < turn.size(); ++i) {
      const auto& [a, ta] = turn[i];
      const auto& [b, tb] = turn[(i + 1) % turn.size()];
      EXPECT_GE(meanDifference(ta, tb), PHASE_THRESHOLD) << kind.name << ": " << a << " looks like " << b;
    }
    for (const auto& [side, entry] : kind.sides) {
      if (entry->frames < 2) continue;
      EXPECT_GE(
          meanDifference(heroThumb(paintArt(*entry, 1), *entry), heroThumb(paintArt(*entry, 2), *entry)),
          PHASE_THRESHOLD)
          << entry->id << ": the two steps look alike";
    }
    if (kind.death) {
      const Canvas standing = paintArt(*kind.death, 1), fallen = paintArt(*kind.death, kind.death->frames);
      EXPECT_GE(meanDifference(heroThumb(standing, *kind.death), heroThumb(fallen, *kind.death)),
                DISTINCT_THRESHOLD)
          << kind.death->id << ": the hero does not fall";
    }
  }
}

TEST(HeroArt, ContactSheet) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const std::vector<Kind> kinds = heroKinds(catalogue);
  constexpr int CELL = 70, LABEL = 130, COLUMNS = 16;  // 4 sides x 2 steps, then 8 frames of the fall
  const Canvas sheet =
      paintSurface(LABEL + COLUMNS * CELL, static_cast<int>(kinds.size()) * CELL, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.36, 0.48, 0.30);  // grass
        cairo_paint(cr);
        for (std::size_t row = 0; row < kinds.size(); ++row) {
          const Kind& kind = kinds[row];
          const double y = static_cast<double>(row) * CELL;
          kit::drawText(cr, kind.name, 6, y + CELL / 2.0 + 4,
                        {.font = "sans", .size = 12, .fill = kit::rgb(0xFFFFFF)});
          std::vector<Canvas> cells;
          for (const char* side : {"SE", "S", "NW", "N"})
            for (int frame : {1, 2}) cells.push_back(paintArt(*kind.sides.at(side), frame));
          if (kind.death)
            for (int frame = 1; frame <= kind.death->frames && frame <= 8; ++frame)
              cells.push_back(paintArt(*kind.death, frame));
          for (std::size_t i = 0; i < cells.size(); ++i) {
            cairo_surface_t* surface = art_sheet::surfaceOf(cells[i]);
            const double scale = std::min(1.0, (CELL - 4.0) / std::max(cells[i].width(), cells[i].height()));
            cairo_save(cr);
            cairo_translate(cr, LABEL + static_cast<double>(i) * CELL + 2, y + 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(surface);
          }
        }
      });
  art_sheet::keepSheet(sheet, "art-heroes.png");
}

}  // namespace

namespace {

// The loot and the missiles, every drawn one at each of its frames.
TEST(HeroArt, LootAndMissilesSheet) {
  using namespace tools::atlasgen;
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<const ArtEntry*> entries;
  for (const auto& entry : catalogue.findAtlas("object")->entries)
    if (entry.recipe.painter == "loot" || entry.recipe.painter == "shot") entries.push_back(&entry);
  ASSERT_GE(entries.size(), 40u);
  constexpr int CELL = 56, LABEL = 230, COLUMNS = 8;
  const Canvas sheet =
      paintSurface(LABEL + COLUMNS * CELL, static_cast<int>(entries.size()) * CELL, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.36, 0.48, 0.30);
        cairo_paint(cr);
        for (std::size_t row = 0; row < entries.size(); ++row) {
          const ArtEntry& entry = *entries[row];
          const double y = static_cast<double>(row) * CELL;
          kit::drawText(cr, entry.id, 6, y + CELL / 2.0 + 4,
                        {.font = "sans", .size = 12, .fill = kit::rgb(0xFFFFFF)});
          const int frames = entry.kind == ArtKind::Picture ? 1 : std::min(entry.frames, COLUMNS);
          for (int frame = 0; frame < frames; ++frame) {
            const Canvas picture = paintArt(entry, entry.kind == ArtKind::Picture ? 0 : frame + 1);
            bool drawn = false;
            for (std::uint8_t a : picture.rgba()) drawn = drawn || a != 0;
            EXPECT_TRUE(drawn) << entry.id << " draws nothing";
            cairo_surface_t* surface = art_sheet::surfaceOf(picture);
            cairo_set_source_surface(cr, surface, LABEL + frame * CELL + (CELL - picture.width()) / 2.0,
                                     y + (CELL - picture.height()) / 2.0);
            cairo_paint(cr);
            cairo_surface_destroy(surface);
          }
        }
      });
  art_sheet::keepSheet(sheet, "art-loot-and-missiles.png");
}

}  // namespace
