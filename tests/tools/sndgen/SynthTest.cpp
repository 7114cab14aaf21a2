// The pieces the sound files are made with, on small inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Loudness.h"
#include "Mix.h"
#include "MixPlan.h"
#include "Recipe.h"
#include "Score.h"
#include "SoundFile.h"

namespace sndgen {
namespace {

using nlohmann::json;

Audio sine(double hz, double seconds, double amplitude) {
  Audio a;
  for (int i = 0; i < static_cast<int>(seconds * RATE); ++i)
    a.samples.push_back(static_cast<float>(amplitude * std::sin(2 * PI * hz * i / RATE)));
  return a;
}

TEST(Mix, NormaliseReachesTheTargetAndLimitKeepsPeaksUnderTheCeiling) {
  Audio a = sine(440, 0.5, 0.1);
  a.samples[1000] = 0.9f;  // one spike that would pass full scale once raised
  normalise(a, -12.0, CEILING);
  EXPECT_NEAR(loudnessDb(a), -12.0, 0.3);
  EXPECT_LE(peak(a), CEILING + 1e-6);
}

TEST(Mix, AFoldedLoopJoinsItsEndToItsStart) {
  // 1.05 s of a 3.25 Hz wobble cut at 1 s: without the fold the seam steps.
  Audio a = sine(3.25, 1.05, 0.5);
  const std::size_t loop = RATE;
  const double stepBefore = std::fabs(a.samples[0] - a.samples[loop - 1]);
  foldLoop(a, loop);
  ASSERT_EQ(a.frames(), loop);
  EXPECT_GT(stepBefore, 0.2);
  EXPECT_LT(std::fabs(a.samples[0] - a.samples[loop - 1]), 0.01);
}

TEST(Score, ATrackBecomesNotesInTimeAndAFaultNamesTheTrack) {
  const json track = {
      {"name", "t"},
      {"tempo", 120},
      {"beats", 4},
      {"instruments", {{"lead", {{"channel", 0}, {"program", 0}}}}},
      {"sections",
       {{"A", {{"chords", {"Am", "F G"}}, {"parts", {{"lead", {{"bars", {"A4:2 r:1 C5+E5:1"}}}}}}}}}},
      {"form", {"A", "A"}}};
  const TrackNotes notes = trackNotes(track);
  EXPECT_EQ(notes.frames,
            static_cast<std::size_t>(4 * 4 * 0.5 * RATE));  // four bars of 4 beats at 120 a minute
  int ons = 0;
  for (const MidiEvent& e : notes.events) ons += e.kind == MidiEvent::NOTE_ON;
  EXPECT_EQ(ons, 2 * 2 * 3);  // two sections of two bars of three notes
  json bad = track;
  bad["sections"]["A"]["chords"][0] = "Hm";
  try {
    trackNotes(bad);
    FAIL() << "a chord that is not one was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("track t"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Hm"), std::string::npos) << error.what();
  }
}

TEST(Recipe, ASoundWithoutARecipeOrWithAnUnknownLayerIsNamedInTheError) {
  const json recipes = {{"families", {{"f", {{"layers", {{{"type", "kazoo"}}}}}}}},
                        {"sounds", {{"Odd", {{"family", "f"}}}}}};
  for (const char* name : {"Missing", "Odd"}) {
    try {
      renderSound(recipes, name, nullptr, LevelGoal{});
      FAIL() << name;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("sound ") + name), std::string::npos)
          << error.what();
    }
  }
}

TEST(Recipe, TakesOfOneRecipeDifferAndTheSameTakeRepeats) {
  const json layer = {{"type", "noise"}, {"length", 0.2}, {"decay", 0.05}};
  const json recipes = {
      {"families", {{"f", {{"vary", {{"pitch", 0.1}}}, {"layers", {layer}}}}}},
      {"sounds", {{"A", {{"family", "f"}, {"take", 1}}}, {"B", {{"family", "f"}, {"take", 2}}}}}};
  const LevelGoal goal{-20, true};
  const Audio a = renderSound(recipes, "A", nullptr, goal), again = renderSound(recipes, "A", nullptr, goal);
  const Audio b = renderSound(recipes, "B", nullptr, goal);
  EXPECT_EQ(a.samples, again.samples);
  EXPECT_NE(a.samples, b.samples);
  EXPECT_NEAR(eventLoudness(a), -20.0, 0.2);
}

// The whole sound's filters: a high shelf lowers its top by its gain and
// leaves the rest, a high-pass takes its sub and keeps what is over it.
TEST(Recipe, AWholeSoundsShelfLowersItsTopAndItsHighPassTakesItsSub) {
  const auto tone = [](double hz) {
    return json{{"type", "osc"}, {"freq", hz}, {"length", 0.5}, {"attack", 0.01}, {"release", 0.01}};
  };
  const json recipes = {
      {"families", {{"f", {{"layers", json::array()}}}}},
      {"sounds",
       {{"Bright", {{"family", "f"}, {"extra", {tone(500), tone(8000)}}}},
        {"Shelved", {{"family", "f"}, {"extra", {tone(500), tone(8000)}}, {"shelf", {5000, -3.5}}}},
        {"Deep", {{"family", "f"}, {"extra", {tone(30), tone(500)}}}},
        {"Cut", {{"family", "f"}, {"extra", {tone(30), tone(500)}}, {"highpass", 60}}}}}};
  const LevelGoal goal{-20, true};
  // dB of the energy over 5 kHz (or under 60 Hz) against the energy at 500 Hz.
  const auto balance = [&](const char* name, double lo, double hi) {
    const Audio a = renderSound(recipes, name, nullptr, goal);
    return 10 * std::log10(test::energyShare(a, lo, hi) / test::energyShare(a, 400, 600));
  };
  EXPECT_NEAR(balance("Shelved", 5000, 20000) - balance("Bright", 5000, 20000), -3.5, 0.5);
  EXPECT_LT(balance("Cut", 20, 45) - balance("Deep", 20, 45), -20.0);
}

// A shared layer renders as if written in place, keys written beside "use"
// replacing its own; an unknown one names the sound.
TEST(Recipe, ASharedLayerIsTheLayerWrittenOutWithItsOwnKeysReplaced) {
  const json thump = {{"type", "osc"}, {"freq", 120}, {"length", 0.2}, {"decay", 0.05}};
  json written = thump;
  written["freq"] = 90;
  const json recipes = {{"layers", {{"thump", thump}}},
                        {"families", {{"f", {{"layers", json::array()}}}}},
                        {"sounds",
                         {{"Used", {{"family", "f"}, {"extra", {{{"use", "thump"}, {"freq", 90}}}}}},
                          {"Written", {{"family", "f"}, {"extra", {written}}}},
                          {"Plain", {{"family", "f"}, {"extra", {thump}}}},
                          {"Unknown", {{"family", "f"}, {"extra", {{{"use", "thud"}}}}}}}}};
  const LevelGoal goal{-20, true};
  const Audio used = renderSound(recipes, "Used", nullptr, goal);
  EXPECT_EQ(used.samples, renderSound(recipes, "Written", nullptr, goal).samples);
  EXPECT_NE(used.samples, renderSound(recipes, "Plain", nullptr, goal).samples);
  try {
    renderSound(recipes, "Unknown", nullptr, goal);
    FAIL() << "an unknown shared layer was rendered";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("sound Unknown"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("thud"), std::string::npos) << error.what();
  }
}

// A file is levelled for the volume the mixer plays it at, which is never
// over full, and for its rank in its group; a rank for a file the table has
// not is refused.
TEST(MixPlan, LevelsAFileForTheMixersVolumeAndItsRank) {
  const json table = {{"sounds",
                       {{{"id", 1}, {"name", "Loud"}, {"volume", 1.5}, {"group", "g"}},
                        {{"id", 2}, {"name", "Soft"}, {"volume", 0.5}, {"group", "g"}},
                        {{"id", 3}, {"name", "Plain"}, {"group", "g"}}}},
                      {"music", json::array()}};
  const json recipes = {
      {"sounds", {{"Loud", {{"family", "f"}}}, {"Soft", {{"family", "f"}}}, {"Plain", {{"family", "f"}}}}}};
  json groups = {{"groups", {{{"name", "g"}, {"target", -20}}, {{"name", "m"}, {"target", -23}}}},
                 {"music", "m"},
                 {"levels", {{"Plain", 2}}}};
  const MixPlan plan(groups, table, recipes);
  const double speakers = 10 * std::log10(2.0);
  EXPECT_DOUBLE_EQ(plan.entry("Loud").mixerVolume(), 1.0);
  EXPECT_NEAR(plan.entry("Loud").fileTarget, -20 - speakers, 1e-9);
  EXPECT_NEAR(plan.entry("Soft").fileTarget, -20 - 20 * std::log10(0.5) - speakers, 1e-9);
  EXPECT_NEAR(plan.entry("Plain").fileTarget, -18 - speakers, 1e-9);
  // The meter's reading of a file comes back as what the player hears.
  const Audio tone = sine(1000, 1.0, 0.1);
  const double file = measureLoudness(tone).momentaryMax;
  EXPECT_NEAR(plan.inGameLoudness(plan.entry("Loud"), tone), file + speakers, 1e-9);
  EXPECT_NEAR(plan.inGameLoudness(plan.entry("Soft"), tone), file + speakers + 20 * std::log10(0.5), 1e-9);

  // A rank for a file the table has not, a file in no group or in a group
  // the mix has not: each refused, naming what is wrong.
  json ranked = groups, ungrouped = table, misgrouped = table;
  ranked["levels"] = {{"Missing", 1}};
  ungrouped["sounds"][1].erase("group");
  misgrouped["sounds"][2]["group"] = "nowhere";
  const struct {
    json groups, table;
    const char* named;
  } wrongs[] = {{ranked, table, "Missing"}, {groups, ungrouped, "Soft"}, {groups, misgrouped, "nowhere"}};
  for (const auto& [g, t, named] : wrongs) {
    try {
      MixPlan wrong(g, t, recipes);
      ADD_FAILURE() << "a mix naming " << named << " wrongly was read";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
    }
  }
}

// An event is heard by a stretch as long as itself: a short burst reads as
// loud as a long tone of the same level (over 400 ms it would read 5 dB
// quieter and be levelled that much hotter), and a long sound by its
// loudest 400 ms.
TEST(MixPlan, AnEventIsHeardOverAStretchOfItsOwnLength) {
  const Audio burst = sine(1000, 0.12, 0.1), tone = sine(1000, 1.0, 0.1);
  EXPECT_NEAR(eventWindowSeconds(burst), 0.12, 0.001);
  EXPECT_DOUBLE_EQ(eventWindowSeconds(tone), 0.4);
  EXPECT_DOUBLE_EQ(eventWindowSeconds(sine(1000, 0.02, 0.1)), 0.1);
  EXPECT_NEAR(eventLoudness(burst), eventLoudness(tone), 0.3);
  EXPECT_LT(measureLoudness(burst).momentaryMax, measureLoudness(tone).momentaryMax - 4.0);
  EXPECT_NEAR(eventLoudness(tone), measureLoudness(tone).momentaryMax, 0.01);
}

}  // namespace
}  // namespace sndgen
