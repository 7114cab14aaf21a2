/*
 * Checks how UnitSpawner turns an enemies file into waves, hands them out and counts their units.
 * A Level holds the file's attributes as text, spawnerFor() reads it together with the families in
 * DEFINITIONS, and setData makes the waves at once; describe() then turns a wave into a short text
 * to compare. Most random choices are pinned down by families of one unit, while other tests
 * compare the seeds left in the generators to prove which draws were made. The reading tests call
 * setData themselves, because they expect it to throw and to leave no waves.
 */
#include "veltmark/tdengine/spawner/UnitSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "platform/Trace.h"
#include "veltmark/tdengine/spawner/SpawnerTestSupport.h"

namespace veltmark::tdengine::spawner {
namespace {

using testing::errorOf;
using testing::parse;

// One-unit families, so that every draw is known whatever the seeds:
// knight 3, archer 2, wisp 0.001, ghost unlisted (cost 0).
const char* const DEFINITIONS = R"(<spawners>
  <units>
    <unit actorName="unit" actorSubName="knight" difficulty="3"/>
    <unit actorName="unit" actorSubName="archer" difficulty="2"/>
    <unit actorName="unit" actorSubName="peasant" difficulty="1"/>
    <unit actorName="unit" actorSubName="wisp" difficulty="0.001"/>
  </units>
  <champions><champion actorName="unit" actorSubName="paladin"/></champions>
  <bosses><boss actorName="unit" actorSubName="dragon"/></bosses>
  <spawnerDefs>
    <spawnerDef name="solo"><families>
      <main><tier><unit actorName="unit" actorSubName="knight"/></tier></main>
      <support><tier><unit actorName="unit" actorSubName="archer"/></tier></support>
      <champion><tier><unit actorName="unit" actorSubName="paladin"/></tier></champion>
      <boss><tier><unit actorName="unit" actorSubName="dragon"/></tier></boss>
    </families></spawnerDef>
    <spawnerDef name="same"><families>
      <main><tier><unit actorName="unit" actorSubName="knight"/></tier></main>
      <support><tier><unit actorName="unit" actorSubName="knight"/></tier></support>
      <champion/><boss/>
    </families></spawnerDef>
    <spawnerDef name="cheap"><families>
      <main><tier><unit actorName="unit" actorSubName="wisp"/></tier></main>
      <support><tier><unit actorName="unit" actorSubName="wisp"/></tier></support>
      <champion/><boss/>
    </families></spawnerDef>
    <spawnerDef name="free"><families>
      <main><tier><unit actorName="unit" actorSubName="ghost"/></tier></main>
      <support/><champion/><boss/>
    </families></spawnerDef>
    <spawnerDef name="mixed"><families>
      <main><tier>
        <unit actorName="unit" actorSubName="knight"/><unit actorName="unit" actorSubName="archer"/>
        <unit actorName="unit" actorSubName="peasant"/>
      </tier></main>
      <support><tier>
        <unit actorName="unit" actorSubName="archer"/><unit actorName="unit" actorSubName="peasant"/>
      </tier></support>
      <champion><tier><unit actorName="unit" actorSubName="paladin"/></tier></champion>
      <boss><tier><unit actorName="unit" actorSubName="dragon"/></tier></boss>
    </families></spawnerDef>
    <spawnerDef name="bare"><families>
      <main/>
      <support><tier/></support>
      <champion><tier/></champion>
      <boss/>
    </families></spawnerDef>
  </spawnerDefs>
</spawners>)";

// Each call builds a new SpawnerDef, so a test may erase families from its own without touching
// another's.
std::shared_ptr<SpawnerDef> definitions() {
  auto def = std::make_shared<SpawnerDef>();
  const std::shared_ptr<xml::XmlDocument> document = parse(DEFINITIONS);
  if (document) def->getData(*document);
  return def;
}

// An enemies file; the attributes are text so that rows can give bad ones.
struct Level {
  std::string def = "solo";
  // With these defaults a level has ten waves of one main squad each, with a constant budget of
  // 10. A test changes just what it is about.
  std::string limit = "10";
  std::string addPortion = "0";
  std::string initial = "10";
  std::string step = "0";
  // The whole attribute list is one string, so that a test can leave an attribute out and not only
  // give it a bad value.
  std::string seeds = R"(main="11" support="22" champion="33" boss="44")";
  // Far beyond the ten default waves, so there is no support until a test lowers it.
  std::string firstSupport = "1000";
  std::string probability = "0";
  // A period of 0 switches champion waves off, and the same holds for bosses below.
  std::string firstChampion = "0";
  std::string championPeriod = "0";
  std::string firstBoss = "0";
  std::string bossPeriod = "0";
  std::string finalBoss = "0";
  // A whole customWaves element, or nothing: by default the file has no such element.
  std::string customWaves;

  // Values are pasted in without escaping, between single quotes, so a value with a single quote
  // or "<" in it would break the document.
  std::string xml() const {
    return "<enemies><description id='test'/><spawnerDef name='" + def + "'/><wavesNumber limit='" + limit +
           "' addPortion='" + addPortion + "'/><difficulty initial='" + initial + "' step='" + step +
           "'/><randomSeeds " + seeds + "/><supportWaves first='" + firstSupport + "' probability='" +
           probability + "'/><championWaves first='" + firstChampion + "' period='" + championPeriod +
           "'/><bossWaves first='" + firstBoss + "' period='" + bossPeriod + "' finalBoss='" + finalBoss +
           "'/>" + customWaves + "</enemies>";
  }
};

// An exception from setData passes through to the caller, so this is for levels that are expected
// to load. If the text does not parse, the spawner comes back without waves.
UnitSpawner spawnerFor(const Level& level) {
  UnitSpawner spawner(definitions());
  const std::shared_ptr<xml::XmlDocument> document = parse(level.xml());
  if (document) spawner.setData(*document);
  return spawner;
}

// "archer x2, knight x1"; "-" for a wave without squads.
std::string describe(const std::shared_ptr<SpawnWave>& wave) {
  // "(none)" keeps a missing wave apart from a wave that exists but has no squads.
  if (!wave) return "(none)";
  std::string text;
  for (const std::shared_ptr<SpawnSquad>& squad : wave->m_squads) {
    if (!text.empty()) text += ", ";
    // The number is printed as it stands, so a custom squad can show up as "x0" or "x-1".
    text += squad->unit->subName + " x" + std::to_string(squad->number);
  }
  return text.empty() ? "-" : text;
}

// Starts from the defaults and applies one change, so that a table row can build its level in a
// single expression.
template <class Change>
Level levelWith(Change change) {
  Level level;
  change(level);
  return level;
}

// Waves are counted from 1 here. A champion or boss is due at its first wave and then once a
// period: with first 10 and period 10, wave 20 is a boss wave, while with first 4 and period 4,
// wave 6 is not.
TEST(WaveGenerator, WavesFollowTheBossChampionSupportAndBudgetRules) {
  // A squad's number is its budget divided by the unit's cost, rounded down, at least 1 and at
  // most 32000. A budget of 10 buys three knights at 3. With support each squad gets 5: two
  // archers at 2 and one knight at 3. If both squads draw the knight, each gets one and they merge
  // to two, fewer than the three of an undivided budget.
  const struct {
    const char* name;
    Level level;
    int wave;
    const char* squads;
  } cases[] = {
      {"regular, no support", Level{}, 1, "knight x3"},
      {"support drawn first, half the budget each",
       levelWith([](Level& l) { l.firstSupport = "1", l.probability = "1"; }), 1, "archer x2, knight x1"},
      {"support of the main squad's unit merges",
       levelWith([](Level& l) { l.def = "same", l.firstSupport = "1", l.probability = "1"; }), 1,
       "knight x2"},
      {"not yet a support wave", levelWith([](Level& l) { l.firstSupport = "3", l.probability = "1"; }), 2,
       "knight x3"},
      {"budget below one unit still buys one", levelWith([](Level& l) { l.initial = "1"; }), 1, "knight x1"},
      {"negative budget buys one", levelWith([](Level& l) { l.initial = "-50"; }), 1, "knight x1"},
      {"capped at 32000", levelWith([](Level& l) { l.def = "cheap", l.initial = "1000"; }), 1, "wisp x32000"},
      {"huge budget capped", levelWith([](Level& l) { l.initial = "1e300"; }), 1, "knight x32000"},
      {"merged squads are not capped again", levelWith([](Level& l) {
         // Each half of the budget is 500, and 500 / 0.001 is far above the cap, so both squads
         // get 32000 wisps and the merged one has 64000. The cap holds for a purchase, not for the
         // sum.
         l.def = "cheap", l.initial = "1000", l.firstSupport = "1", l.probability = "1";
       }),
       1, "wisp x64000"},
      {"unit of cost 0", levelWith([](Level& l) { l.def = "free", l.initial = "1000"; }), 1, "ghost x1"},
      {"periodic boss", levelWith([](Level& l) { l.firstBoss = "10", l.bossPeriod = "10", l.limit = "20"; }),
       20, "dragon x1"},
      {"before the first boss", levelWith([](Level& l) { l.firstBoss = "10", l.bossPeriod = "10"; }), 5,
       "knight x3"},
      {"between bosses", levelWith([](Level& l) { l.firstBoss = "4", l.bossPeriod = "4"; }), 6, "knight x3"},
      {"boss period 0", levelWith([](Level& l) { l.firstBoss = "10", l.bossPeriod = "0"; }), 10, "knight x3"},
      {"champion", levelWith([](Level& l) { l.firstChampion = "3", l.championPeriod = "3"; }), 6,
       "paladin x1"},
      {"champion period 0", levelWith([](Level& l) { l.firstChampion = "3", l.championPeriod = "0"; }), 3,
       "knight x3"},
      {"boss beats champion", levelWith([](Level& l) {
         // Wave 6 is due for both, as 3 + 3 for the champion and as the first boss wave, and only
         // the boss appears.
         l.firstChampion = "3", l.championPeriod = "3", l.firstBoss = "6", l.bossPeriod = "6";
       }),
       6, "dragon x1"},
      {"final boss", levelWith([](Level& l) { l.limit = "12", l.finalBoss = "1"; }), 12, "dragon x1"},
      {"final boss 'yes'", levelWith([](Level& l) { l.limit = "12", l.finalBoss = "yes"; }), 12, "dragon x1"},
      {"final boss '0'", levelWith([](Level& l) { l.limit = "12", l.finalBoss = "0"; }), 12, "knight x3"},
      {"final boss only on the last wave", levelWith([](Level& l) { l.limit = "12", l.finalBoss = "1"; }), 11,
       "knight x3"},
      {"no final boss with waves added ahead",
       levelWith([](Level& l) { l.limit = "12", l.addPortion = "2", l.finalBoss = "1"; }), 12, "knight x3"},
  };
  platform::TraceCapture trace;
  for (const auto& c : cases) {
    const UnitSpawner spawner = spawnerFor(c.level);
    // The table gives wave numbers from 1, getWaveByIndex takes indexes from 0.
    EXPECT_EQ(describe(spawner.getWaveByIndex(c.wave - 1)), c.squads) << c.name;
  }
}

// The waves get 6, 7.5, 9 and 10.5. These are exact in binary, so comparing doubles for equality
// is fine here.
TEST(WaveGenerator, WaveDifficultyGrowsStepByStepAndSquadsAreLevelOne) {
  const UnitSpawner spawner =
      spawnerFor(levelWith([](Level& l) { l.initial = "6", l.step = "1.5", l.limit = "4"; }));
  ASSERT_EQ(spawner.m_waves.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(spawner.m_waves[i]->difficulty, 6 + 1.5 * i);
    EXPECT_EQ(spawner.m_waves[i]->getSquadAt(0)->level, 1);
  }
  // The step is also added after the last wave, so the value left over is 6 + 4 * 1.5 = 12, the
  // difficulty a fifth wave would have.
  EXPECT_EQ(spawner.m_difficulty, 12);
  EXPECT_EQ(spawner.m_id, "test");
  EXPECT_EQ(spawner.get_wavesLimit(), 4);
}

// Runs the same level with and without custom waves. The "mixed" families offer several units, so
// a draw skipped or added for a replaced wave would shift the generators and show up in later
// waves or in the final seeds.
TEST(WaveGenerator, CustomWaveStandsInWhileTheGeneratorsAdvanceAsIfGenerated) {
  const auto base = [](Level& l) {
    l.def = "mixed", l.limit = "8", l.firstSupport = "2", l.probability = "0.5", l.initial = "9",
    l.step = "2";
    l.firstChampion = "4", l.championPeriod = "3", l.firstBoss = "5", l.bossPeriod = "5";
  };
  const UnitSpawner generated = spawnerFor(levelWith(base));
  // base runs first and only customWaves is added, so the two levels differ in nothing else. Wave
  // 3 replaces a regular wave and wave 5 the first boss wave, which covers different generators.
  const UnitSpawner custom = spawnerFor(levelWith([&](Level& l) {
    base(l);
    l.customWaves =
        "<customWaves>"
        "<wave number='3'><mainSquad quantity='1' actorName='unit' actorSubName='knight'/></wave>"
        "<wave number='3'><supportSquad quantity='2' actorName='unit' actorSubName='archer'/>"
        "<mainSquad quantity='7' actorName='unit' actorSubName='peasant' entranceCol='4' entranceRow='0'/>"
        "<supportSquad quantity='-1' actorName='unit' actorSubName='archer' entranceCol='1'/></wave>"
        "<wave number='5'><mainSquad quantity='0' actorName='unit' actorSubName='paladin'/></wave>"
        "</customWaves>";
  }));
  ASSERT_EQ(custom.m_waves.size(), 8u);
  // Indexes 2 and 4 are left out: they are waves 3 and 5, which the custom ones replace.
  for (int i : {0, 1, 3, 5, 6, 7}) {
    EXPECT_EQ(describe(custom.getWaveByIndex(i)), describe(generated.getWaveByIndex(i))) << "wave " << i + 1;
  }
  // The later wave of a number wins; the main squad comes first.
  const std::shared_ptr<SpawnWave> third = custom.getWaveByIndex(2);
  // The file lists a support squad ahead of the main one, yet main comes first and the support
  // squads follow in file order. Two squads of archers stay apart here, whereas generated squads
  // of one unit merge.
  EXPECT_EQ(describe(third), "peasant x7, archer x2, archer x-1");
  // A custom wave still takes its place in the growth of the difficulty: 9 + 2 * 2 = 13 for the
  // third wave.
  EXPECT_EQ(third->difficulty, 13);
  const std::shared_ptr<SpawnSquad> main = third->getSquadAt(0);
  // Custom squads have level 0, generated ones level 1.
  EXPECT_EQ(main->level, 0);
  // An entrance counts as specific when both column and row are given, and row 0 is a valid one.
  // The last support squad has just a column, so it has none.
  EXPECT_TRUE(main->hasSpecificEntrance);
  EXPECT_EQ(main->entranceCol, 4);
  EXPECT_EQ(main->entranceRow, 0);
  EXPECT_FALSE(third->getSquadAt(1)->hasSpecificEntrance);
  EXPECT_FALSE(third->getSquadAt(2)->hasSpecificEntrance);
  // One past the last squad gives null and does not fail.
  EXPECT_EQ(third->getSquadAt(3), nullptr);
  EXPECT_EQ(describe(custom.getWaveByIndex(4)), "paladin x0");
  // The seeds ended where the generated level's did.
  EXPECT_EQ(custom.m_mainRandomizer.get_seed(), generated.m_mainRandomizer.get_seed());
  EXPECT_EQ(custom.m_supportRandomizer.get_seed(), generated.m_supportRandomizer.get_seed());
  EXPECT_EQ(custom.m_championsRandomizer.get_seed(), generated.m_championsRandomizer.get_seed());
  EXPECT_EQ(custom.m_bossesRandomizer.get_seed(), generated.m_bossesRandomizer.get_seed());
  // A squad that places no unit counts none.
  EXPECT_EQ(custom.getRegularUnitsNum(2), generated.getRegularUnitsNum(3) + 9);
}

// Before the first support wave not even the chance of support is drawn. With support from wave 4
// on, three waves leave the seed at 22 and a fourth moves it.
TEST(WaveGenerator, SupportGeneratorIsUntouchedBeforeTheFirstSupportWave) {
  const struct {
    const char* limit;
    bool touched;
  } cases[] = {{"3", false}, {"4", true}};
  for (const auto& c : cases) {
    const UnitSpawner spawner = spawnerFor(levelWith(
        [&](Level& l) { l.def = "mixed", l.limit = c.limit, l.firstSupport = "4", l.probability = "0.5"; }));
    EXPECT_EQ(spawner.m_supportRandomizer.get_seed() != 22, c.touched) << c.limit;
  }
}

// In "bare", main and boss have no tier at all, while support and champion have one tier without
// units. Wave 6 is due for a champion as well, 2 + 2 * 2, but goes to the boss.
TEST(WaveGenerator, EmptyFamiliesLeaveTheirSquadOutAfterTheDrawAndAreTracedOnce) {
  platform::TraceCapture trace;
  const UnitSpawner spawner = spawnerFor(levelWith([](Level& l) {
    l.def = "bare", l.limit = "6", l.firstSupport = "1", l.probability = "1";
    l.firstChampion = "2", l.championPeriod = "2", l.firstBoss = "3", l.bossPeriod = "3";
  }));
  // Waves 1 and 5 regular; 2 and 4 champion; 3 and 6 boss.
  ASSERT_EQ(spawner.m_waves.size(), 6u);
  // "-" and not "(none)": the wave is made even though it has no squads.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(describe(spawner.getWaveByIndex(i)), "-") << i;
  // Replays a generator from its seed for a known number of steps, so that a final seed can be
  // read as a count of draws.
  const auto advanced = [](int seed, int draws) {
    math::Randomizer generator;
    generator.randomize(seed);
    for (int i = 0; i < draws; ++i) generator.nextSeed();
    return generator.get_seed();
  };
  // The two regular waves, 1 and 5, account for both main steps and for the four support steps.
  // Main is drawn for even though it has no tier.
  EXPECT_EQ(spawner.m_mainRandomizer.get_seed(), advanced(11, 2));
  EXPECT_EQ(spawner.m_supportRandomizer.get_seed(), advanced(22, 4));
  // An empty tier is drawn from; a family without a generation is not.
  EXPECT_EQ(spawner.m_championsRandomizer.get_seed(), advanced(33, 2));
  EXPECT_EQ(spawner.m_bossesRandomizer.get_seed(), advanced(44, 0));
  // One line for each family, although each of them came up empty in two waves.
  EXPECT_EQ(trace.lines(), 4) << trace.text();
  for (const char* family : {"No main units", "No support units", "No champion units", "No boss units"}) {
    EXPECT_NE(trace.text().find(family), std::string::npos) << family << "\n" << trace.text();
  }
}

// Units are counted by what they are, not by their squad's role: the knights in the custom support
// squad are regular units, and the paladins of its main squad are champions.
TEST(WaveGenerator, UnitsAreCountedByKindFromAFirstIndex) {
  const UnitSpawner spawner = spawnerFor(levelWith([](Level& l) {
    l.limit = "5", l.firstChampion = "2", l.championPeriod = "10", l.firstBoss = "4", l.bossPeriod = "10";
    l.customWaves =
        "<customWaves><wave number='5'><mainSquad quantity='4' actorName='unit' actorSubName='paladin'/>"
        "<supportSquad quantity='2' actorName='unit' actorSubName='knight'/></wave></customWaves>";
  }));
  // knight x3, paladin x1, knight x3, dragon x1, paladin x4 + knight x2.
  const struct {
    // Counting runs from this index to the last wave. From 2 there are 3 + 2 = 5 regular units, 4
    // champions and 1 boss. An index outside the list, below 0 or past the end, gives 0 and is not
    // clamped.
    int first;
    int regular, champion, boss;
  } cases[] = {
      {0, 8, 5, 1}, {2, 5, 4, 1}, {4, 2, 4, 0}, {5, 0, 0, 0}, {-1, 0, 0, 0}, {99, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spawner.getRegularUnitsNum(c.first), c.regular) << c.first;
    EXPECT_EQ(spawner.getChampionUnitsNum(c.first), c.champion) << c.first;
    EXPECT_EQ(spawner.getBossUnitsNum(c.first), c.boss) << c.first;
    EXPECT_EQ(spawner.getUnitsNum(3, c.first), 0) << c.first;
  }
  // Without an argument the result is that for index 0.
  EXPECT_EQ(spawner.getRegularUnitsNum(), 8);
}

// Once the waves are used up, spawnWave returns null and leaves the index on the last wave,
// however often it is called.
TEST(WaveGenerator, FixedLengthLevelRunsOutWithoutRunningTheIndexAway) {
  UnitSpawner spawner = spawnerFor(levelWith([](Level& l) { l.limit = "3"; }));
  for (int i = 0; i < 3; ++i) {
    // The shared pointers themselves are compared: spawnWave hands out the stored wave, not a
    // copy.
    EXPECT_EQ(spawner.spawnWave(), spawner.getWaveByIndex(i));
    EXPECT_EQ(spawner.get_curWaveIndex(), i);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(spawner.spawnWave(), nullptr);
    EXPECT_EQ(spawner.get_curWaveIndex(), 2);
  }
  EXPECT_EQ(spawner.m_waves.size(), 3u);
  // The last wave stays current for the families' getters.
  EXPECT_NE(spawner.get_curMainUnits(), nullptr);
}

// With an addPortion the limit is only the number of waves to start with, and spawnWave goes on
// past it.
TEST(WaveGenerator, WavesAddedAheadNeverRunOut) {
  UnitSpawner spawner = spawnerFor(levelWith([](Level& l) { l.limit = "5", l.addPortion = "3"; }));
  EXPECT_EQ(spawner.m_waves.size(), 5u);
  for (int k = 1; k <= 20; ++k) {
    const std::shared_ptr<SpawnWave> wave = spawner.spawnWave();
    ASSERT_NE(wave, nullptr) << k;
    EXPECT_EQ(wave, spawner.getWaveByIndex(k - 1));
    EXPECT_EQ(spawner.get_curWaveIndex(), k - 1);
    // k + 2 is the current index, k - 1, plus the addPortion of 3. For k = 4 this is 6, the first
    // time the bound exceeds the 5 waves made at loading.
    EXPECT_GE(spawner.m_waves.size(), static_cast<std::size_t>(std::max(5, k + 2))) << k;
  }
}

TEST(WaveGenerator, CurrentUnitsAreTheGenerationsAtTheCurrentWave) {
  UnitSpawner spawner = spawnerFor(levelWith([](Level& l) { l.firstSupport = "2"; }));
  // No wave is current before the first spawnWave, so there is no difficulty to pick a tier by.
  EXPECT_EQ(spawner.get_curMainUnits(), nullptr);
  spawner.spawnWave();
  EXPECT_EQ(spawner.get_curMainUnits(), &spawner.m_mainFamily->m_generations[0]);
  // Before the first support wave the getter gives an empty list, not null, so a caller can tell
  // it from having no current wave.
  ASSERT_NE(spawner.get_curSupportUnits(), nullptr);
  EXPECT_TRUE(spawner.get_curSupportUnits()->empty());
  // Champions and bosses are given even though this level has no wave for them: the tier depends
  // on the difficulty alone.
  EXPECT_EQ(spawner.get_curChampionUnits(), &spawner.m_championFamily->m_generations[0]);
  EXPECT_EQ(spawner.get_curBossUnits(), &spawner.m_bossFamily->m_generations[0]);
  spawner.spawnWave();
  EXPECT_EQ(spawner.get_curSupportUnits(), &spawner.m_supportFamily->m_generations[0]);
}

TEST(WaveGeneratorReading, BadFilesFailWithTheirOwnText) {
  // The third row's root is called "level", and still the error is about the missing id, not about
  // the root's name.
  const struct {
    std::string xml;
    std::string error;
  } cases[] = {
      {levelWith([](Level& l) { l.def = "nowhere"; }).xml(),
       "tdengine. Can't get main unit family for spawner 'nowhere'"},
      {"<enemies><description id='x'/></enemies>", "enemies is missing element spawnerDef"},
      {"<level><description/></level>", "description is missing attribute id"},
      {levelWith([](Level& l) { l.seeds = "main='1' support='2' boss='4'"; }).xml(),
       "randomSeeds is missing attribute champion"},
      {levelWith([](Level& l) { l.customWaves = "<customWaves><wave number='2'/></customWaves>"; }).xml(),
       "wave is missing element mainSquad"},
      {levelWith([](Level& l) {
         l.customWaves =
             "<customWaves><wave number='2'><mainSquad quantity='1' actorName='unit'/></wave>"
             "</customWaves>";
       }).xml(),
       "mainSquad is missing attribute actorSubName"},
      {levelWith([](Level& l) {
         l.customWaves =
             "<customWaves><wave><mainSquad quantity='1' actorName='unit' actorSubName='a'/></wave>"
             "</customWaves>";
       }).xml(),
       "wave is missing attribute number"},
  };
  for (const auto& c : cases) {
    const std::shared_ptr<xml::XmlDocument> document = parse(c.xml);
    ASSERT_TRUE(document);
    UnitSpawner spawner(definitions());
    EXPECT_EQ(errorOf([&] { spawner.setData(*document); }), c.error) << c.xml;
    // This holds for the faulty customWaves rows too, so custom waves have to be read before the
    // first wave is stored.
    EXPECT_TRUE(spawner.m_waves.empty()) << c.xml;
  }
}

// Every wave of the limit is made while the level loads, and a level with no
// wave can never end: such counts are refused, naming the file and element.
TEST(WaveGeneratorReading, WaveCountsNoLevelCouldPlayAreRefused) {
  // The least limit depends on addPortion: 1 when it is 0, and 0 when waves are added ahead, which
  // is why "-1" with "2" is told "from 0". "1e3" is refused although it equals 1000, because
  // counts must be written as integers.
  const struct {
    const char* limit;
    const char* addPortion;
    std::string error;  // "no error": accepted
  } cases[] = {
      {"0", "0", "maps/Enemies_7.xml: wavesNumber: limit \"0\" is not a number of waves from 1 to 1000"},
      {"-3", "0", "maps/Enemies_7.xml: wavesNumber: limit \"-3\" is not a number of waves from 1 to 1000"},
      {"ten", "0", "maps/Enemies_7.xml: wavesNumber: limit \"ten\" is not a number of waves from 1 to 1000"},
      {"1e3", "0", "maps/Enemies_7.xml: wavesNumber: limit \"1e3\" is not a number of waves from 1 to 1000"},
      {"5", "2.5",
       "maps/Enemies_7.xml: wavesNumber: addPortion \"2.5\" is not a number of waves from 0 to 1000"},
      {"2000000000", "0",
       "maps/Enemies_7.xml: wavesNumber: limit \"2000000000\" is not a number of waves from 1 to 1000"},
      {"-1", "2", "maps/Enemies_7.xml: wavesNumber: limit \"-1\" is not a number of waves from 0 to 1000"},
      {"5", "-1",
       "maps/Enemies_7.xml: wavesNumber: addPortion \"-1\" is not a number of waves from 0 to 1000"},
      {"5", "2000000000",
       "maps/Enemies_7.xml: wavesNumber: addPortion \"2000000000\" is not a number of waves from 0 to 1000"},
      {"1000", "0", "no error"},
      {"1", "0", "no error"},
      // Waves added ahead: the level goes on without any made at the start.
      {"0", "3", "no error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.limit) + " " + c.addPortion);
    const std::shared_ptr<xml::XmlDocument> document =
        parse(levelWith([&](Level& l) { l.limit = c.limit, l.addPortion = c.addPortion; }).xml());
    ASSERT_TRUE(document);
    // The document's name is what the errors begin with, so it has to be set before setData runs.
    document->set_name("maps/Enemies_7.xml");
    UnitSpawner spawner(definitions());
    EXPECT_EQ(errorOf([&] { spawner.setData(*document); }), c.error);
    // An accepted level has waves right after loading. For limit "0" with addPortion "3" these are
    // the waves added ahead.
    EXPECT_EQ(spawner.m_waves.empty(), c.error != "no error");
  }
  // A document read from text names no file.
  const std::shared_ptr<xml::XmlDocument> unnamed = parse(levelWith([](Level& l) { l.limit = "0"; }).xml());
  ASSERT_TRUE(unnamed);
  UnitSpawner spawner(definitions());
  EXPECT_EQ(errorOf([&] { spawner.setData(*unnamed); }),
            "wavesNumber: limit \"0\" is not a number of waves from 1 to 1000");
}

TEST(WaveGeneratorReading, EveryMissingFamilyIsNamed) {
  const std::shared_ptr<xml::XmlDocument> document = parse(Level{}.xml());
  ASSERT_TRUE(document);
  for (const char* family : {"main", "support", "champion", "boss"}) {
    // A new def for each round, so that exactly one family is missing each time.
    auto def = definitions();
    // The order has to match the numbers that "which" takes below, or the wrong family would be
    // erased.
    SpawnerDef::Families* families[] = {&def->m_mainFamilies, &def->m_supportFamilies,
                                        &def->m_championFamilies, &def->m_bossFamilies};
    const std::string name(family);
    const int which = name == "main" ? 0 : name == "support" ? 1 : name == "champion" ? 2 : 3;
    families[which]->erase("solo");
    UnitSpawner spawner(def);
    EXPECT_EQ(errorOf([&] { spawner.setData(*document); }),
              "tdengine. Can't get " + name + " unit family for spawner 'solo'");
    EXPECT_TRUE(spawner.m_waves.empty());
  }
}

// Integers are read whole: white space around them, a sign and "0x" are
// fine, a value beyond the 32 bits saturates; anything else is refused with
// the attribute and the file named.
TEST(WaveGeneratorReading, IntegersAreReadWholeOrRefused) {
  // "0x10" is read as 16, "+4" as 4 and " 2" as 2, while 99999999999 does not fit into 32 bits and
  // becomes the largest int.
  const UnitSpawner spawner = spawnerFor(levelWith([](Level& l) {
    l.limit = "0", l.addPortion = " 2", l.seeds = "main='0x10' support='-3' champion='0' boss='99999999999'";
    l.firstSupport = "+4";
  }));
  EXPECT_EQ(spawner.get_wavesLimit(), 0);
  EXPECT_EQ(spawner.m_wavesAddPortion, 2);
  // Ahead of index -1 the one wave counts twice: 2 - (1 + 1) waves are added.
  EXPECT_EQ(spawner.m_waves.size(), 1u);
  EXPECT_EQ(spawner.m_mainRandomSeed, 16);
  EXPECT_EQ(spawner.m_supportRandomSeed, -3);
  EXPECT_EQ(spawner.m_championRandomSeed, 0);
  EXPECT_EQ(spawner.m_bossRandomSeed, std::numeric_limits<int>::max());
  EXPECT_EQ(spawner.m_firstSupportWave, 4);

  const std::shared_ptr<xml::XmlDocument> document =
      parse(levelWith([](Level& l) { l.seeds = "main='1' support='2' champion='12px' boss='4'"; }).xml());
  ASSERT_TRUE(document);
  document->set_name("maps/Enemies_7.xml");
  UnitSpawner refused(definitions());
  // Leading digits are not enough: "12px" is refused, not read as 12. Here the file comes at the
  // end of the text, while the errors for wave counts begin with it.
  EXPECT_EQ(errorOf([&] { refused.setData(*document); }),
            "randomSeeds attribute champion is not an integer: \"12px\" (in maps/Enemies_7.xml)");
}

// So are its numbers: a difficulty that is not one is refused, not read as
// NaN (a level with no tier to draw from).
TEST(WaveGeneratorReading, NumbersAreReadWholeOrRefused) {
  const std::shared_ptr<xml::XmlDocument> document =
      parse(levelWith([](Level& l) { l.initial = "many"; }).xml());
  ASSERT_TRUE(document);
  document->set_name("maps/Enemies_7.xml");
  UnitSpawner refused(definitions());
  EXPECT_EQ(errorOf([&] { refused.setData(*document); }),
            "difficulty attribute initial is not a number: \"many\" (in maps/Enemies_7.xml)");
}

}  // namespace
}  // namespace veltmark::tdengine::spawner
