#pragma once

// The field mission with the real HUD and sound managers that record what
// the HUD plays, and the field's objects the map windows open on.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hud/HudFixture.h"
#include "hud/item/HWIcon.h"
#include "hud/item/IconAndText.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundConst.h"
#include "mission/Mission.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace hud::test {

class SoundsInstalled {
 public:
  SoundsInstalled() { media::SoundConst::create(std::make_shared<media::SoundRouter>(gui, game)); }
  ~SoundsInstalled() { media::SoundConst::destroy(); }
  SoundsInstalled(const SoundsInstalled&) = delete;
  SoundsInstalled& operator=(const SoundsInstalled&) = delete;

  // Every id played by either manager, in order per manager.
  int count(int id) const {
    int n = 0;
    for (const auto* manager : {gui.get(), game.get()}) {
      const std::vector<int> ids = manager->ids();
      n += static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    return n;
  }
  int total() const { return static_cast<int>(gui->plays.size() + game->plays.size()); }

  std::shared_ptr<media::testing::RecordingSoundManager> gui =
      veltmark::core::create<media::testing::RecordingSoundManager>();
  std::shared_ptr<media::testing::RecordingSoundManager> game =
      veltmark::core::create<media::testing::RecordingSoundManager>();
};

inline MissionRunnerOptions soundOptions() {
  MissionRunnerOptions options = HudMission::fieldOptions();
  options.mediaLock = [] { return false; };
  return options;
}

// The field's town (seized with mana), its forest plot's top-left tile and a
// free spot of the upland for towers.
inline constexpr int TOWN_COL = 6;
inline constexpr int TOWN_ROW = 6;
inline constexpr int FOREST_COL = 2;
inline constexpr int FOREST_ROW = 2;
inline constexpr int TOWER_COL = 9;
inline constexpr int TOWER_ROW = 4;

// The text a text field shows, "" for any other view.
inline std::string textOf(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  const auto* field = dynamic_cast<const veltmark::graphic::IVltTextField*>(view.get());
  return field != nullptr ? field->get_text() : std::string();
}

// The price label of a window icon.
inline std::string priceOf(const item::HWIcon& icon) {
  return icon.icText ? icon.icText->textField()->get_text() : std::string();
}

inline veltmark::tdengine::Building* townOf(HudMission& hud) {
  return hud.manager().__checkTileIsBuilding(TOWN_COL + 0.5, TOWN_ROW + 0.5);
}

}  // namespace hud::test
