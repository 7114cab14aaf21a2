#pragma once

namespace metagame {

class PlayerBonuses;

// What the player's skills make of a tower's figures: multipliers of its
// recharge time, damage and search radius. A tower on high ground sees 50
// points farther and takes the high-ground damage skill too. The mission
// gives its towers these factors, and every screen that shows a tower's
// figures multiplies by them, so that all show the one figure.
struct TowerFactors {
  double fireRate = 1;
  double damage = 1;
  double range = 1;

  static TowerFactors of(const PlayerBonuses* bonuses, bool onHighGround);
};

}  // namespace metagame
