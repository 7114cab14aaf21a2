/*
 * Checks a sound manager that stores the master volume and otherwise stays silent: adding, playing
 * and stopping sounds have no visible effect. It still takes part in processing and disposal
 * through the engine's base types.
 */
#include <gtest/gtest.h>

#include "veltmark/sound/SoundManager3.h"

namespace veltmark::sound {
namespace {

TEST(SoundManager3, KeepsOnlyTheMasterVolume) {
  auto manager = core::create<SoundManager3>();
  ISoundManager& sound = *manager;
  EXPECT_EQ(sound.get_masterVolume(), 0.0);
  EXPECT_EQ(sound.set_masterVolume(0.35), 0.35);
  EXPECT_EQ(sound.get_masterVolume(), 0.35);
}

TEST(SoundManager3, PlaysNothing) {
  auto manager = core::create<SoundManager3>();
  manager->addSound(4, nullptr, 0, 1, 0, true);
  // Id 4 was just added, yet it answers like the ids that never were: no channel and no entry.
  for (int id : {-1, 0, 4, 1000}) {
    EXPECT_EQ(manager->play(id), -1) << id;
    EXPECT_EQ(manager->play(id, 1), -1) << id;
    EXPECT_FALSE(manager->hasSound(id)) << id;
  }
  manager->stopInstance(-1);
  manager->stopAll();
  manager->clear();
  EXPECT_EQ(manager->get_masterVolume(), 0.0);
}

TEST(SoundManager3, ProcessesAndDisposesAsABaseObject) {
  auto manager = core::create<SoundManager3>();
  core::IVltProcessable& processable = *manager;
  processable.process(0.1);
  EXPECT_NEAR(manager->get_lifetime(), 0.1, 1e-12);
  processable.set_paused(true);
  EXPECT_TRUE(processable.get_paused());

  int disposals = 0;
  manager->signalDisposed.addSlot(
      signal::VltSlot<core::VltDisposableObject*>::closure([&](core::VltDisposableObject*) { ++disposals; }));
  manager->dispose();
  manager->dispose();
  // The second dispose must not announce again, so that listeners clean up once.
  EXPECT_EQ(disposals, 1);
}

}  // namespace
}  // namespace veltmark::sound
