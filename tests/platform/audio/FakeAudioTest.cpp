#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace platform {
namespace {

class FakeAudio : public ::testing::Test {
 protected:
  void SetUp() override { Audio::setBackend(fake); }
  void TearDown() override { Audio::setBackend(nullptr); }

  std::shared_ptr<Sound> sound(double lengthMs) {
    return std::make_shared<Sound>(fake, fake->makeData(lengthMs), "test");
  }

  ManualTimerScope timer;
  std::shared_ptr<FakeAudioBackend> fake = std::make_shared<FakeAudioBackend>();
};

TEST_F(FakeAudio, CompletionIsDeliveredOnlyByDeliverEventsAfterTheLength) {
  auto channel = sound(500)->play(0, 0, {0.5, -0.25});
  ASSERT_NE(channel, nullptr);
  int completions = 0;
  channel->setCompleteListener([&](SoundChannel& c) {
    EXPECT_EQ(&c, channel.get());
    ++completions;
  });
  EXPECT_EQ(fake->voiceTransform(channel->get_voice()).volume, 0.5);

  advanceTimer(200);
  EXPECT_EQ(channel->get_position(), 200);
  Audio::deliverEvents();
  EXPECT_EQ(completions, 0);

  advanceTimer(400);
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(completions, 0) << "completion waits for the frame";
  Audio::deliverEvents();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(channel->get_position(), 500) << "an ended channel stays at its end";
  Audio::deliverEvents();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Audio::activeChannels(), 0u);
}

TEST_F(FakeAudio, LoopsReplayFromTheStartOffset) {
  struct Case {
    int loops;
    std::int64_t afterMs;
    bool playing;
    double position;
  };
  const Case cases[] = {
      {0, 250, true, 350},
      {0, 300, false, 400},
      {2, 700, true, 200},
      {2, 900, false, 400},
      {AudioBackend::LOOP_FOREVER, 1000000, true, 200},
  };
  for (const Case& c : cases) {
    auto channel = sound(400)->play(100, c.loops);
    advanceTimer(c.afterMs);
    EXPECT_EQ(channel->isPlaying(), c.playing) << c.loops << " " << c.afterMs;
    EXPECT_EQ(channel->get_position(), c.position) << c.loops << " " << c.afterMs;
    channel->stop();
  }
}

TEST_F(FakeAudio, StoppedChannelNeverCompletes) {
  auto channel = sound(100)->play();
  int completions = 0;
  channel->setCompleteListener([&](SoundChannel&) { ++completions; });
  advanceTimer(40);
  channel->stop();
  channel->stop();
  advanceTimer(100);
  Audio::deliverEvents();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(channel->get_position(), 40);
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(FakeAudio, TestsCanPinPositionsAndFireCompletions) {
  auto channel = sound(100)->play();
  fake->pinPosition(channel->get_voice(), 30);
  advanceTimer(1000);
  EXPECT_TRUE(channel->isPlaying()) << "a pinned voice does not end by itself";
  EXPECT_EQ(channel->get_position(), 30);

  int completions = 0;
  channel->setCompleteListener([&](SoundChannel&) { ++completions; });
  fake->finishVoice(channel->get_voice());
  Audio::deliverEvents();
  EXPECT_EQ(completions, 1);
}

TEST_F(FakeAudio, RefusedPlayAnswersNoChannel) {
  fake->set_voiceLimit(1);
  auto first = sound(100)->play();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(sound(100)->play(), nullptr);
  first->stop();
  EXPECT_NE(sound(100)->play(), nullptr);
}

TEST_F(FakeAudio, ClosedSoundPlaysNothingButLetsRunningPlaybacksFinish) {
  auto s = sound(100);
  auto channel = s->play();
  s->close();
  EXPECT_EQ(s->play(), nullptr);
  EXPECT_EQ(s->get_length(), 0);
  advanceTimer(100);
  Audio::deliverEvents();
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(FakeAudio, UnheldChannelStillReportsCompletionToItsListeners) {
  int completions = 0;
  {
    auto channel = sound(100)->play();
    channel->setCompleteListener([&](SoundChannel&) { ++completions; });
  }
  advanceTimer(100);
  Audio::deliverEvents();
  EXPECT_EQ(completions, 1);
}

// The one listener is told once; one that removes or replaces itself while it
// runs (as the engine's sound manager does when it forgets the playback)
// finishes its own call, and its replacement is not told of that end.
TEST_F(FakeAudio, ListenerMayRemoveOrReplaceItselfWhileItRuns) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "removed");
    auto channel = sound(100)->play();
    int first = 0;
    int second = 0;
    std::string captured = "alive";
    channel->setCompleteListener([&, captured](SoundChannel& c) {
      if (replace) {
        c.setCompleteListener([&](SoundChannel&) { ++second; });
      } else {
        c.setCompleteListener(nullptr);
      }
      // The closure's own state must outlive its removal.
      EXPECT_EQ(captured, "alive");
      ++first;
    });
    advanceTimer(100);
    Audio::deliverEvents();
    Audio::deliverEvents();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
  }
}

TEST_F(FakeAudio, LoadsDeclaredFilesAndCountsRequests) {
  fake->addFile("snd/a.ogg", 250);
  auto loaded = Audio::loadSound("snd/a.ogg", SoundKind::Sample);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->get_length(), 250);
  EXPECT_EQ(Audio::loadSound("snd/missing.ogg", SoundKind::Sample), nullptr);
  EXPECT_EQ(Audio::loadSound("", SoundKind::Sample), nullptr);
  EXPECT_EQ(fake->loadCount("snd/a.ogg"), 1);
  EXPECT_EQ(fake->loadCount("snd/missing.ogg"), 1);
}

// A sound that gives nothing is told once, with its file and why: missing,
// a folder in its place, or bytes that are no sound. Asking again (a sound
// of every shot) adds no line.
TEST_F(FakeAudio, ASoundFileThatGivesNoSoundIsToldOnceWithItsFile) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "fake_audio_no_sound";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "snd" / "folder.ogg");
  std::ofstream(folder / "snd" / "broken.ogg") << "not a sound";
  Audio::set_assetRoot(folder);
  struct Case {
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"snd/missing.ogg", "no such file"},
      {"snd/folder.ogg", "a folder"},
      {"snd/broken.ogg", "not a sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TraceCapture trace;
    EXPECT_EQ(Audio::loadSound(c.file, SoundKind::Sample), nullptr);
    EXPECT_EQ(Audio::loadSound(c.file, SoundKind::Stream), nullptr);
    EXPECT_EQ(trace.lines(), 1) << trace.text();
    EXPECT_NE(trace.text().find((folder / c.file).string()), std::string::npos) << trace.text();
    EXPECT_NE(trace.text().find(c.why), std::string::npos) << trace.text();
  }
  Audio::set_assetRoot({});
  std::filesystem::remove_all(folder);
}

TEST_F(FakeAudio, ReplacingTheBackendStopsItsPlaybacks) {
  auto channel = sound(100)->play();
  Audio::setBackend(std::make_shared<FakeAudioBackend>());
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(Audio::activeChannels(), 0u);
}

}  // namespace
}  // namespace platform
