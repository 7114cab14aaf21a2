// The battlefield's towers, guns and buildings as the art draws them: every
// tower tells itself from every other one, every seized building from its
// whole self, the phase gun turns through phases that differ and face where
// their sectors point; contact sheets of them all are kept in the build's
// test pictures.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "atlasgen/ArtGenerator.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"
#include "atlasgen/PngWriter.h"
#include "tools/ArtSheet.h"
#include "tools/Thumbnail.h"
#include "tools/ViewArt.h"

namespace {

using namespace tools::atlasgen;
using art_sheet::surfaceOf;
namespace fs = std::filesystem;

using art_thumb::LOOK_ALIKE;
using art_thumb::thumbnail;
// A larger value means two thumbnails differ more, so the tests below ask for at least LOOK_ALIKE
// between pictures that must be told apart.
const auto meanAbsDifference = art_thumb::difference;

// An entry of the mission atlases: the object atlas, or the dwarves' levels'
// (where alone their elevators and depots lie).
const ArtEntry& entryOf(const ArtCatalogue& catalogue, const std::string& id) {
  // The object atlas is searched first, so an id present in both resolves to its entry there. The
  // returned reference points into the catalogue, which therefore has to outlive it; each test
  // keeps its catalogue in a local for that reason.
  for (const char* atlas : {"object", "object_d"})
    for (const auto& entry : catalogue.findAtlas(atlas)->entries)
      if (entry.id == id) return entry;
  // An unknown id throws instead of returning a fallback, so a misspelt or dropped entry fails the
  // test that asked for it and names the id.
  throw std::runtime_error("no art " + id);
}

// The order matters: nine dens, then nine crypts, then nine temples. The contact sheet picks its
// row with i / 9 and the tier test reads TOWERS[race * 9 + index], so a tower added or moved
// within one group shifts what both of them see.
const std::vector<std::string> TOWERS = {"TOWER_Den",
                                         "TOWER_Den_2",
                                         "TOWER_SnipersDen",
                                         "TOWER_BallistaDen",
                                         "TOWER_SnipersDen2",
                                         "TOWER_BallistaDen2",
                                         "TOWER_CatapultDenBase",
                                         "TOWER_BunkerDen",
                                         "TOWER_RocketDen",
                                         "TOWER_Crypt",
                                         "TOWER_Crypt_2",
                                         "TOWER_ChillingCrypt",
                                         "TOWER_DreadfulCrypt",
                                         "TOWER_ChillingCrypt2",
                                         "TOWER_DreadfulCrypt2",
                                         "TOWER_EnergyCrypt",
                                         "TOWER_IceCrypt",
                                         "TOWER_CryptOfSplittingSouls",
                                         "TOWER_Temple_1R",
                                         "TOWER_Temple_2_1R",
                                         "TOWER_TempleOfManyEyes",
                                         "TOWER_TempleOfInferno_1R",
                                         "TOWER_TempleOfManyEyes2",
                                         "TOWER_TempleOfInferno2_1R",
                                         "TOWER_TempleOfIfrit",
                                         "TOWER_TempleOfBeholder",
                                         "TOWER_TempleOfBlackSun_1R"};

// Each building whole and at its first seized level.
const std::vector<std::pair<std::string, std::string>> BUILDINGS = {
    {"BUILDING_GoldMine_R", "BUILDING_GoldMine_2"},
    {"BUILDING_Town", "BUILDING_Town_2"},
    {"BUILDING_ManaPool", "BUILDING_ManaPool_2"},
    {"BUILDING_Tavern", "BUILDING_Tavern_2"},
    {"BUILDING_Graveyard_R", "BUILDING_Graveyard_Seized_R"},
    {"BUILDING_Castle", "BUILDING_Castle_2"},
    {"BUILDING_HiddenVillage", "BUILDING_HiddenVillage_2"},
    {"BUILDING_Academy", "BUILDING_Academy_2"},
    {"BUILDING_SacredStone", "BUILDING_SacredStone_Seized"},
    {"BUILDING_Fort", "BUILDING_Fort_2"},
    {"BUILDING_Ship", "BUILDING_Ship_2"},
    {"BUILDING_Lighthouse", "BUILDING_Lighthouse_2"},
    {"BuildingElevator", "BuildingElevator2"},
    {"BuildingSupplyDepot", "BuildingSupplyDepot2"}};

// A sheet of labelled pictures in rows; each row a list of (label, picture).
using SheetRow = std::vector<std::pair<std::string, Canvas>>;
// Lays the pictures out in a grid of equal cells, one line of cells per row. The widest row sets
// the sheet's width and shorter rows leave bare ground at their right: three rows of nine towers
// at 180 by 250 make a sheet of 1620 by 750.
void keepRows(const std::vector<SheetRow>& rows, const std::string& name, int cellW, int cellH) {
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  const Canvas sheet = paintSurface(
      static_cast<int>(columns) * cellW, static_cast<int>(rows.size()) * cellH, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.42, 0.50, 0.34);  // a grass-like ground under everything
        cairo_paint(cr);
        for (std::size_t r = 0; r < rows.size(); ++r)
          for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto& [label, picture] = rows[r][c];
            const double x = c * cellW, y = r * cellH;
            cairo_surface_t* surface = surfaceOf(picture);
            // Centred across the cell, with its lower edge 18 pixels above the cell's bottom, so a
            // row stands on one base line and the label fits beneath. In a cell 250 high a picture
            // of 200 starts 32 below the cell's top; one taller than 232 would reach into the row
            // above, as nothing clips it.
            cairo_set_source_surface(cr, surface, x + (cellW - picture.width()) / 2.0,
                                     y + cellH - 18 - picture.height());
            cairo_paint(cr);
            // Each picture gets its own surface, released here once painted; cairo keeps its own
            // reference for as long as it is the current source.
            cairo_surface_destroy(surface);
            // Labels are cut to 24 characters to limit how far they run into the neighbouring
            // cells.
            tools::atlasgen::kit::drawText(
                cr, label.substr(0, 24), x + cellW / 2.0, y + cellH - 5,
                {.font = "sans", .size = 10, .fill = tools::atlasgen::kit::rgb(0xF0F0F0)},
                tools::atlasgen::kit::Align::Centre);
          }
      });
  art_sheet::keepSheet(sheet, name);
}

// Drops everything up to and including the first underscore: "TOWER_Den_2" becomes "Den_2", while
// "BuildingElevator" has none and stays whole.
std::string shortName(const std::string& id) {
  const auto underscore = id.find('_');
  return underscore == std::string::npos ? id : id.substr(underscore + 1);
}

TEST(ActorArt, EveryTowerHasItsOwnPicture) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<std::vector<double>> thumbs;
  std::vector<SheetRow> rows(3);
  for (std::size_t i = 0; i < TOWERS.size(); ++i) {
    // Told apart by what they draw: the frame has room for the largest tier.
    const Canvas picture = trimToContent(paintArt(entryOf(catalogue, TOWERS[i]), 1)).picture;
    // Pushed in the order of TOWERS, so thumbs[a] and TOWERS[a] speak of the same tower in the
    // pair loop.
    thumbs.push_back(thumbnail(picture));
    rows[i / 9].emplace_back(shortName(TOWERS[i]), picture);
  }
  keepRows(rows, "art-towers.png", 180, 250);
  // Starting b at a + 1 compares each pair once, 351 pairs for 27 towers. A failed expectation
  // does not stop the loop, so one run reports all the look-alikes.
  for (std::size_t a = 0; a < TOWERS.size(); ++a)
    for (std::size_t b = a + 1; b < TOWERS.size(); ++b)
      EXPECT_GE(meanAbsDifference(thumbs[a], thumbs[b]), LOOK_ALIKE)
          << TOWERS[a] << " looks like " << TOWERS[b];
}

TEST(ActorArt, TowersGrowWithTheirTier) {
  // The drawn height (opaque rows) of tiers 1, 2, 3 and 5 of each race rises.
  const ArtCatalogue catalogue = view_art::artCatalogue();
  // Scans from the top for the first row holding a pixel of alpha above 128 and measures from
  // there to the bottom of the frame, so empty rows under the tower count too: first hit at row 30
  // of a frame 100 high gives 70. A picture with no such pixel gives 0.
  auto drawnHeight = [](const Canvas& picture) {
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, y).a > 128) return picture.height() - y;
    return 0;
  };
  for (std::size_t race = 0; race < 3; ++race) {
    // Starts again for each race, so races are not measured against each other; from 0, even the
    // lowest tier has to draw something to pass.
    int previous = 0;
    // Offsets within a race's nine entries: for the dens these are Den, Den_2, BallistaDen and
    // BunkerDen.
    for (std::size_t index : {0, 1, 3, 7}) {
      const std::string& id = TOWERS[race * 9 + index];
      const int height = drawnHeight(paintArt(entryOf(catalogue, id), 1));
      EXPECT_GT(height, previous) << id << " is no taller than the tier below";
      previous = height;
    }
  }
}

TEST(ActorArt, SeizedBuildingsDifferFromWholeOnes) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<SheetRow> rows(2);
  for (const auto& [whole, seized] : BUILDINGS) {
    const Canvas a = paintArt(entryOf(catalogue, whole), 1);
    const Canvas b = paintArt(entryOf(catalogue, seized), 1);
    EXPECT_GE(meanAbsDifference(thumbnail(a), thumbnail(b)), LOOK_ALIKE) << seized << " looks like " << whole;
    // Both rows grow together, so each seized building lies right under its whole self on the
    // sheet.
    rows[0].emplace_back(shortName(whole), a);
    rows[1].emplace_back(shortName(seized), b);
  }
  keepRows(rows, "art-buildings.png", 150, 140);
}

TEST(ActorArt, BuildingFramesAndWalls) {
  // The elevator's doors open and close, the depot fires after its rest frame,
  // a wall breaks frame by frame.
  const ArtCatalogue catalogue = view_art::artCatalogue();
  std::vector<SheetRow> rows(4);
  const ArtEntry& elevator = entryOf(catalogue, "BuildingElevator");
  // The checks below go by position in this list, not by frame number: [0] is frame 1, [2] is
  // frame 6, [4] is frame 90 and [6] is frame 96.
  for (int frame : {1, 3, 6, 45, 90, 93, 96})
    rows[0].emplace_back("elevator " + std::to_string(frame), paintArt(elevator, frame));
  EXPECT_NE(rows[0][0].second.rgba(), rows[0][2].second.rgba()) << "the elevator's doors open";
  EXPECT_EQ(rows[0][2].second.rgba(), rows[0][4].second.rgba()) << "the doors stay open until frame 90";
  EXPECT_EQ(rows[0][0].second.rgba(), rows[0][6].second.rgba()) << "the doors are shut again at the end";
  const ArtEntry& depot = entryOf(catalogue, "BuildingSupplyDepot");
  for (int frame = 1; frame <= depot.frames; ++frame)
    rows[1].emplace_back("depot " + std::to_string(frame), paintArt(depot, frame));
  EXPECT_NE(rows[1][0].second.rgba(), rows[1][1].second.rgba()) << "the depot fires on frame 2";
  for (const char* id : {"WallObstacleClass", "WallObstacle2Class"}) {
    const ArtEntry& wall = entryOf(catalogue, id);
    // Character 12 follows "WallObstacle": it is '2' in the second wall's id and 'C' in the
    // first's. The reference stays valid because rows gains no new rows until after this loop.
    SheetRow& row = rows[id[12] == '2' ? 3 : 2];
    for (int frame = 1; frame <= wall.frames; ++frame)
      row.emplace_back(std::to_string(frame), paintArt(wall, frame));
    const auto opaque = [](const Canvas& c) {
      int n = 0;
      for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y).a > 128;
      return n;
    };
    // The first frame must have more than one and a half times the opaque pixels of the last: a
    // whole wall of 3000 has to end below 2000.
    EXPECT_GT(opaque(row.front().second), opaque(row.back().second) * 1.5)
        << id << " is not broken by its last frame";
  }
  // The markers: the upgrade arrow (on and off), the rank badges, the
  // capture icons (a step taken, a step to take) and their highlighters.
  SheetRow markers;
  for (const char* id : {"LevelUpOnClass", "LevelUpOffClass"})
    for (int frame = 1; frame <= 4; ++frame)
      markers.emplace_back(std::to_string(frame), paintArt(entryOf(catalogue, id), frame));
  // The two arrows fill markers[0] to [7] with four frames each, so ranks 2 to 5 land at [8] to
  // [11], and the check below compares the lowest badge with the highest.
  for (int rank = 2; rank <= 5; ++rank)
    markers.emplace_back(
        "rank " + std::to_string(rank),
        paintArt(entryOf(catalogue, "TowerLevelMarker" + std::to_string(rank) + "Class"), 0));
  EXPECT_NE(markers[8].second.rgba(), markers[11].second.rgba()) << "the rank badges tell their ranks";
  rows.push_back(markers);
  SheetRow capture;
  for (const char* id : {"StructureIconGoldClass", "StructureIconManaClass"})
    for (int frame = 1; frame <= 2; ++frame)
      capture.emplace_back(std::to_string(frame), paintArt(entryOf(catalogue, id), frame));
  // Positions 0 and 1 are the two frames of the gold icon; the mana icon is only put on the sheet.
  EXPECT_NE(capture[0].second.rgba(), capture[1].second.rgba())
      << "a step taken and a step to take look alike";
  for (const char* id : {"StructureIconGoldBlinkClass", "StructureIconManaBlinkClass"})
    for (int frame = 1; frame <= 6; frame += 2)
      capture.emplace_back(std::to_string(frame), paintArt(entryOf(catalogue, id), frame));
  rows.push_back(capture);
  keepRows(rows, "art-building-frames.png", 140, 130);
}

// The phase gun: four pictures per set serve six sectors of 60 degrees; the
// sectors 0 and 2 (and 3 and 5) show one picture, mirrored.
TEST(ActorArt, PhaseGunTurnsThroughItsPhases) {
  const ArtCatalogue catalogue = view_art::artCatalogue();
  // Reads each row from right to left but keeps the rows in order, so the result has the same
  // layout as plain() gives and the two can be compared or measured alike.
  auto mirrored = [](const Canvas& c) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < c.height(); ++y)
      for (int x = c.width() - 1; x >= 0; --x) pixels.push_back(c.pixel(x, y));
    return pixels;
  };
  auto plain = [](const Canvas& c) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) pixels.push_back(c.pixel(x, y));
    return pixels;
  };
  // Where the picture's weight lies from its centre: it faces that way.
  auto facing = [](const std::vector<Rgba>& pixels, int w, int h) {
    double sx = 0, sy = 0, sum = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgba p = pixels[static_cast<std::size_t>(y * w + x)];
        // Opacity times brightness, 765 being three channels at 255: an opaque white pixel weighs
        // 255, an opaque one of 255, 255, 0 weighs 170, and black or transparent ones nothing. The
        // bright parts thus decide the facing.
        const double weight = p.a * (p.r + p.g + p.b) / 765.0;
        sx += weight * (x - w / 2.0);
        sy += weight * (y - h / 2.0);
        sum += weight;
      }
    // y grows downwards, so angles run clockwise on screen: 0 is right, 90 degrees is down. A
    // picture with no weight divides zero by zero, and the resulting NaN fails the comparison
    // below.
    return std::atan2(sy / sum, sx / sum);
  };
  std::vector<SheetRow> rows;
  for (const char* set : {"Idle", "Shooting"}) {
    const std::string base = std::string("GUN_TempleOfIfrit_") + set;
    const Canvas se = paintArt(entryOf(catalogue, base + "SE"), 1),
                 s = paintArt(entryOf(catalogue, base + "S"), 1);
    const Canvas nw = paintArt(entryOf(catalogue, base + "NW"), 1),
                 n = paintArt(entryOf(catalogue, base + "N"), 1);
    // In sector order, clockwise from the right: SE at 30 degrees, S at 90, SE mirrored at 150, NW
    // at 210, N at 270, NW mirrored at 330. Reordering the list breaks the angle check.
    const std::vector<std::vector<Rgba>> phases = {plain(se), plain(s), mirrored(se),
                                                   plain(nw), plain(n), mirrored(nw)};
    // The size of the SE picture serves for all six phases, so the four pictures of a set must
    // share one size for facing() to index them correctly.
    const int w = se.width(), h = se.height();
    for (std::size_t i = 0; i < phases.size(); ++i) {
      // Only neighbouring sectors are compared, the last wrapping round to the first, since those
      // are the pictures that follow each other as the gun turns.
      EXPECT_NE(phases[i], phases[(i + 1) % phases.size()])
          << base << ": phases " << i << " and " << (i + 1) % 6 << " are one picture";
      // Each phase faces into its own sector, centred on 30 + 60 i degrees.
      const double centre = (30 + 60.0 * i) * M_PI / 180;
      // atan2 gives angles from -180 to 180 degrees while the centres run up to 330, so the
      // difference is brought back to the nearest turn: facing -30 against centre 330 is -360,
      // which becomes 0.
      double off = std::remainder(facing(phases[i], w, h) - centre, 2 * M_PI);
      // The limit is 60 degrees to either side of the centre: phase 1, centred on 90, passes when
      // it faces between 30 and 150.
      EXPECT_LT(std::abs(off), M_PI / 3) << base << ": phase " << i << " faces outside its sector";
    }
    SheetRow row;
    for (const char* dir : {"SE", "S", "NW", "N"})
      for (int frame = 1; frame <= 4; ++frame)
        row.emplace_back(std::string(set) + dir + " " + std::to_string(frame),
                         paintArt(entryOf(catalogue, base + dir), frame));
    rows.push_back(row);
  }
  // The turning guns recoil and flash in frames 2 and 3, and rest on frame 1.
  for (const char* id :
       {"GUN_BallistaDen", "GUN_BallistaDen2", "GUN_TempleOfManyEyesSoot", "GUN_Flagship_Mortar"}) {
    const ArtEntry& gun = entryOf(catalogue, id);
    SheetRow row;
    for (int frame = 1; frame <= gun.frames; ++frame)
      row.emplace_back(shortName(id) + " " + std::to_string(frame), paintArt(gun, frame));
    // Frame 1 is the rest picture at [0], so each of these guns needs at least two frames for this
    // comparison.
    EXPECT_NE(row[0].second.rgba(), row[1].second.rgba()) << id << " does not fire on frame 2";
    rows.push_back(row);
  }
  keepRows(rows, "art-guns.png", 110, 80);
}

}  // namespace
