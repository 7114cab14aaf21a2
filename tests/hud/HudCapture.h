#pragma once
// Probes for the HUD's headless captures: the colour the art catalogue gives a
// picture of the object atlas, the share of a stage area that shows it, and
// the picture kept in the build tree for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "ids/IMG_ID.h"
#include "platform/display/BitmapData.h"

namespace hud::test::capture {

// The art catalogue the build generates the atlases from.
inline tools::atlasgen::ArtCatalogue artCatalogue() {
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  return tools::atlasgen::parseArtCatalogue(text.str(), tables);
}

// The colour the catalogue draws an atlas's picture id in.
inline std::uint32_t artColour(const std::string& atlasName, const std::string& id) {
  const tools::atlasgen::ArtCatalogue art = artCatalogue();
  if (const tools::atlasgen::AtlasSpec* atlas = art.findAtlas(atlasName)) {
    for (const auto& entry : atlas->entries) {
      if (entry.id == id) return entry.colour;
    }
  }
  ADD_FAILURE() << "no art for " << id << " in " << atlasName;
  return 0;
}

// The colour the catalogue draws the object atlas's picture id in.
inline std::uint32_t objectColour(const std::string& id) { return artColour("object", id); }

inline bool nearRgb(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >
        tolerance)
      return false;
  }
  return true;
}

// The share of a stage rectangle's pixels within tolerance of rgb.
inline double shareOf(const platform::display::BitmapData& frame, const platform::display::Rectangle& area,
                      std::uint32_t rgb, int tolerance = 12) {
  int shown = 0;
  int all = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      ++all;
      if (nearRgb(frame.getPixel32(x, y), rgb, tolerance)) ++shown;
    }
  }
  return all == 0 ? 0 : static_cast<double>(shown) / all;
}

inline platform::display::Rectangle boxAround(const platform::display::Point& centre, double half) {
  return {centre.x - half, centre.y - half, 2 * half, 2 * half};
}

// Keeps the frame as tests/artifacts/<name> and says whether it was written.
inline bool keepPng(const platform::display::BitmapData& frame, const std::string& name) {
  const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
  std::filesystem::create_directories(artifact.parent_path());
  return frame.savePng(artifact.string());
}

}  // namespace hud::test::capture
