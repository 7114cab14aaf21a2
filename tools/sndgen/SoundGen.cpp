// Writes the game's sounds: one Ogg Vorbis file for every entry of the sound
// table, made from its recipe, and every music track, composed as notes and
// played by FluidSynth from a General MIDI SoundFont, each under "snd/" in the
// output folder, and the asset records of those files in "manifest.snd.json".
//
//   veltmark_sndgen <SoundTable.json> <SoundRecipes.json> <Music.json> <MixGroups.json> <SoundFont.sf2>
//   <output folder>
//
// Each file is levelled so that, at the volume the table plays it at, it
// meets the loudness of its group of the mix (MixGroups.json).
//
// The same inputs give the same files: every random draw is seeded by the
// sound's name, and the synthesisers run from a reset state for each sound.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Fluid.h"
#include "Loudness.h"
#include "MixPlan.h"
#include "OggWrite.h"
#include "Recipe.h"
#include "Score.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  try {
    return json::parse(in);
  } catch (const json::exception& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

// The encoder, at the music's lower quality, lifts peaks by up to 1 dB: the
// music's are held 3 dB under full scale so that none reaches -1 dBFS.
constexpr double MUSIC_CEILING = 0.71;

struct Job {
  std::string name;
  int serial = 0;
  const json* track = nullptr;  // music; else an event sound
};

int run(const fs::path& tablePath, const fs::path& recipesPath, const fs::path& musicPath,
        const fs::path& groupsPath, const std::string& soundFont, const fs::path& outDir) {
  const std::clock_t started = std::clock();
  const json table = readJson(tablePath);
  const json recipes = readJson(recipesPath);
  const json music = readJson(musicPath);
  const sndgen::MixPlan plan(readJson(groupsPath), table, recipes);
  fs::create_directories(outDir / "snd");

  std::vector<Job> jobs;
  json manifest = json::array();
  std::set<std::string> written;
  // The long music first, so that the threads end together.
  for (const auto& entry : table.at("music")) {
    const std::string name = entry.at("name").get<std::string>();
    const auto it = std::find_if(music.at("tracks").begin(), music.at("tracks").end(),
                                 [&](const json& t) { return t.at("name") == name; });
    if (it == music.at("tracks").end()) throw std::runtime_error("no score for the music track " + name);
    jobs.push_back({name, 100000 + entry.at("id").get<int>(), &*it});
  }
  for (const auto& entry : table.at("sounds")) {
    const std::string name = entry.at("name").get<std::string>();
    if (written.insert(name).second)
      jobs.push_back({name, entry.at("id").get<int>(), nullptr});  // two ids may share a file
  }
  for (const Job& job : jobs) {
    const std::string path = "snd/" + job.name + ".ogg";
    manifest.push_back({{"id", path}, {"path", path}, {"type", job.track ? "MUSIC" : "SOUND"}});
  }

  std::atomic<std::size_t> next{0};
  std::mutex failure;
  std::string firstError;
  std::vector<std::string> short_;
  auto worker = [&] {
    std::unique_ptr<sndgen::FluidRender> notes;
    for (std::size_t i; (i = next++) < jobs.size();) {
      const Job& job = jobs[i];
      try {
        const fs::path file = outDir / "snd" / (job.name + ".ogg");
        const sndgen::MixEntry& entry = plan.entry(job.name);
        const sndgen::LevelGoal goal{entry.fileTarget, plan.group(entry.group).momentary};
        sndgen::Audio audio;
        if (job.track) {
          audio = sndgen::renderTrack(*job.track, soundFont);
          sndgen::levelTo(audio, goal.lufs, goal.momentary, MUSIC_CEILING);
        } else {
          if (!notes) notes = std::make_unique<sndgen::FluidRender>(soundFont, false);
          audio = sndgen::renderSound(recipes, job.name, notes.get(), goal);
        }
        const double heard =
            goal.momentary ? sndgen::eventLoudness(audio) : sndgen::measureLoudness(audio).integrated;
        if (const double under = goal.lufs - heard; under > 0.5) {
          char line[160];
          std::snprintf(line, sizeof line, "%s %.1f LU under its level (its peaks would pass the ceiling)",
                        job.name.c_str(), under);
          const std::lock_guard lock(failure);
          short_.push_back(line);
        }
        sndgen::writeOgg(file, audio, job.serial, job.track ? 0.2f : 0.3f);
      } catch (const std::exception& error) {
        const std::lock_guard lock(failure);
        if (firstError.empty()) firstError = error.what();
        next = jobs.size();
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  if (!firstError.empty()) throw std::runtime_error(firstError);
  std::ofstream(outDir / "manifest.snd.json") << manifest.dump(1) << '\n';
  std::sort(short_.begin(), short_.end());
  for (const std::string& line : short_) std::cout << "veltmark_sndgen: " << line << '\n';
  std::cout << "veltmark_sndgen: " << jobs.size() << " files in "
            << static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC << " s of processor time\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: veltmark_sndgen <SoundTable.json> <SoundRecipes.json> <Music.json> <MixGroups.json> "
                 "<SoundFont.sf2> "
                 "<output folder>\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2], argv[3], argv[4], argv[5], argv[6]);
  } catch (const std::exception& error) {
    std::cerr << "veltmark_sndgen: " << error.what() << '\n';
    return 1;
  }
}
