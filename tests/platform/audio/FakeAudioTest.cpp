#include <gtest/gtest.h>

#include <cmath>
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

// Over a limit the oldest heard playback is silenced, not stopped: it plays
// on unheard to its end and completes as before; a volume set later keeps it
// silent. Loops are neither counted nor silenced.
TEST_F(FakeAudio, AVoiceLimitSilencesTheOldestHeardPlaybackAndLetsItPlayOn) {
  auto arrow = sound(1000), flesh = sound(1000), other = sound(1000), beam = sound(1000);
  for (auto* s : {&arrow, &flesh, &beam}) (*s)->set_voiceLimit({"hits", 3, 2, 0});
  other->set_voiceLimit({"spells", 3, 2, 0});
  const auto heard = [&](const std::shared_ptr<SoundChannel>& c) {
    return fake->voiceTransform(c->get_voice()).volume > 0;
  };
  const auto play = [](const std::shared_ptr<Sound>& s) {
    advanceTimer(VoiceLimit::COPY_APART_MS);
    return s->play(0, 0, {0.5, 0.25});
  };
  const auto loop = beam->play(0, AudioBackend::LOOP_FOREVER, {0.5, 0});
  const auto a1 = play(arrow), a2 = play(arrow), a3 = play(arrow);
  // Two copies at most: the first arrow goes quiet and keeps its pan.
  EXPECT_FALSE(heard(a1));
  EXPECT_EQ(fake->voiceTransform(a1->get_voice()).pan, 0.25);
  EXPECT_TRUE(heard(a2) && heard(a3));
  int completions = 0;
  a1->setCompleteListener([&](SoundChannel&) { ++completions; });
  EXPECT_TRUE(a1->isPlaying());
  EXPECT_EQ(a1->get_position(), 2 * VoiceLimit::COPY_APART_MS) << "a silenced playback plays on";
  // Three of the group at most: a flesh hit silences the oldest heard hit.
  const auto f1 = play(flesh), s1 = play(other);
  EXPECT_TRUE(heard(a2) && heard(a3) && heard(f1) && heard(s1));
  const auto f2 = play(flesh);
  EXPECT_FALSE(heard(a2));
  EXPECT_TRUE(heard(a3) && heard(f1) && heard(f2) && heard(s1));
  EXPECT_TRUE(heard(loop)) << "a loop is never silenced";
  a1->set_soundTransform({0.8, 0});
  EXPECT_FALSE(heard(a1)) << "a silenced playback stays silent";
  advanceTimer(1000);
  Audio::deliverEvents();
  EXPECT_EQ(completions, 1) << "a silenced playback completes at its end";
  // Once the others have ended a new one is heard with nothing silenced.
  EXPECT_TRUE(heard(play(arrow)));
}

// Copies started together are one heard copy; past its full voices a group's
// heard playbacks share the loudness of that many, and a master volume set
// later keeps the share.
TEST_F(FakeAudio, CopiesInStepAreHeardOnceAndABusyGroupSharesItsLoudness) {
  auto hit = sound(1000), thud = sound(1000);
  hit->set_voiceLimit({"hits", 8, 4, 2});
  thud->set_voiceLimit({"hits", 8, 4, 2});
  const auto volume = [&](const std::shared_ptr<SoundChannel>& c) {
    return fake->voiceTransform(c->get_voice()).volume;
  };
  const auto h1 = hit->play(0, 0, {0.5, 0});
  const auto h2 = hit->play(0, 0, {0.5, 0});
  EXPECT_EQ(volume(h1), 0.5);
  EXPECT_EQ(volume(h2), 0.0) << "a copy in step with a heard one";
  const auto t1 = thud->play(0, 0, {0.5, 0});
  EXPECT_EQ(volume(h1), 0.5) << "two voices are heard in full";
  EXPECT_EQ(volume(t1), 0.5);
  advanceTimer(VoiceLimit::COPY_APART_MS);
  const auto t2 = thud->play(0, 0, {0.5, 0});
  advanceTimer(VoiceLimit::COPY_APART_MS);
  const auto t3 = thud->play(0, 0, {0.5, 0});
  // Four heard voices share the loudness of two.
  for (const auto& c : {h1, t1, t2, t3}) EXPECT_NEAR(volume(c), 0.5 * std::sqrt(0.5), 1e-12);
  t3->set_soundTransform({0.25, 0});
  EXPECT_NEAR(volume(t3), 0.25 * std::sqrt(0.5), 1e-12);
  advanceTimer(1000);
  Audio::deliverEvents();
  EXPECT_EQ(volume(hit->play(0, 0, {0.5, 0})), 0.5) << "alone again in full";
}

TEST_F(FakeAudio, ReplacingTheBackendStopsItsPlaybacks) {
  auto channel = sound(100)->play();
  Audio::setBackend(std::make_shared<FakeAudioBackend>());
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(Audio::activeChannels(), 0u);
}

}  // namespace
}  // namespace platform
