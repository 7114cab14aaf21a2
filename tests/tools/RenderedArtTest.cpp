// The pictures rendered from 3D models: the committed renders are those of
// their scripts and tables as they are now (the manifest's hashes), and the
// heroes they show stand at their ranks' sizes and face the way they walk,
// measured in the written atlas at play size; a contact sheet of them all.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/HeroLooks.h"
#include "tools/ArtSheet.h"
#include "tools/AtlasReader.h"
#include "tools/HeroMeasure.h"
#include "tools/ViewArt.h"

// Named, not anonymous: the unity build compiles the art tests together.
namespace rendered_art {

namespace fs = std::filesystem;
using atlas_reader::Picture;
using tools::atlasgen::ArtEntry;

const fs::path ROOT = VELTMARK_SOURCE_DIR;
constexpr const char* RENDER_DIR = "data/renders";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), {}};
}

// FNV-1a, 64 bits, as the render step writes it.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t value = 0xCBF29CE484222325ull) {
  for (const char c : bytes) {
    value ^= static_cast<unsigned char>(c);
    value *= 0x100000001B3ull;
  }
  return value;
}

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

struct Manifest {
  std::map<std::string, std::vector<std::string>> inputs;  // by scene
  struct Line {
    std::string scene, inputs, png;
  };
  std::map<std::string, Line> pictures;  // by id
};

Manifest readManifest() {
  Manifest manifest;
  std::istringstream lines(readFile(ROOT / RENDER_DIR / "manifest.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind, name;
    fields >> kind >> name;
    if (kind == "inputs") {
      for (std::string file; fields >> file;) manifest.inputs[name].push_back(file);
    } else if (kind == "picture") {
      Manifest::Line& picture = manifest.pictures[name];
      fields >> picture.scene >> picture.inputs >> picture.png;
    }
  }
  return manifest;
}

// The catalogue's entries that the render painter packs, by id.
std::map<std::string, const ArtEntry*> renderEntries(const tools::atlasgen::ArtCatalogue& catalogue) {
  std::map<std::string, const ArtEntry*> entries;
  for (const auto& atlas : catalogue.atlases)
    for (const auto& entry : atlas.entries)
      if (entry.recipe.painter == "render") entries.emplace(entry.id, &entry);
  return entries;
}

// The written atlases that hold the rendered pictures.
hero_measure::HeroPictures renderedPictures(const tools::atlasgen::ArtCatalogue& catalogue) {
  return hero_measure::heroPictures(catalogue,
                                    [](const ArtEntry& entry) { return entry.recipe.painter == "render"; });
}

// What of the catalogue's row a render depends on.
std::string descriptor(const ArtEntry& entry) {
  char text[256];
  std::snprintf(text, sizeof text, "%s %d %dx%d %g,%g %s", entry.id.c_str(), entry.frames, entry.width,
                entry.height, entry.anchorX, entry.anchorY, std::string(entry.recipe.arg(0)).c_str());
  return text;
}

// Why the committed renders are not those of their inputs as they are (none
// when they are). `edited` stands in for files' contents, by path.
std::vector<std::string> renderFaults(const tools::atlasgen::ArtCatalogue& catalogue,
                                      const Manifest& manifest,
                                      const std::map<std::string, std::string>& edited = {}) {
  std::vector<std::string> faults;
  const auto entries = renderEntries(catalogue);
  const auto contentOf = [&](const std::string& file) {
    const auto found = edited.find(file);
    return found != edited.end() ? found->second : readFile(ROOT / file);
  };
  // The render step's own files are inputs of every scene, and a scene's
  // script of its own pictures alone.
  std::vector<std::string> scripts;
  for (const auto& item : fs::directory_iterator(ROOT / "tools/render"))
    if (item.is_regular_file() && item.path().extension() != ".pyc")
      scripts.push_back("tools/render/" + item.path().filename().string());
  for (const auto& [scene, files] : manifest.inputs) {
    const std::vector<std::string>& inputs = files;  // a lambda may not capture a structured binding
    const auto has = [&inputs](const std::string& file) {
      return std::find(inputs.begin(), inputs.end(), file) != inputs.end();
    };
    for (const std::string& script : scripts)
      if (!has(script)) faults.push_back("the manifest's inputs of " + scene + " leave out " + script);
    if (!has("tools/render/scenes/" + scene + ".py"))
      faults.push_back("the manifest's inputs of " + scene + " leave out its script");
    for (const auto& [other, unused] : manifest.inputs)
      if (other != scene && has("tools/render/scenes/" + other + ".py"))
        faults.push_back("the manifest's inputs of " + scene + " hold the script of " + other);
  }
  for (const auto& [id, entry] : entries) {
    const auto line = manifest.pictures.find(id);
    const std::string again = ": scripts/render-art --only " + id + " renders it again";
    if (line == manifest.pictures.end()) {
      faults.push_back(id + " has no line in the manifest" + again);
      continue;
    }
    const std::string scene(entry->recipe.arg(0));
    const auto files = manifest.inputs.find(scene);
    if (line->second.scene != scene || files == manifest.inputs.end()) {
      faults.push_back(id + " was rendered by " + line->second.scene + ", its recipe names " + scene + again);
      continue;
    }
    std::uint64_t value = 0xCBF29CE484222325ull;
    for (const std::string& file : files->second) {
      if (!edited.contains(file) && !fs::exists(ROOT / file)) faults.push_back(id + ": no input " + file);
      value = fnv1a(file + '\0', value);
      value = fnv1a(contentOf(file), value);
      value = fnv1a(std::string_view("\0", 1), value);
    }
    value = fnv1a(descriptor(*entry), value);
    if (hex(value) != line->second.inputs) faults.push_back(id + " is older than its inputs" + again);
    const std::string png = readFile(ROOT / RENDER_DIR / (id + ".png"));
    if (png.empty())
      faults.push_back(id + ": no " + std::string(RENDER_DIR) + "/" + id + ".png" + again);
    else if (hex(fnv1a(png)) != line->second.png)
      faults.push_back(id + ".png is not the picture the render step wrote" + again);
  }
  for (const auto& [id, line] : manifest.pictures)
    if (!entries.contains(id)) faults.push_back("the manifest names " + id + ", which no render row places");
  for (const auto& item : fs::directory_iterator(ROOT / RENDER_DIR))
    if (item.path().extension() == ".png" && !manifest.pictures.contains(item.path().stem().string()))
      faults.push_back(item.path().filename().string() + " lies in " + RENDER_DIR +
                       " without a manifest line");
  return faults;
}

TEST(RenderManifest, EveryRenderIsThatOfItsInputsAsTheyAre) {
  const auto catalogue = view_art::artCatalogue();
  const Manifest manifest = readManifest();
  ASSERT_FALSE(manifest.inputs.empty());
  ASSERT_GE(renderEntries(catalogue).size(), 20u);
  for (const std::string& fault : renderFaults(catalogue, manifest)) ADD_FAILURE() << fault;
}

// A change of any input of a scene (its scripts, the tables it reads) leaves
// every picture of that scene stale until it is rendered again, and those of
// every other scene that reads the file (the render step's own files), and
// no other picture.
TEST(RenderManifest, AChangedInputLeavesItsScenesPicturesStale) {
  const auto catalogue = view_art::artCatalogue();
  const Manifest manifest = readManifest();
  std::map<std::string, int> pictures;
  for (const auto& [id, entry] : renderEntries(catalogue)) ++pictures[std::string(entry->recipe.arg(0))];
  ASSERT_TRUE(manifest.inputs.contains("heroes"));
  ASSERT_TRUE(manifest.inputs.contains("towers"));
  std::map<std::string, int> readers;  // the pictures made from each file
  for (const auto& [scene, files] : manifest.inputs)
    for (const std::string& file : files) readers[file] += pictures[scene];
  EXPECT_EQ(readers.at("tools/render/scenes/towers.py"), pictures.at("towers"));
  int all = 0;
  for (const auto& [scene, count] : pictures) all += count;
  EXPECT_EQ(readers.at("tools/render/render.py"), all);
  for (const auto& [file, count] : readers) {
    const auto faults = renderFaults(catalogue, manifest, {{file, readFile(ROOT / file) + " "}});
    const auto stale = std::count_if(faults.begin(), faults.end(), [](const std::string& fault) {
      return fault.find("older than its inputs") != std::string::npos;
    });
    EXPECT_EQ(stale, count) << file;
  }
}

// ---------------------------------------------------------------- heroes

using hero_measure::Box;
using hero_measure::opaqueBox;
using hero_measure::PLAY;
using hero_measure::Rank;

// At 1024 x 768 a plain hero's opaque box is at least this large; a
// champion and a boss at least these times a plain hero's area (the median
// of the plain heroes' frames).
constexpr double PLAIN_WIDTH = 26, PLAIN_HEIGHT = 40;
constexpr double CHAMPION_AREA = 1.4, BOSS_AREA = 2.0;

// A hero on his feet: not falling, and not hidden (drawn faint on purpose).
bool standing(const std::string& id) {
  return id.find("Death") == std::string::npos && id.find("Invisible") == std::string::npos &&
         (id.find("Walking") != std::string::npos || id.find("Summon") != std::string::npos);
}

TEST(RenderedHeroes, StandAtTheirRanksSizes) {
  const auto catalogue = view_art::artCatalogue();
  const auto pictures = renderedPictures(catalogue);
  const auto ranks = hero_measure::spawnerRanks(ROOT / "data/defs/SpawnerDefs.xml");
  ASSERT_FALSE(ranks.empty());
  struct Measured {
    std::string name;
    Rank rank;
    Box box;
  };
  std::vector<Measured> measured;
  for (const auto& [id, entry] : renderEntries(catalogue)) {
    const tools::atlasgen::hero::Look* look = tools::atlasgen::hero::findLook(id);
    // The hen a spell makes of a hero and the smuggler's monkey are small
    // beasts, on purpose.
    if (!standing(id) || look == nullptr || look->body == tools::atlasgen::hero::Body::Fowl ||
        look->body == tools::atlasgen::hero::Body::Beast)
      continue;
    const auto rank = ranks.find(std::string(look->subName));
    for (int frame = 0; frame < entry->frames; ++frame)
      measured.push_back({id + " frame " + std::to_string(frame + 1),
                          rank == ranks.end() ? Rank::Plain : rank->second,
                          opaqueBox(pictures.frame(id, frame))});
  }
  std::vector<double> plainAreas;
  for (const Measured& m : measured)
    if (m.rank == Rank::Plain) {
      plainAreas.push_back(m.box.area());
      EXPECT_GE(m.box.width(), PLAIN_WIDTH) << m.name;
      EXPECT_GE(m.box.height(), PLAIN_HEIGHT) << m.name;
    }
  ASSERT_GE(plainAreas.size(), 16u);
  std::nth_element(plainAreas.begin(), plainAreas.begin() + plainAreas.size() / 2, plainAreas.end());
  const double plain = plainAreas[plainAreas.size() / 2];
  std::map<Rank, int> counted;
  for (const Measured& m : measured) {
    ++counted[m.rank];
    std::printf("%-40s %5.1f x %5.1f px  %4.2fx plain\n", m.name.c_str(), m.box.width(), m.box.height(),
                m.box.area() / plain);
    if (m.rank == Rank::Champion) {
      EXPECT_GE(m.box.area(), CHAMPION_AREA * plain) << m.name;
    }
    if (m.rank == Rank::Boss) {
      EXPECT_GE(m.box.area(), BOSS_AREA * plain) << m.name;
    }
  }
  EXPECT_GT(counted[Rank::Champion], 0);
  EXPECT_GT(counted[Rank::Boss], 0);
}

// Where a kind's face is: the mean column of the skin-coloured pixels in
// the upper two fifths of the figure (the head; below it bare arms and
// swinging hands would pull the mean their way), in screen pixels east of
// the unit's place (its anchor), and how many there are.
struct Face {
  double east = 0;
  int pixels = 0;
};

constexpr double FACE_BAND = 0.4;
Face faceOf(const Picture& picture, std::uint32_t skin) {
  const auto hsv = [](double r, double g, double b, double& h, double& s, double& v) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    h = d <= 0    ? -1
        : mx == r ? std::fmod((g - b) / d + 6, 6.0) * 60
        : mx == g ? ((b - r) / d + 2) * 60
                  : ((r - g) / d + 4) * 60;
  };
  double skinHue = 0, skinSaturation = 0, unused = 0;
  hsv(((skin >> 16) & 0xFF) / 255.0, ((skin >> 8) & 0xFF) / 255.0, (skin & 0xFF) / 255.0, skinHue,
      skinSaturation, unused);
  const Box box = opaqueBox(picture);
  double sum = 0;
  Face face;
  for (int y = box.y0; y < box.y0 + static_cast<int>((box.y1 - box.y0) * FACE_BAND); ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const std::uint32_t p = picture.pixel(x, y);
      if ((p & 0xFF) < 200) continue;
      double h = 0, s = 0, v = 0;
      hsv((p >> 24) / 255.0, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, h, s, v);
      if (h < 0 || std::abs(h - skinHue) > 12 || s < skinSaturation * 0.55 || s > skinSaturation * 1.5 ||
          v < 0.45)
        continue;
      sum += x + 0.5;
      ++face.pixels;
    }
  if (face.pixels > 0) face.east = (sum / face.pixels - picture.anchorX) / PLAY;
  return face;
}

// A hero walking east (the south-east picture, which the unit view shows
// for every heading from a little north of east to well south of it) looks
// east: his face lies further east of his place than when he walks south
// towards the viewer; walking north-west he looks away, to the west.
TEST(RenderedHeroes, AHeroLooksTheWayHeWalks) {
  const auto catalogue = view_art::artCatalogue();
  const auto pictures = renderedPictures(catalogue);
  const auto entries = renderEntries(catalogue);
  int kinds = 0;
  for (const auto& [id, entry] : entries) {
    if (!id.ends_with("_WalkingSE")) continue;
    const std::string stem = id.substr(0, id.size() - 2);
    const tools::atlasgen::hero::Look* look = tools::atlasgen::hero::findLook(id);
    ASSERT_NE(look, nullptr) << id;
    ASSERT_TRUE(entries.contains(stem + "S") && entries.contains(stem + "NW")) << id;
    // A face of skin is a person's: the beasts, the spirits and the tree
    // look their way with eyes of their own.
    if (look->body != tools::atlasgen::hero::Body::Human && look->body != tools::atlasgen::hero::Body::Dwarf)
      continue;
    for (int frame = 0; frame < entry->frames; ++frame) {
      const Face east = faceOf(pictures.frame(stem + "SE", frame), look->skin);
      const Face south = faceOf(pictures.frame(stem + "S", frame), look->skin);
      const Face northWest = faceOf(pictures.frame(stem + "NW", frame), look->skin);
      std::printf("%-32s frame %d: face %+.1f px (%d px), south %+.1f (%d), north-west %+.1f (%d)\n",
                  stem.c_str(), frame + 1, east.east, east.pixels, south.east, south.pixels, northWest.east,
                  northWest.pixels);
      EXPECT_GE(south.pixels, 20) << stem << "S shows no face";
      EXPECT_GE(east.pixels, 15) << stem << "SE shows no face";
      EXPECT_GE(east.east - south.east, 1.0) << stem << "SE does not look east";
      EXPECT_TRUE(northWest.pixels < east.pixels / 2 || northWest.east - south.east <= -0.5)
          << stem << "NW does not look away to the west";
    }
    ++kinds;
  }
  EXPECT_GE(kinds, 4);
}

// Every rendered picture, frame by frame, on the grounds a hero crosses
// (grass, the grey road, rock and snow in turn), at page size.
TEST(RenderedHeroes, ContactSheet) {
  const auto catalogue = view_art::artCatalogue();
  const auto pictures = renderedPictures(catalogue);
  const auto entries = renderEntries(catalogue);
  ASSERT_FALSE(entries.empty());
  int columns = 0, cellW = 0, cellH = 0;
  for (const auto& [id, entry] : entries) {
    columns = std::max(columns, entry->frames);
    cellW = std::max(cellW, entry->width * 2);
    cellH = std::max(cellH, entry->height * 2);
  }
  const std::uint32_t grounds[] = {0x5E7A3C, 0x8A8478, 0x6E6A64, 0xE6EAF0};
  // Rows in blocks side by side: a picture may be at most 32767 pixels tall.
  const int rowsPerBlock = 32000 / cellH;
  const int count = static_cast<int>(entries.size());
  const int blocks = (count + rowsPerBlock - 1) / rowsPerBlock;
  const auto sheet = tools::atlasgen::paintSurface(
      blocks * columns * cellW, std::min(count, rowsPerBlock) * cellH, 1, [&](cairo_t* cr) {
        int row = 0;
        for (const auto& [id, entry] : entries) {
          for (int frame = 0; frame < entry->frames; ++frame) {
            const double x = (row / rowsPerBlock * columns + frame) * cellW, y = row % rowsPerBlock * cellH;
            const std::uint32_t ground = grounds[(row + frame) % 4];
            cairo_rectangle(cr, x, y, cellW, cellH);
            cairo_set_source_rgb(cr, (ground >> 16) / 255.0, ((ground >> 8) & 0xFF) / 255.0,
                                 (ground & 0xFF) / 255.0);
            cairo_fill(cr);
            const Picture picture = pictures.frame(id, frame);
            tools::atlasgen::Canvas canvas(picture.width, picture.height);
            for (int py = 0; py < picture.height; ++py)
              for (int px = 0; px < picture.width; ++px) {
                const std::uint32_t p = picture.pixel(px, py);
                canvas.setPixel(
                    px, py,
                    {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
              }
            art_sheet::drawCanvas(cr, canvas, x + entry->anchorX * 2 - picture.anchorX,
                                  y + entry->anchorY * 2 - picture.anchorY);
          }
          ++row;
        }
      });
  art_sheet::keepSheet(sheet, "heroes/rendered_heroes.png");
}

}  // namespace rendered_art
