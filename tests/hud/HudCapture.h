#pragma once
// Probes for the HUD's headless captures: the colour the art catalogue gives a
// picture of the object atlas, the share of a stage area that shows it, and
// the picture kept in the build tree for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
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

// The colours a drawn picture shows, coarsely: each opaque colour of its
// still picture (its first frame for an animation) that covers at least a
// thousandth of it, 4 bits a channel. A capture is then probed for the share
// of an area whose colours the picture has, which follows the art's own
// textures and gradients rather than one flat colour.
using ArtPalette = std::set<std::uint32_t>;

inline std::uint32_t coarse(std::uint32_t rgb) { return (rgb >> 4) & 0x0F0F0F; }

// The colours that cover at least a thousandth of the pictures' opaque pixels.
inline ArtPalette paletteOf(const std::vector<tools::atlasgen::Canvas>& pictures) {
  std::map<std::uint32_t, int> counts;
  int opaque = 0;
  for (const auto& picture : pictures)
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const auto p = picture.pixel(x, y);
        if (p.a < 200) continue;
        ++opaque;
        ++counts[coarse((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b)];
      }
    }
  ArtPalette palette;
  for (const auto& [colour, count] : counts)
    if (static_cast<std::int64_t>(count) * 1000 >= opaque) palette.insert(colour);
  return palette;
}

inline ArtPalette artPalette(const tools::atlasgen::ArtEntry& entry) {
  // A scene's pictures are its layers; any other entry is one picture.
  std::vector<tools::atlasgen::Canvas> pictures;
  if (const auto* scene =
          entry.recipe.empty() ? nullptr : tools::atlasgen::findScenePainter(entry.recipe.painter)) {
    for (auto& layer : (*scene)(entry).layers) pictures.push_back(std::move(layer.picture));
  } else {
    pictures.push_back(
        tools::atlasgen::paintArt(entry, entry.kind == tools::atlasgen::ArtKind::Picture ? 0 : 1));
  }
  return paletteOf(pictures);
}

// How far an area's colours moved towards a see-through picture's colour
// from what the same area showed without it: the mean, over the area, of
// the distance to the colour before less the distance after (0 unchanged,
// positive when the picture tints what it lies on).
inline double tintedTowards(const platform::display::BitmapData& frame,
                            const platform::display::BitmapData& without,
                            const platform::display::Rectangle& area, std::uint32_t rgb) {
  const auto distance = [rgb](std::uint32_t pixel) {
    const double dr = double((pixel >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
    const double dg = double((pixel >> 8) & 0xFF) - ((rgb >> 8) & 0xFF);
    const double db = double(pixel & 0xFF) - (rgb & 0xFF);
    return std::sqrt(dr * dr + dg * dg + db * db);
  };
  double sum = 0;
  int all = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      ++all;
      sum += distance(without.getPixel32(x, y)) - distance(frame.getPixel32(x, y));
    }
  }
  return all == 0 ? 0 : sum / all;
}

// The colours of every frame of an animation (a bar whose frames fill it).
inline ArtPalette artPaletteOfFrames(const std::string& atlasName, const std::string& id) {
  const tools::atlasgen::ArtCatalogue art = artCatalogue();
  if (const tools::atlasgen::AtlasSpec* atlas = art.findAtlas(atlasName)) {
    for (const auto& entry : atlas->entries) {
      if (entry.id != id) continue;
      std::vector<tools::atlasgen::Canvas> pictures;
      for (int frame = 1; frame <= entry.frames; ++frame)
        pictures.push_back(tools::atlasgen::paintArt(entry, frame));
      return paletteOf(pictures);
    }
  }
  ADD_FAILURE() << "no art for " << id << " in " << atlasName;
  return {};
}

// The colours of an atlas's picture id.
inline ArtPalette artPaletteOf(const std::string& atlasName, const std::string& id) {
  const tools::atlasgen::ArtCatalogue art = artCatalogue();
  if (const tools::atlasgen::AtlasSpec* atlas = art.findAtlas(atlasName)) {
    for (const auto& entry : atlas->entries) {
      if (entry.id == id) return artPalette(entry);
    }
  }
  ADD_FAILURE() << "no art for " << id << " in " << atlasName;
  return {};
}

// Whether a pixel's colour is one of the palette's or next to one (one step a channel).
inline bool inPalette(std::uint32_t pixel, const ArtPalette& palette) {
  const std::uint32_t c = coarse(pixel);
  const int r = (c >> 16) & 0xF, g = (c >> 8) & 0xF, b = c & 0xF;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dg = -1; dg <= 1; ++dg)
      for (int db = -1; db <= 1; ++db) {
        const int rr = r + dr, gg = g + dg, bb = b + db;
        if (rr < 0 || gg < 0 || bb < 0 || rr > 15 || gg > 15 || bb > 15) continue;
        if (palette.contains(static_cast<std::uint32_t>((rr << 16) | (gg << 8) | bb))) return true;
      }
  return false;
}

// The share of a stage rectangle's pixels whose colours the picture shows.
inline double shareOfArt(const platform::display::BitmapData& frame, const platform::display::Rectangle& area,
                         const ArtPalette& palette) {
  int shown = 0;
  int all = 0;
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y) {
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      ++all;
      if (inPalette(frame.getPixel32(x, y), palette)) ++shown;
    }
  }
  return all == 0 ? 0 : static_cast<double>(shown) / all;
}

// WCAG's contrast of a text's ink (pixels within 10 of its colour inside
// the area) to what rings it: the median, channel by channel, of the
// pixels within 4 of the ink's box that are not near the ink. 0 when the
// area holds next to no ink, so that a probe that finds no text fails.
inline double inkContrast(const platform::display::BitmapData& frame,
                          const platform::display::Rectangle& area, std::uint32_t ink) {
  const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
  const int x1 = std::min(frame.width(), static_cast<int>(std::ceil(area.right())));
  const int y1 = std::min(frame.height(), static_cast<int>(std::ceil(area.bottom())));
  int tx0 = x1, ty0 = y1, tx1 = x0, ty1 = y0, inked = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (nearRgb(frame.getPixel32(x, y), ink, 10))
        ++inked, tx0 = std::min(tx0, x), ty0 = std::min(ty0, y), tx1 = std::max(tx1, x + 1),
                 ty1 = std::max(ty1, y + 1);
  if (inked < 4) return 0;
  std::vector<int> channels[3];
  for (int y = std::max(0, ty0 - 4); y < std::min(frame.height(), ty1 + 4); ++y)
    for (int x = std::max(0, tx0 - 4); x < std::min(frame.width(), tx1 + 4); ++x) {
      const std::uint32_t p = frame.getPixel32(x, y);
      if (nearRgb(p, ink, 24)) continue;
      for (int c = 0; c < 3; ++c) channels[c].push_back(static_cast<int>((p >> (16 - 8 * c)) & 0xFF));
    }
  if (channels[0].empty()) return 0;
  std::uint32_t back = 0;
  for (auto& values : channels) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    back = (back << 8) | static_cast<std::uint32_t>(values[values.size() / 2]);
  }
  const auto luminance = [](std::uint32_t rgb) {
    double sum = 0;
    for (const auto& [shift, weight] : {std::pair{16, 0.2126}, std::pair{8, 0.7152}, std::pair{0, 0.0722}}) {
      const double v = ((rgb >> shift) & 0xFF) / 255.0;
      sum += weight * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double a = luminance(ink & 0xFFFFFF), b = luminance(back);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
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
