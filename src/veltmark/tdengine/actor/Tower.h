#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/actor/GunHolder.h"

namespace veltmark::tdengine {

class Gun;

// A defence the player builds on the map. Its guns do the shooting; every
// shot earns the tower experience, experience raises the rank it could have
// (its potential rank), and the player upgrades it one rank at a time into
// one of its "upgradeTo" types while its experience allows.
class Tower : public GunHolder {
 public:
  static constexpr int MAX_RANK = 5;
  // Experience needed for ranks 2, 3, 4 and 5.
  static constexpr std::array<int, 4> RANKS_XP{50, 200, 500, 1000};
  // Most experience a tower can hold.
  static constexpr int MAX_RANK_XP = RANKS_XP[3];

  Tower(std::shared_ptr<actor::database::ActorDef> def,
        const std::shared_ptr<actor::IActorsManager>& manager);

  // "xp", "xpMul" and "raceId" are read without a presence test.
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  int get_rank() const { return m_rank; }
  // The rank the tower's experience allows.
  int get_potentialRank() const;
  static int getRankByXp(int xp);
  bool isMaxRank() const { return m_rank == MAX_RANK; }
  // The race id of the code of "raceId", as the world's race table names
  // it; empty without a world.
  const std::string& get_race() const;
  // Progress towards the next rank: 1 at the top rank, above 1 when the
  // experience is past the next threshold and the tower was not upgraded.
  double getXPFactor() const;
  // The number of "upgradeTo" types below the top rank, else 0.
  int getUpgradeDirCount() const;
  // Null outside the "upgradeTo" list.
  std::shared_ptr<actor::database::ActorReference> getUpgrade(int i) const;
  // One rank up into the i-th "upgradeTo" type; false, changing nothing,
  // while the experience does not allow it or without such a type.
  bool upgrade(int i = 0);
  // A period of 0 or less, or NaN, would never end the step's gain loop: it
  // is ignored (traced).
  void setRegularXPGain(double period, double amount);

  void onGunXpGenerated(Gun* gun);
  void addGun(const std::shared_ptr<Gun>& gun) override;
  void removeGun(Gun* gun) override;

  double get_xpAddedTimer() const { return m_xpAddedTimer; }
  double get_xpRegularTimer() const { return m_xpRegularTimer; }

  signal::VltSignal1<Tower*> signalRankInfoUpdated;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  double xpValue() const;

  // Seconds since the last experience from a shot.
  double m_xpAddedTimer = std::numeric_limits<double>::infinity();
  int m_rank = 1;
  double m_xpRegular = 0;
  double m_xpAddRegularTime = 0;
  // NaN while the tower has no regular gain.
  double m_xpRegularTimer = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace veltmark::tdengine
