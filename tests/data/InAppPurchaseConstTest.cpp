// The power-up identifiers, prices and names.
#include <gtest/gtest.h>

#include "data/InAppPurchaseConst.h"
#include "data/InAppPurchaseID.h"

namespace {

using data::InAppPurchaseConst;
using data::InAppPurchaseID;

TEST(InAppPurchaseConst, PricesAndShownValues) {
  const struct {
    InAppPurchaseID id;
    int cost;
    int value;
  } cases[] = {{InAppPurchaseID::GOLD, 150, 1000},
               {InAppPurchaseID::MANA, 100, 0},
               {InAppPurchaseID::GEMS_RETURN, 250, 10},
               {InAppPurchaseID::TOTAL_KILL, 200, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(InAppPurchaseConst::getCost(c.id), c.cost);
    EXPECT_EQ(InAppPurchaseConst::getValue(c.id), c.value);
  }
  // The cast makes an id outside the four cases above; both lookups must answer 0 for it instead
  // of failing.
  const auto stray = static_cast<InAppPurchaseID>(7);
  EXPECT_EQ(InAppPurchaseConst::getCost(stray), 0);
  EXPECT_EQ(InAppPurchaseConst::getValue(stray), 0);
}

TEST(InAppPurchaseConst, APurchaseIsAvailableFromTheCheapestPrice) {
  // The threshold is the lowest price in the test above, 100 for MANA, and it is inclusive: 99
  // skulls buy nothing, 100 do, and 120 is enough although GOLD costs 150. The smallest int is
  // written as -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit int.
  const struct {
    int skulls;
    bool available;
  } cases[] = {
      {99, false}, {100, true}, {0, false}, {-5, false}, {250, true}, {120, true}, {-2147483647 - 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(InAppPurchaseConst::hasAvailablePurchase(c.skulls), c.available) << c.skulls;
}

TEST(InAppPurchaseConst, PowerUpNames) {
  EXPECT_EQ(InAppPurchaseConst::POWERUP_MONEY, "goldPowerUp");
  EXPECT_EQ(InAppPurchaseConst::POWERUP_MANA, "manaPowerUp");
  EXPECT_EQ(InAppPurchaseConst::POWERUP_GEMS, "gemsReturnPowerUp");
  EXPECT_EQ(InAppPurchaseConst::POWERUP_KILL, "totalKillPowerUp");
}

TEST(InAppPurchaseID, NamesAndIndicesConvertBothWays) {
  EXPECT_EQ(data::inAppPurchaseFromIndex(2), InAppPurchaseID::GEMS_RETURN);
  EXPECT_EQ(data::inAppPurchaseFromName("TOTAL_KILL"), InAppPurchaseID::TOTAL_KILL);
  EXPECT_EQ(data::inAppPurchaseIndex(InAppPurchaseID::TOTAL_KILL), 3);
  EXPECT_EQ(data::inAppPurchaseName(InAppPurchaseID::GOLD), "GOLD");
  // Goes from index to id to name and back to the same id for 0 to 3. The ASSERT ends the test
  // before an empty optional could be dereferenced.
  for (int i = 0; i < 4; ++i) {
    const auto id = data::inAppPurchaseFromIndex(i);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(data::inAppPurchaseFromName(data::inAppPurchaseName(*id)), id);
  }
  // Names match with their case, so "gold" does not find GOLD, and 4 and -1 lie just outside the
  // valid indices. Both reverse lookups report a miss as an empty optional.
  EXPECT_FALSE(data::inAppPurchaseFromName("gold").has_value());
  EXPECT_FALSE(data::inAppPurchaseFromName("").has_value());
  EXPECT_FALSE(data::inAppPurchaseFromIndex(4).has_value());
  EXPECT_FALSE(data::inAppPurchaseFromIndex(-1).has_value());
  EXPECT_EQ(data::inAppPurchaseName(static_cast<InAppPurchaseID>(9)), "");
}

}  // namespace
