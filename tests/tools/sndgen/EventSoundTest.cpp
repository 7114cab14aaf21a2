// The event sounds as cues a player acts on: a hit pays off at least as loud
// as the shot that launched it, and with body; sounds that mean different
// things are told apart by their timbre; no sound is all hiss; and the
// interface ranks its fanfare over its click. Each file is heard as the mixer
// plays it: at the sound table's volume, which the mixer caps at full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Loudness.h"
#include "MeasuredMix.h"
#include "MixPlan.h"
#include "SoundFile.h"

namespace sndgen::eventcheck {
namespace {

// Hits: this share of their energy at least lies under 200 Hz (a body, not a tick).
constexpr double BODY_HZ = 200, LEAST_BODY_SHARE = 0.20;
// No event puts more than this share of its energy where the ear is most
// sensitive and small speakers are harshest.
constexpr double HARSH_LOW_HZ = 2000, HARSH_HIGH_HZ = 5000, MOST_HARSH_SHARE = 0.60;
// Cues of different meanings lie at least this far into the distances of all pairs.
constexpr double APART_PERCENTILE = 0.05;
// The result fanfares stand over the click by this much.
constexpr double FANFARE_OVER_CLICK_LU = 3.0;

using Heard = test::Measured;

// The event files of the mix: every file but the music's.
std::vector<const Heard*> eventFiles() {
  std::vector<const Heard*> events;
  for (const Heard& heard : test::MeasuredMix::get().files)
    if (heard.entry->group != "music") events.push_back(&heard);
  return events;
}

TEST(EventSoundChecks, TheMixerCapsATableVolumeAboveFullAndTheFileIsLevelledForThat) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  const MixEntry& protect = events.plan.entry("AbilityGeneralProtect");
  ASSERT_GT(protect.volume, 1.0) << "the one entry of the table over full volume";
  EXPECT_DOUBLE_EQ(protect.mixerVolume(), 1.0);
  EXPECT_DOUBLE_EQ(events.plan.entry("ButtonClick").mixerVolume(), events.plan.entry("ButtonClick").volume);
  // What the player hears of it, worked out here from the file alone: its
  // loudest 400 ms on both speakers at full volume.
  const Heard& heard = events.file("AbilityGeneralProtect");
  const double inGame = measureLoudness(heard.audio).momentaryMax + 10 * std::log10(2.0);
  EXPECT_NEAR(inGame, events.plan.group(protect.group).target, 1.0);
  EXPECT_NEAR(heard.inGame, inGame, 0.01);
}

// A launch and what it leads to, by the event tables: the projectile a tower
// creates (or the throw a unit makes) and its hit, and the hits of the units it strikes.
struct PayOff {
  const char* launch;
  std::vector<const char*> payOffs;
};

TEST(EventSoundChecks, AHitIsAtLeastAsLoudAsTheShotThatLaunchedIt) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  const PayOff pairs[] = {
      {"DenArrow",
       {"Hit_Arrow", "Damage_Flesh_1", "Damage_Flesh_2", "Damage_Wood_1", "Damage_Wood_2", "Damage_Wood_3",
        "Damage_Metal_1", "Damage_Metal_2", "Damage_Metal_3"}},
      {"ShotBallista", {"Blast"}},
      {"ShotCatapult", {"Blast", "BlastSmall"}},
      {"ShotRocket", {"Blast"}},
      {"ShotCrypt", {"Hit_Charge"}},
      {"ShotSnowOrb", {"HitSnowOrb"}},
      {"ShotDreadfulCrypt", {"Hit_Charge_Fear"}},
      {"ShotBeholder", {"Hit_Fire_Small"}},
      {"AbilityEngineerThrow", {"HitSmokeBomb"}},
      {"AbilityHighPriestSwordTake", {"AbilityHighPriestSwordHit"}},
      {"ShotTavern", {"Hit_Tavern_Bottle_1", "Hit_Tavern_Bottle_2", "BlastFlagshipMortar"}},
      {"MeteorLaunch", {"MeteorHit"}},
  };
  for (const PayOff& pair : pairs) {
    const Heard& launch = events.file(pair.launch);
    for (const char* name : pair.payOffs) {
      const Heard& payOff = events.file(name);
      EXPECT_GE(payOff.inGame, launch.inGame) << name << " pays off " << pair.launch;
    }
  }
}

TEST(EventSoundChecks, HitsHaveBody) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  int hits = 0;
  for (const Heard* event : eventFiles()) {
    const Heard& heard = *event;
    const std::string& name = heard.entry->name;
    if (heard.entry->group != "hits") continue;
    ++hits;
    EXPECT_GE(test::energyShare(heard.audio, 0, BODY_HZ), LEAST_BODY_SHARE) << name << ": a hit without body";
  }
  EXPECT_GE(hits, 20);
  // The armoured hit is a thump first, then its ring: the body is there in
  // its first 80 ms, and the ring still sounds after them.
  for (const char* name : {"Damage_Metal_1", "Damage_Metal_2", "Damage_Metal_3"}) {
    const Audio& a = events.file(name).audio;
    Audio onset = a, ring = a;
    const auto cut = static_cast<std::size_t>(0.08 * RATE);
    onset.samples.resize(std::min(a.samples.size(), cut));
    ring.samples.erase(ring.samples.begin(),
                       ring.samples.begin() + static_cast<std::ptrdiff_t>(std::min(a.samples.size(), cut)));
    EXPECT_GE(test::energyShare(onset, 0, BODY_HZ), LEAST_BODY_SHARE) << name << " starts without a thump";
    EXPECT_GT(test::rmsDb(ring, 0, RATE / 10), test::rmsDb(onset, 0, onset.frames()) - 20)
        << name << " does not ring";
  }
}

// Pairs a player must not mistake: a man's or a woman's death (every sound the
// death can pick) against the escape that costs a gem, the four throws, the
// two fiery blasts, and magic armour put on against taken off.
TEST(EventSoundChecks, CuesOfDifferentMeaningsAreToldApart) {
  std::map<std::string, std::vector<double>> timbre;
  for (const Heard* event : eventFiles()) timbre[event->entry->name] = test::meanCepstrum(event->audio);
  std::vector<double> all;
  for (auto a = timbre.begin(); a != timbre.end(); ++a)
    for (auto b = std::next(a); b != timbre.end(); ++b)
      all.push_back(test::cepstralDistance(a->second, b->second));
  std::sort(all.begin(), all.end());
  const double apart = all[static_cast<std::size_t>(APART_PERCENTILE * static_cast<double>(all.size()))];
  std::printf("cepstral distances of all %zu pairs: 5th percentile %.1f, median %.1f\n", all.size(), apart,
              all[all.size() / 2]);

  using Names = std::vector<std::string>;
  const std::vector<std::pair<Names, Names>> apartSets = {
      {{"Damage_Male_2", "Damage_Male_3", "Damage_Male_4", "Death_Male_1", "Death_Male_2", "Death_Male_3",
        "Death_Male_4"},
       {"Escape_Male_1", "Escape_Male_2"}},
      {{"Damage_Female_1", "Damage_Female_2", "Death_Female_1", "Death_Female_2"},
       {"Escape_Female_1", "Escape_Female_2"}},
      {{"AbilityArchDruidThrowEgg"}, {"AbilityEngineerThrow", "StatusOffChicken", "ShotTavern"}},
      {{"AbilityEngineerThrow"}, {"StatusOffChicken", "ShotTavern"}},
      {{"StatusOffChicken"}, {"ShotTavern"}},
      {{"BlastSmall"}, {"Hit_Fire_Large"}},
      {{"StatusOnMagicArmor"}, {"StatusOffMagicArmor"}},
  };
  for (const auto& [left, right] : apartSets)
    for (const std::string& a : left)
      for (const std::string& b : right) {
        const double d = test::cepstralDistance(timbre.at(a), timbre.at(b));
        EXPECT_GE(d, apart) << a << " and " << b << " mean different things but sound alike";
      }
}

TEST(EventSoundChecks, NoEventIsMostlyHiss) {
  for (const Heard* event : eventFiles())
    EXPECT_LE(test::energyShare(event->audio, HARSH_LOW_HZ, HARSH_HIGH_HZ), MOST_HARSH_SHARE)
        << event->entry->name;
}

TEST(EventSoundChecks, TheResultFanfaresStandOverTheClick) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  const double click = events.file("ButtonClick").inGame;
  for (const char* name : {"Mission_Complete_Sound", "Mission_Failed"})
    EXPECT_GE(events.file(name).inGame, click + FANFARE_OVER_CLICK_LU) << name;
}

}  // namespace
}  // namespace sndgen::eventcheck
