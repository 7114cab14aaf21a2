/*
 * Checks how the manager loads sound files on demand, registers them by id and hands out channels.
 * A play of an unregistered id finds its file through the sound table, loads it and returns a
 * channel id counted from 0, or -1 if there is nothing to play. The fake backend counts loads and
 * exposes voices, so the tests can see both sides of a play.
 */
#include "media/SoundManagerKX5.h"

#include <gtest/gtest.h>

#include "media/SoundTable.h"
#include "platform/Clock.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace media {
namespace {

// The manager is built by its member initialiser, before SetUp installs the backend, so it cannot
// depend on a backend at construction.
class SoundManagerKX5Test : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Audio::setBackend(fake);
    for (const char* path : {"snd/ButtonClick.ogg", "snd/ShotTavern.ogg", "snd/AbilityGeneralProtect.ogg"}) {
      fake->addFile(path, 300);
    }
  }
  void TearDown() override {
    // Disposed while the backend is still installed, so that the manager can release its voices
    // there.
    manager->dispose();
    platform::Audio::setBackend(nullptr);
  }

  platform::ManualTimerScope timer;
  std::shared_ptr<platform::FakeAudioBackend> fake = std::make_shared<platform::FakeAudioBackend>();
  std::shared_ptr<SoundManagerKX5> manager = veltmark::core::create<SoundManagerKX5>();
};

TEST_F(SoundManagerKX5Test, LoadsAFileOnTheFirstPlayOfItsIdOnly) {
  EXPECT_FALSE(manager->hasSound(101));
  EXPECT_EQ(manager->play(101), 0);
  EXPECT_EQ(manager->play(101), 1);
  EXPECT_EQ(fake->loadCount("snd/ButtonClick.ogg"), 1);
  // The volume is the table's value for id 101, copied into the entry at loading.
  EXPECT_EQ(manager->getSoundEntry(101)->volume, 0.5);
  EXPECT_EQ(manager->getSoundEntry(101)->start_time, 0);
  EXPECT_FALSE(manager->getSoundEntry(101)->loop);
}

TEST_F(SoundManagerKX5Test, TwoIdsOfOneFileReadItOnceEach) {
  manager->play(1726);
  manager->play(1801);
  // Loaded sounds are kept by id, not by path, so a shared file is read once for each id.
  EXPECT_EQ(fake->loadCount("snd/ShotTavern.ogg"), 2);
  EXPECT_TRUE(manager->hasSound(1726));
  EXPECT_TRUE(manager->hasSound(1801));
}

TEST_F(SoundManagerKX5Test, IdsWithoutAFileStaySilentAndUnregistered) {
  // The second round shows that a failed play leaves no entry behind for a later one to find.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int id : {407, 1608, -1, 0}) {
      EXPECT_EQ(manager->play(id), -1) << id;
      EXPECT_FALSE(manager->hasSound(id)) << id;
    }
  }
}

TEST_F(SoundManagerKX5Test, AFileThatFailsToLoadIsTriedAgainOnEveryPlay) {
  // With an asset root that does not exist, only files added to the fake can load.
  platform::Audio::set_assetRoot("/nonexistent-veltmark-assets");
  EXPECT_EQ(manager->play(102), -1);
  EXPECT_EQ(manager->play(102), -1);
  EXPECT_EQ(fake->loadCount("snd/BadgeUnlocked.ogg"), 2);
  fake->addFile("snd/BadgeUnlocked.ogg", 100);
  // The failed plays used up no channel id, so the first success gets 0.
  EXPECT_EQ(manager->play(102), 0);
  // The asset root is global and would affect later tests.
  platform::Audio::set_assetRoot({});
}

TEST_F(SoundManagerKX5Test, EntryVolumeAboveOneReachesTheTransform) {
  const int channel = manager->play(1702);
  EXPECT_EQ(manager->getChannelRecord(channel)->channel->get_soundTransform().volume, 1.5);
}

TEST_F(SoundManagerKX5Test, LoadSoundIgnoresNullAndReadsAnyNonZeroLoop) {
  manager->loadSound(5, nullptr);
  EXPECT_FALSE(manager->hasSound(5));
  // The final -1 is the loop value; being non-zero, it must read as true.
  manager->loadSound(5, std::make_shared<platform::Sound>(fake, fake->makeData(10), "x"), 0, 1, 0, -1);
  EXPECT_TRUE(manager->getSoundEntry(5)->loop);
}

// The mixer hears at most its copies of one sound (the mix's limit, read
// with the table); a play over it silences the oldest. The manager's rules
// hold all the same: every play is a channel of its own, and the silenced
// one plays on to its end.
TEST_F(SoundManagerKX5Test, CopiesOverTheMixersLimitAreSilencedAndKeepTheirChannels) {
  fake->addFile("snd/Hit_Arrow.ogg", 300);
  const SoundTableEntry* arrowHit = SoundTable::get().findSound(607);
  ASSERT_NE(arrowHit, nullptr);
  const platform::VoiceLimit limit = SoundTable::get().voiceLimit(*arrowHit);
  ASSERT_GT(limit.copies, 1);
  ASSERT_GT(limit.groupVoices, limit.copies) << "the copies are the tighter limit here";
  // Plays one more than the limit. With a limit of 3, that is channels 0 to 3, and the oldest
  // voice is newest - 3.
  for (int k = 0; k <= limit.copies; ++k) {
    platform::advanceTimer(platform::VoiceLimit::COPY_APART_MS);  // one by one, not in step
    EXPECT_EQ(manager->play(607), k);
  }
  const int newest = fake->lastVoice(), oldest = newest - limit.copies;
  EXPECT_EQ(fake->voiceTransform(oldest).volume, 0.0) << "the oldest copy is still heard";
  for (int voice = oldest + 1; voice <= newest; ++voice) EXPECT_GT(fake->voiceTransform(voice).volume, 0.0);
  for (int k = 0; k <= limit.copies; ++k) EXPECT_TRUE(manager->HasInstance(k)) << k;
  EXPECT_TRUE(fake->hasVoice(oldest));
  // The silenced voice is still counted, hence the extra one.
  EXPECT_EQ(fake->playingVoices(), static_cast<std::size_t>(limit.copies + 1));
}

}  // namespace
}  // namespace media
