/*
 * Replays a spawner from two fixture levels, turns up to 30 waves of each into text and compares
 * the result with a stored file. firstWaves builds a fresh SpawnerDef and UnitSpawner on each
 * call, so no spawner object passes from one run to the next. The test renders both levels twice:
 * the first text must equal the stored one, and the second must equal the first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Trace.h"
#include "veltmark/tdengine/spawner/SpawnerTestSupport.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace veltmark::tdengine::spawner {
namespace {

using testing::fixturePath;
using testing::loadFixture;

// The first 30 waves a level hands out, one line per wave:
// "<number> <difficulty>: <type>/<subtype> x<count>, ..."
std::string firstWaves(const std::string& enemiesFile) {
  const std::shared_ptr<xml::XmlDocument> definitionsDocument = loadFixture("SpawnerDefs.xml");
  const std::shared_ptr<xml::XmlDocument> enemiesDocument = loadFixture(enemiesFile);
  // A fixture that fails to load gives an empty text, without even the file name line.
  if (!definitionsDocument || !enemiesDocument) return {};
  auto def = std::make_shared<SpawnerDef>();
  def->getData(*definitionsDocument);
  UnitSpawner spawner(def);
  spawner.setData(*enemiesDocument);

  std::ostringstream text;
  text << enemiesFile << "\n";
  for (int n = 1; n <= 30; ++n) {
    const std::shared_ptr<SpawnWave> wave = spawner.spawnWave();
    if (!wave) break;
    text << n << " " << wave->difficulty << ":";
    // Only the first squad follows a plain space; later ones follow a comma, as in "a/b x2, c/d
    // x1".
    const char* separator = " ";
    for (const std::shared_ptr<SpawnSquad>& squad : wave->m_squads) {
      text << separator << squad->unit->name << "/" << squad->unit->subName << " x" << squad->number;
      separator = ", ";
    }
    text << "\n";
  }
  return text.str();
}

std::string storedText(const std::string& name) {
  std::ifstream file(fixturePath(name));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(WaveRepeatability, FixtureLevelsGiveTheStoredWavesEveryTime) {
  platform::TraceCapture trace;
  const std::string actual = firstWaves("Enemies_fixed.xml") + "\n" + firstWaves("Enemies_ahead.xml");
  EXPECT_EQ(actual, storedText("ExpectedWaves.txt"));
  // The swamp's support family runs dry from difficulty 20 on: said once.
  EXPECT_EQ(trace.lines(), 1) << trace.text();
  EXPECT_EQ(firstWaves("Enemies_fixed.xml") + "\n" + firstWaves("Enemies_ahead.xml"), actual);
}

}  // namespace
}  // namespace veltmark::tdengine::spawner
