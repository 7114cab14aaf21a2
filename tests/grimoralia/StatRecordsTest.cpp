// The tower and unit stat records: what they read from the statistics
// tables, when they fetch them, and what they leave for a name they lack.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/base/GlobalRes.h"
#include "data/DATA_TYPE_ID.h"
#include "data/LayoutTables.h"
#include "data/grimoralia/TowersStats.h"
#include "grimoralia/TowerInfo.h"
#include "grimoralia/UnitInfo.h"
#include "platform/Trace.h"
#include "text/TextRes.h"

namespace {

using data::DATA_TYPE_ID;
using grimoralia::TowerInfo;
using grimoralia::UnitInfo;
using nlohmann::json;

// Every test starts with the tables registered and not yet fetched.
class StatRecords : public testing::Test {
 protected:
  // Resetting on both sides keeps a table replaced by one test from reaching the next, whatever
  // order they run in.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    data::registerLayoutTables();
    // These static members hold the fetched tables for all records. Setting them to null makes the
    // next record fetch again, from the builders just registered.
    TowerInfo::towerInfoClass = nullptr;
    UnitInfo::unitInfoClass = nullptr;
  }
};

// What a record looks like when no line was read. The numbers are NaN, which equals nothing, not
// even itself, hence isnan instead of a comparison; rank is a whole number and stays 0.
void expectUnfilledTower(const TowerInfo& info) {
  EXPECT_EQ(info.rank, 0);
  EXPECT_TRUE(std::isnan(info.damage));
  EXPECT_TRUE(std::isnan(info.fireRate));
  EXPECT_TRUE(std::isnan(info.range));
  EXPECT_TRUE(info.ability.empty());
}

TEST_F(StatRecords, TowerRecordsReadTheirTableLine) {
  const TowerInfo bunker(std::string("bunkerDenTower"));
  EXPECT_EQ(bunker.subName, "bunkerDenTower");
  EXPECT_EQ(bunker.rank, 5);
  EXPECT_EQ(bunker.damage, 3);
  EXPECT_DOUBLE_EQ(bunker.fireRate, 0.2);
  EXPECT_EQ(bunker.range, 5);
  // An assertion, not an expectation: the lines below index the list, which must not happen when
  // it is empty.
  ASSERT_EQ(bunker.ability.size(), 1u);
  EXPECT_EQ(bunker.ability[0].subName, "CriticalHit");
  EXPECT_EQ(bunker.ability[0].value, "50");
  // The stored value is the bare text "50"; the percent sign is added only when the text is asked
  // for.
  EXPECT_EQ(bunker.ability[0].getPropertyTextValue(), "50%");
  // No tower has a "key": the record ends without one.
  EXPECT_FALSE(bunker.key.has_value());
  // Without a cost table the abilities have no price.
  EXPECT_FALSE(bunker.ability[0].manaCost.has_value());

  const TowerInfo temple(std::string("templeTower"));
  // Zero here is a value read from the line. A record that found no line would hold NaN.
  EXPECT_EQ(temple.fireRate, 0);
  ASSERT_EQ(temple.ability.size(), 1u);
  EXPECT_EQ(temple.ability[0].subName, "ContinuousFire");
  EXPECT_DOUBLE_EQ(TowerInfo(std::string("templeOfManyEyesTower")).range, 4.2);
  EXPECT_EQ(TowerInfo(std::string("templeOfBeholderTower")).fireRate, 0);
  const TowerInfo den(std::string("denTower"));
  EXPECT_TRUE(den.ability.empty());
  EXPECT_EQ(den.rank, 1);
  const TowerInfo rocket(std::string("rocketDenTower"));
  ASSERT_EQ(rocket.ability.size(), 2u);
  EXPECT_EQ(rocket.ability[1].subName, "SplashDamage");
  EXPECT_EQ(rocket.ability[1].value, "1.5");
}

TEST_F(StatRecords, UnknownNamesAndNoNameLeaveTheRecordUnfilled) {
  // "peasant" is a unit, not a tower, and "DenTower" differs from the known "denTower" only in its
  // first letter, so the lookup respects case.
  for (const char* name : {"peasant", "", "DenTower", "theDwarfKings"}) {
    SCOPED_TRACE(name);
    const TowerInfo info{std::string(name)};
    EXPECT_EQ(info.subName, name);
    expectUnfilledTower(info);
    // The key tells the two outcomes apart: a name that is not found leaves it an empty string,
    // while a line that was read but has no key leaves it without a value.
    EXPECT_EQ(info.key, "");
  }
  const TowerInfo none;
  EXPECT_EQ(none.subName, "");
  expectUnfilledTower(none);
  // The same record can be filled afterwards.
  TowerInfo later;
  EXPECT_EQ(later.initTowerInfo("cryptTower2").rank, 2);
  // Filling a record again with an unknown name clears the earlier result: the rank goes from 2
  // back to 0.
  EXPECT_EQ(later.initTowerInfo("nothing").rank, 0);
  EXPECT_TRUE(later.ability.empty());

  // Units have a table of their own, so a tower's name finds nothing there.
  const UnitInfo unknown(std::string("denTower"));
  EXPECT_TRUE(std::isnan(unknown.hp));
  EXPECT_TRUE(std::isnan(unknown.speed));
  EXPECT_TRUE(unknown.ability.empty());
}

TEST_F(StatRecords, UnitRecordsReadTheirTableLine) {
  const UnitInfo knight(std::string("knight"));
  EXPECT_EQ(knight.hp, 80);
  EXPECT_DOUBLE_EQ(knight.speed, 1.25);
  ASSERT_EQ(knight.ability.size(), 2u);
  EXPECT_EQ(knight.ability[0].subName, "Armor");
  EXPECT_EQ(knight.ability[1].value, "50");
  const UnitInfo flagship(std::string("flagship"));
  EXPECT_EQ(flagship.speed, 0);
  EXPECT_EQ(flagship.ability.size(), 3u);
  EXPECT_DOUBLE_EQ(UnitInfo(std::string("theDwarfKingBeer")).speed, 0.5);
  EXPECT_TRUE(UnitInfo(std::string("peasant")).ability.empty());
}

TEST_F(StatRecords, TheTableIsFetchedByTheFirstRecordOnly) {
  int builds = 0;
  // The builder is swapped for one that counts its calls. It refers to a local of this test, so it
  // must not outlive it; TearDown registers the usual builder again.
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS, [&builds] {
    ++builds;
    return data::grimoralia::TowersStats::getData();
  });
  EXPECT_EQ(TowerInfo(std::string("denTower")).rank, 1);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(TowerInfo(std::string("denTower2")).rank, 2);
  const TowerInfo unnamed;
  // Still one build: the second named record used the table kept in towerInfoClass, and the
  // nameless one needed none.
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(TowerInfo::towerInfoClass.contains("catapultDenTower"));
}

TEST_F(StatRecords, RecordsBeforeTheTablesAreRegisteredAreUnfilledAndTheNextOneRetries) {
  // A null builder puts the table back into the state it has before registration.
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS, nullptr);
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_UNIT_STATS, nullptr);
  {
    platform::TraceCapture capture;
    expectUnfilledTower(TowerInfo(std::string("denTower")));
    EXPECT_TRUE(std::isnan(UnitInfo(std::string("peasant")).hp));
    // One trace line for the tower record and one for the unit record.
    EXPECT_EQ(capture.lines(), 2);
  }
  data::registerLayoutTables();
  // The failed fetch was not remembered as a result, so the new record asks again and finds the
  // table.
  EXPECT_EQ(TowerInfo(std::string("denTower")).rank, 1);
  EXPECT_EQ(UnitInfo(std::string("peasant")).hp, 35);
}

// A line that breaks off keeps what was read before it; numbers of either
// kind and missing numbers read as the statistics tables mean them.
TEST_F(StatRecords, OddLinesKeepWhatWasReadBeforeTheyBreakOff) {
  app::GlobalRes::registerTable(DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS, [] {
    // Each line strays from the usual form in its own way: fractional ranks, a boolean, missing
    // numbers, text in place of numbers, a number among the abilities, and an array instead of an
    // object.
    return json::parse(R"({
      "fraction": {"rank": 4.7, "damage": 2.5, "range": 3, "fireRate": 1, "ability": ["Flying"]},
      "negative": {"rank": -2.9, "damage": 1, "range": 1, "fireRate": 1, "ability": []},
      "flag": {"rank": true, "ability": ["Stun_50"]},
      "text": {"rank": "5", "damage": 4, "range": "far", "fireRate": 1, "ability": ["Flying"]},
      "keyed": {"rank": 1, "damage": 1, "range": 1, "fireRate": 1, "key": "k", "ability": ["Flying", 3, "Hast"]},
      "list": [1, 2]
    })");
  });
  const TowerInfo fraction(std::string("fraction"));
  EXPECT_EQ(fraction.rank, 4);
  EXPECT_EQ(fraction.damage, 2.5);
  EXPECT_EQ(fraction.ability.size(), 1u);
  // The fraction is cut off towards zero: -2.9 becomes -2, where rounding down would give -3, and
  // 4.7 above becomes 4.
  EXPECT_EQ(TowerInfo(std::string("negative")).rank, -2);
  const TowerInfo flag(std::string("flag"));
  // A boolean true counts as 1, and numbers missing from the line read as 0, not NaN. Neither ends
  // the reading, as the ability is still there.
  EXPECT_EQ(flag.rank, 1);
  EXPECT_EQ(flag.damage, 0);
  EXPECT_EQ(flag.fireRate, 0);
  EXPECT_EQ(flag.range, 0);
  EXPECT_EQ(flag.ability.size(), 1u);
  const TowerInfo text(std::string("text"));
  EXPECT_EQ(text.rank, 0);
  // The damage survives although other fields hold text. The range stays NaN, and the abilities
  // are never reached, though the line lists one.
  EXPECT_EQ(text.damage, 4);
  EXPECT_TRUE(std::isnan(text.range));
  EXPECT_TRUE(text.ability.empty());
  const TowerInfo keyed(std::string("keyed"));
  EXPECT_EQ(keyed.key, "k");
  // The list breaks off at the number 3: "Flying" before it is kept, "Hast" after it is not.
  ASSERT_EQ(keyed.ability.size(), 1u);
  expectUnfilledTower(TowerInfo(std::string("list")));
}

TEST(UnitInfoSpeedText, WordsFollowTheTextFacadeBands) {
  const struct {
    double speed;
    const char* word;
  } cases[] = {{0, "V.SLOW"},
               {0.5, "V.SLOW"},
               {-1, "V.SLOW"},
               {0.6, "SLOW"},
               {1, "SLOW"},
               {1.25, "AVG"},
               {2, "AVG"},
               {2.5, "FAST"},
               {3, "FAST"},
               {3.1, "V.FAST"},
               {std::numeric_limits<double>::infinity(), "V.FAST"},
               {std::numeric_limits<double>::quiet_NaN(), "V.FAST"}};
  // Each band includes its upper end: 0.5 is still V.SLOW, 1 is SLOW, 2 is AVG and 3 is FAST. NaN
  // lands in the last band, as it does when every "at most" comparison fails. The second check
  // keeps the record's words and those of TextRes from drifting apart.
  for (const auto& c : cases) {
    EXPECT_EQ(UnitInfo::getSpeedText(c.speed), c.word) << c.speed;
    EXPECT_EQ(UnitInfo::getSpeedText(c.speed), text::TextRes::getSpeedText(c.speed)) << c.speed;
  }
}

}  // namespace
