/*
 * Answers what a power-up costs and what number its description shows from fixed switches, and
 * compares a skull balance with the prices.
 */
#include "data/InAppPurchaseConst.h"

namespace data {

std::int32_t InAppPurchaseConst::getCost(InAppPurchaseID id) {
  switch (id) {
    case InAppPurchaseID::GOLD:
      return 150;
    case InAppPurchaseID::MANA:
      return 100;
    case InAppPurchaseID::GEMS_RETURN:
      return 250;
    case InAppPurchaseID::TOTAL_KILL:
      return 200;
  }
  // Reached when a number outside the four values was cast to the enum. Without a default label, a
  // compiler can warn about a new value that has no case.
  return 0;
}

std::int32_t InAppPurchaseConst::getValue(InAppPurchaseID id) {
  switch (id) {
    case InAppPurchaseID::GOLD:
      return 1000;
    case InAppPurchaseID::GEMS_RETURN:
      return 10;
    case InAppPurchaseID::MANA:
    case InAppPurchaseID::TOTAL_KILL:
      return 0;
  }
  return 0;
}

// The lowest price is 100 for MANA, so 99 skulls give false and 100 give true. A new power-up has
// to be added to this list as well.
bool InAppPurchaseConst::hasAvailablePurchase(std::int32_t skulls) {
  for (InAppPurchaseID id : {InAppPurchaseID::GOLD, InAppPurchaseID::MANA, InAppPurchaseID::GEMS_RETURN,
                             InAppPurchaseID::TOTAL_KILL}) {
    if (getCost(id) <= skulls) return true;
  }
  return false;
}

}  // namespace data
