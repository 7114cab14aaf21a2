// The heroes as the player sees them: every frame of a hero, a champion and
// a boss measured in the written atlas at play size (a screen pixel is two
// page pixels) against the figures a battlefield needs, each kind's two
// tinctures against the grounds the atlas itself holds, and a contact
// sheet of the heroes standing on every ground kind.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "actorview/RecordingViewManager.h"
#include "actorview/UnitViewBuilder.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/HeroLooks.h"
#include "tools/ArtSheet.h"
#include "tools/AtlasReader.h"
#include "tools/HeroMeasure.h"
#include "tools/ViewArt.h"

// Named, not anonymous: the unity build compiles the art tests together.
namespace hero_scale {

using actorview::testing::RecordingViewManager;
using atlas_reader::Picture;
using tools::atlasgen::ArtEntry;
namespace hero = tools::atlasgen::hero;

using hero_measure::Box;
using hero_measure::OPAQUE;
using hero_measure::opaqueBox;
using hero_measure::PLAY;
using hero_measure::Rank;
// WCAG's contrast that a hero's colours keep against a ground and between
// themselves.
constexpr double CONTRAST = 3.0;

double luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}
double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool near(std::uint32_t rgba, std::uint32_t rgb, int tolerance) {
  for (int shift : {8, 16, 24})
    if (std::abs(int((rgba >> shift) & 0xFF) - int((rgb >> (shift - 8)) & 0xFF)) > tolerance) return false;
  return true;
}

// Pixels of the picture's box rows [from, to) (fractions of its height)
// that are opaque and near the colour.
int countNear(const Picture& picture, const Box& box, double from, double to, std::uint32_t rgb,
              int tolerance) {
  int count = 0;
  const int y0 = box.y0 + int((box.y1 - box.y0) * from), y1 = box.y0 + int(std::ceil((box.y1 - box.y0) * to));
  for (int y = y0; y < y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint32_t p = picture.pixel(x, y);
      if ((p & 0xFF) >= 200 && near(p, rgb, tolerance)) ++count;
    }
  return count;
}

// The ranks the game's wave definitions give, by sub-name.
std::map<std::string, Rank> spawnerRanks() {
  const auto file = std::filesystem::path(VELTMARK_ART_CATALOGUE).parent_path() / "defs" / "SpawnerDefs.xml";
  std::map<std::string, Rank> ranks = hero_measure::spawnerRanks(file);
  EXPECT_FALSE(ranks.empty()) << file;
  return ranks;
}

// The rank each hero picture is shown at: the rank of the unit whose own
// name the picture bears ("UNIT_Templar_..." is the templar's, though his
// summoned brothers wear it too; "UNIT_King_2_..." the king's in his second
// form), else the highest of the units whose walking or flying views show
// it (from the views themselves). A picture of no unit's name that no
// such view shows has none.
std::map<std::string, Rank> artRanks(const std::vector<std::string>& ids) {
  const std::map<std::string, Rank> ranks = spawnerRanks();
  auto manager = veltmark::core::create<RecordingViewManager>();
  const actorview::UnitViewBuilder builder;
  std::map<std::string, std::set<std::string>> shownBy;
  for (const std::string& name : actorview::UnitViewBuilder::knownSubNames()) {
    const std::size_t before = manager->requests.size();
    builder.createWalkingView(manager, name);
    builder.createFlyingView(manager, name);
    for (std::size_t i = before; i < manager->requests.size(); ++i)
      shownBy[manager->requests[i].id].insert(name);
  }
  auto rankOf = [&](const std::string& name) {
    const auto found = ranks.find(name);
    return found == ranks.end() ? Rank::Plain : found->second;
  };
  const std::set<std::string> units = [] {
    std::set<std::string> names;
    for (const std::string& name : actorview::UnitViewBuilder::knownSubNames()) names.insert(name);
    return names;
  }();
  for (const std::string& id : ids) shownBy[id];
  std::map<std::string, Rank> result;
  for (const auto& [id, names] : shownBy) {
    // "UNIT_KingMine_WalkingN": the kind "KingMine", the unit "kingMine" or "theKingMine".
    const std::size_t from = id.find('_') + 1;
    const std::string kind = id.substr(from, id.find('_', from) - from);
    std::string own = kind;
    if (!own.empty()) own[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(own[0])));
    Rank rank = Rank::Plain;
    if (units.contains(own)) {
      rank = rankOf(own);
    } else if (units.contains("the" + kind)) {
      rank = rankOf("the" + kind);
    } else if (!names.empty()) {
      for (const std::string& name : names) rank = std::max(rank, rankOf(name));
    } else {
      continue;
    }
    result[id] = rank;
  }
  return result;
}

// A picture of the atlas as a canvas, for a sheet.
tools::atlasgen::Canvas canvasOf(const Picture& picture) {
  tools::atlasgen::Canvas canvas(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.pixel(x, y);
      canvas.setPixel(x, y,
                      {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  return canvas;
}

bool contains(const std::string& id, const char* part) { return id.find(part) != std::string::npos; }

// The units' pictures, painted or rendered, by id, whichever atlases hold
// them.
std::map<std::string, const ArtEntry*> unitEntries(const tools::atlasgen::ArtCatalogue& catalogue) {
  std::map<std::string, const ArtEntry*> entries;
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if ((entry.recipe.painter == "hero" || entry.recipe.painter == "render") &&
          entry.category == tools::atlasgen::ArtCategory::Unit)
        entries.emplace(entry.id, &entry);
  return entries;
}

bool isUnit(const ArtEntry& entry) { return entry.category == tools::atlasgen::ArtCategory::Unit; }

// Every frame of every unit lies whole inside its picture (the page keeps
// what a frame draws, placed in the picture by its anchor), a figure on foot
// stands on the anchor, and a champion wears his star over him. How large
// each rank stands is measured with the renders (RenderedArtTest.cpp).
TEST(HeroScale, EveryFrameLiesInsideItsPictureWithItsMark) {
  const auto catalogue = view_art::artCatalogue();
  const auto pictures = hero_measure::heroPictures(catalogue, isUnit);
  const auto entries = unitEntries(catalogue);
  std::vector<std::string> ids;
  for (const auto& [id, entry] : entries) ids.push_back(id);
  const auto ranks = artRanks(ids);
  ASSERT_GE(entries.size(), 200u);
  std::vector<std::string> faults;
  int champions = 0, clipped = 0;
  for (const auto& [id, entry] : entries) {
    ASSERT_TRUE(pictures.contains(id)) << id;
    const bool person = hero::findLook(id) != nullptr && (hero::findLook(id)->body == hero::Body::Human ||
                                                          hero::findLook(id)->body == hero::Body::Dwarf);
    for (int frame = 0; frame < static_cast<int>(pictures.resource(id).frames.size()); ++frame) {
      const Picture picture = pictures.frame(id, frame);
      const std::string name = id + " frame " + std::to_string(frame + 1);
      const int left = static_cast<int>(std::lround(entry->anchorX * PLAY)) - picture.anchorX;
      const int top = static_cast<int>(std::lround(entry->anchorY * PLAY)) - picture.anchorY;
      if (left <= 0 || top <= 0 || left + picture.width >= entry->width * PLAY ||
          top + picture.height >= entry->height * PLAY) {
        faults.push_back(name + " touches its picture's edge");
        ++clipped;
      }
      // Falling, fading, hidden, under water or in the air a unit is drawn
      // lower, fainter or higher on purpose.
      if (contains(id, "Death") || contains(id, "Defeat") || contains(id, "Invisible") ||
          contains(id, "Swimming") || contains(id, "Flying"))
        continue;
      const Box box = opaqueBox(picture);
      const auto rank = ranks.find(id);
      // A walker's feet: a stride's nearer foot, or a gown's hem, and their
      // outline reach up to three pixels below it. (The engineer's second
      // form flies on his rotor.)
      const bool walking = contains(id, "_Walking") && !contains(id, "Spell") &&
                           !(contains(id, "DwarfEngeneer") && id.ends_with("_2"));
      if (person && walking && (rank == ranks.end() || rank->second != Rank::Boss)) {
        const double above = (picture.anchorY - box.y1) / PLAY;
        if (above < -3 || above > hero::FOOT_LIFT + 4.5)
          faults.push_back(name + ": feet " + std::to_string(above) + " px above the anchor");
      }
      if (rank != ranks.end() && rank->second == Rank::Champion) {
        ++champions;
        if (countNear(picture, box, 0, 0.2, 0xF0C030, 60) < 12) faults.push_back(name + " wears no star");
      }
    }
  }
  EXPECT_GE(champions, 40);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_EQ(clipped, 0);
}

// The grounds of the atlas by kind: each chapter's earth (the roads), the
// grass, rock (the upland and the high ground) and snow pieces, as the
// median colour of their opaque pixels.
struct Ground {
  std::string name, kind;
  std::uint32_t colour;
};

std::vector<Ground> groundsOf(const atlas_reader::Atlas& atlas) {
  std::map<std::string, std::pair<std::string, std::vector<std::uint32_t>>> groups;
  for (const auto& [id, resource] : atlas.resources) {
    std::string kind;
    if (id.starts_with("MapGround"))
      kind = "road";
    else if (id.starts_with("MapGrass"))
      kind = "grass";
    else if (id.starts_with("MapRock") || id.starts_with("MapHighGround"))
      kind = "rock";
    else if (id.starts_with("MapSnow"))
      kind = "snow";
    else
      continue;
    const std::string group = id.substr(0, id.find('_'));
    groups[group].first = kind;
    const Picture picture = atlas_reader::framePicture(atlas, id, 0);
    for (std::uint32_t p : picture.pixels)
      if ((p & 0xFF) == 0xFF) groups[group].second.push_back(p >> 8);
  }
  std::vector<Ground> grounds;
  for (auto& [name, group] : groups) {
    auto& pixels = group.second;
    if (pixels.empty()) continue;
    std::uint32_t median = 0;
    for (int shift : {16, 8, 0}) {
      std::vector<std::uint32_t> channel;
      for (std::uint32_t p : pixels) channel.push_back((p >> shift) & 0xFF);
      std::nth_element(channel.begin(), channel.begin() + channel.size() / 2, channel.end());
      median |= channel[channel.size() / 2] << shift;
    }
    grounds.push_back({name, group.first, median});
  }
  return grounds;
}

std::string hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

TEST(HeroScale, EveryKindsColoursStandApartFromEveryGround) {
  const auto catalogue = view_art::artCatalogue();
  // The grounds lie on the map's kit, the high ground on the mission's page.
  std::vector<Ground> grounds = groundsOf(view_art::writtenAtlas(catalogue, "mapkit"));
  for (Ground& ground : groundsOf(view_art::writtenAtlas(catalogue, "object")))
    grounds.push_back(std::move(ground));
  std::set<std::string> kinds;
  for (const Ground& ground : grounds) {
    kinds.insert(ground.kind);
    std::printf("ground %-22s %-5s #%s\n", ground.name.c_str(), ground.kind.c_str(),
                hex(ground.colour).c_str());
  }
  ASSERT_EQ(kinds, (std::set<std::string>{"grass", "road", "rock", "snow"}));
  std::set<std::tuple<hero::Division, hero::Tincture, hero::Tincture>> liveries;
  for (const hero::Look& look : hero::LOOKS) {
    const std::uint32_t field = hero::colourOf(look.field), charge = hero::colourOf(look.charge);
    const std::string kind(look.key);
    // One light tincture and one dark, 3:1 apart.
    EXPECT_NE(hero::isLight(look.field), hero::isLight(look.charge)) << kind;
    EXPECT_GE(contrast(field, charge), CONTRAST) << kind;
    // No two kinds in one livery.
    const auto light = hero::isLight(look.field) ? look.field : look.charge;
    const auto dark = hero::isLight(look.field) ? look.charge : look.field;
    EXPECT_TRUE(liveries.insert({look.division, light, dark}).second)
        << kind << " wears another kind's livery";
    std::string line = kind + ":";
    for (const Ground& ground : grounds) {
      const double best = std::max(contrast(field, ground.colour), contrast(charge, ground.colour));
      char figure[48];
      std::snprintf(figure, sizeof figure, " %s %.1f", ground.name.c_str(), best);
      line += figure;
      EXPECT_GE(best, CONTRAST) << kind << " on " << ground.name << " (#" << hex(ground.colour) << "): #"
                                << hex(field) << " " << contrast(field, ground.colour) << ", #" << hex(charge)
                                << " " << contrast(charge, ground.colour);
    }
    std::printf("%s\n", line.c_str());
  }
}

// The livery is what the picture shows: in each kind's first picture a
// share of the figure is in each of its two tinctures (less where a shield,
// a beard or a cape covers the tabard). The hen is white with a red comb.
constexpr double MIN_TINCTURE_SHARE = 0.04;
TEST(HeroScale, ThePicturesWearTheKindsTinctures) {
  const auto catalogue = view_art::artCatalogue();
  const auto pictures = hero_measure::heroPictures(
      catalogue, [](const ArtEntry& entry) { return entry.id.starts_with("UNIT_"); });
  int checked = 0;
  for (const auto& [id, atlasName] : pictures.atlasOf) {
    if (!id.starts_with("UNIT_") || !id.ends_with("_WalkingS") || contains(id, "Chicken")) continue;
    // The King on his throne: the gilt machine hides most of his tabard.
    if (id.starts_with("UNIT_King_1_") || id.starts_with("UNIT_King_2_")) continue;
    const hero::Look* look = hero::findLook(id);
    if (look == nullptr) continue;
    const Picture picture = pictures.frame(id, 0);
    const Box box = opaqueBox(picture);
    int opaque = 0;
    for (std::uint32_t p : picture.pixels) opaque += (p & 0xFF) >= 200;
    ASSERT_GT(opaque, 0) << id;
    for (hero::Tincture tincture : {look->field, look->charge}) {
      const double share = double(countNear(picture, box, 0, 1, hero::colourOf(tincture), 36)) / opaque;
      EXPECT_GE(share, MIN_TINCTURE_SHARE)
          << id << " shows #" << hex(hero::colourOf(tincture)) << " on " << share * 100 << " % of its figure";
    }
    ++checked;
  }
  EXPECT_GE(checked, 40);
}

// The three dwarf kings stand in bodies of their own: their figures laid
// over one another at their feet differ in shape in every direction (not
// in colour only, as one body in three liveries would), and their colours
// differ too: the colours of their pixels, counted in coarse bins, overlap
// little. A figure is its pixels at least half opaque, in a window about
// its feet.
constexpr double KINGS_SHAPE_DIFFERENCE = 0.25;
constexpr double KINGS_COLOUR_DIFFERENCE = 0.3;
TEST(HeroScale, TheThreeDwarfKingsEachStandInABodyOfTheirOwn) {
  const auto catalogue = view_art::artCatalogue();
  // The kings come on the last level only, whose atlas is "object_d".
  const auto atlas = view_art::writtenAtlas(catalogue, "object_d");
  const std::string kings[] = {"UNIT_KingBeer_Walking", "UNIT_KingMine_Walking", "UNIT_KingMithril_Walking"};
  constexpr int WIDTH = 240, HEIGHT = 300, ANCHOR_X = 120, ANCHOR_Y = 260, BINS = 4;
  struct Figure {
    std::vector<bool> mask;
    std::vector<double> colours;  // share of the figure's pixels per bin
  };
  auto figureOf = [&](const std::string& id) {
    const Picture picture = atlas_reader::framePicture(atlas, id, 0);
    Figure figure;
    figure.mask.assign(WIDTH * HEIGHT, false);
    figure.colours.assign(BINS * BINS * BINS, 0);
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.pixel(x, y);
        const int wx = x - picture.anchorX + ANCHOR_X, wy = y - picture.anchorY + ANCHOR_Y;
        if ((p & 0xFF) < OPAQUE) continue;
        EXPECT_TRUE(wx >= 0 && wy >= 0 && wx < WIDTH && wy < HEIGHT) << id << " overflows the window";
        if (wx < 0 || wy < 0 || wx >= WIDTH || wy >= HEIGHT) continue;
        figure.mask[static_cast<std::size_t>(wy * WIDTH + wx)] = true;
        const auto bin = [&](int shift) { return static_cast<int>((p >> shift) & 0xFF) * BINS / 256; };
        figure.colours[static_cast<std::size_t>((bin(24) * BINS + bin(16)) * BINS + bin(8))] += 1;
        ++count;
      }
    EXPECT_GT(count, 0) << id;
    for (double& share : figure.colours) share /= std::max(count, 1);
    return figure;
  };
  auto shapeDifference = [](const Figure& a, const Figure& b) {
    std::size_t both = 0, either = 0;
    for (std::size_t i = 0; i < a.mask.size(); ++i) {
      either += a.mask[i] || b.mask[i];
      both += a.mask[i] && b.mask[i];
    }
    return either == 0 ? 0.0 : double(either - both) / double(either);
  };
  auto colourDifference = [](const Figure& a, const Figure& b) {
    double common = 0;
    for (std::size_t i = 0; i < a.colours.size(); ++i) common += std::min(a.colours[i], b.colours[i]);
    return 1 - common;
  };
  for (const char* side : {"S", "SE", "N", "NW"}) {
    std::vector<Figure> figures;
    for (const std::string& king : kings) figures.push_back(figureOf(king + side));
    for (std::size_t i = 0; i < figures.size(); ++i)
      for (std::size_t j = i + 1; j < figures.size(); ++j) {
        const double shape = shapeDifference(figures[i], figures[j]);
        const double colour = colourDifference(figures[i], figures[j]);
        std::printf("%s%s vs %s: shape %.2f, colour %.2f\n", kings[i].c_str(), side, kings[j].c_str(), shape,
                    colour);
        EXPECT_GE(shape, KINGS_SHAPE_DIFFERENCE)
            << kings[i] << side << " has the body of " << kings[j] << side;
        EXPECT_GE(colour, KINGS_COLOUR_DIFFERENCE)
            << kings[i] << side << " has the colours of " << kings[j] << side;
      }
  }
}

// The heroes at play size on every ground kind of the atlas: each kind's
// south, south-east and north pictures in a row per ground.
TEST(HeroScale, ContactSheetOnEveryGround) {
  const auto catalogue = view_art::artCatalogue();
  const auto atlas = view_art::writtenAtlas(catalogue, "object");
  const auto pictures = hero_measure::heroPictures(
      catalogue, [](const ArtEntry& entry) { return entry.id.starts_with("UNIT_"); });
  // The grounds lie on the map's kit.
  const auto kit = view_art::writtenAtlas(catalogue, "mapkit");
  std::vector<std::string> kinds;
  for (const auto& [id, atlasName] : pictures.atlasOf)
    if (id.starts_with("UNIT_") && id.ends_with("_WalkingS") && !contains(id, "Invisible"))
      kinds.push_back(id);
  ASSERT_GE(kinds.size(), 40u);
  // One picture of each ground kind, tiled under its row; twelve kinds to
  // a block of rows.
  std::map<std::string, std::string> groundIds{
      {"road", "MapGround"}, {"grass", "MapGrass_33"}, {"rock", "MapRock_33"}, {"snow", "MapSnow_33"}};
  constexpr int CELL = 48, ROW = 104, KINDS_PER_BLOCK = 12;
  // Each figure on its shadow, spread about as the unit view spreads it.
  const Picture shadow = atlas_reader::framePicture(atlas, "GFX_UnitShadow", 0);
  const tools::atlasgen::Canvas shadowCanvas = canvasOf(shadow);
  const auto drawShadow = [&](cairo_t* cr, const Picture& figure, double x, double y) {
    const double scale = std::max(1.0, 0.8 * figure.width / double(shadow.width));
    art_sheet::drawCanvas(cr, shadowCanvas, x - shadow.anchorX / PLAY * scale,
                          y - shadow.anchorY / PLAY * scale, scale / PLAY);
  };
  const int blocks = (static_cast<int>(kinds.size()) + KINDS_PER_BLOCK - 1) / KINDS_PER_BLOCK;
  const int width = KINDS_PER_BLOCK * 3 * CELL, blockHeight = ROW * static_cast<int>(groundIds.size());
  // A kind's south, south-east and north pictures, with their place in the row.
  const auto eachFacing = [&](std::size_t k, const std::function<void(const Picture&, int)>& draw) {
    const std::string base = kinds[k].substr(0, kinds[k].size() - 1);
    int side = 0;
    for (const std::string& id : {base + "S", base + "SE", base + "N"}) {
      if (pictures.contains(id)) draw(pictures.frame(id, 0), side);
      ++side;
    }
  };
  const auto sheet = tools::atlasgen::paintSurface(width, blocks * blockHeight, 1, [&](cairo_t* cr) {
    int row = 0;
    for (const auto& [kind, groundId] : groundIds) {
      ASSERT_TRUE(kit.resources.contains(groundId)) << groundId;
      const Picture ground = atlas_reader::framePicture(kit, groundId, 0);
      const tools::atlasgen::Canvas tile = canvasOf(ground);
      cairo_save(cr);
      for (int block = 0; block < blocks; ++block)
        cairo_rectangle(cr, 0, block * blockHeight + row * ROW, width, ROW);
      cairo_clip(cr);
      for (int block = 0; block < blocks; ++block)
        for (int y = 0; y < ROW; y += ground.height / 2)
          for (int x = 0; x < width; x += ground.width / 2)
            art_sheet::drawCanvas(cr, tile, x, block * blockHeight + row * ROW + y, 0.5);
      cairo_restore(cr);
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        const int block = static_cast<int>(k) / KINDS_PER_BLOCK,
                  column = static_cast<int>(k) % KINDS_PER_BLOCK * 3;
        eachFacing(k, [&](const Picture& picture, int side) {
          // At play size, the anchor on the row's ground line.
          const double x = (column + side) * CELL + CELL / 2.0,
                       y = block * blockHeight + row * ROW + ROW - 10;
          drawShadow(cr, picture, x, y);
          art_sheet::drawCanvas(cr, canvasOf(picture), x - picture.anchorX / PLAY, y - picture.anchorY / PLAY,
                                1 / PLAY);
        });
      }
      ++row;
    }
  });
  art_sheet::keepSheet(sheet, "heroes-on-grounds.png");
  // The same kinds on grass at the page's size, for a closer look.
  const auto zoomed =
      tools::atlasgen::paintSurface(KINDS_PER_BLOCK * 3 * CELL * 2, blocks * ROW * 2, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.30, 0.49, 0.20);
        cairo_paint(cr);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
          const int block = static_cast<int>(k) / KINDS_PER_BLOCK,
                    column = static_cast<int>(k) % KINDS_PER_BLOCK * 3;
          eachFacing(k, [&](const Picture& picture, int side) {
            art_sheet::drawCanvas(cr, canvasOf(picture),
                                  ((column + side) * CELL + CELL / 2.0) * 2 - picture.anchorX,
                                  (block * ROW + ROW - 10) * 2 - picture.anchorY);
          });
        }
      });
  art_sheet::keepSheet(zoomed, "heroes-zoomed.png");
}

}  // namespace hero_scale
