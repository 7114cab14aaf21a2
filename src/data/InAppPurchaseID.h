#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace data {

// The four power-ups the player can buy with skulls, by index.
enum class InAppPurchaseID : std::int32_t { GOLD = 0, MANA = 1, GEMS_RETURN = 2, TOTAL_KILL = 3 };

// The names of the values in index order.
inline constexpr std::array<std::string_view, 4> IN_APP_PURCHASE_ID_NAMES = {"GOLD", "MANA", "GEMS_RETURN",
                                                                             "TOTAL_KILL"};

// The index of a value: 0 to 3.
constexpr std::int32_t inAppPurchaseIndex(InAppPurchaseID id) { return static_cast<std::int32_t>(id); }

// The name of a value ("GOLD" ...); empty for anything that is not one of the four.
constexpr std::string_view inAppPurchaseName(InAppPurchaseID id) {
  const std::int32_t index = inAppPurchaseIndex(id);
  return index >= 0 && index < 4 ? IN_APP_PURCHASE_ID_NAMES[static_cast<std::size_t>(index)]
                                 : std::string_view();
}

// The value of an index; none outside 0 to 3.
constexpr std::optional<InAppPurchaseID> inAppPurchaseFromIndex(std::int32_t index) {
  if (index < 0 || index > 3) return std::nullopt;
  return static_cast<InAppPurchaseID>(index);
}

// The value of an exact, case-sensitive name; none for any other text.
constexpr std::optional<InAppPurchaseID> inAppPurchaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < IN_APP_PURCHASE_ID_NAMES.size(); ++i) {
    if (IN_APP_PURCHASE_ID_NAMES[i] == name) return static_cast<InAppPurchaseID>(i);
  }
  return std::nullopt;
}

}  // namespace data
