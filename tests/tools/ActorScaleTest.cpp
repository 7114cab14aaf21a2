// The towers at the size a player sees them (a screen pixel is two pixels of
// the map's atlas): measured from the written atlas, each tower's opaque box
// against its 2 x 2 site. A first-tier tower stands at least 44 pixels tall
// and 36 wide and hides the emblem of a raised site under it; each tier is
// larger than the tower it is upgraded from, and the fourth tier has at least
// one and a half times the first's opaque area. Every box is printed, every
// tower that falls short named; a contact sheet of each race's towers on
// grass and on a raised site, at play size, is kept in the build's test
// pictures (towers-at-play-size.png).
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "actorview/TowerView.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"
#include "mission/MapTileSide.h"
#include "mission/Mission.h"
#include "tools/ArtSheet.h"
#include "tools/AtlasReader.h"
#include "tools/ViewArt.h"

// A namespace of its own: the art tests are compiled in batches.
namespace actor_scale {
namespace {

namespace fs = std::filesystem;
using tools::atlasgen::ART_SCALE;

const fs::path SOURCE_ROOT = fs::path(VELTMARK_ART_CATALOGUE).parent_path().parent_path();

// What the scale asks of the towers, in screen pixels.
constexpr double FIRST_TIER_MIN_HEIGHT = 44;
constexpr double FIRST_TIER_MIN_WIDTH = 36;
constexpr double FOURTH_TO_FIRST_AREA = 1.5;
// A pixel is opaque from half its alpha on; an emblem's pixel is hidden under
// a tower's pixel nearly opaque (what shows through stays under a tenth).
constexpr int OPAQUE = 128;
constexpr int HIDING = 230;

// A tower of the game: its art, race (the view's index / 20) and tier (one
// more than the upgrades from a first tower), and the tower it comes from.
struct TowerKind {
  std::string subName;
  std::string art;
  int race = 0;
  int tier = 0;
  std::string from;
};

const char* const RACES[] = {"orcs", "undead", "demons"};

// The towers the view draws, with their tiers read off the upgrade graph
// of the game's actor definitions.
std::vector<TowerKind> towerKinds() {
  pugi::xml_document actors;
  const fs::path file = SOURCE_ROOT / "data/defs/Actors.xml";
  EXPECT_TRUE(actors.load_file(file.c_str())) << file;
  std::map<std::string, std::string> upgradedFrom;
  std::set<std::string> towers;
  for (const pugi::xpath_node& node : actors.select_nodes("/actorsFile/types/actors/actor[@name='tower']")) {
    const std::string name = node.node().attribute("subName").as_string();
    towers.insert(name);
    for (const pugi::xpath_node& to : node.node().select_nodes("actorReferences/upgradeTo/actorReference"))
      upgradedFrom[to.node().attribute("subName").as_string()] = name;
  }
  std::vector<TowerKind> kinds;
  for (const actorview::TowerView::TowerArt& row : actorview::TowerView::towerArt()) {
    TowerKind kind{*row.subName, *row.viewId, row.index / 20, 1, {}};
    EXPECT_TRUE(towers.contains(kind.subName)) << kind.subName << " is no tower of the actor definitions";
    if (const auto from = upgradedFrom.find(kind.subName); from != upgradedFrom.end())
      kind.from = from->second;
    for (auto at = upgradedFrom.find(kind.subName); at != upgradedFrom.end();
         at = upgradedFrom.find(at->second))
      ++kind.tier;
    kinds.push_back(kind);
  }
  return kinds;
}

// The opaque box and area of a picture at play size.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas pixels, from the anchor; x1, y1 past the end
  int opaque = 0;                      // atlas pixels
  double width() const { return (x1 - x0) / double(ART_SCALE); }
  double height() const { return (y1 - y0) / double(ART_SCALE); }
  double area() const { return opaque / double(ART_SCALE * ART_SCALE); }
};

Box opaqueBox(const atlas_reader::Picture& picture) {
  Box box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20), 0};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      if (static_cast<int>(picture.pixel(x, y) & 0xFF) < OPAQUE) continue;
      ++box.opaque;
      box.x0 = std::min(box.x0, x - picture.anchorX);
      box.y0 = std::min(box.y0, y - picture.anchorY);
      box.x1 = std::max(box.x1, x - picture.anchorX + 1);
      box.y1 = std::max(box.y1, y - picture.anchorY + 1);
    }
  if (box.opaque == 0) box = {};
  return box;
}

// A raised site as the map draws it: its picture hangs from the site's
// top-left corner, and a tower built on it stands at the site's middle,
// lifted by the high ground's rise.
struct RaisedSite {
  std::vector<atlas_reader::Picture> frames;
  std::vector<std::pair<int, int>> emblem;  // atlas pixels of the site's picture
  int towerX = 0, towerY = 0;               // where the tower's anchor lies in it
};

RaisedSite raisedSite(const atlas_reader::Atlas& atlas) {
  RaisedSite site;
  const std::size_t frames = atlas.resources.at("MapHighGround").frames.size();
  for (std::size_t f = 0; f < frames; ++f)
    site.frames.push_back(atlas_reader::framePicture(atlas, "MapHighGround", static_cast<int>(f)));
  // The emblem is what glows and fades over the frames; the stone stays.
  const atlas_reader::Picture& first = site.frames.front();
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x)
      for (const atlas_reader::Picture& other : site.frames)
        if (other.pixel(x, y) != first.pixel(x, y)) {
          site.emblem.emplace_back(x - first.anchorX, y - first.anchorY);
          break;
        }
  const double side = mission::MAP_TILE_SIDE * ART_SCALE;
  site.towerX = static_cast<int>(std::lround(side));
  site.towerY = static_cast<int>(std::lround(side * (1 - mission::Mission::HIGH_GROUND_LIFT)));
  return site;
}

// The share of the emblem's pixels the tower hides.
double hiddenShare(const RaisedSite& site, const atlas_reader::Picture& tower) {
  int hidden = 0;
  for (const auto& [x, y] : site.emblem) {
    const int tx = x - site.towerX + tower.anchorX, ty = y - site.towerY + tower.anchorY;
    const bool inside = tx >= 0 && ty >= 0 && tx < tower.width && ty < tower.height;
    hidden += inside && static_cast<int>(tower.pixel(tx, ty) & 0xFF) >= HIDING;
  }
  return site.emblem.empty() ? 0 : hidden / double(site.emblem.size());
}

// A Cairo surface of an atlas picture (premultiplied); the caller destroys it.
cairo_surface_t* surfaceOf(const atlas_reader::Picture& picture) {
  tools::atlasgen::Canvas canvas(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.pixel(x, y);
      canvas.setPixel(x, y,
                      {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                       static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
    }
  return art_sheet::surfaceOf(canvas);
}

// Draws the picture at play size with its anchor at (x, y).
void drawAtPlaySize(cairo_t* cr, const atlas_reader::Picture& picture, double x, double y) {
  cairo_surface_t* surface = surfaceOf(picture);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1.0 / ART_SCALE, 1.0 / ART_SCALE);
  cairo_set_source_surface(cr, surface, -picture.anchorX, -picture.anchorY);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

class ActorScale : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto catalogue = view_art::artCatalogue();
    s_atlas = new atlas_reader::Atlas(view_art::writtenAtlas(catalogue, "object"));
  }
  static void TearDownTestSuite() {
    delete s_atlas;
    s_atlas = nullptr;
  }
  static atlas_reader::Atlas* s_atlas;
};
atlas_reader::Atlas* ActorScale::s_atlas = nullptr;

TEST_F(ActorScale, TowersFillTheirSitesAndGrowWithTheirTier) {
  const std::vector<TowerKind> kinds = towerKinds();
  ASSERT_EQ(kinds.size(), actorview::TowerView::towerArt().size());
  const RaisedSite site = raisedSite(*s_atlas);
  ASSERT_GT(site.emblem.size(), 100u) << "the raised site's emblem was not found";

  std::map<std::string, Box> boxes;
  std::map<std::string, atlas_reader::Picture> pictures;
  std::map<int, double> firstTierArea;  // by race
  std::vector<std::string> shortfalls;
  for (const TowerKind& kind : kinds) {
    pictures.emplace(kind.subName, atlas_reader::framePicture(*s_atlas, kind.art, 0));
    const Box box = opaqueBox(pictures.at(kind.subName));
    boxes[kind.subName] = box;
    if (kind.tier == 1) firstTierArea[kind.race] = box.area();
  }
  ASSERT_EQ(firstTierArea.size(), 3u) << "each race has a first tower";

  std::printf("%-28s %-7s %4s %6s %6s %8s %6s %7s\n", "tower", "race", "tier", "width", "height", "area",
              "x tier1", "emblem");
  for (const TowerKind& kind : kinds) {
    const Box& box = boxes.at(kind.subName);
    const double hidden = hiddenShare(site, pictures.at(kind.subName));
    const double ratio = box.area() / firstTierArea.at(kind.race);
    std::printf("%-28s %-7s %4d %6.1f %6.1f %8.1f %6.2f %6.1f%%\n", kind.art.c_str(), RACES[kind.race],
                kind.tier, box.width(), box.height(), box.area(), ratio, hidden * 100);
    auto fallsShort = [&](const std::string& why) { shortfalls.push_back(kind.art + ": " + why); };
    auto number = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", value);
      return std::string(text);
    };
    if (box.opaque == 0) fallsShort("draws nothing opaque");
    if (kind.tier == 1) {
      if (box.height() < FIRST_TIER_MIN_HEIGHT) fallsShort("stands " + number(box.height()) + " px tall");
      if (box.width() < FIRST_TIER_MIN_WIDTH) fallsShort("is " + number(box.width()) + " px wide");
    }
    if (hidden < 1)
      fallsShort("leaves " + number((1 - hidden) * 100) + " % of the raised site's emblem seen");
    if (!kind.from.empty()) {
      const Box& below = boxes.at(kind.from);
      if (box.height() <= below.height() && box.width() <= below.width())
        fallsShort("is neither taller nor wider than " + kind.from);
      if (box.area() <= below.area()) fallsShort("covers no more than " + kind.from);
    }
    if (kind.tier >= 4 && ratio < FOURTH_TO_FIRST_AREA)
      fallsShort("has only " + number(ratio) + " times the first tier's area");
  }
  std::string list;
  for (const std::string& line : shortfalls) list += "\n  " + line;
  EXPECT_TRUE(shortfalls.empty()) << "towers that fall short:" << list;

  // The contact sheet: per race a row on grass and a row on a raised site.
  constexpr double CELL_W = 92, CELL_H = 150, LABEL = 22;
  constexpr int COLUMNS = 9;
  const double sheetW = CELL_W * COLUMNS, sheetH = CELL_H * 6;
  const tools::atlasgen::Canvas sheet =
      tools::atlasgen::paintSurface(static_cast<int>(sheetW), static_cast<int>(sheetH), 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.16, 0.15, 0.14);
        cairo_paint(cr);
        std::map<int, int> column;
        for (const TowerKind& kind : kinds) {
          const int c = column[kind.race]++;
          for (int raised = 0; raised < 2; ++raised) {
            const double x = c * CELL_W, y = (kind.race * 2 + raised) * CELL_H;
            // The site's 2 x 2 tiles stand on the cell's lower part.
            const double side = mission::MAP_TILE_SIDE;
            const double siteX = x + (CELL_W - 2 * side) / 2, siteY = y + CELL_H - LABEL - 2 * side - 4;
            cairo_rectangle(cr, x + 1, y + 1, CELL_W - 2, CELL_H - LABEL - 2);
            cairo_set_source_rgb(cr, 0.36, 0.47, 0.25);  // grass
            cairo_fill(cr);
            double anchorY = siteY + side;
            if (raised) {
              drawAtPlaySize(cr, site.frames.front(), siteX, siteY);
              anchorY = siteY + site.towerY / double(ART_SCALE);
            } else {
              cairo_rectangle(cr, siteX + 0.5, siteY + 0.5, 2 * side - 1, 2 * side - 1);
              cairo_set_source_rgba(cr, 0.1, 0.12, 0.05, 0.5);
              cairo_set_line_width(cr, 1);
              cairo_stroke(cr);
            }
            drawAtPlaySize(cr, pictures.at(kind.subName), siteX + side, anchorY);
            const Box& box = boxes.at(kind.subName);
            char label[64];
            std::snprintf(label, sizeof label, "t%d %.0fx%.0f", kind.tier, box.width(), box.height());
            tools::atlasgen::kit::drawText(
                cr, raised ? label : kind.art.substr(6, 14), x + CELL_W / 2, y + CELL_H - 7,
                {.font = "sans", .size = 9, .fill = tools::atlasgen::kit::rgb(0xF0F0F0)},
                tools::atlasgen::kit::Align::Centre);
          }
        }
      });
  art_sheet::keepSheet(sheet, "towers-at-play-size.png");
}

// Every tower, building and gem lying on the field sits on a soft shadow
// the light from the upper left casts to the lower right: pixels of its
// picture that are dark and only partly opaque, and that show, lying at
// least a pixel clear of its opaque body (its outline's own fringe does not
// count). The shadow shows over at least a share of the body's width (in
// square pixels per pixel of width) and more of it right of the body's
// middle than left of it. A unit's shadow is a picture of its own, laid
// under it by its view: soft, never near opaque, and centred to the lower
// right of the unit's feet.
constexpr int SHADOW_FAINTEST = 24;
constexpr int SHADOW_DARKEST_CHANNEL = 90;
constexpr double SHADOW_LEAST_AREA_PER_WIDTH = 0.3;
TEST_F(ActorScale, TowersBuildingsAndGemsStandOnAShadowCastToTheLowerRight) {
  std::vector<std::string> ids;
  for (const TowerKind& kind : towerKinds()) ids.push_back(kind.art);
  ids.push_back("TOWER_CatapultDenBase");
  for (const auto& [id, resource] : s_atlas->resources) {
    if ((id.starts_with("BUILDING_") && id != "BUILDING_Transform_P") ||
        (id.starts_with("Building") && !id.starts_with("BuildingElevator")) || id.starts_with("Clip_Gem_"))
      ids.push_back(id);
  }
  std::map<std::string, int> kinds;
  std::vector<std::string> faults;
  for (const std::string& id : ids) {
    ++kinds[id.starts_with("TOWER") ? "tower" : id.starts_with("Clip") ? "gem" : "building"];
    const atlas_reader::Picture picture = atlas_reader::framePicture(*s_atlas, id, 0);
    const Box body = opaqueBox(picture);
    ASSERT_GT(body.opaque, 0) << id;
    auto opaqueAt = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
             static_cast<int>(picture.pixel(x, y) & 0xFF) >= OPAQUE;
    };
    auto clear = [&](int x, int y) {
      for (int dy = -ART_SCALE; dy <= ART_SCALE; ++dy)
        for (int dx = -ART_SCALE; dx <= ART_SCALE; ++dx)
          if (opaqueAt(x + dx, y + dy)) return false;
      return true;
    };
    const double middle = (body.x0 + body.x1) / 2.0;
    int shown = 0, right = 0, left = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint32_t p = picture.pixel(x, y);
        const int alpha = static_cast<int>(p & 0xFF);
        if (alpha < SHADOW_FAINTEST || alpha >= OPAQUE) continue;
        if (static_cast<int>(std::max({(p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF})) >
            SHADOW_DARKEST_CHANNEL)
          continue;
        if (!clear(x, y)) continue;
        ++shown;
        (x - picture.anchorX > middle ? right : left) += 1;
      }
    const double area = shown / double(ART_SCALE * ART_SCALE);
    std::printf("%-34s %5.1f px wide, shadow shows over %5.1f px, right %d, left %d\n", id.c_str(),
                body.width(), area, right, left);
    if (area < SHADOW_LEAST_AREA_PER_WIDTH * body.width())
      faults.push_back(id + " shows only " + std::to_string(area) + " px of shadow");
    if (right <= left) faults.push_back(id + "'s shadow falls to the left");
  }
  for (const char* kind : {"tower", "building", "gem"}) EXPECT_GT(kinds[kind], 0) << kind;
  for (const std::string& fault : faults) ADD_FAILURE() << fault;

  const atlas_reader::Picture shadow = atlas_reader::framePicture(*s_atlas, "GFX_UnitShadow", 0);
  double sum = 0, sx = 0, sy = 0;
  int darkest = 0;
  for (int y = 0; y < shadow.height; ++y)
    for (int x = 0; x < shadow.width; ++x) {
      const int alpha = static_cast<int>(shadow.pixel(x, y) & 0xFF);
      darkest = std::max(darkest, alpha);
      sum += alpha, sx += alpha * (x - shadow.anchorX), sy += alpha * (y - shadow.anchorY);
      // Its rim fades out: nothing on the picture's edge shows.
      if (x == 0 || y == 0 || x == shadow.width - 1 || y == shadow.height - 1) {
        EXPECT_LT(alpha, SHADOW_FAINTEST) << "the unit's shadow has an edge at " << x << ", " << y;
      }
    }
  ASSERT_GT(sum, 0);
  EXPECT_LT(darkest, 160) << "the unit's shadow is a veil, not a blot";
  EXPECT_GT(sx / sum, ART_SCALE * 1.0) << "the unit's shadow falls to the right of its feet";
  EXPECT_GT(sy / sum, ART_SCALE * 1.0) << "the unit's shadow falls below its feet";
}

}  // namespace
}  // namespace actor_scale
