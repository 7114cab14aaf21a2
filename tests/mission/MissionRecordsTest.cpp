// The two start records of a mission: what the screen hands over and what
// the mission model keeps of it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "MissionFixture.h"
#include "app/DataManager.h"
#include "mission/Mission.h"
#include "mission/MissionAppDef.h"
#include "mission/MissionDef.h"
#include "purchases/PremiumCurrency.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace mission::records_test {
namespace {

// The mode is compared as exact text: another case or a trailing space gives a day mission, and so
// does an empty or unset value.
TEST(MissionRecords, OnlyNightExactlyMakesANightMission) {
  struct Row {
    std::optional<std::string> regim;  // none: the record's own empty value
    bool night;
  };
  const Row rows[] = {{"night", true}, {"Night", false}, {"NIGHT", false},     {"night ", false},
                      {"day", false},  {"", false},      {std::nullopt, false}};
  for (const Row& row : rows) {
    test::MissionFixture fixture;
    // The callback's value wins over the "day" passed to start, otherwise the "night" row could
    // not come out as night. A row without a value takes the one a fresh MissionDef has.
    Mission& mission = fixture.start(
        "day", [&row](MissionDef& def) { def.regim = row.regim ? *row.regim : MissionDef().regim; });
    const std::string label = row.regim ? "\"" + *row.regim + "\"" : "no regim";
    EXPECT_EQ(mission.isNightMode(), row.night) << label;
    EXPECT_EQ(mission.get_lightMap() != nullptr, row.night) << label;
  }
}

// levelIndex counts from 0 while the file names and levelNum count from 1, so index 0 means Map_1
// and index 23 means Map_24. Whoever asks for a name has to add the 1, as mapName takes the level
// number.
TEST(MissionRecords, LevelIndexNamesTheLevelFiles) {
  struct Row {
    std::int32_t levelIndex;
    const char* map;
    const char* enemies;
  };
  for (const Row& row :
       {Row{0, "maps/Map_1.xml", "maps/Enemies_1.xml"}, Row{23, "maps/Map_24.xml", "maps/Enemies_24.xml"}}) {
    MissionAppDef record;
    record.levelIndex = row.levelIndex;
    EXPECT_EQ(app::DataManager::mapName(record.levelIndex + 1), row.map);
    EXPECT_EQ(app::DataManager::enemiesName(record.levelIndex + 1), row.enemies);

    test::MissionFixture fixture;
    Mission& mission = fixture.start("day", [&row](MissionDef& def) { def.levelIndex = row.levelIndex; });
    EXPECT_EQ(mission.get_missionStats()->levelNum, row.levelIndex + 1);
  }
  // A number past the levels gives an empty name, not an error, so a caller has to check for it.
  EXPECT_EQ(app::DataManager::mapName(25), "");
}

TEST(MissionRecords, DisposeDropsTheLinksAndKeepsLevelAndMode) {
  MissionAppDef record;
  record.dataManager = std::make_shared<test::FixtureDataManager>();
  record.playerBonuses = std::make_shared<metagame::PlayerBonuses>();
  record.badges = std::make_shared<badges::Badges>();
  record.missionRestrictions = veltmark::core::create<metagame::MissionRestrictions>();
  record.premiumCurrency = std::make_shared<purchases::PremiumCurrency>();
  record.levelIndex = 7;
  record.regim = "night";
  record.randomSeed = 42;
  // A weak pointer does not keep the wallet alive. The record holds the only strong reference, so
  // the wallet expires exactly when dispose lets go of it.
  const std::weak_ptr<purchases::PremiumCurrency> wallet = record.premiumCurrency;

  record.dispose();

  // The plain values outlive dispose, so level, mode and seed can still be read from a disposed
  // record, while the pointers below must all be null.
  EXPECT_EQ(record.levelIndex, 7);
  EXPECT_EQ(record.regim, "night");
  EXPECT_EQ(record.randomSeed, 42u);
  EXPECT_EQ(record.visualManager, nullptr);
  EXPECT_EQ(record.dataManager, nullptr);
  EXPECT_EQ(record.image, nullptr);
  EXPECT_EQ(record.imageHud, nullptr);
  EXPECT_EQ(record.deviceControl, nullptr);
  EXPECT_EQ(record.playerBonuses, nullptr);
  EXPECT_EQ(record.badges, nullptr);
  EXPECT_EQ(record.missionRestrictions, nullptr);
  EXPECT_EQ(record.premiumCurrency, nullptr);
  // The record owned none of it.
  EXPECT_TRUE(wallet.expired());
}

TEST(MissionRecords, SkullsSpentInTheMissionLeaveTheProfilesWallet) {
  MissionAppDef record;
  record.premiumCurrency = std::make_shared<purchases::PremiumCurrency>();
  record.premiumCurrency->addSkulls(12);

  test::MissionFixture fixture;
  // The mission gets the same wallet object as the record, not a copy of its balance, which is why
  // each change below can be read from either side.
  Mission& mission =
      fixture.start("day", [&record](MissionDef& def) { def.premiumCurrency = record.premiumCurrency; });
  EXPECT_EQ(mission.get_skull(), 12);

  // A negative amount spends: 12 - 5 leaves 7 in the wallet, and the 2 added next make 9.
  mission.addGameResource(veltmark::tdengine::GameResource::PREMIUM, -5);
  EXPECT_EQ(record.premiumCurrency->getSkulls(), 7);
  mission.addGameResource(veltmark::tdengine::GameResource::PREMIUM, 2);
  EXPECT_EQ(record.premiumCurrency->getSkulls(), 9);
  // This value follows the wallet. The parameter behind getGameResParamter is a separate number,
  // which the "skulls" command sets without touching the wallet.
  EXPECT_EQ(mission.getGameResourceValue(veltmark::tdengine::GameResource::PREMIUM), 9);
  // Skulls counted outside the mission are seen at once.
  record.premiumCurrency->subSkulls(4);
  // 9 - 4 = 5: the mission asks the wallet on every call, so a balance remembered at the start or
  // at the last change would still say 12 or 9.
  EXPECT_EQ(mission.get_skull(), 5);
}

}  // namespace
}  // namespace mission::records_test
