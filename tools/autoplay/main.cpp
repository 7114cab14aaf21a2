// autoplay --level 7 --mode night --player simple|casual|noupgrade|random|nothing|steady
//          [--races orc,undead,demon] [--skills none|campaign] [--seed N] [--gold-scale X]
//          [--assets DIR] [--row FILE] [--expect won|lost|any] [--trace]
//   plays one level headless on the built definition files and prints its
//   row of the outcome table (also written, with the header, to FILE); with
//   --expect the exit status tells whether the level ended so (0) or not (1);
//   --trace tells each build, upgrade and meteor of the simple player;
//   --races keeps the player to the towers of those races (any of them);
//   --skills plays with no skill or with those a person has bought when he
//   reaches the level in the campaign (the simple and the casual players'
//   own; every other player's own is none).
// autoplay --sweep SEEDS [--levels LIST] [--modes day,night]
//          [--players simple,steady,orc,simple:undead+demon,...] [--jobs N] [--out DIR]
//   plays every level, mode, player and seed (lists as "101-110,120"; a bare
//   race stands for the simple player of that race; "simple@none" or
//   "steady@campaign" name the skills), N plays at once, and
//   writes sweep_outcome.tsv, sweep_summary.txt (with the processor time and
//   the balance targets), sweep_targets.txt and sweep_chart.png into DIR (by
//   default "sweep" in the build folder); prints the summary; 1 when a play
//   failed.
// autoplay --join OUT [--chart PNG] ROW_FILE...
//   joins the rows into the table OUT and prints it, and draws its chart into
//   PNG; 1 when a row is missing or the chart cannot be written.
// autoplay --targets TABLE [--without-casual-gold]
//   checks the whole campaign's table against the players' and the
//   economy's targets, the casual player's gold left out on request; prints
//   each one missed and answers 1 then.
// autoplay --sweep-targets TABLE
//   checks a sweep's table against the balance targets: a line per target,
//   held, MISSED or not measured; 1 when one is missed.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "autoplay/Autoplay.h"
#include "autoplay/Sweep.h"
#include "platform/Trace.h"

namespace {

const char* const USAGE =
    "usage: autoplay --level N --mode day|night --player simple|casual|noupgrade|random|nothing|steady\n"
    "                [--races orc,undead,demon] [--skills none|campaign] [--seed N] [--gold-scale X]\n"
    "                [--assets DIR] [--row FILE] [--expect won|lost|any] [--trace]\n"
    "       autoplay --sweep SEEDS [--levels LIST] [--modes day,night] [--players P,P...] [--jobs N]\n"
    "                [--out DIR] [--assets DIR]\n"
    "       autoplay --join OUT [--chart PNG] ROW_FILE...\n"
    "       autoplay --targets TABLE [--without-casual-gold]\n"
    "       autoplay --sweep-targets TABLE";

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

// The outcome table of a file; none (with a line on the error stream) when
// the file does not read.
std::optional<std::vector<autoplay::Outcome>> readTableFile(const char* file) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "autoplay: cannot read " << file << "\n";
    return std::nullopt;
  }
  std::stringstream table;
  table << in.rdbuf();
  return autoplay::readOutcomeTable(table.str());
}

int targets(int argc, char** argv) {
  const bool casualGold = !(argc == 4 && std::string(argv[3]) == "--without-casual-gold");
  if (argc != 3 && casualGold) return usage();
  const auto rows = readTableFile(argv[2]);
  if (!rows) return 1;
  const std::vector<std::string> missed = autoplay::checkCampaignTargets(*rows, casualGold);
  for (const std::string& line : missed) std::cerr << "autoplay: target missed: " << line << "\n";
  if (missed.empty()) std::cout << "autoplay: every target of the campaign holds\n";
  return missed.empty() ? 0 : 1;
}

int sweepTargets(int argc, char** argv) {
  if (argc != 3) return usage();
  const auto rows = readTableFile(argv[2]);
  if (!rows) return 1;
  const std::vector<autoplay::TargetCheck> checks = autoplay::checkSweepTargets(*rows);
  std::cout << autoplay::targetLines(checks);
  return autoplay::anyMissed(checks) ? 1 : 0;
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> parts;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

int sweep(int argc, char** argv) {
  if (argc < 3) return usage();
  autoplay::SweepOptions options;
  const auto seeds = autoplay::parseNumberList(argv[2]);
  if (!seeds) return usage();
  options.seeds = *seeds;
  for (int level = 1; level <= app::DataManager::LEVEL_COUNT; ++level) options.levels.push_back(level);
  options.modes = {"day"};
  options.players = {autoplay::PlayerSpec{}};
  options.outDir = std::string(VELTMARK_BUILD_DIR) + "/sweep";
  options.assetDir = VELTMARK_ASSET_DIR;
  std::error_code error;
  options.program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) options.program = argv[0];
  for (int i = 3; i < argc; i += 2) {
    if (i + 1 >= argc) return usage();
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--levels") {
      const auto levels = autoplay::parseNumberList(value);
      if (!levels || levels->front() < 1 || levels->back() > app::DataManager::LEVEL_COUNT) return usage();
      options.levels.assign(levels->begin(), levels->end());
    } else if (name == "--modes") {
      options.modes = split(value);
      for (const std::string& mode : options.modes)
        if (mode != "day" && mode != "night") return usage();
      if (options.modes.empty()) return usage();
    } else if (name == "--players") {
      options.players.clear();
      for (const std::string& text : split(value)) {
        const auto spec = autoplay::PlayerSpec::parse(text);
        if (!spec) return usage();
        options.players.push_back(*spec);
      }
      if (options.players.empty()) return usage();
    } else if (name == "--jobs") {
      options.jobs = std::max(1, std::atoi(value.c_str()));
    } else if (name == "--out") {
      options.outDir = std::filesystem::absolute(value).string();
    } else if (name == "--assets") {
      options.assetDir = std::filesystem::absolute(value).string();
    } else {
      return usage();
    }
  }
  const autoplay::SweepResult result = autoplay::runSweep(options);
  std::ifstream summary(result.summaryFile);
  std::cout << summary.rdbuf();
  std::cout << "table " << result.tableFile << "\ntargets " << result.targetsFile << "\nchart "
            << result.chartFile << "\n";
  if (result.chartFile.empty()) std::cerr << "autoplay: the sweep's chart cannot be written\n";
  return result.failed.empty() && !result.chartFile.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The game's code traces for the game's log, which a play here does not
  // keep: its terminal tells the outcome and the warnings only.
  platform::keepTraceOffTerminal();
  if (argc >= 2 && std::string(argv[1]) == "--join") return join(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--sweep") return sweep(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--targets") return targets(argc, argv);
  if (argc >= 2 && std::string(argv[1]) == "--sweep-targets") return sweepTargets(argc, argv);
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
      const auto spec = autoplay::PlayerSpec::parse(value);
      if (!spec) return usage();
      options.player = spec->player;
      if (!spec->races.empty()) options.races = spec->races;
      if (spec->skills) options.skills = spec->skills;
    } else if (name == "--races") {
      const auto races = autoplay::parseRaces(value);
      if (!races) return usage();
      options.races = *races;
    } else if (name == "--skills") {
      options.skills = autoplay::parseSkills(value);
      if (!options.skills) return usage();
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
  if (!options.races.empty() &&
      (options.player == autoplay::PLAYER_IDLE || options.player == autoplay::PLAYER_CASUAL))
    return usage();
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
