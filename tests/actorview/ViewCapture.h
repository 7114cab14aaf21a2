#pragma once
// Probes for the actor views' headless captures: the colour the art
// catalogue gives a rule, the share of a box's pixels near a colour, and the
// picture kept in the build tree for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace actorview::view_capture {

// The colour the art draws its frame numbers and frame marks in.
inline constexpr std::uint32_t FRAME_MARK = 0xFFE840;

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

// Keeps the frame as tests/artifacts/<name> and says whether it was written.
inline bool keepPng(const platform::display::BitmapData& frame, const std::string& name) {
  const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
  std::filesystem::create_directories(artifact.parent_path());
  return frame.savePng(artifact.string());
}

}  // namespace actorview::view_capture
