#pragma once

#include <memory>

#include "badges/Badges.h"
#include "metagame/MissionRestrictions.h"
#include "metagame/PlayerBonuses.h"
#include "mission/MissionDef.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/core/VltDisposableObject.h"

namespace mission::test {

// The progression objects a mission's start record points to, fresh: no
// bonus, no badge, the content locks of the first point, an empty wallet.
struct MissionProgress {
  std::shared_ptr<metagame::PlayerBonuses> bonuses = std::make_shared<metagame::PlayerBonuses>();
  std::shared_ptr<badges::Badges> badges = std::make_shared<badges::Badges>();
  std::shared_ptr<metagame::MissionRestrictions> restrictions =
      veltmark::core::create<metagame::MissionRestrictions>();
  std::shared_ptr<purchases::PremiumCurrency> wallet = std::make_shared<purchases::PremiumCurrency>();

  // Points the start record to them.
  void fill(MissionDef& def) const {
    def.missionRestrictions = restrictions;
    def.playerBonuses = bonuses;
    def.badges = badges;
    def.premiumCurrency = wallet;
  }
};

}  // namespace mission::test
