#pragma once

#include <cstdint>
#include <string>

#include "data/InAppPurchaseID.h"

namespace data {

// What the power-ups cost and the names under which a bought power-up is
// cast, announced and reported.
class InAppPurchaseConst {
 public:
  static inline const std::string POWERUP_MONEY = "goldPowerUp";
  static inline const std::string POWERUP_MANA = "manaPowerUp";
  static inline const std::string POWERUP_GEMS = "gemsReturnPowerUp";
  static inline const std::string POWERUP_KILL = "totalKillPowerUp";

  InAppPurchaseConst() = delete;

  // The price in skulls; 0 for anything that is not one of the four values.
  static std::int32_t getCost(InAppPurchaseID id);
  // The number the dealer puts for "{1}" in the description; 0 otherwise.
  static std::int32_t getValue(InAppPurchaseID id);
  // Whether `skulls` pays for at least one power-up.
  static bool hasAvailablePurchase(std::int32_t skulls);
};

}  // namespace data
