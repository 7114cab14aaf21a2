#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/signal/VltSignal.h"

namespace progress {
class Profile;
}

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic

namespace veltmark::tdengine {
class Tower;
}

namespace tutorial {

// The tutorial state of one profile: which tutorial steps the player has
// completed. The profile makes it and disposes it with itself.
class TutorialManager : public veltmark::core::VltDisposableObject,
                        public veltmark::core::IVltMapSerializable {
 public:
  static constexpr const char* KEY_SHOWED = "showed";

  // profile: the owner. Not owned here; the link is dropped on dispose.
  explicit TutorialManager(progress::Profile* profile);

  progress::Profile* get_profile() const { return m_profile; }

  // The completed step ids in the order they were completed.
  const std::vector<std::int32_t>& get_showed() const { return m_showed; }
  bool isShowed(std::int32_t stepId) const;
  // Records a completed step once.
  void addShowed(std::int32_t stepId);

  // {"showed": [step ids]}
  nlohmann::json serializeMap() const override;
  // Takes the list under "showed" when it is a list; entries that are no
  // number are passed over, numbers are clamped to the 32-bit range.
  void deserializeMap(const nlohmann::json& map) override;

  // A tutorial step locks or unlocks a player command while it runs:
  // (command, lock). Command 0 is the early call of the next wave.
  std::unique_ptr<veltmark::signal::VltSignal2<std::int32_t, bool>> signalLockCommand;

  // Registers the steps not yet completed; the steps themselves come with
  // the tutorial, so for now there are none.
  void registerTutorials() {}

  // What the campaign map tells the steps that wait for it: the layer they
  // draw on with its view manager once the map is built (null, null when it
  // goes), the player's rank, a level started (number, by day) and the
  // skills button.
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManagerPtr = std::shared_ptr<veltmark::graphic::IVltViewManager>;
  std::unique_ptr<veltmark::signal::VltSignal2<ViewPtr, ViewManagerPtr>> signalMapLayer;
  std::unique_ptr<veltmark::signal::VltSignal1<std::int32_t>> signalMapRank;
  std::unique_ptr<veltmark::signal::VltSignal2<std::int32_t, bool>> signalMapPlayLevel;
  std::unique_ptr<veltmark::signal::VltSignal0> signalMapSkillButton;

  // What the mission screen tells the steps: its layer, view manager and
  // the map's message layer once the mission is built; each tower built
  // (tower, count); each attack (wave index); a letter shown (code, true) or
  // opened, swiped or dismissed (code, false); a spell unlocked during the
  // mission; a spell's targeting begun; the power-up dealer asked for.
  std::unique_ptr<veltmark::signal::VltSignal3<ViewPtr, ViewManagerPtr, ViewPtr>> signalMissionLayer;
  std::unique_ptr<veltmark::signal::VltSignal2<veltmark::tdengine::Tower*, std::int32_t>> signalMissionTowerBuilded;
  std::unique_ptr<veltmark::signal::VltSignal1<std::int32_t>> signalMissionAttack;
  std::unique_ptr<veltmark::signal::VltSignal2<std::string, bool>> signalMissionLetter;
  std::unique_ptr<veltmark::signal::VltSignal1<std::string>> signalMissionNewSpell;
  std::unique_ptr<veltmark::signal::VltSignal1<std::string>> signalMissionSpellUse;
  std::unique_ptr<veltmark::signal::VltSignal0> signalMissionGrandSpell;
  // What the results screen tells them: its layer and view manager.
  std::unique_ptr<veltmark::signal::VltSignal2<ViewPtr, ViewManagerPtr>> signalStatisticLayer;

 protected:
  void customDispose() override;

 private:
  progress::Profile* m_profile;
  std::vector<std::int32_t> m_showed;
};

}  // namespace tutorial
