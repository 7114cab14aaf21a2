#pragma once
// Probes for the actor views' headless captures: the colour the art
// catalogue gives a rule, the share of a box's pixels near a colour or among
// a picture's colours, which of an atlas's pictures a view drawn at the
// atlas's own resolution shows, and the picture kept in the build tree for a
// look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "tools/AtlasReader.h"

namespace actorview::view_capture {

using hud::test::capture::ArtPalette;

// The colours the object atlas's picture id is drawn with.
inline ArtPalette objectPalette(const std::string& id) {
  return hud::test::capture::artPaletteOf("object", id);
}

// A mission atlas as the build wrote it, read once.
inline const atlas_reader::Atlas& missionAtlas(const std::string& name) {
  static std::map<std::string, atlas_reader::Atlas> atlases;
  auto found = atlases.find(name);
  if (found == atlases.end())
    found = atlases
                .emplace(name, atlas_reader::readAtlas(
                                   std::filesystem::path(VELTMARK_ART_DIR) / "imgIPadRetinaObj", name))
                .first;
  return found->second;
}

// The object atlas, which the missions up to the twenty-first load.
inline const atlas_reader::Atlas& objectAtlas() { return missionAtlas("object"); }

// The colour of the catalogue rule that names exactly the pattern.
inline std::uint32_t ruleColour(const std::string& pattern) {
  std::ifstream in(VELTMARK_ART_CATALOGUE);
  for (std::string line; std::getline(in, line);) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    if (words.size() < 5 || words[0] != "rule" || words[3] != pattern) continue;
    for (const std::string& word : words) {
      if (word.size() == 7 && word[0] == '#')
        return static_cast<std::uint32_t>(std::stoul(word.substr(1), nullptr, 16));
    }
  }
  ADD_FAILURE() << "no catalogue rule for " << pattern;
  return 0;
}

inline bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 4) {
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((pixel >> shift) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > tolerance) return false;
  }
  return true;
}

// The share of pixels of the box x0 <= x < x1, y0 <= y < y1 near the colour.
inline double share(const platform::display::BitmapData& frame, int x0, int y0, int x1, int y1,
                    std::uint32_t rgb, int tolerance = 4) {
  int hits = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) hits += near(frame.getPixel32(x, y), rgb, tolerance);
  }
  return double(hits) / double((x1 - x0) * (y1 - y0));
}

// The colours a resource's frames show over the black ground of these
// captures, each pixel blended over black by its opacity: the palette of a
// picture drawn smaller than the atlas holds it, or fading as it plays.
inline ArtPalette paletteOverBlack(const std::string& resource) {
  ArtPalette palette;
  const auto found = objectAtlas().resources.find(resource);
  if (found == objectAtlas().resources.end()) {
    ADD_FAILURE() << "no " << resource << " in the object atlas";
    return palette;
  }
  for (int index = 0; index < static_cast<int>(found->second.frames.size()); ++index) {
    for (const std::uint32_t pixel : atlas_reader::framePicture(objectAtlas(), resource, index).pixels) {
      const std::uint32_t alpha = pixel & 0xFF;
      std::uint32_t rgb = 0;
      for (int shift : {24, 16, 8}) rgb = (rgb << 8) | (((pixel >> shift) & 0xFF) * alpha + 127) / 255;
      palette.insert(hud::test::capture::coarse(rgb));
    }
  }
  return palette;
}

// The colours of the palette that none of the others has, nor next to one:
// what tells its picture from theirs.
inline ArtPalette onlyIn(const ArtPalette& palette, const std::vector<ArtPalette>& others) {
  ArtPalette own;
  for (const std::uint32_t colour : palette) {
    bool shared = false;
    for (const ArtPalette& other : others)
      shared = shared || hud::test::capture::inPalette(colour << 4, other);
    if (!shared) own.insert(colour);
  }
  return own;
}

// The share of the box's pixels that show the palette's colours, the black
// ground aside: the art's outlines are near black too, and would count the
// empty ground as the picture.
inline double artShare(const platform::display::BitmapData& frame, int x0, int y0, int x1, int y1,
                       const ArtPalette& palette) {
  int hits = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t pixel = frame.getPixel32(x, y);
      hits += !near(pixel, 0x000000, 24) && hud::test::capture::inPalette(pixel, palette);
    }
  }
  return double(hits) / double((x1 - x0) * (y1 - y0));
}

// How unlike a picture the frame is where the picture stands with its anchor
// on (x, y), mirrored about it or not: the mean difference of a channel over
// the picture's opaque pixels, 0 where it is drawn pixel for pixel. The
// renderer samples a flipped picture a pixel aside here and there, so each
// pixel of the picture is matched with the nearest of the frame's pixel at
// its place and the two beside it in its row.
inline double unlikeness(const platform::display::BitmapData& frame, const atlas_reader::Picture& picture,
                         int x, int y, bool mirrored) {
  auto difference = [&](std::uint32_t want, int sx, int sy) {
    if (sx < 0 || sy < 0 || sx >= frame.width() || sy >= frame.height()) return 3 * 255;
    const std::uint32_t got = frame.getPixel32(sx, sy);
    int sum = 0;
    for (int shift : {16, 8, 0})
      sum +=
          std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> (shift + 8)) & 0xFF));
    return sum;
  };
  long total = 0;
  long count = 0;
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      const std::uint32_t want = picture.pixel(px, py);
      if ((want & 0xFF) != 0xFF) continue;
      const int sx = mirrored ? x - (px - picture.anchorX) - 1 : x + (px - picture.anchorX);
      const int sy = y + (py - picture.anchorY);
      total +=
          std::min({difference(want, sx, sy), difference(want, sx - 1, sy), difference(want, sx + 1, sy)});
      count += 3;
    }
  }
  return count == 0 ? 255.0 : double(total) / double(count);
}

// One of an atlas's pictures as a view shows it.
struct Look {
  std::string resource;
  int frame = -1;
  bool mirrored = false;
  double unlikeness = 255;
  // The least unlikeness of another picture or side: how clearly this one
  // is told from the rest.
  double nextUnlikeness = 255;
};

inline std::ostream& operator<<(std::ostream& out, const Look& look) {
  return out << look.resource << " frame " << look.frame << (look.mirrored ? " mirrored" : "")
             << " (unlike by " << look.unlikeness << ", the next other picture by " << look.nextUnlikeness
             << ")";
}

// Of the frames of the resources, each as drawn and mirrored, the one the
// frame shows most nearly around (x, y): the renderer may place a picture a
// pixel off its point, so placements up to `slack` pixels away count.
inline Look closestLook(const platform::display::BitmapData& frame, const std::vector<std::string>& resources,
                        int x, int y, int slack = 1, const atlas_reader::Atlas& atlas = objectAtlas()) {
  std::vector<Look> looks;  // the best placement and frame of each picture and side
  for (const std::string& resource : resources) {
    const auto found = atlas.resources.find(resource);
    if (found == atlas.resources.end()) {
      ADD_FAILURE() << "no " << resource << " in the atlas";
      continue;
    }
    Look sides[2] = {{resource, -1, false}, {resource, -1, true}};
    for (int index = 0; index < static_cast<int>(found->second.frames.size()); ++index) {
      const atlas_reader::Picture picture = atlas_reader::framePicture(atlas, resource, index);
      for (Look& side : sides) {
        for (int dy = -slack; dy <= slack; ++dy) {
          for (int dx = -slack; dx <= slack; ++dx) {
            const double score = unlikeness(frame, picture, x + dx, y + dy, side.mirrored);
            if (score < side.unlikeness) side.unlikeness = score, side.frame = index;
          }
        }
      }
    }
    looks.insert(looks.end(), std::begin(sides), std::end(sides));
  }
  std::sort(looks.begin(), looks.end(),
            [](const Look& a, const Look& b) { return a.unlikeness < b.unlikeness; });
  if (looks.empty()) return {};
  if (looks.size() > 1) looks[0].nextUnlikeness = looks[1].unlikeness;
  return looks[0];
}

// Keeps the frame as tests/artifacts/<name> and says whether it was written.
inline bool keepPng(const platform::display::BitmapData& frame, const std::string& name) {
  const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
  std::filesystem::create_directories(artifact.parent_path());
  return frame.savePng(artifact.string());
}

}  // namespace actorview::view_capture
