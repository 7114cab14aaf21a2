// autoplay --level 7 --mode night --player simple [--seed N] [--gold-scale X]
//          [--assets DIR] [--row FILE] [--expect won|lost] [--trace]
//   plays one level headless on the built definition files and prints its
//   row of the outcome table (also written, with the header, to FILE); with
//   --expect the exit status tells whether the level ended so (0) or not (1);
//   --trace tells each build, upgrade and meteor of the simple player.
// autoplay --join OUT ROW_FILE...
//   joins the rows into the table OUT and prints it; 1 when a row is missing.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"

namespace {

const char* const USAGE =
    "usage: autoplay --level N --mode day|night --player simple|nothing [--seed N] [--gold-scale X]\n"
    "                [--assets DIR] [--row FILE] [--expect won|lost] [--trace]\n"
    "       autoplay --join OUT ROW_FILE...";

int usage() {
  std::cerr << USAGE << "\n";
  return 2;
}

int join(int argc, char** argv) {
  if (argc < 3) return usage();
  std::vector<std::string> files(argv + 3, argv + argc);
  std::vector<std::string> missing;
  const std::string table = autoplay::joinOutcomeRows(files, &missing);
  std::ofstream out(argv[2]);
  out << table;
  std::cout << table;
  for (const std::string& file : missing) std::cerr << "autoplay: no outcome row in " << file << "\n";
  return out && missing.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--join") return join(argc, argv);
  autoplay::PlayOptions options;
  std::string assetDir = VELTMARK_ASSET_DIR;
  std::string rowFile;
  std::string expect;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--trace") {
      options.trace = [](const std::string& line) { std::cerr << line << "\n"; };
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (name == "--level") {
      options.level = std::atoi(value.c_str());
    } else if (name == "--mode") {
      options.mode = value;
    } else if (name == "--player") {
      options.player = value;
    } else if (name == "--seed") {
      options.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (name == "--gold-scale") {
      options.goldScale = std::atof(value.c_str());
    } else if (name == "--assets") {
      assetDir = value;
    } else if (name == "--row") {
      rowFile = value;
    } else if (name == "--expect") {
      expect = value;
    } else {
      return usage();
    }
  }
  if (options.level < 1 || options.level > app::DataManager::LEVEL_COUNT) return usage();
  if (options.mode != "day" && options.mode != "night") return usage();
  if (options.player != autoplay::PLAYER_SIMPLE && options.player != autoplay::PLAYER_IDLE) return usage();
  if (!expect.empty() && expect != "won" && expect != "lost") return usage();

  // The program runs from the assets' folder, as the game does.
  if (!rowFile.empty()) rowFile = std::filesystem::absolute(rowFile).string();
  autoplay::useBuiltAssets(assetDir);
  autoplay::Outcome outcome;
  try {
    outcome = autoplay::playLevel(options);
  } catch (const std::exception& error) {
    std::cerr << "autoplay: level " << options.level << ": " << error.what() << "\n";
    return 1;
  }
  std::cout << autoplay::Outcome::header() << "\n" << outcome.row() << "\n";
  if (!rowFile.empty()) {
    const std::filesystem::path folder = std::filesystem::path(rowFile).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    std::ofstream out(rowFile);
    out << autoplay::Outcome::header() << "\n" << outcome.row() << "\n";
    if (!out) {
      std::cerr << "autoplay: cannot write " << rowFile << "\n";
      return 1;
    }
  }
  if (!expect.empty() && outcome.result != expect) return 1;
  return 0;
}
