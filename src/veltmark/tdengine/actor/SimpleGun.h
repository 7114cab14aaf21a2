#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/tdengine/actor/Gun.h"

namespace veltmark::tdengine {

// A gun that fires volleys: when recharged and locked on its target it starts
// a shot and, "preShotTime" later, sends one projectile to each shot target
// found at that moment.
class SimpleGun : public Gun {
 public:
  SimpleGun(std::shared_ptr<actor::database::ActorDef> def,
            const std::shared_ptr<actor::IActorsManager>& manager);

  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // Starts a shot: experience now, the volley after "preShotTime".
  void shot() override;
  // The volley: one projectile per shot target.
  void createProjectiles();

  bool get_shotInProgress() const { return m_shotInProgress; }
  double get_preShotTimer() const { return m_preShotTimer; }

 protected:
  void customProcess(double dt) override;

  double m_preShotTimer = 0;
  bool m_shotInProgress = false;
};

}  // namespace veltmark::tdengine
