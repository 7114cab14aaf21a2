// Draws the art of the game from the art catalogue:
//   veltmark_atlasgen --catalogue data/art_catalogue.txt --out <program folder>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtGenerator.h"
#include "ids/IMG_ID.h"

// Takes the catalogue path and the output folder, parses the catalogue text against the known
// image ids, generates the art and only then writes the files. An exception from reading, parsing
// or generating therefore skips the writing. The process returns 2 when an option is missing, 1
// when an exception ends the work and 0 on success.
int main(int argc, char** argv) {
  std::string cataloguePath, outDir;
  // Options are read as name and value pairs, so a last name without a value is never looked at:
  // with argc 4 only argv[1] and argv[2] count. An unknown name is skipped together with its
  // value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--catalogue") {
      cataloguePath = argv[i + 1];
    } else if (option == "--out") {
      outDir = argv[i + 1];
    }
  }
  if (cataloguePath.empty() || outDir.empty()) {
    std::fprintf(stderr, "usage: %s --catalogue <file> --out <folder>\n", argv[0]);
    return 2;
  }

  try {
    std::ifstream in(cataloguePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + cataloguePath);
    std::ostringstream text;
    text << in.rdbuf();

    tools::atlasgen::IdTables tables;
    for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);

    const auto catalogue = tools::atlasgen::parseArtCatalogue(text.str(), tables);
    std::vector<tools::atlasgen::PageReport> pages;
    const auto files = tools::atlasgen::generateArt(catalogue, &pages);
    tools::atlasgen::writeGeneratedFiles(outDir, files);
    for (const auto& page : pages) {
      std::printf("atlasgen: %-16s %5d x %-5d %6.1f %% covered, %5.2f M px of repeats shared\n",
                  page.atlas.c_str(), page.width, page.height, page.coverage * 100,
                  static_cast<double>(page.sharedPixels) / 1e6);
    }
    std::printf("atlasgen: %zu atlases, %zu files in %s, %.1f s of processor time\n",
                catalogue.atlases.size(), files.size(), outDir.c_str(),
                static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", cataloguePath.c_str(), error.what());
    return 1;
  }
  return 0;
}
