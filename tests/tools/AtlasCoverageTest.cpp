#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "atlasgen/SheetPacker.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::atlasgen;

// Width and height from a PNG's header.
std::pair<int, int> pageSizeFromHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto be32 = [&](int at) {
    return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                            header[at + 3]);
  };
  return {be32(16), be32(20)};
}

// Every page the build drew that decodes to more than 1 MB is at least 80 %
// pictures; the tile list gives the pictures' areas.
TEST(AtlasCoverage, EveryLargePageOfTheBuiltArtIsMostlyPictures) {
  int pages = 0;
  for (const char* folder : {"imgIPadRetina", "imgIPadRetinaObj"}) {
    const fs::path dir = fs::path(VELTMARK_ART_DIR) / folder;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() != ".png") continue;
      const auto [w, h] = pageSizeFromHeader(entry.path());
      if (4.0 * w * h <= 1024.0 * 1024.0) continue;
      fs::path json = entry.path();
      json.replace_extension(".json");
      std::ifstream in(json);
      const auto list = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
      double covered = 0;
      for (const auto& tile : list.at("elements"))
        covered += tile.at("w").get<double>() * tile.at("h").get<double>();
      EXPECT_GE(covered / (static_cast<double>(w) * h), 0.8)
          << entry.path().filename() << " " << w << "x" << h;
      ++pages;
    }
  }
  EXPECT_GT(pages, 0);
}

// A full-screen back among many small pictures: the case that left wide
// strips empty when pictures were put in rows.
TEST(AtlasCoverage, ABackAmongSmallPicturesPacksTightlyAndCoverageIsReported) {
  std::vector<TileSize> sizes{{2048, 1536}};
  for (int i = 0; i < 300; ++i) sizes.push_back({40 + (i * 37) % 200, 30 + (i * 53) % 150});
  const SheetLayout layout = packSheet(sizes);
  EXPECT_GE(sheetCoverage(sizes, layout), 0.8);
  EXPECT_DOUBLE_EQ(sheetCoverage({{10, 10}}, SheetLayout{20, 10, {{}}}), 0.5);
  EXPECT_DOUBLE_EQ(sheetCoverage({}, SheetLayout{}), 1.0);
}

}  // namespace
