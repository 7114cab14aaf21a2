#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/ApplicationEntry.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtGenerator.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/AtlasBuilder.h"
#include "ids/IMG_ID.h"
#include "tools/AtlasReader.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::atlasgen;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

ArtCatalogue realCatalogue() {
  IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  return parseArtCatalogue(slurp(VELTMARK_ART_CATALOGUE), tables);
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag)
      : m_path(fs::temp_directory_path() / ("veltmark-art-" + tag + "-" + std::to_string(::getpid()))) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~TempFolder() { fs::remove_all(m_path); }
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

// The art the build laid out beside the programs, read back as the game reads it.
class GeneratedArt : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_catalogue = new ArtCatalogue(realCatalogue()); }
  static void TearDownTestSuite() { delete s_catalogue; }
  static fs::path root() { return VELTMARK_ART_DIR; }
  static ArtCatalogue* s_catalogue;
};

ArtCatalogue* GeneratedArt::s_catalogue = nullptr;

TEST_F(GeneratedArt, EveryCatalogueIdReadsBackWithItsKindAndFrames) {
  int rotated = 0, lowerHex = 0, upperHex = 0;
  std::set<int> kinds;
  for (const auto& spec : s_catalogue->atlases) {
    SCOPED_TRACE(spec.name);
    const fs::path folder = root() / (spec.gui ? "imgIPadRetina" : "imgIPadRetinaObj");
    const atlas_reader::Atlas atlas = atlas_reader::readAtlas(folder, spec.name, atlas_reader::Sheet::SIZE);

    EXPECT_EQ(atlas.resources.size(), spec.entries.size());
    for (const auto& entry : spec.entries) {
      const auto found = atlas.resources.find(entry.id);
      ASSERT_NE(found, atlas.resources.end()) << entry.id;
      const atlas_reader::Resource& resource = found->second;
      // An animation kept at a lower density lies as a parts animation.
      const int expectedKind = entry.kind == ArtKind::Picture                                 ? 0
                               : entry.kind == ArtKind::Frames && storedReduction(entry) == 1 ? 1
                                                                                              : 2;
      EXPECT_EQ(resource.kind, expectedKind) << entry.id;
      EXPECT_EQ(static_cast<int>(resource.frames.size()), entry.frames) << entry.id;
      kinds.insert(resource.kind);
      for (const auto& frame : resource.frames) {
        ASSERT_FALSE(frame.empty()) << entry.id;
        for (int image : frame) ASSERT_LT(static_cast<std::size_t>(image), atlas.images.size()) << entry.id;
      }
    }
    for (const auto& image : atlas.images) {
      ASSERT_LT(static_cast<std::size_t>(image.tile), atlas.tiles.size());
      const atlas_reader::Tile& tile = atlas.tiles[static_cast<std::size_t>(image.tile)];
      EXPECT_LE(tile.x + tile.w, atlas.sheet.width);
      EXPECT_LE(tile.y + tile.h, atlas.sheet.height);
      rotated += tile.rotated;
    }
    for (const auto& name : atlas.tileNames) {
      lowerHex += name.rfind("0x", 0) == 0;
      upperHex += name.rfind("0X", 0) == 0;
    }
  }
  // The output exercises every path of the loader.
  EXPECT_GT(rotated, 0);
  EXPECT_GT(lowerHex, 0);
  EXPECT_GT(upperHex, 0);
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

TEST_F(GeneratedArt, EveryImageIdentifierIsInSomeAtlas) {
  std::set<std::string> held;
  for (const auto& spec : s_catalogue->atlases) {
    const fs::path folder = root() / (spec.gui ? "imgIPadRetina" : "imgIPadRetinaObj");
    for (const auto& [name, resource] :
         atlas_reader::readAtlas(folder, spec.name, atlas_reader::Sheet::SIZE).resources)
      held.insert(name);
  }
  for (const auto& entry : ids::IMG_ID::ALL) {
    // The three prefixes name art only with a gem number appended.
    const std::string value(entry.value);
    const std::string art = value.ends_with('_') ? value + "1" : value;
    EXPECT_TRUE(held.contains(art)) << entry.name << " " << art;
  }
  for (const char* id :
       {"UnknownClicpClass", "hand_cursor2", "hand_cursor2_1", "hand_cursor2_2", "WaitWnd",
        "screen_decor_top", "screen_decor_bottom", "AchivementMessageBack", "AllBadgeIcons"}) {
    EXPECT_TRUE(held.contains(id)) << id;
  }
}

TEST_F(GeneratedArt, InterfaceAtlasesLieInThePlainFolderAndTheRestInObj) {
  const char* gui[] = {"interface", "interface_2", "scrbadges",    "scrgrimoralia", "scrgrimoralia1",
                       "scrmap",    "scrmapback",  "scrmapback_1", "scrskills",     "scrstatistic",
                       "scrinapp",  "scrtitle1",   "scrtitle2",    "lock",          "unkimage"};
  for (const char* name : gui) {
    for (const char* suffix : {".png", ".json", "_data.bin"}) {
      EXPECT_TRUE(fs::exists(root() / "imgIPadRetina" / (std::string(name) + suffix))) << name << suffix;
    }
  }
  EXPECT_TRUE(fs::exists(root() / "imgIPadRetinaObj" / "object_data.bin"));
  EXPECT_TRUE(fs::exists(root() / "imgIPadRetinaObj" / "object_d_data.bin"));
}

TEST_F(GeneratedArt, RotatedTilesTurnBackIntoTheDrawnPicture) {
  const atlas_reader::Atlas atlas = atlas_reader::readAtlas(root() / "imgIPadRetinaObj", "object");
  const AtlasSpec* spec = s_catalogue->findAtlas("object");
  ASSERT_NE(spec, nullptr);
  int checked = 0, trimmed = 0;
  for (const auto& entry : spec->entries) {
    const auto& resource = atlas.resources.at(entry.id);
    if (resource.kind != 1) continue;
    const auto& image = atlas.images[static_cast<std::size_t>(resource.frames[0][0])];
    const auto& tile = atlas.tiles[static_cast<std::size_t>(image.tile)];
    if (!tile.rotated) continue;
    // The sheet pixel (u, v) of a rotated tile shows at the picture's (v, w - 1 - u);
    // a picture kept to what it shows has its anchor moved by the cut.
    TrimmedCanvas kept{paintArt(entry, 1), 0, 0};
    if (keepsOnlyWhatShows(*spec, entry)) kept = trimToContent(kept.picture);
    const Canvas& drawn = kept.picture;
    ASSERT_EQ(tile.w, drawn.height()) << entry.id;
    ASSERT_EQ(tile.h, drawn.width()) << entry.id;
    for (int v = 0; v < tile.h; ++v) {
      for (int u = 0; u < tile.w; ++u) {
        const Rgba p = drawn.pixel(v, tile.w - 1 - u);
        const std::uint32_t expected = (std::uint32_t(p.r) << 24) | (p.g << 16) | (p.b << 8) | p.a;
        ASSERT_EQ(atlas.sheet.pixel(tile.x + u, tile.y + v), expected) << entry.id << " at " << u << "," << v;
      }
    }
    EXPECT_EQ(image.anchorX, static_cast<int>(entry.anchorX * ART_SCALE) - kept.left);
    EXPECT_EQ(image.anchorY, static_cast<int>(entry.anchorY * ART_SCALE) - kept.top);
    ++checked;
    trimmed += kept.left + kept.top > 0;
    if (checked >= 3 && trimmed >= 1) break;
  }
  EXPECT_GE(checked, 3);
  EXPECT_GE(trimmed, 1) << "no picture kept to what it shows was checked";
}

// The map's ground tiles are scaled smoothly as the map is drawn, and a
// smooth scale samples a little past a tile's edge: on the page each opaque
// edge pixel of a ground tile is repeated one pixel out, so that the map
// shows no dark seam along the tiles' rows.
TEST_F(GeneratedArt, GroundTilesRepeatTheirEdgesOnThePage) {
  const atlas_reader::Atlas atlas = atlas_reader::readAtlas(root() / "imgIPadRetinaObj", "mapkit");
  int tiles = 0, repeated = 0;
  for (const auto& [resourceId, resource] : atlas.resources) {
    const std::string& id = resourceId;  // a lambda below names it
    if (!id.starts_with("MapGrass_") || resource.frames.empty()) continue;
    const auto& image = atlas.images[static_cast<std::size_t>(resource.frames[0][0])];
    const auto& tile = atlas.tiles[static_cast<std::size_t>(image.tile)];
    ++tiles;
    const auto check = [&](int fromX, int fromY, int toX, int toY) {
      if (toX < 0 || toY < 0 || toX >= atlas.sheet.width || toY >= atlas.sheet.height) return;
      const std::uint32_t edge = atlas.sheet.pixel(fromX, fromY);
      if ((edge & 0xFF) != 0xFF) return;
      EXPECT_EQ(atlas.sheet.pixel(toX, toY), edge) << id << " at " << toX << "," << toY;
      ++repeated;
    };
    for (int u = 0; u < tile.w; ++u) {
      check(tile.x + u, tile.y, tile.x + u, tile.y - 1);
      check(tile.x + u, tile.y + tile.h - 1, tile.x + u, tile.y + tile.h);
    }
    for (int v = 0; v < tile.h; ++v) {
      check(tile.x, tile.y + v, tile.x - 1, tile.y + v);
      check(tile.x + tile.w - 1, tile.y + v, tile.x + tile.w, tile.y + v);
    }
  }
  EXPECT_EQ(tiles, 16);
  EXPECT_GT(repeated, tiles * 100) << "the ground tiles' edges should be opaque";
}

TEST_F(GeneratedArt, ManifestListsEveryFileWithItsKind) {
  const auto manifest = nlohmann::json::parse(slurp(root() / "manifest.art.json"));
  std::set<std::string> listed;
  for (const auto& record : manifest) {
    const std::string path = record.at("path").get<std::string>();
    EXPECT_EQ(record.at("id").get<std::string>(), path);
    EXPECT_TRUE(fs::exists(root() / path)) << path;
    const std::string type = record.at("type").get<std::string>();
    const std::string expected = path.ends_with(".png")    ? "IMAGE"
                                 : path.ends_with(".json") ? "TEXT"
                                                           : "BINARY";
    EXPECT_EQ(type, expected) << path;
    listed.insert(path);
  }
  // Every atlas file is listed (the two atlas folders hold nothing else).
  for (const char* folder : {"imgIPadRetina", "imgIPadRetinaObj"}) {
    for (const auto& file : fs::directory_iterator(root() / folder)) {
      const std::string path = fs::relative(file.path(), root()).generic_string();
      EXPECT_TRUE(listed.contains(path)) << path;
    }
  }
  EXPECT_EQ(listed.size(), 3 * s_catalogue->atlases.size() + 2 + s_catalogue->icon.sizes.size());
  EXPECT_TRUE(listed.contains("title_launch.png"));
  // The icon at each of its sizes, square, as large as its name says.
  ASSERT_FALSE(s_catalogue->icon.sizes.empty());
  for (const int size : s_catalogue->icon.sizes) {
    const std::string path = "icons/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    ASSERT_TRUE(listed.contains(path)) << path;
    const auto icon = atlas_reader::readPngSize(root() / path);
    EXPECT_EQ(icon.width, size) << path;
    EXPECT_EQ(icon.height, size) << path;
  }
  EXPECT_TRUE(listed.contains("CompositionRes.json"));
  const auto compositions = nlohmann::json::parse(slurp(root() / "CompositionRes.json"));
  EXPECT_TRUE(compositions.at("CompositionRes").is_array());
  EXPECT_GT(atlas_reader::readPng(root() / "title_launch.png").width, 0);
}

// The icon as the desktop shows it, at every size down to 16 px: clear
// corners, a bright gold ring at the top edge, and in the middle the pale
// emblem standing out from the dark field.
TEST_F(GeneratedArt, TheIconIsAPaleEmblemOnADarkFieldInAGoldRing) {
  const auto channel = [](std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
  const auto luma = [&](std::uint32_t rgba) {
    return 0.2126 * channel(rgba, 24) + 0.7152 * channel(rgba, 16) + 0.0722 * channel(rgba, 8);
  };
  for (const int size : s_catalogue->icon.sizes) {
    SCOPED_TRACE(size);
    const auto icon = atlas_reader::readPng(
        root() / ("icons/" + std::to_string(size) + "x" + std::to_string(size) + ".png"));
    ASSERT_EQ(icon.width, size);
    EXPECT_EQ(channel(icon.pixel(0, 0), 0), 0) << "a corner is not clear";
    EXPECT_EQ(channel(icon.pixel(size - 1, size - 1), 0), 0) << "a corner is not clear";
    // The ring near the top, between two of the studs the large sizes set in it.
    const double middle = size / 2.0, across = size * 0.455, turn = 15 * M_PI / 180;
    const std::uint32_t ring = icon.pixel(static_cast<int>(middle + std::sin(turn) * across),
                                          static_cast<int>(middle - std::cos(turn) * across));
    EXPECT_GT(channel(ring, 24), 150);
    EXPECT_GT(channel(ring, 24), channel(ring, 8) + 60) << "the ring is not gold";
    // The middle third: emblem and field, far apart in lightness.
    int pale = 0, dark = 0, total = 0;
    for (int y = size / 3; y < size - size / 3; ++y) {
      for (int x = size / 3; x < size - size / 3; ++x) {
        const double l = luma(icon.pixel(x, y));
        pale += l > 170;
        dark += l < 90;
        ++total;
      }
    }
    EXPECT_GT(pale, total / 8) << "too little of the emblem";
    EXPECT_GT(dark, total / 20) << "too little of the field";
  }
  // The window shows one of them.
  EXPECT_TRUE(fs::is_regular_file(root() / app::ApplicationEntry::WINDOW_ICON))
      << app::ApplicationEntry::WINDOW_ICON;
}

TEST(ArtGeneration, CompositionFileListsTheCatalogueCompositionsInOrder) {
  const ArtCatalogue catalogue = parseArtCatalogue(
      "atlas a obj\nart a Back anim 2 8x8 center effect -\ncomp Both Back Front\ncomp Solo Back\n", {});
  const auto files = generateArt(catalogue);
  const auto file =
      std::find_if(files.begin(), files.end(), [](const auto& f) { return f.path == "CompositionRes.json"; });
  ASSERT_NE(file, files.end());
  const auto json = nlohmann::json::parse(file->bytes);
  const nlohmann::json expected = {{"CompositionRes",
                                    {{{"id", "Both"}, {"compositionID", {"Back", "Front"}}},
                                     {{"id", "Solo"}, {"compositionID", {"Back"}}}}}};
  EXPECT_EQ(json, expected);
}

// The program run again into a folder of its own, against the run the build
// made of it, which laid the art out beside the programs: two processes, so
// that no order of addresses or hashes can agree by chance. Run as the build
// runs it, outside the sanitizers' allocator, whose fresh pages for every
// large picture cost the drawing half again its time.
TEST(ArtGeneration, TwoRunsGiveTheSameBytes) {
  const ArtCatalogue catalogue = realCatalogue();
  const fs::path built = VELTMARK_ART_DIR;
  TempFolder run("1");
  const std::string command = std::string("'") + VELTMARK_ATLASGEN + "' --catalogue '" +
                              VELTMARK_ART_CATALOGUE + "' --out '" + run.path().string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int compared = 0;
  for (const auto& file : fs::recursive_directory_iterator(run.path())) {
    if (!file.is_regular_file()) continue;
    const fs::path relative = fs::relative(file.path(), run.path());
    ASSERT_TRUE(fs::exists(built / relative)) << relative;
    EXPECT_TRUE(slurp(file.path()) == slurp(built / relative)) << relative << " differs";
    ++compared;
  }
  EXPECT_EQ(compared, 3 * static_cast<int>(catalogue.atlases.size()) + 3 +
                          static_cast<int>(catalogue.icon.sizes.size()));
}

}  // namespace
