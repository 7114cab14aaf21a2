#pragma once

namespace mission {

// Gold and mana, as the mission's timed income pays them.
struct ResourceIncome {
  double gold = 0;
  double mana = 0;
};

}  // namespace mission
