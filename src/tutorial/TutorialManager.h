#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/VltBaseObject.h"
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

class ITutorial;

// The tutorial state of one profile and the hub between the game and the
// tutorial steps: the completed step ids (saved with the profile), the live
// steps of the ids not yet completed, the pop-up table, and the signals the
// screens dispatch and the steps listen to. No screen knows a step and no
// step knows a screen. The profile makes it and disposes it with itself.
class TutorialManager : public veltmark::core::VltBaseObject, public veltmark::core::IVltMapSerializable {
 public:
  static constexpr const char* KEY_SHOWED = "showed";
  // The step ids in the order registerTutorials makes them (6 has no step).
  static const std::vector<std::int32_t> STEP_ORDER;

  // profile: the owner. Not owned here; the link is dropped on dispose.
  explicit TutorialManager(progress::Profile* profile);
  ~TutorialManager() override;

  // What the game above gives every manager, once at start
  // (installTutorialSteps): the step of an id (null for an id without one)
  // and the pop-up table. Without them no step is made and the table is
  // empty; the completed ids are kept and saved all the same.
  using StepMaker = std::shared_ptr<ITutorial> (*)(TutorialManager& manager, std::int32_t id);
  using TableLoader = nlohmann::json (*)();
  static inline StepMaker stepMaker = nullptr;
  static inline TableLoader tableLoader = nullptr;

  progress::Profile* get_profile() const { return m_profile; }
  progress::Profile* getProfile() const { return m_profile; }

  // What the manager needs of its profile, given by the profile (which
  // lies above the tutorial): its experience points and a save of it to its
  // slot. Unset hooks read 0 and save nothing.
  void setProfileHooks(std::function<std::int32_t()> xp, std::function<void()> save);
  std::int32_t getProfileXp() const;

  // The completed step ids in the order they were completed.
  const std::vector<std::int32_t>& get_showed() const { return m_completed; }
  bool isShowed(std::int32_t stepId) const;
  bool checkShowed(std::int32_t stepId) const { return isShowed(stepId); }
  // Records a completed step once.
  void addShowed(std::int32_t stepId);

  // Drops the live steps, then makes one for every step id not completed.
  void registerTutorials();
  // The live step of one id unless it is completed, has no step class or is
  // live already.
  void registerTutorial(std::int32_t id);
  void disposeTutorials();
  void disposeTutorial(std::int32_t id);
  // Records the id as completed (once), disposes its live step and saves the
  // profile. A step calls it from its own tick or handler: the step stays
  // valid until that call returns.
  void setCompleted(std::int32_t id);
  // Observation points (these two) for the tutorial tests: which steps are live.
  // The live step of an id, or null.
  std::shared_ptr<ITutorial> getTutorial(std::int32_t id) const;
  // The live step ids in increasing order.
  std::vector<std::int32_t> getTutorialIds() const;

  // The pop-up record of a step id, or null.
  const nlohmann::json* getTutorialData(std::int32_t id) const;
  // The table has neither entry: both read null.
  const nlohmann::json* getTitleData() const;
  const nlohmann::json* getInfoData() const;

  // Re-anchors the panels of the live steps after a window size change.
  void resize();

  // {"showed": [step ids]}
  nlohmann::json serializeMap() const override;
  // Takes the list under "showed" when it is a list, as it is (a stored id
  // twice stays twice); the live steps are dropped. Entries that are no
  // whole number are skipped with a trace line, numbers are clamped to the
  // 32-bit range.
  void deserializeMap(const nlohmann::json& map) override;

  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManagerPtr = std::shared_ptr<veltmark::graphic::IVltViewManager>;
  using TowerPtr = std::shared_ptr<veltmark::tdengine::Tower>;

  // A tutorial step locks or unlocks a player command while it runs:
  // (command, lock). Command 0 is the early call of the next wave.
  veltmark::signal::VltSignal2<std::int32_t, bool> signalLockCommand;
  // A tutorial step shows a build site on the map or takes it away: (x, y,
  // shown), the map position in tiles of the tower that would stand on it.
  // A click anywhere on a shown site builds on it.
  veltmark::signal::VltSignal3<double, double, bool> signalBuildSite;

  // What the campaign map tells the steps that wait for it: the layer they
  // draw on with its view manager once the map is built (null, null when it
  // goes), the player's rank, a level started (number, by day) and the
  // skills button.
  veltmark::signal::VltSignal2<ViewPtr, ViewManagerPtr> signalMapLayer;
  veltmark::signal::VltSignal1<std::int32_t> signalMapRank;
  veltmark::signal::VltSignal2<std::int32_t, bool> signalMapPlayLevel;
  veltmark::signal::VltSignal0 signalMapSkillButton;

  // The skills screen: its layer and view manager once built, a skill icon
  // touched (the skill's number within its tree), a point added (the points
  // spent over the three trees), the selection cleared.
  veltmark::signal::VltSignal2<ViewPtr, ViewManagerPtr> signalSkillsLayer;
  veltmark::signal::VltSignal1<std::int32_t> signalSkillsTapSkill;
  veltmark::signal::VltSignal1<std::int32_t> signalSkillsTapSkillAdd;
  veltmark::signal::VltSignal0 signalSkillsDeselectSkill;

  // The mission screen: its layer, view manager and the map's "message"
  // layer once the mission is made; a tower built (tower, towers standing);
  // an attack started (wave); a letter shown (code, true) or taken away
  // (code, false); a grand spell become available or picked (spell id); the
  // power-up dealer asked for.
  veltmark::signal::VltSignal3<ViewPtr, ViewManagerPtr, ViewPtr> signalMissionLayer;
  veltmark::signal::VltSignal2<TowerPtr, std::int32_t> signalMissionTowerBuilded;
  veltmark::signal::VltSignal1<std::int32_t> signalMissionAttack;
  veltmark::signal::VltSignal2<std::string, bool> signalMissionLetter;
  veltmark::signal::VltSignal1<std::string> signalMissionNewSpell;
  veltmark::signal::VltSignal1<std::string> signalMissionSpellUse;
  veltmark::signal::VltSignal0 signalMissionGrandSpell;
  // A tile window (the ring of a build site, a tower, a building or a
  // forest) opened on the map (true) or closed (false).
  veltmark::signal::VltSignal1<bool> signalMissionTileWindow;
  // The player called the next wave early (the battle button or its key):
  // the wave comes a moment later, with signalMissionAttack.
  veltmark::signal::VltSignal0 signalMissionWaveCalled;
  // The pause menu's quit (not its restart or resume).
  veltmark::signal::VltSignal0 signalMissionQuit;
  // The results screen: its layer and view manager once built.
  veltmark::signal::VltSignal2<ViewPtr, ViewManagerPtr> signalStatisticLayer;

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  std::shared_ptr<ITutorial> makeStep(std::int32_t id);
  std::vector<std::shared_ptr<ITutorial>> snapshot() const;

  progress::Profile* m_profile;
  std::function<std::int32_t()> m_profileXp;
  std::function<void()> m_saveProfile;
  std::vector<std::int32_t> m_completed;
  std::map<std::int32_t, std::shared_ptr<ITutorial>> m_tutorials;
  const nlohmann::json& tutorialsData() const;

  // Null until the first read; behind a pointer so that includers need only json_fwd.hpp.
  mutable std::unique_ptr<const nlohmann::json> m_tutorialsData;
};

}  // namespace tutorial
