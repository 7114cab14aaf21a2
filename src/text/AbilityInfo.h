#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// The texts of one ability card of the encyclopedia, read from an ability
// reference as the statistics tables write it: the ability's name, optionally
// followed by "_" and a parameter ("CriticalHit_10", "SplashDamage_1.5",
// "Mobilization_3000", "TheBrewKing"). One object may be reused for a list of
// abilities: every parse starts from a reset. Absent texts are nullopt.
class AbilityInfo {
 public:
  AbilityInfo() = default;

  // Back to the state after construction.
  void reset();
  // Fills the card for `name`; `data` (the ability-cost table, or null) is
  // handed to fillCosts.
  void parse(const std::string& name, const nlohmann::json* data = nullptr);
  // Reads "manaCost" and "goldCost" of the member `name` of `data`, when there.
  void fillCosts(const std::string& name, const nlohmann::json* data);
  // The value as the card shows it: with its unit when that is "%".
  std::string getPropertyTextValue() const;

  std::optional<std::string> title;
  std::optional<std::string> description;
  std::string value;
  std::string measureChar;
  std::optional<std::string> subName;
  std::optional<std::string> manaCost;
  std::optional<std::string> goldCost;
};
