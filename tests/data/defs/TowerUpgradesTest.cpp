// The shipped towers through a real mission: each race's first tower,
// upgraded by the player's operation along every branch the actor file
// offers, reaches exactly the encyclopedia's nine towers of that race, rank
// by rank and branch by branch in the encyclopedia's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/defs/DefsField.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "data/grimoralia/TowersStats.h"
#include "mission/Mission.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/tdengine/actor/Tower.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace data_defs::upgrades_test {
namespace {

using data_defs::test::FieldMission;
using data_defs::test::FieldTexts;
using veltmark::tdengine::Tower;

// The free upland of the field's top-left corner.
constexpr int SPOT_COL = 0;
constexpr int SPOT_ROW = 0;
// More ways than a race's graph can have: a cycle in the data ends here.
constexpr std::size_t MAX_WAYS = 32;

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The encyclopedia's towers of a race, in its order: the first tower, the
// second rank, the two branches, their fourth ranks and the three towers of
// the top rank.
std::vector<std::string> encyclopediaTowers(const nlohmann::json& entries) {
  std::vector<std::string> names;
  for (const nlohmann::json& entry : entries) names.push_back(entry.at("name").get<std::string>());
  return names;
}

// A new tower on the spot, upgraded along the branches of the way with the
// experience and gold each rank needs; null when the build or an upgrade is
// refused (the failure is recorded).
std::shared_ptr<Tower> towerAlong(mission::Mission& mission, const std::string& first,
                                  const std::vector<int>& way) {
  mission.processCommand("gold", "100000");
  std::shared_ptr<Tower> tower = mission.buildTower(first, SPOT_COL, SPOT_ROW);
  if (!tower) {
    ADD_FAILURE() << "\"" << first << "\" is not built";
    return nullptr;
  }
  for (const int branch : way) {
    tower->getParameter("xp")->set_value(Tower::MAX_RANK_XP);
    const std::string from = tower->get_def()->subName;
    if (!mission.upgradeTower(tower.get(), branch)) {
      ADD_FAILURE() << "\"" << from << "\" refuses its upgrade " << branch;
      mission.sellTower(tower.get());
      return nullptr;
    }
  }
  return tower;
}

TEST(ShippedTowerUpgrades, EachRaceReachesTheEncyclopediasNineTowersInItsOrder) {
  const FieldTexts texts = FieldTexts::read(VELTMARK_DEFS_DIR, VELTMARK_DEFS_FIELD);
  const nlohmann::json ranks = data::grimoralia::TowersStats::getData();
  const nlohmann::json races = data::grimoralia::GrimoraliaData::getData().at("iPad").at("towers");
  ASSERT_EQ(races.size(), 3u);

  for (const auto& [race, entries] : races.items()) {
    SCOPED_TRACE(race);
    const std::vector<std::string> wanted = encyclopediaTowers(entries);
    ASSERT_EQ(wanted.size(), 9u);
    ASSERT_EQ(ranks.at(wanted.front()).at("rank").get<int>(), 1);

    FieldMission field;
    mission::Mission& mission = field.start(texts);
    // Breadth first: every way of branches is played on a tower of its own,
    // and a tower reached a second time (the top rank's middle tower) is
    // not followed again.
    std::vector<std::string> reached;
    std::deque<std::vector<int>> ways{{}};
    std::size_t played = 0;
    while (!ways.empty() && played++ < MAX_WAYS) {
      const std::vector<int> way = ways.front();
      ways.pop_front();
      const std::shared_ptr<Tower> tower = towerAlong(mission, wanted.front(), way);
      if (!tower) continue;
      const std::string name = tower->get_def()->subName;
      EXPECT_EQ(tower->get_rank(), static_cast<int>(way.size()) + 1) << name;
      if (std::find(reached.begin(), reached.end(), name) == reached.end()) {
        reached.push_back(name);
        for (int branch = 0; branch < tower->getUpgradeDirCount(); ++branch) {
          std::vector<int> next = way;
          next.push_back(branch);
          ways.push_back(next);
        }
      }
      mission.sellTower(tower.get());
    }
    EXPECT_TRUE(ways.empty()) << "the upgrades lead on past " << MAX_WAYS << " ways";
    if (std::set<std::string>(reached.begin(), reached.end()) !=
        std::set<std::string>(wanted.begin(), wanted.end())) {
      ADD_FAILURE() << "reached: " << joined(reached) << "\nwanted: " << joined(wanted);
    } else {
      EXPECT_EQ(joined(reached), joined(wanted)) << "the branches are not in the encyclopedia's order";
    }
  }
}

}  // namespace
}  // namespace data_defs::upgrades_test
