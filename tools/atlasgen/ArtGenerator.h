#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "atlasgen/ArtCatalogue.h"

namespace tools::atlasgen {

// One file of the generated art, by its path relative to the program's
// folder, with the asset kind the asset library knows it by.
struct GeneratedFile {
  std::string path;
  std::string type;  // "IMAGE", "TEXT" or "BINARY"
  std::string bytes;
};

// One atlas page as drawn: the size of its sheet, the share of it the
// pictures cover and the pixels that repeated pictures did not take.
struct PageReport {
  std::string atlas;
  int width = 0;
  int height = 0;
  double coverage = 1.0;
  std::int64_t sharedPixels = 0;
};

// The folder of an atlas's three files.
std::string atlasFolder(const AtlasSpec& atlas);

// Every file the catalogue asks for: each atlas's ".png", ".json" and
// "_data.bin", "CompositionRes.json", "title_launch.png", the icon at each
// of its sizes ("icons/<N>x<N>.png"), and last
// "manifest.art.json", the asset-manifest records of all the others.
// With `pages`, one report per atlas is added to it in catalogue order.
std::vector<GeneratedFile> generateArt(const ArtCatalogue& catalogue,
                                       std::vector<PageReport>* pages = nullptr);

// Writes the files under dir, making folders as needed.
void writeGeneratedFiles(const std::filesystem::path& dir, const std::vector<GeneratedFile>& files);

}  // namespace tools::atlasgen
