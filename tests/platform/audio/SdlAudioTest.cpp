#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/Trace.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform {
namespace {

TEST(SdlAudioBackend, MapsVolumesOntoTheMixerRange) {
  struct Case {
    double volume;
    int mixer;
  };
  const Case cases[] = {{0, 0}, {1e-7, 0}, {-1, 0}, {0.5, 64}, {1, 128}, {1.5, 128}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(SdlAudioBackend::mixerVolume(c.volume), c.mixer) << c.volume;
}

// The real device path on SDL's dummy driver: a generated sound plays to its
// end and the end is reported on the main thread.
TEST(SdlAudioBackend, PlaysAGeneratedSoundToCompletionOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::shared_ptr<SdlAudioBackend> sdl = SdlAudioBackend::open();
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(SdlAudioBackend::open(), nullptr) << "one device at a time";
  Audio::setBackend(sdl);
  Audio::set_assetRoot(VELTMARK_ASSET_DIR);

  auto sound = Audio::loadSound("snd/ButtonClick.ogg", SoundKind::Sample);
  ASSERT_NE(sound, nullptr);
  EXPECT_GT(sound->get_length(), 50);
  EXPECT_EQ(Audio::loadSound("snd/NoSuchSound.ogg", SoundKind::Sample), nullptr);

  auto channel = sound->play(0, 0, {0.5, 0.3});
  ASSERT_NE(channel, nullptr);
  EXPECT_TRUE(channel->isPlaying());
  const std::thread::id mainThread = std::this_thread::get_id();
  int completions = 0;
  channel->setCompleteListener([&](SoundChannel&) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++completions;
  });

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Audio::deliverEvents();
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(channel->isPlaying());

  // A streamed track loops until stopped, and stopping reports nothing.
  auto music = Audio::loadSound("snd/_Music_map.ogg", SoundKind::Stream);
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->get_length(), 1000);
  auto track = music->play(0, AudioBackend::LOOP_FOREVER, {0.35, 0});
  ASSERT_NE(track, nullptr);
  int trackCompletions = 0;
  track->setCompleteListener([&](SoundChannel&) { ++trackCompletions; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Audio::deliverEvents();
  EXPECT_TRUE(track->isPlaying());
  track->stop();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Audio::deliverEvents();
  EXPECT_EQ(trackCompletions, 0);
  EXPECT_FALSE(track->isPlaying());

  Audio::setBackend(nullptr);
  Audio::set_assetRoot({});
  // The device closes with the last sound or channel that uses it.
  sdl.reset();
  sound.reset();
  channel.reset();
  EXPECT_EQ(SdlAudioBackend::open(), nullptr);
  music.reset();
  track.reset();
  EXPECT_NE(SdlAudioBackend::open(), nullptr);
}

// What the process writes to standard error while `run` runs.
template <class Run>
std::string standardErrorOf(const Run& run) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "veltmark_audio_stderr.txt";
  const int saved = dup(2);
  const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(into, 2);
  close(into);
  run();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return text;
}

// A machine without a sound card: ALSA's default device names a card that
// is not there. The search prints nothing on the terminal, and the log says
// once that there is no sound device; the game plays on silently.
TEST(SdlAudioBackend, AMissingSoundCardIsOneLogLineAndNothingOnTheTerminal) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / "veltmark_no_card_asound.conf";
  // The lookup of the card by number is where ALSA starts to complain.
  std::ofstream(config) << "pcm.!default { type hw card { @func card_inum card \"99\" } }\n";
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string previousDriver = driver != nullptr ? driver : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);

  Audio::setBackend(nullptr);
  TraceCapture log;
  std::shared_ptr<AudioBackend> backend;
  const std::string terminal = standardErrorOf([&] { backend = Audio::backend(); });
  ASSERT_NE(backend, nullptr);
  EXPECT_STRNE(backend->name(), "SDL_mixer");
  EXPECT_EQ(terminal, "");
  EXPECT_EQ(log.lines(), 1) << log.text();
  EXPECT_NE(log.text().find("no sound device"), std::string::npos) << log.text();

  Audio::setBackend(nullptr);
  unsetenv("ALSA_CONFIG_PATH");
  if (driver != nullptr) {
    setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  std::filesystem::remove(config);
}

}  // namespace
}  // namespace platform
