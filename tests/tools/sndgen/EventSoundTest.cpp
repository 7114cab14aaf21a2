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
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Loudness.h"
#include "MeasuredMix.h"
#include "MixPlan.h"
#include "Recipe.h"
#include "SoundFile.h"
#include "media/SoundConst.h"
#include "media/SoundTable.h"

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
// An impact cracks: this share of the energy of its first 30 ms at least lies
// at 2-5 kHz, and a small speaker's 200 Hz high-pass takes at most this from
// a shot or a hit.
constexpr double CRACK_SECONDS = 0.03, LEAST_CRACK_SHARE = 0.10, MOST_LOST_ON_SMALL_SPEAKERS_LU = 4.0;
// The sounds of every hit and the arrow shot sit this far under the rare cues.
constexpr double LEAST_UNDER_RARE_LU = 3.0, MOST_UNDER_RARE_LU = 5.0;
// A short event heard over 100 ms plays at most this much hotter than a long one.
constexpr double SHORT_HOTTER_MOST_DB = 1.5;
// Opposite cues lie this far into the distances of all pairs, in timbre and in time.
constexpr double OPPOSITES_PERCENTILE = 0.10;
// A death lasts and falls.
constexpr double DEATH_LEAST_SECONDS = 0.5, DEATH_LEAST_FALL_SEMITONES = 3.0;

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

// The first `seconds` of a sound.
Audio opening(const Audio& audio, double seconds) {
  Audio part = audio;
  part.samples.resize(std::min(audio.samples.size(), static_cast<std::size_t>(seconds * RATE) *
                                                         static_cast<std::size_t>(audio.channels)));
  return part;
}

// The commonest impacts start with a crack, and no shot or hit leans on a
// sub that small speakers drop; the flesh hit is short.
TEST(EventSoundChecks, ImpactsCrackAndKeepTheirWeightOnSmallSpeakers) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  for (const char* name : {"Damage_Flesh_1", "Damage_Flesh_2", "Hit_Arrow", "ShotCatapult"}) {
    const double share =
        test::energyShare(opening(events.file(name).audio, CRACK_SECONDS), HARSH_LOW_HZ, HARSH_HIGH_HZ);
    EXPECT_GE(share, LEAST_CRACK_SHARE) << name << " lands without a crack";
  }
  for (const char* name : {"Damage_Flesh_1", "Damage_Flesh_2"})
    EXPECT_LE(test::soundFeatures(events.file(name).audio).seconds, 0.2) << name << " is a womp, not a hit";
  const nlohmann::json recipes = test::readSoundData("SoundRecipes.json");
  int checked = 0;
  for (const Heard* event : eventFiles()) {
    const std::string& name = event->entry->name;
    if (event->entry->group != "hits" && event->entry->group != "shots") continue;
    if (soundLoops(recipes, name)) continue;  // a beam's hum is no impact
    const double small = events.plan.inGameLoudness(*event->entry, test::highPassed(event->audio, 200));
    EXPECT_LE(event->inGame - small, MOST_LOST_ON_SMALL_SPEAKERS_LU) << name << " is mostly sub";
    ++checked;
  }
  EXPECT_GE(checked, 40);
}

// What is heard on every hit (the projectile's hit and the unit's) and the
// most repeated shot sit under the rare cues, and a projectile's hit with a
// unit's, sounding together, stays under an explosion.
TEST(EventSoundChecks, ThePerHitLayersAndTheArrowSitUnderTheRareCues) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  std::vector<double> rare;
  for (const Heard* event : eventFiles())
    if (event->entry->group == "spells") rare.push_back(event->inGame);
  for (const char* name : {"Mission_Complete_Sound", "Mission_Failed"})
    rare.push_back(events.file(name).inGame);
  std::sort(rare.begin(), rare.end());
  const double rareLevel = rare[rare.size() / 2];
  std::vector<const Heard*> projectileHits, unitHits;
  for (const Heard* event : eventFiles()) {
    const std::string& group = event->entry->group;
    if (group != "hits" && group != "hurt") continue;
    (event->entry->name.rfind("Damage_", 0) == 0 ? unitHits : projectileHits).push_back(event);
    if (event->entry->offset != 0) continue;  // ranked over the rest: a boss's blow
    const double under = rareLevel - event->inGame;
    EXPECT_GE(under, LEAST_UNDER_RARE_LU) << event->entry->name;
    EXPECT_LE(under, MOST_UNDER_RARE_LU) << event->entry->name;
  }
  const double arrowUnder = rareLevel - events.file("DenArrow").inGame;
  EXPECT_GE(arrowUnder, LEAST_UNDER_RARE_LU) << "the arrow shot";
  EXPECT_LE(arrowUnder, MOST_UNDER_RARE_LU) << "the arrow shot";
  ASSERT_GE(unitHits.size(), 15u);
  ASSERT_GE(projectileHits.size(), 5u);
  const double explosion = events.plan.group("explosions").target;
  double loudest = SILENT_LUFS;
  for (const Heard* projectile : projectileHits)
    for (const Heard* unit : unitHits) {
      // Both start on one tick, each at the mixer's volume, on both speakers.
      Audio stack;
      stack.samples.assign(std::max(projectile->audio.samples.size(), unit->audio.samples.size()), 0.0f);
      for (const Heard* layer : {projectile, unit})
        for (std::size_t i = 0; i < layer->audio.samples.size(); ++i)
          stack.samples[i] += static_cast<float>(layer->audio.samples[i] * layer->entry->mixerVolume());
      const double heard = eventLoudness(stack) + 10 * std::log10(2.0);
      loudest = std::max(loudest, heard);
      EXPECT_LE(heard, explosion) << projectile->entry->name << " with " << unit->entry->name;
    }
  std::printf("rare cues at %.1f LUFS; the loudest stack of two hits %.1f, an explosion %.1f\n", rareLevel,
              loudest, explosion);
}

// Heard over 100 ms, as a listener takes in a short sound, a short event
// plays no hotter than a long one at the same target.
TEST(EventSoundChecks, AShortEventPlaysNoHotterThanALongOne) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  const nlohmann::json recipes = test::readSoundData("SoundRecipes.json");
  std::vector<double> longOnes;
  std::vector<std::pair<const Heard*, double>> shortOnes;
  for (const Heard* event : eventFiles()) {
    if (!events.plan.group(event->entry->group).momentary || soundLoops(recipes, event->entry->name))
      continue;
    const double over100ms = loudestStretch(event->audio, 0.1) +
                             20 * std::log10(event->entry->mixerVolume()) + 10 * std::log10(2.0);
    const double hotter = over100ms - (events.plan.group(event->entry->group).target + event->entry->offset);
    const double seconds = static_cast<double>(event->audio.frames()) / RATE;
    if (seconds >= 0.4) longOnes.push_back(hotter);
    if (seconds < 0.3) shortOnes.emplace_back(event, hotter);
  }
  ASSERT_GE(longOnes.size(), 50u);
  ASSERT_GE(shortOnes.size(), 5u);
  std::sort(longOnes.begin(), longOnes.end());
  const double usual = longOnes[longOnes.size() / 2];
  for (const auto& [event, hotter] : shortOnes)
    EXPECT_LE(hotter - usual, SHORT_HOTTER_MOST_DB) << event->entry->name << " plays hot for its length";
}

// Cues of opposite meanings differ in timbre and in shape, not only in which
// way their pitch goes; the two flesh hits are two takes, not one file twice.
TEST(EventSoundChecks, OppositeCuesDifferInTimbreAndInTime) {
  std::map<std::string, std::vector<double>> timbre;
  std::map<std::string, test::SoundFeatures> shape;
  for (const Heard* event : eventFiles()) {
    timbre[event->entry->name] = test::meanCepstrum(event->audio);
    shape[event->entry->name] = test::soundFeatures(event->audio);
  }
  std::vector<double> spectral, time;
  for (auto a = timbre.begin(); a != timbre.end(); ++a)
    for (auto b = std::next(a); b != timbre.end(); ++b) {
      spectral.push_back(test::cepstralDistance(a->second, b->second));
      time.push_back(test::timeDistance(shape.at(a->first), shape.at(b->first)));
    }
  std::sort(spectral.begin(), spectral.end());
  std::sort(time.begin(), time.end());
  auto percentile = [](const std::vector<double>& sorted, double d) {
    return static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), d) - sorted.begin()) /
           static_cast<double>(sorted.size());
  };
  const std::pair<const char*, const char*> opposites[] = {
      {"AbilityHighPriestSanctuaryOn", "AbilityHighPriestSanctuaryOff"},
      {"StatusOnMagicArmor", "StatusOffMagicArmor"},
      {"Death_Robot_1", "Escape_Artifical_1"},
      {"Death_Robot_1", "Escape_Artifical_2"},
      {"Death_Bird_1", "Escape_Bird_1"},
      {"Death_Bird_2", "Escape_Bird_1"},
      {"ChickenStart", "StatusOffChicken"},
      {"ShotTavern", "AbilityEngineerThrow"},
  };
  for (const auto& [a, b] : opposites) {
    const double inTimbre = percentile(spectral, test::cepstralDistance(timbre.at(a), timbre.at(b)));
    const double inTime = percentile(time, test::timeDistance(shape.at(a), shape.at(b)));
    std::printf("%s / %s: percentile %.1f in timbre, %.1f in time\n", a, b, 100 * inTimbre, 100 * inTime);
    EXPECT_GE(inTimbre, OPPOSITES_PERCENTILE) << a << " and " << b << " differ only in pitch";
    EXPECT_GE(inTime, OPPOSITES_PERCENTILE) << a << " and " << b << " have one shape";
  }
  const double takes =
      percentile(spectral, test::cepstralDistance(timbre.at("Damage_Flesh_1"), timbre.at("Damage_Flesh_2")));
  std::printf("the two flesh hits: percentile %.1f in timbre\n", 100 * takes);
  EXPECT_GE(takes, APART_PERCENTILE) << "the two flesh hits are one sound";
}

// Every voice a death can pick (the table's death lists and the death files)
// lasts as a death does and falls in pitch.
TEST(EventSoundChecks, ADeathFallsInPitchAndLasts) {
  const test::MeasuredMix& events = test::MeasuredMix::get();
  std::set<std::string> deaths;
  for (const auto* list : {&media::SoundConst::SNDS_DEATH_MALE, &media::SoundConst::SNDS_DEATH_FEMALE})
    for (media::SoundId id : *list)
      deaths.insert(media::SoundTable::get().findSound(media::soundNumber(id))->name);
  for (const Heard* event : eventFiles())
    if (event->entry->name.rfind("Death_Male", 0) == 0 || event->entry->name.rfind("Death_Female", 0) == 0)
      deaths.insert(event->entry->name);
  ASSERT_GE(deaths.size(), 11u);
  for (const std::string& name : deaths) {
    const Audio& audio = events.file(name).audio;
    EXPECT_GE(test::soundFeatures(audio).seconds, DEATH_LEAST_SECONDS) << name << " is a grunt, not a death";
    const std::vector<double> pitch = test::pitchTrack(audio, 60, 700);
    ASSERT_GE(pitch.size(), 6u) << name << " has no voice";
    const std::size_t third = pitch.size() / 3;
    std::vector<double> first(pitch.begin(), pitch.begin() + static_cast<std::ptrdiff_t>(third)),
        last(pitch.end() - static_cast<std::ptrdiff_t>(third), pitch.end());
    std::sort(first.begin(), first.end());
    std::sort(last.begin(), last.end());
    const double fall = 12 * std::log2(first[first.size() / 2] / last[last.size() / 2]);
    std::printf("%-16s %.2f s, falls %.1f semitones\n", name.c_str(), test::soundFeatures(audio).seconds,
                fall);
    EXPECT_GE(fall, DEATH_LEAST_FALL_SEMITONES) << name << " holds its pitch";
  }
}

}  // namespace
}  // namespace sndgen::eventcheck
