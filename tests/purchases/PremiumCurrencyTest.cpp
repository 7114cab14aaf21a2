/*
 * Checks the skull balance: adding, spending, saving, and reading stored values of doubtful kind
 * or size. The balance is a 32-bit integer that stops at its limits instead of wrapping round.
 */
#include "purchases/PremiumCurrency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace purchases {
namespace {

using nlohmann::json;

TEST(PremiumCurrency, NewWalletAddsSpendsAndSaves) {
  PremiumCurrency wallet;
  EXPECT_EQ(wallet.getSkulls(), 0);
  EXPECT_EQ(wallet.serializeMap(), json({{"skulls", 0}}));
  wallet.deserializeMap(json({{"skulls", 250}}));
  // The return value is the amount passed in, not the new balance. The balance runs 250, 350, 300,
  // 270.
  EXPECT_EQ(wallet.addSkulls(100), 100);
  EXPECT_EQ(wallet.getSkulls(), 350);
  EXPECT_EQ(wallet.addSkulls(-50), -50);
  wallet.subSkulls(30);
  EXPECT_EQ(wallet.getSkulls(), 270);
  EXPECT_EQ(wallet.serializeMap(), json({{"skulls", 270}}));
}

TEST(PremiumCurrency, StoredValuesOfAnotherKindLeaveTheBalance) {
  const json unchanged[] = {json::object(),
                            json({{"other", 9}}),
                            json({{"skulls", "12"}}),
                            json({{"skulls", true}}),
                            json({{"skulls", nullptr}}),
                            json({{"skulls", json::array()}}),
                            json(5),
                            json("skulls")};
  for (const json& map : unchanged) {
    PremiumCurrency wallet;
    // A balance other than zero tells "left alone" apart from "reset to 0".
    wallet.addSkulls(42);
    wallet.deserializeMap(map);
    EXPECT_EQ(wallet.getSkulls(), 42) << map.dump();
  }
}

TEST(PremiumCurrency, StoredNumbersAreReadAsClampedIntegers) {
  // Fractions are cut towards zero, so -3.5 gives -3. NaN has no integer value and reads as 0,
  // while infinity is clamped like any number that is too large.
  const std::pair<double, std::int32_t> cases[] = {
      {7.0, 7},
      {7.9, 7},
      {-3.5, -3},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& [stored, read] : cases) {
    PremiumCurrency wallet;
    wallet.deserializeMap(json({{"skulls", stored}}));
    EXPECT_EQ(wallet.getSkulls(), read) << stored;
  }
}

TEST(PremiumCurrency, BalanceSaturatesInsteadOfOverflowing) {
  PremiumCurrency wallet;
  wallet.addSkulls(std::numeric_limits<std::int32_t>::max());
  // The full amount is reported although the balance had no room for it.
  EXPECT_EQ(wallet.addSkulls(10), 10);
  EXPECT_EQ(wallet.getSkulls(), std::numeric_limits<std::int32_t>::max());
  PremiumCurrency poor;
  // Negating the smallest 32-bit value gives 2147483648, one more than the type can hold, so the
  // result has to be clamped to the maximum.
  poor.subSkulls(std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(poor.getSkulls(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace purchases
