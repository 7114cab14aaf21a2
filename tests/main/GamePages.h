#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/Trace.h"

// The atlas pages a run of the game loaded, as the run itself reports them:
// its trace log ("trace.log" in its user folder, the terminal showing
// warnings only) has the line "imageDataName <folder>/<atlas>.json" for each
// atlas it loads, whose page is "<folder>/<atlas>.png" beside the program.
namespace game_pages {

// Width and height from a PNG's header; 0 x 0 when it is not one.
inline std::pair<int, int> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
  const auto be32 = [&](int at) {
    return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                            header[at + 3]);
  };
  return {be32(16), be32(20)};
}

// The pages named by the run's trace lines.
inline std::set<std::string> loadedPages(const std::string& traces) {
  std::set<std::string> pages;
  std::istringstream lines(traces);
  const std::string marker = "imageDataName ";
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(marker);
    if (at == std::string::npos) continue;
    const std::string json = line.substr(at + marker.size());
    if (json.size() > 5 && json.ends_with(".json")) pages.insert(json.substr(0, json.size() - 5) + ".png");
  }
  return pages;
}

// The trace log a run left in its user folder.
inline std::string traceLog(const std::filesystem::path& userFolder) {
  std::ifstream in(userFolder / platform::TRACE_LOG_NAME, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The decoded size (4 bytes a pixel) of the pages, read beside the program.
inline double decodedBytes(const std::set<std::string>& pages, const std::filesystem::path& programFolder) {
  double bytes = 0;
  for (const std::string& page : pages) {
    const auto [w, h] = pngSize(programFolder / page);
    bytes += 4.0 * w * h;
  }
  return bytes;
}

}  // namespace game_pages
