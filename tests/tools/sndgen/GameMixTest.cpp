// The mix as the game's own mixer plays it: a busy wave played through the
// game's sound manager into SDL_mixer, whose output SDL's disk driver writes
// to a file (tests/artifacts/sound/busy_wave.raw: 16-bit stereo at 44.1 kHz),
// measured scene by scene. The scenes are played in real time, each after the
// last has ended, so that silence parts them in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Loudness.h"
#include "MeasuredMix.h"
#include "MixPlan.h"
#include "SoundFile.h"
#include "media/SoundId.h"
#include "media/SoundManagerKX5.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SdlAudioBackend.h"

namespace sndgen::gamemix {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One sound of a scene, `at` seconds into it.
struct Cue {
  double at;
  media::SoundId id;
};

// A busy stretch of a wave: ten archers shooting every second, every arrow
// landing on a man (flesh), a knight (metal) or a tree (wood) a quarter
// second later.
std::vector<Cue> busyWave(double seconds) {
  using enum media::SoundId;
  const media::SoundId unitHits[] = {Damage_Flesh_1, Damage_Flesh_2, Damage_Metal_1, Damage_Flesh_1,
                                     Damage_Wood_2,  Damage_Flesh_2, Damage_Metal_3};
  std::vector<Cue> cues;
  int k = 0;
  for (double t = 0; t < seconds; t += 0.1, ++k) {
    cues.push_back({t, DenArrow});
    cues.push_back({t + 0.25, Hit_Arrow});
    cues.push_back({t + 0.25, unitHits[k % 7]});
  }
  return cues;
}

// Plays each scene through the manager in real time, waiting for every
// playback of one to end before the next; answers false when no disk device opens.
bool render(const std::vector<std::vector<Cue>>& scenes, const fs::path& file, std::string& whyNot) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::shared_ptr<platform::SdlAudioBackend> device = platform::SdlAudioBackend::open(&whyNot);
  if (!device) return false;
  platform::Audio::setBackend(device);
  platform::Audio::set_assetRoot(VELTMARK_ASSET_DIR);
  auto manager = veltmark::core::create<media::SoundManagerKX5>();
  auto pause = [](double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  };
  pause(0.3);
  for (std::vector<Cue> scene : scenes) {
    std::sort(scene.begin(), scene.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    const Clock::time_point start = Clock::now();
    for (const Cue& cue : scene) {
      std::this_thread::sleep_until(start +
                                    std::chrono::microseconds(static_cast<std::int64_t>(cue.at * 1e6)));
      platform::Audio::deliverEvents();
      EXPECT_GE(manager->play(media::soundNumber(cue.id)), 0)
          << "the sound " << media::soundNumber(cue.id) << " did not start";
    }
    while (platform::Audio::activeChannels() > 0) {
      pause(0.02);
      platform::Audio::deliverEvents();
    }
    pause(0.4);
  }
  manager->dispose();
  platform::Audio::setBackend(nullptr);  // closes the device: the file is complete
  device.reset();
  unsetenv("SDL_DISKAUDIOFILE");
  return true;
}

// The scenes of a rendered file: the runs of sound between stretches of at
// least 200 ms of silence.
std::vector<Audio> scenesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> raw;
  for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) raw.push_back(v);
  const std::size_t frames = raw.size() / 2, quiet = RATE / 5;
  std::vector<Audio> scenes;
  std::size_t start = 0, silent = 0;
  bool inside = false;
  for (std::size_t i = 0; i <= frames; ++i) {
    const bool sounds = i < frames && (std::abs(raw[2 * i]) > 1 || std::abs(raw[2 * i + 1]) > 1);
    if (sounds) {
      if (!inside) start = i, inside = true;
      silent = 0;
    } else if (inside && (++silent >= quiet || i == frames)) {
      Audio scene;
      scene.channels = 2;
      for (std::size_t f = start; f < i; ++f)
        for (int c = 0; c < 2; ++c)
          scene.samples.push_back(static_cast<float>(raw[2 * f + static_cast<std::size_t>(c)] / 32768.0));
      scenes.push_back(std::move(scene));
      inside = false;
    }
  }
  return scenes;
}

TEST(GameMix, ABusyWaveThroughTheGamesMixerStacksNoHitOverAnExplosion) {
  using enum media::SoundId;
  const std::vector<std::vector<Cue>> scenes = {
      {{0, Hit_Arrow}, {0, Damage_Flesh_1}},  // an arrow's hit on a man
      {},                                     // a volley: twelve arrows land at once
      busyWave(4.0),
      {{0, DenArrow}},
      {{0, StatusHeal}},
      {{0, AbilityGeneralCall}},
      {{0, Mission_Complete_Sound}},
      {{0, Blast}},
  };
  std::vector<std::vector<Cue>> played = scenes;
  for (int k = 0; k < 12; ++k) {
    played[1].push_back({0, Hit_Arrow});
    played[1].push_back({0, k % 2 ? Damage_Flesh_2 : Damage_Flesh_1});
  }
  fs::create_directories(test::SOUND_PICTURES);
  const fs::path file = test::SOUND_PICTURES / "busy_wave.raw";
  std::string whyNot;
  if (!render(played, file, whyNot)) GTEST_SKIP() << "no disk audio device: " << whyNot;
  const std::vector<Audio> heard = scenesOf(file);
  ASSERT_EQ(heard.size(), scenes.size()) << "the scenes are not parted by silence in " << file;
  const char* names[] = {
      "an arrow's hit on a man", "a volley of twelve",  "a busy wave", "the arrow shot", "a heal",
      "the general's call",      "the victory fanfare", "an explosion"};
  std::vector<double> level;
  for (std::size_t s = 0; s < heard.size(); ++s) {
    level.push_back(eventLoudness(heard[s]));
    std::printf("%-22s %5.1f LUFS (loudest 400 ms %5.1f)\n", names[s], level.back(),
                measureLoudness(heard[s]).momentaryMax);
  }
  const double explosion = test::MeasuredMix::get().plan.group("explosions").target;
  for (std::size_t s : {0u, 1u})
    EXPECT_LE(level[s], explosion) << names[s] << " plays as loud as an explosion";
  EXPECT_LE(measureLoudness(heard[2]).momentaryMax, explosion)
      << "a busy wave's hits stack over an explosion";
  std::vector<double> rare = {level[4], level[5], level[6]};
  std::sort(rare.begin(), rare.end());
  EXPECT_LE(level[3], rare[1] - 3.0) << "the arrow shot is not under the rare cues";
  EXPECT_GT(level[7], level[0]) << "the explosion under a hit";
}

}  // namespace
}  // namespace sndgen::gamemix
