/*
 * Exercises SoundManager against a fake audio device and a hand-driven clock, so no real time
 * passes. A play looks up an entry by id, starts a voice on the fake and hands back a channel id,
 * through which the tests reach that voice. Completion takes two steps: advanceTimer lets a voice
 * run out, then deliverEvents tells the manager. The fixture installs the fake before each test
 * and afterwards disposes the manager before removing it.
 */
#include "veltmark/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace veltmark::sound {
namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Audio::setBackend(fake); }
  // Also runs after tests that disposed the manager themselves, so a second dispose has to be
  // harmless.
  void TearDown() override {
    manager->dispose();
    platform::Audio::setBackend(nullptr);
  }

  std::shared_ptr<platform::Sound> sound(double lengthMs = 1000) {
    return std::make_shared<platform::Sound>(fake, fake->makeData(lengthMs), "test");
  }
  // Use it only while the manager still holds the channel, since the record is dereferenced
  // unchecked.
  int voiceOf(int channelId) const { return manager->getChannelRecord(channelId)->channel->get_voice(); }

  platform::ManualTimerScope timer;
  std::shared_ptr<platform::FakeAudioBackend> fake = std::make_shared<platform::FakeAudioBackend>();
  std::shared_ptr<SoundManager> manager = core::create<SoundManager>();
};

TEST_F(SoundManagerTest, ChannelIdsCountUpAndAreNeverReused) {
  manager->addSound(7, sound(100));
  EXPECT_EQ(manager->play(7), 0);
  platform::advanceTimer(200);
  platform::Audio::deliverEvents();
  EXPECT_FALSE(manager->HasInstance(0));
  // Channel 0 is gone, but its id is not handed out a second time.
  EXPECT_EQ(manager->play(7), 1);
  EXPECT_EQ(manager->play(7), 2);
  EXPECT_EQ(fake->playingVoices(), 2u) << "plays of one id overlap";
  manager->stopInstance(1);
  EXPECT_TRUE(manager->HasInstance(2));
  EXPECT_EQ(fake->playingVoices(), 1u);
}

TEST_F(SoundManagerTest, PlayOfNothingPlayableAnswersMinusOneAndConsumesNoId) {
  manager->addSound(3, nullptr);
  manager->addSound(4, sound());
  // An entry without a sound still counts as present, although it cannot be played.
  EXPECT_TRUE(manager->hasSound(3));
  for (int id : {-1, 3, 99}) {
    EXPECT_EQ(manager->play(id), -1) << id;
    EXPECT_EQ(manager->play(id, 1), -1) << id;
    EXPECT_EQ(manager->PlayAdvanced(id), -1) << id;
  }
  fake->set_voiceLimit(0);
  EXPECT_EQ(manager->play(4), -1) << "the device refused";
  fake->set_voiceLimit(-1);
  // Ten plays have failed by now, nine in the loop and one at the device, and the first success
  // still gets id 0.
  EXPECT_EQ(manager->play(4), 0);
  EXPECT_EQ(manager->get_numChannels(), 1u);
}

TEST_F(SoundManagerTest, PlaysWithTheEntrysOffsetPanningAndLoop) {
  manager->addSound(5, sound(), 250, 1.0, -0.5);
  const int once = manager->play(5);
  // The loop count is not kept as a number: 99999 reaches the voice as LOOP_FOREVER.
  const int looping = manager->play(5, 99999);
  EXPECT_EQ(fake->voiceStart(voiceOf(once)), 250);
  EXPECT_EQ(fake->voiceTransform(voiceOf(once)).pan, -0.5);
  EXPECT_EQ(fake->voiceLoops(voiceOf(once)), 0);
  EXPECT_EQ(fake->voiceLoops(voiceOf(looping)), platform::AudioBackend::LOOP_FOREVER);
  EXPECT_TRUE(manager->getChannelRecord(looping)->loop);
  // The worker called alone plays the entry as play does.
  const int advanced = manager->PlayAdvanced(5);
  EXPECT_EQ(fake->voiceStart(voiceOf(advanced)), 250);
  EXPECT_EQ(fake->voiceTransform(voiceOf(advanced)).volume, 1.0);
  EXPECT_EQ(manager->getChannelRecord(advanced)->length, 1000);
}

TEST_F(SoundManagerTest, MasterVolumeScalesEveryPlaybackAtOnce) {
  manager->addSound(1, sound(), 0, 0.5);
  EXPECT_EQ(manager->set_masterVolume(0.8), 0.8);
  const int channel = manager->play(1);
  // The entry's volume 0.5 times the master volume 0.8.
  EXPECT_DOUBLE_EQ(fake->voiceTransform(voiceOf(channel)).volume, 0.4);
  manager->set_masterVolume(0.25);
  // The running voice is rescaled from the entry's volume, 0.5 x 0.25 = 0.125, not from its
  // current 0.4, which would give 0.1.
  EXPECT_DOUBLE_EQ(fake->voiceTransform(voiceOf(channel)).volume, 0.125);
  EXPECT_DOUBLE_EQ(manager->CreateSoundTransform(1).volume, 0.125);
}

TEST_F(SoundManagerTest, CompletionForgetsTheChannelInTheFrameThatDeliversIt) {
  manager->addSound(1, sound(100));
  const int channel = manager->play(1);
  EXPECT_TRUE(manager->IsSoundPlaying(1));
  // 150 ms outlasts the 100 ms sound, but the manager learns of the end only at deliverEvents.
  platform::advanceTimer(150);
  EXPECT_TRUE(manager->HasInstance(channel)) << "nothing happens off the main thread's frame";
  platform::Audio::deliverEvents();
  EXPECT_FALSE(manager->HasInstance(channel));
  EXPECT_FALSE(manager->IsSoundPlaying(1));
}

TEST_F(SoundManagerTest, VolleyInOneFrameStopsNoSoundThatStillPlays) {
  manager->addSound(1, sound());
  // The clock stands still, so the voices stay at their start. The first channels live through
  // more than the 21 sightings that cost a finished channel its place, so being seen often must
  // not be enough to drop one.
  for (int i = 0; i < 40; ++i) manager->play(1);
  EXPECT_EQ(manager->get_numChannels(), 40u);
  EXPECT_EQ(fake->playingVoices(), 40u);
}

TEST_F(SoundManagerTest, SweepForgetsAFinishedChannelWithoutCompletionOnItsTwentyFirstSighting) {
  manager->addSound(1, sound());
  manager->addSound(2, sound());
  const int looping = manager->play(1, 1);
  const int lost = manager->play(1);
  // Its device voice ended, but the completion never arrives.
  fake->pinPosition(voiceOf(lost), 0);
  fake->finishVoice(voiceOf(lost));
  // The looping channel gets the same frozen position, so a sweep that went by position alone
  // would drop it too.
  fake->pinPosition(voiceOf(looping), 0);
  // Each play sweeps the channels once. Twenty sightings are tolerated, and the play after the
  // loop makes the twenty-first.
  for (int sweep = 1; sweep <= 20; ++sweep) manager->play(2);
  EXPECT_TRUE(manager->HasInstance(lost));
  manager->play(2);
  EXPECT_FALSE(manager->HasInstance(lost));
  EXPECT_TRUE(manager->HasInstance(looping)) << "looping channels are never swept";
}

TEST_F(SoundManagerTest, StoppingIsHarmlessForUnknownAndRepeatedIds) {
  manager->addSound(1, sound());
  const int channel = manager->play(1);
  manager->stopInstance(channel);
  manager->stopInstance(channel);
  manager->stopInstance(-1);
  manager->stopInstance(12345);
  // One playback that would end by itself and one that loops: stopAll has to end both.
  manager->play(1);
  manager->play(1, 1);
  manager->stopAll();
  EXPECT_EQ(manager->get_numChannels(), 0u);
  EXPECT_EQ(fake->playingVoices(), 0u);
}

TEST_F(SoundManagerTest, ClearOnlyWritesItsWarning) {
  manager->addSound(1, sound());
  platform::TraceCapture trace;
  manager->clear();
  // The whole captured text is compared, so an extra trace line would fail as well.
  EXPECT_EQ(trace.text(), "!!! WARRNING !!! SoundMAnager::clear is EMPTY\n");
  EXPECT_TRUE(manager->hasSound(1));
}

TEST_F(SoundManagerTest, AddSoundReplacesTheEntry) {
  manager->addSound(1, sound(100), 0, 1.0);
  const int old = manager->play(1);
  // The new sound, offset and volume apply to later plays only.
  manager->addSound(1, sound(300), 50, 0.5);
  const int replaced = manager->play(1);
  EXPECT_EQ(manager->getChannelRecord(replaced)->length, 300);
  EXPECT_EQ(fake->voiceStart(voiceOf(replaced)), 50);
  EXPECT_TRUE(fake->isVoicePlaying(voiceOf(old))) << "the old entry's playback goes on";
}

TEST_F(SoundManagerTest, DisposeStopsEveryChannelAndClosesItsSounds) {
  auto kept = sound();
  manager->addSound(1, kept, 0, 1.0, 0, true);
  manager->addSound(2, sound());
  manager->play(1, 1);
  manager->play(2);
  manager->play(2);
  manager->Dispose();
  EXPECT_EQ(fake->playingVoices(), 0u) << "non-looping playbacks stop too";
  EXPECT_EQ(manager->get_numChannels(), 0u);
  // The test still owns this sound, so it was closed by Dispose and not by losing its last owner.
  EXPECT_TRUE(kept->isClosed());
  EXPECT_FALSE(manager->hasSound(1));
  EXPECT_EQ(manager->play(1), -1);
}

TEST_F(SoundManagerTest, EngineDisposalReleasesThePlaybacks) {
  manager->addSound(1, sound());
  manager->play(1);
  manager->dispose();
  EXPECT_EQ(fake->playingVoices(), 0u);
}

TEST_F(SoundManagerTest, CompletionAfterTheManagerIsGoneIsIgnored) {
  auto shortLived = core::create<SoundManager>();
  shortLived->addSound(1, sound(100));
  shortLived->play(1);
  // Dropped without dispose while its sound still plays, so the completion comes due after its
  // receiver is gone.
  shortLived.reset();
  platform::advanceTimer(200);
  platform::Audio::deliverEvents();
  EXPECT_EQ(platform::Audio::activeChannels(), 0u);
}

TEST_F(SoundManagerTest, ManagersCanShareOneSoundTable) {
  // One table serves both managers: an entry added through first is found by second, while channel
  // ids start at 0 in each.
  auto table = std::make_shared<SoundMap>();
  auto first = core::create<SoundManager>(table);
  auto second = core::create<SoundManager>(table);
  first->addSound(9, sound());
  EXPECT_TRUE(second->hasSound(9));
  EXPECT_EQ(second->play(9), 0);
  EXPECT_EQ(first->play(9), 0) << "channels are each manager's own";
  second->stopAll();
  first->stopAll();
}

}  // namespace
}  // namespace veltmark::sound
