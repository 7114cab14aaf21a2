// autoplay --level 7 --mode night --player simple|noupgrade|random|nothing
//          [--seed N] [--gold-scale X]
//          [--assets DIR] [--row FILE] [--expect won|lost|any] [--trace]
//   plays one level headless on the built definition files and prints its
//   row of the outcome table (also written, with the header, to FILE); with
//   --expect the exit status tells whether the level ended so (0) or not (1);
//   --trace tells each build, upgrade and meteor of the simple player.
// autoplay --join OUT [--chart PNG] ROW_FILE...
//   joins the rows into the table OUT and prints it, and draws its chart into
//   PNG; 1 when a row is missing or the chart cannot be written.
// autoplay --targets TABLE
//   checks the whole campaign's table against the players' and the
//   economy's targets; prints each one missed and answers 1 then.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"

namespace {

const char* const USAGE =
    "usage: autoplay --level N --mode day|night --player simple|noupgrade|random|nothing [--seed N]\n"
    "                [--gold-scale X] [--assets DIR] [--row FILE] [--expect won|lost|any] [--trace]\n"
    "       autoplay --join OUT [--chart PNG] ROW_FILE...\n"
    "       autoplay --targets TABLE";

int usage() {
  std::cerr << USAGE << "\n";
  return 2;
}

int join(int argc, char** argv) {
  if (argc < 3) return usage();
  int first = 3;
  std::string chart;
  if (argc >= 5 && std::string(argv[3]) == "--chart") {
    chart = argv[4];
    first = 5;
  }
  std::vector<std::string> files(argv + first, argv + argc);
  std::vector<std::string> missing;
  const std::string table = autoplay::joinOutcomeRows(files, &missing);
  std::ofstream out(argv[2]);
  out << table;
  std::cout << table;
  for (const std::string& file : missing) std::cerr << "autoplay: no outcome row in " << file << "\n";
  bool drawn = true;
  if (!chart.empty()) {
    drawn = autoplay::drawOutcomeChart(autoplay::readOutcomeTable(table), chart);
    if (!drawn) std::cerr << "autoplay: cannot write " << chart << "\n";
  }
  return out && missing.empty() && drawn ? 0 : 1;
}

int targets(int argc, char** argv) {
  if (argc != 3) return usage();
  std::ifstream in(argv[2]);
  if (!in) {
    std::cerr << "autoplay: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::stringstream table;
  table << in.rdbuf();
  const std::vector<std::string> missed = autoplay::checkCampaignTargets(autoplay::readOutcomeTable(table.str()));
  for (const std::string& line : missed) std::cerr << "autoplay: target missed: " << line << "\n";
  if (missed.empty()) std::cout << "autoplay: every target of the campaign holds\n";
  return missed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--join") return join(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--targets") return targets(argc, argv);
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
  if (!autoplay::knownPlayer(options.player)) return usage();
  // "any": the row only, whatever the end.
  if (!expect.empty() && expect != "won" && expect != "lost" && expect != "any") return usage();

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
  if (!expect.empty() && expect != "any" && outcome.result != expect) return 1;
  return 0;
}
