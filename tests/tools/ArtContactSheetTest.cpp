// Contact sheets of the drawn art, kept in the build's test pictures for a
// look: the interface kit (every picture of the front-end and HUD atlases
// that has a recipe, its four button faces side by side) and the title's
// intro at its cue frames. The checks hold what a look would also see:
// every recipe but a hit area's draws something, the four faces of a button differ, the
// intro comes out of black, shows the name from its second part on and
// dims under the profile window, its sky has no cut edge and the figure's
// legs no outline. The battlefield's effects, frame by frame:
// every frame draws, an animation moves from frame to frame (a mark on the
// ground may lie still through its hold), a one-shot
// burst fades by its last frame, a parts animation shows its own frames
// only; fire burns orange, an impact flashes 20 to 32 pixels across, an
// explosion has a white-hot core and throws debris, the seizing of a
// building bursts into embers. The buildings level by level, whole and
// seized, on a sheet of their own.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/ArtGenerator.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"
#include "atlasgen/PngWriter.h"
#include "tools/ArtMeasure.h"
#include "tools/ArtSheet.h"
#include "tools/ViewArt.h"

namespace {

using namespace tools::atlasgen;
namespace fs = std::filesystem;

using art_sheet::keepSheet;
using art_sheet::surfaceOf;

double meanBrightness(const Canvas& canvas, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgba p = canvas.pixel(x, y);
      sum += (p.r + p.g + p.b) / 3.0 * p.a / 255.0;
      ++count;
    }
  }
  return count == 0 ? 0 : sum / count;
}

bool drawsSomething(const Canvas& canvas) {
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.pixel(x, y).a > 0) return true;
  return false;
}

TEST(ArtContactSheets, InterfaceKit) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const std::set<std::string> atlases = {"interface",      "interface_2",  "scrtitle1",
                                         "scrmap",         "scrstatistic", "scrgrimoralia",
                                         "scrgrimoralia1", "scrbadges",    "scrskills"};
  std::vector<const ArtEntry*> entries;
  std::set<std::string> seen;
  for (const auto& atlas : catalogue.atlases) {
    if (!atlases.contains(atlas.name)) continue;
    for (const auto& entry : atlas.entries) {
      if (entry.recipe.empty() || findScenePainter(entry.recipe.painter) != nullptr ||
          !seen.insert(entry.id).second)
        continue;
      entries.push_back(&entry);
    }
  }
  ASSERT_FALSE(entries.empty());
  constexpr int CELL_W = 240, CELL_H = 180, COLUMNS = 8;
  const int rows = (static_cast<int>(entries.size()) + COLUMNS - 1) / COLUMNS;
  std::map<std::string, Canvas> faces;
  const Canvas sheet = paintSurface(COLUMNS * CELL_W, rows * CELL_H, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.18);
    cairo_paint(cr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ArtEntry& entry = *entries[i];
      const Canvas picture = paintArt(entry, entry.kind == ArtKind::Picture ? 0 : 1);
      // Hit areas are touched, never seen: their recipe draws nothing at all.
      if (entry.recipe.painter == "clear") {
        EXPECT_FALSE(drawsSomething(picture)) << entry.id << " shows";
      } else {
        EXPECT_TRUE(drawsSomething(picture)) << entry.id << " draws nothing";
      }
      for (const char* face : {"_up", "_over", "_down", "_disabled"}) {
        if (entry.id.ends_with(face)) faces.emplace(entry.id, picture);
      }
      const double cx = (i % COLUMNS) * CELL_W, cy = (i / COLUMNS) * CELL_H;
      const double scale =
          std::min({1.0, (CELL_W - 16.0) / picture.width(), (CELL_H - 36.0) / picture.height()});
      // A checkerboard under each picture, so that see-through parts show.
      for (int by = 0; by < 8; ++by)
        for (int bx = 0; bx < 12; ++bx) {
          cairo_rectangle(cr, cx + 8 + bx * 18.67, cy + 8 + by * 18, 18.67, 18);
          cairo_set_source_rgb(cr, (bx + by) % 2 ? 0.30 : 0.36, (bx + by) % 2 ? 0.30 : 0.36,
                               (bx + by) % 2 ? 0.32 : 0.38);
          cairo_fill(cr);
        }
      cairo_surface_t* surface = surfaceOf(picture);
      cairo_save(cr);
      cairo_translate(cr, cx + (CELL_W - picture.width() * scale) / 2,
                      cy + 8 + (CELL_H - 36 - picture.height() * scale) / 2);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(surface);
      kit::drawText(cr, entry.id.substr(0, 34), cx + CELL_W / 2.0, cy + CELL_H - 10,
                    {.font = "sans", .size = 11, .fill = kit::rgb(0xE0E0E0)}, kit::Align::Centre);
    }
  });
  keepSheet(sheet, "art-interface-kit.png");

  // A button's four faces are four pictures: hovered lighter, pressed and disabled not the raised one.
  for (const auto& [id, up] : faces) {
    if (!id.ends_with("_up")) continue;
    const std::string base = id.substr(0, id.size() - 3);
    for (const char* face : {"_over", "_down", "_disabled"}) {
      const auto other = faces.find(base + face);
      if (other == faces.end()) continue;
      EXPECT_NE(up.rgba(), other->second.rgba()) << base << face << " looks like " << id;
    }
    const auto over = faces.find(base + "_over");
    if (over != faces.end()) {
      EXPECT_GT(meanBrightness(over->second, 0, 0, up.width(), up.height()),
                meanBrightness(up, 0, 0, up.width(), up.height()))
          << base << ": the hovered face is lit";
    }
  }
}

// The intro drawn as the atlas holds it: each frame's pictures placed by their matrices.
Canvas sceneFrame(const ArtEntry& entry, const Scene& scene, int frame, double scale) {
  const int w = static_cast<int>(entry.width * ART_SCALE * scale),
            h = static_cast<int>(entry.height * ART_SCALE * scale);
  return paintSurface(w, h, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 1);  // whatever no picture covers shows magenta
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, entry.anchorX * ART_SCALE, entry.anchorY * ART_SCALE);
    for (const auto& part : scene.frames.at(static_cast<std::size_t>(frame - 1))) {
      const SceneLayer& layer = scene.layers.at(static_cast<std::size_t>(part.layer));
      cairo_surface_t* surface = surfaceOf(layer.picture);
      cairo_save(cr);
      cairo_matrix_t matrix;
      cairo_matrix_init(&matrix, part.a, part.b, part.c, part.d, part.tx, part.ty);
      cairo_transform(cr, &matrix);
      cairo_set_source_surface(cr, surface, -layer.anchorX, -layer.anchorY);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(surface);
    }
  });
}

TEST(ArtContactSheets, TitleCueFrames) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  const ArtEntry* title = nullptr;
  for (const auto& entry : catalogue.findAtlas("scrtitle2")->entries)
    if (entry.id == "ScreenTitleIPad") title = &entry;
  ASSERT_NE(title, nullptr);
  const ScenePainter* painter = findScenePainter(title->recipe.painter);
  ASSERT_NE(painter, nullptr);
  const Scene scene = (*painter)(*title);
  ASSERT_EQ(static_cast<int>(scene.frames.size()), title->frames);

  // The cues of the title screen, the frames between and the window opening's end.
  const int cues[] = {1, 60, 150, 197, 222, 240, 260, 270, 290, 315, 330, 340};
  constexpr double SCALE = 0.25;
  std::map<int, Canvas> shots;
  for (int cue : cues) shots.emplace(cue, sceneFrame(*title, scene, cue, SCALE));
  const int w = shots.at(1).width(), h = shots.at(1).height();
  const Canvas sheet = paintSurface(4 * (w + 8) + 8, 3 * (h + 28) + 8, 1, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.18);
    cairo_paint(cr);
    int i = 0;
    for (int cue : cues) {
      const double x = 8 + (i % 4) * (w + 8), y = 8 + (i / 4) * (h + 28);
      cairo_surface_t* surface = surfaceOf(shots.at(cue));
      cairo_set_source_surface(cr, surface, x, y);
      cairo_paint(cr);
      cairo_surface_destroy(surface);
      kit::drawText(cr, "frame " + std::to_string(cue), x + w / 2.0, y + h + 18,
                    {.font = "sans", .size = 13, .fill = kit::rgb(0xE0E0E0)}, kit::Align::Centre);
      ++i;
    }
  });
  keepSheet(sheet, "art-title-cues.png");

  // Every frame covers the whole screen: no magenta shows.
  for (const auto& [cue, shot] : shots) {
    int magenta = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (shot.pixel(x, y) == Rgba{255, 0, 255, 255}) ++magenta;
    EXPECT_EQ(magenta, 0) << "frame " << cue;
  }
  const double all1 = meanBrightness(shots.at(1), 0, 0, w, h),
               all197 = meanBrightness(shots.at(197), 0, 0, w, h);
  EXPECT_LT(all1 * 3, all197) << "the intro comes out of black";
  // The name's band, upper middle of the screen: dark before the second part, bright from its flash on.
  const auto band = [&](int cue) {
    return meanBrightness(shots.at(cue), w / 5, h / 5, w * 4 / 5, h * 2 / 5);
  };
  EXPECT_GT(band(315), band(222) + 15) << "the name shows at the menu pose";
  EXPECT_GT(band(270), band(315)) << "the flash of the second part";
  EXPECT_LT(meanBrightness(shots.at(340), 0, h / 2, w, h), meanBrightness(shots.at(315), 0, h / 2, w, h))
      << "the window opening dims the scene";

  // The smoke over the horizon thins out into the sky: between the stars
  // and the far ranges no row of the sky breaks off from the row above (a
  // band cut off shows as a line of steps along its edge).
  const Canvas sky = sceneFrame(*title, scene, 197, 0.5);
  const int sw = sky.width(), sh = sky.height();
  // A row's grain: how much its pixels differ from their left neighbours
  // (a star's few pixels count little). Where a band of smoke is cut off,
  // the grain starts from one row to the next.
  const auto grain = [&](int y) {
    double sum = 0;
    for (int x = sw / 20 + 1; x < sw * 3 / 5; ++x) {
      const Rgba p = sky.pixel(x, y), q = sky.pixel(x - 1, y);
      sum += std::min(4.0, std::abs((p.r + p.g + p.b) - (q.r + q.g + q.b)) / 3.0);
    }
    return sum / (sw * 3 / 5 - sw / 20 - 1);
  };
  double step = 0;
  int stepAt = 0;
  for (int y = sh / 4 + 1; y < sh * 2 / 5; ++y) {
    const double change = std::abs(grain(y) - grain(y - 1));
    if (change > step) step = change, stepAt = y;
  }
  EXPECT_LT(step, 0.15) << "the sky breaks off at row " << stepAt << " of " << sh;

  // The figure's legs below the cloak's hem are dark silhouettes: the
  // moonlit rim belongs to the cloak, no outline runs round the legs.
  int walkers = 0;
  for (const SceneLayer& layer : scene.layers) {
    const Canvas& figure = layer.picture;
    if (figure.width() != 100 || figure.height() != 160) continue;
    ++walkers;
    int rim = 0;
    for (int y = 140; y < 158; ++y)
      for (int x = 0; x < figure.width(); ++x) {
        const Rgba p = figure.pixel(x, y);
        rim += p.a > 60 && p.r > 45 && p.r > p.g + 20 ? 1 : 0;
      }
    EXPECT_EQ(rim, 0) << "rim-lit pixels round the legs of walker " << walkers;
  }
  EXPECT_EQ(walkers, 3) << "two strides and the standing pose";
}

// The pictures of the effect painters: what the effects sheet shows.
bool isEffectArt(const ArtEntry& entry) {
  static const std::set<std::string> PAINTERS = {"effect",  "meteor",     "shot", "barback",
                                                 "chicken", "prompthand", "relic"};
  return PAINTERS.contains(entry.recipe.painter) || entry.id.ends_with("BarStripeClass");
}

int opaquePixels(const Canvas& canvas) {
  int count = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) count += canvas.pixel(x, y).a > 24 ? 1 : 0;
  return count;
}

// How much of the picture is covered: its alphas summed, 255 a whole pixel.
double coverage(const Canvas& canvas) {
  double sum = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) sum += canvas.pixel(x, y).a / 255.0;
  return sum;
}

TEST(ArtContactSheets, EffectsFrameByFrame) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  struct Row {
    std::string id;
    std::vector<Canvas> frames;
  };
  std::vector<Row> rows;
  for (const auto& entry : catalogue.findAtlas("object")->entries) {
    if (!isEffectArt(entry)) continue;
    Row row{entry.id, {}};
    if (entry.kind == ArtKind::Picture) {
      row.frames.push_back(paintArt(entry, 0));
    } else {
      for (int frame = 1; frame <= entry.frames; ++frame) row.frames.push_back(paintArt(entry, frame));
    }
    for (std::size_t i = 0; i < row.frames.size(); ++i)
      EXPECT_GT(opaquePixels(row.frames[i]), 0) << entry.id << " frame " << i + 1 << " is empty";
    // A mark left on the ground may lie still through the hold its recipe
    // names (frames drawn alike, which its page keeps once), no longer.
    const int hold = static_cast<int>(entry.recipe.number("hold", 0));
    int still = 0;
    for (std::size_t i = 1; i < row.frames.size(); ++i) {
      still += row.frames[i - 1].rgba() == row.frames[i].rgba() ? 1 : 0;
      EXPECT_LE(still, hold) << entry.id << " stands still at frame " << i + 1;
    }
    // A one-shot burst grows and fades: by its last frame little of it is left.
    if (entry.recipe.painter == "effect" && !entry.recipe.flag("loop") && !entry.recipe.flag("charge")) {
      double most = 0;
      for (const auto& frame : row.frames) most = std::max(most, coverage(frame));
      EXPECT_LT(coverage(row.frames.back()), most * 0.6) << entry.id << " does not fade";
    }
    // A parts animation of an effect holds its own frame and nothing else
    // over it; a scene of its own (the meteor's) places its pictures anew.
    if (entry.kind == ArtKind::Parts && entry.recipe.painter == "effect") {
      const ScenePainter* scene = findScenePainter(entry.recipe.painter);
      ASSERT_NE(scene, nullptr) << entry.id;
      const Scene drawn = (*scene)(entry);
      ASSERT_EQ(static_cast<int>(drawn.frames.size()), entry.frames) << entry.id;
      for (std::size_t f = 0; f < drawn.frames.size(); ++f) {
        ASSERT_EQ(drawn.frames[f].size(), 1u) << entry.id;
        EXPECT_EQ(drawn.layers.at(static_cast<std::size_t>(drawn.frames[f][0].layer)).picture.rgba(),
                  row.frames[f].rgba())
            << entry.id << " frame " << f + 1;
      }
    }
    rows.push_back(std::move(row));
  }
  ASSERT_GT(rows.size(), 100u) << "the effects are drawn by their recipes";

  // The sheets: each effect a row, its id then its frames, over grounds of
  // every kind in turn (grass, road, snow, night) to show they read on each.
  constexpr int LABEL = 250, GAP = 6, ROWS_PER_SHEET = 32;
  constexpr std::array<std::array<double, 3>, 4> GROUNDS = {
      {{0.42, 0.50, 0.34}, {0.50, 0.42, 0.30}, {0.86, 0.88, 0.92}, {0.10, 0.11, 0.14}}};
  for (std::size_t first = 0, page = 1; first < rows.size(); first += ROWS_PER_SHEET, ++page) {
    const std::size_t last = std::min(rows.size(), first + ROWS_PER_SHEET);
    int width = 0, height = 0;
    for (std::size_t r = first; r < last; ++r) {
      int w = LABEL;
      for (const auto& frame : rows[r].frames) w += frame.width() + GAP;
      width = std::max(width, w);
      height += rows[r].frames.front().height() + GAP;
    }
    const Canvas sheet = paintSurface(width, height, 1, [&](cairo_t* cr) {
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
      cairo_paint(cr);
      double y = 0;
      for (std::size_t r = first; r < last; ++r) {
        const auto& ground = GROUNDS[r % GROUNDS.size()];
        const int h = rows[r].frames.front().height();
        cairo_set_source_rgb(cr, ground[0], ground[1], ground[2]);
        cairo_rectangle(cr, LABEL, y, width - LABEL, h);
        cairo_fill(cr);
        kit::drawText(cr, rows[r].id, 4, y + h / 2.0 + 4,
                      {.font = "sans", .size = 11, .fill = kit::rgb(0xF0F0F0)});
        double x = LABEL;
        for (const auto& frame : rows[r].frames) {
          cairo_surface_t* surface = surfaceOf(frame);
          cairo_set_source_surface(cr, surface, x, y);
          cairo_paint(cr);
          cairo_surface_destroy(surface);
          x += frame.width() + GAP;
        }
        y += h + GAP;
      }
    });
    keepSheet(sheet, "art-effects-" + std::to_string(page) + ".png");
  }
}

// Every frame of an entry of the mission's first atlas.
std::vector<Canvas> framesOf(const ArtEntry& entry) {
  std::vector<Canvas> frames;
  if (entry.kind == ArtKind::Picture) frames.push_back(paintArt(entry, 0));
  for (int frame = 1; entry.kind != ArtKind::Picture && frame <= entry.frames; ++frame)
    frames.push_back(paintArt(entry, frame));
  return frames;
}

// A fire's row: a flame, a meteor, embers, or a blast or crater whose colour
// is not a magic school's (blue, violet, green).
bool burnsAsFire(const ArtEntry& entry) {
  if (entry.recipe.painter == "meteor") return true;
  if (entry.recipe.painter != "effect") return false;
  const std::string_view technique = entry.recipe.arg(0, "");
  if (technique == "flame" || technique == "embers") return true;
  if (technique != "burst" && technique != "crater") return false;
  const double hue = art_measure::hueOf((entry.colour >> 16 & 0xFF) / 255.0,
                                        (entry.colour >> 8 & 0xFF) / 255.0, (entry.colour & 0xFF) / 255.0);
  return hue >= 0 && (hue < 70 || hue > 300);
}

TEST(ArtContactSheets, FireBurnsOrange) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  int fires = 0;
  for (const auto& entry : catalogue.findAtlas("object")->entries) {
    if (!burnsAsFire(entry)) continue;
    art_measure::HueMean hue;
    for (const Canvas& frame : framesOf(entry)) hue.add(frame);
    ASSERT_GT(hue.count, 0) << entry.id << " shows no fire";
    EXPECT_GE(hue.degrees(), 18) << entry.id;
    EXPECT_LE(hue.degrees(), 30) << entry.id;
    ++fires;
  }
  EXPECT_GE(fires, 12);
}

// The capture icons under a building: a step still to take is a coin or a
// mana drop, filled and lit, a step taken an empty dark socket; the beacon
// of a building that can be seized now shows that coin or drop, not a ring
// round nothing, in every frame.
TEST(ArtContactSheets, CaptureIconsAreCoinsAndDropsAndTheBeaconShowsOne) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  int icons = 0;
  for (const auto& entry : catalogue.findAtlas("object")->entries) {
    if (!entry.id.starts_with("StructureIcon")) continue;
    const std::vector<Canvas> frames = framesOf(entry);
    const auto lit = [](const Canvas& c) {
      const Rgba p = c.pixel(c.width() / 2, c.height() / 2);
      return p.a > 200 && p.r + p.g + p.b > 300;
    };
    if (entry.id.find("Blink") != std::string::npos) {
      for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_TRUE(lit(frames[f])) << entry.id << " frame " << f + 1;
    } else {
      ASSERT_EQ(frames.size(), 2u) << entry.id;
      EXPECT_FALSE(lit(frames[0])) << entry.id << ": a step taken";
      EXPECT_TRUE(lit(frames[1])) << entry.id << ": a step to take";
    }
    ++icons;
  }
  EXPECT_EQ(icons, 4) << "gold and mana, icon and beacon";
}

// An impact reads as far as a hero does: at its brightest its flash spans
// 20 to 32 pixels at play size (as drawn, before a view scales it), and it
// stays no smaller than 20 through four frames (a tick each at play speed).
TEST(ArtContactSheets, ImpactsFlashTwentyToThirtyTwoPixelsAcrossForFourFrames) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  int impacts = 0;
  for (const auto& entry : catalogue.findAtlas("object")->entries) {
    if (entry.recipe.painter != "effect" || entry.recipe.arg(0, "") != "hit" || !entry.id.starts_with("GFX_"))
      continue;
    double widest = 0;
    int flashing = 0;
    for (const Canvas& frame : framesOf(entry)) {
      const art_measure::Box box = art_measure::opaqueBox(frame, 96);
      widest = std::max({widest, box.width(), box.height()});
      flashing += std::max(box.width(), box.height()) >= 20 ? 1 : 0;
    }
    EXPECT_GE(flashing, 4) << entry.id;
    EXPECT_LE(widest, 32) << entry.id;
    ++impacts;
  }
  EXPECT_GE(impacts, 8);
}

// An explosion: a white-hot core in its first frames, dark debris flung
// beyond its fireball, a crater left on the ground; the seizing of a
// building bursts into embers over a dozen frames and is no box.
TEST(ArtContactSheets, ExplosionsHaveACoreAndDebrisAndTheSeizingBursts) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::map<std::string, const ArtEntry*> entries;
  for (const auto& entry : catalogue.findAtlas("object")->entries) entries[entry.id] = &entry;
  for (const char* id : {"GFX_BallistaDen_Bolt_Splash", "GFX_Mortar_Bomb_Blast", "GFX_King_ChairExplosion",
                         "TntExplotedClass"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(entries.contains(id));
    const std::vector<Canvas> frames = framesOf(*entries.at(id));
    int white = 0;
    for (int y = 0; y < frames[1].height(); ++y)
      for (int x = 0; x < frames[1].width(); ++x) {
        const Rgba p = frames[1].pixel(x, y);
        white += p.a > 200 && p.r > 240 && p.g > 225 && p.b > 170 ? 1 : 0;
      }
    EXPECT_GT(white, 4) << "no white-hot core";
    // Debris: dark opaque specks in the outer ring of the picture halfway through.
    const Canvas& mid = frames[frames.size() / 2];
    const double cx = mid.width() / 2.0, cy = mid.height() / 2.0, r = mid.width() / 2.0;
    int debris = 0;
    for (int y = 0; y < mid.height(); ++y)
      for (int x = 0; x < mid.width(); ++x) {
        const Rgba p = mid.pixel(x, y);
        const double d = std::hypot(x - cx, y - cy) / r;
        debris += d > 0.55 && p.a > 230 && p.r + p.g + p.b < 240 ? 1 : 0;
      }
    EXPECT_GT(debris, 4) << "no debris";
  }
  const ArtEntry& seizing = *entries.at("BUILDING_Transform_P");
  EXPECT_EQ(seizing.recipe.painter, "effect");
  EXPECT_GE(seizing.frames, 10);
  const std::vector<Canvas> frames = framesOf(seizing);
  const art_measure::Box box = art_measure::opaqueBox(frames[3], 128);
  ASSERT_FALSE(box.empty());
  int opaque = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) opaque += frames[3].pixel(x, y).a >= 128 ? 1 : 0;
  EXPECT_LT(opaque, 0.6 * (box.right - box.left + 1) * (box.bottom - box.top + 1)) << "a box";
}

// The buildings level by level, free then seized, at play size and twice
// it, on grass; and the catapult den.
TEST(ArtContactSheets, BuildingsLevelByLevel) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::map<std::string, std::vector<const ArtEntry*>> kinds;
  std::vector<std::string> order;
  for (const auto& entry : catalogue.findAtlas("object")->entries) {
    const bool rendered = entry.recipe.painter == "render" &&
                          (entry.recipe.arg(0) == "buildings" || entry.id == "TOWER_CatapultDenBase");
    if (entry.recipe.painter != "building" && !rendered) continue;
    std::string kind = entry.id;
    while (!kind.empty() && (std::isdigit(static_cast<unsigned char>(kind.back())) || kind.back() == '_'))
      kind.pop_back();
    if (kind.ends_with("_Seized_R") || kind.ends_with("_Seized"))
      kind = kind.substr(0, kind.rfind("_Seized"));
    if (kind.ends_with("_R")) kind.resize(kind.size() - 2);
    if (!kinds.contains(kind)) order.push_back(kind);
    kinds[kind].push_back(&entry);
  }
  ASSERT_GE(order.size(), 14u);
  constexpr int CELL = 140, LABEL = 190;
  std::size_t most = 0;
  for (const auto& [kind, levels] : kinds) most = std::max(most, levels.size());
  const Canvas sheet = paintSurface(
      LABEL + static_cast<int>(most) * CELL, static_cast<int>(order.size()) * CELL, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.36, 0.46, 0.28);
        cairo_paint(cr);
        for (std::size_t row = 0; row < order.size(); ++row) {
          kit::drawText(cr, order[row], 6, row * CELL + CELL / 2.0,
                        {.font = "sans", .size = 12, .fill = kit::rgb(0xF0F0F0)});
          const auto& levels = kinds.at(order[row]);
          for (std::size_t level = 0; level < levels.size(); ++level) {
            const Canvas picture = paintArt(*levels[level], 1);
            const double scale = std::min(1.0, (CELL - 12.0) / std::max(picture.width(), picture.height()));
            art_sheet::drawCanvas(cr, picture, LABEL + level * CELL + 6, row * CELL + 6, scale);
          }
        }
      });
  keepSheet(sheet, "art-buildings-levels.png");
}

}  // namespace
