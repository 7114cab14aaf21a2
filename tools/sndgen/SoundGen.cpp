// Writes the game's sounds: one Ogg Vorbis file for every entry of the sound
// table, made from its recipe, and every music track, composed as notes and
// played by FluidSynth from a General MIDI SoundFont, each under "snd/" in the
// output folder, and the asset records of those files in "manifest.snd.json".
//
//   veltmark_sndgen <SoundTable.json> <SoundRecipes.json> <Music.json> <SoundFont.sf2> <output folder>
//
// The same inputs give the same files: every random draw is seeded by the
// sound's name, and the synthesisers run from a reset state for each sound.
#include <algorithm>
#include <atomic>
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

struct Job {
  std::string name;
  int serial = 0;
  const json* track = nullptr;  // music; else an event sound
};

int run(const fs::path& tablePath, const fs::path& recipesPath, const fs::path& musicPath, const std::string& soundFont,
        const fs::path& outDir) {
  const json table = readJson(tablePath);
  const json recipes = readJson(recipesPath);
  const json music = readJson(musicPath);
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
    if (written.insert(name).second) jobs.push_back({name, entry.at("id").get<int>(), nullptr});  // two ids may share a file
  }
  for (const Job& job : jobs) {
    const std::string path = "snd/" + job.name + ".ogg";
    manifest.push_back({{"id", path}, {"path", path}, {"type", job.track ? "MUSIC" : "SOUND"}});
  }

  std::atomic<std::size_t> next{0};
  std::mutex failure;
  std::string firstError;
  auto worker = [&] {
    std::unique_ptr<sndgen::FluidRender> notes;
    for (std::size_t i; (i = next++) < jobs.size();) {
      const Job& job = jobs[i];
      try {
        const fs::path file = outDir / "snd" / (job.name + ".ogg");
        if (job.track) {
          sndgen::writeOgg(file, sndgen::renderTrack(*job.track, soundFont), job.serial, 0.2f);
        } else {
          if (!notes) notes = std::make_unique<sndgen::FluidRender>(soundFont, false);
          sndgen::writeOgg(file, sndgen::renderSound(recipes, job.name, notes.get()), job.serial, 0.3f);
        }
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
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: veltmark_sndgen <SoundTable.json> <SoundRecipes.json> <Music.json> <SoundFont.sf2> <output folder>\n";
    return 2;
  }
  try {
    return run(argv[1], argv[2], argv[3], argv[4], argv[5]);
  } catch (const std::exception& error) {
    std::cerr << "veltmark_sndgen: " << error.what() << '\n';
    return 1;
  }
}
