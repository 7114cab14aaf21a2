#pragma once

#include <string>

namespace ids {

// The three grand spells as the right panel, the tile windows, the mission
// restrictions and the tutorial name them. The actors these spells create
// have subtypes of their own ("meteor", "capture", "terror").
class SPELL_ID {
 public:
  SPELL_ID() = delete;

  static inline const std::string Meteor{"meteorSpell"};
  static inline const std::string CutOut{"cutOutSpell"};
  static inline const std::string Terror{"terrorSpell"};
};

}  // namespace ids
