#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "veltmark/signal/VltSlot.h"

namespace app {
class IDataManager;
}
namespace platform::display {
class AssetLibrary;
}
namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render
namespace tutorial {
class TutorialManager;
}
namespace metagame {
class PlayerBonuses;
}
namespace mission {
class Mission;
class MissionApp;
class MissionAppDef;
class MissionStats;
}  // namespace mission

// A mission screen without a screen: it fills the start record as the
// mission screen does, builds the controller and steps it frame by frame as
// the frame loop does, headless. The auto-player, the whole-mission tests,
// the capture test and the benchmarks play their missions through it.
namespace autoplay {

using mission::Mission;
using mission::MissionApp;
using mission::MissionAppDef;
using mission::MissionStats;

struct MissionRunnerOptions {
  // The campaign level the fixture level is played as (its decorations, its
  // atlas, its analytics label).
  std::int32_t levelIndex = 0;
  std::string regim = "day";
  // The simulation's seed: the same seed plays the same mission.
  std::uint64_t seed = 1;
  // The stored speed-up setting as the mission screen passes it: 0 hold, 1 switch.
  std::int32_t speedUpType = 0;
  // The game's definition files; required.
  std::shared_ptr<app::IDataManager> dataManager;
  // Registered as the default asset library while the runner lives, and
  // the level's atlas loaded from it, with the placeholder picture's; none
  // loads no atlas (every picture is then an empty view) and leaves the
  // registered libraries alone.
  std::shared_ptr<platform::display::AssetLibrary> assets;
  // With assets, false loads the placeholder picture's atlas alone: every
  // picture is the placeholder, at next to no cost (plays that show nothing).
  bool missionArt = true;
  // Steps the two render layers and the visual manager after the controller
  // in every frame; off, only the controller runs (the benchmark).
  bool stepViews = true;
  // The skills' bonuses the mission reads, as the mission screen fills them
  // from the profile; none: a fresh profile's (no skill).
  std::shared_ptr<metagame::PlayerBonuses> playerBonuses;
  // Given to the controller; none means nothing locks the forced attack.
  std::shared_ptr<tutorial::TutorialManager> tutorial;
  // The media switch for the runner's life (media::MediaLock); none keeps
  // every sound off, as headless runs do. With sounds on, a SoundConst
  // instance must exist.
  std::function<bool()> mediaLock;
};

class MissionRunner {
 public:
  static constexpr double TICK = 1.0 / 30;
  // The longest frame the frame loop passes on.
  static constexpr double MAX_FRAME = 0.1;

  // Builds the whole mission: fails with the controller's own error when a
  // file is missing or does not read.
  explicit MissionRunner(MissionRunnerOptions options = {});
  // Disposes the controller, then the layers and the visual manager.
  ~MissionRunner();
  MissionRunner(const MissionRunner&) = delete;
  MissionRunner& operator=(const MissionRunner&) = delete;

  MissionApp& app() const { return *m_app; }
  const std::shared_ptr<MissionApp>& appPtr() const { return m_app; }
  Mission& mission() const;
  MissionAppDef& def() const { return *m_def; }
  const MissionRunnerOptions& options() const { return m_options; }
  const std::shared_ptr<render::KX5VisualManager>& visualManager() const { return m_visualManager; }
  const std::shared_ptr<render::RenderLayerNME>& image() const { return m_image; }
  const std::shared_ptr<render::RenderLayerNME>& imageHud() const { return m_imageHud; }

  // Controller ticks run so far.
  std::int64_t ticks() const;

  // One frame of the given length (capped as the frame loop caps it): the
  // scripted operations of beforeFrame, then the controller, then (with
  // stepViews) the two render layers and the visual manager.
  void frame(double seconds = TICK);
  // Frames of frameLength until `count` more ticks have run; the last
  // frames are shortened so that no tick runs beyond them.
  void runTicks(std::int64_t count, double frameLength = TICK);
  // Frames until the controller's signalMissionOver or tickLimit ticks from
  // now; reaching the limit throws, so that a stuck mission fails its test
  // instead of hanging it. Answers the ticks it ran.
  std::int64_t runUntilOver(std::int64_t tickLimit, double frameLength = TICK);

  // Every frame, before the controller's step: the script's operations.
  std::function<void(MissionRunner&)> beforeFrame;
  // Starts a forced attack whenever the controller allows one (called by
  // the script or by beforeFrame); answers whether it started one.
  bool forceAttackIfAllowed();

  // What the controller's four outgoing signals brought.
  int missionOverCount = 0;
  MissionStats* missionOverStats = nullptr;
  std::int64_t missionOverTick = -1;
  int menuCount = 0;
  int powerUpMenuCount = 0;
  int grimoraliaCount = 0;

 private:
  void listen();
  // Gives the default library back to what it was before the runner.
  void restoreAssets();

  MissionRunnerOptions m_options;
  bool m_assetsRegistered = false;
  std::shared_ptr<platform::display::AssetLibrary> m_previousAssets;
  std::shared_ptr<render::KX5VisualManager> m_visualManager;
  std::shared_ptr<render::RenderLayerNME> m_image;
  std::shared_ptr<render::RenderLayerNME> m_imageHud;
  std::shared_ptr<MissionAppDef> m_def;
  std::shared_ptr<MissionApp> m_app;
  veltmark::signal::VltSlot<MissionStats*> m_onMissionOver;
  veltmark::signal::VltSlot<> m_onMenu;
  veltmark::signal::VltSlot<> m_onPowerUpMenu;
  veltmark::signal::VltSlot<std::string, bool> m_onGrimoralia;
};

// The atlas of the actors the mission screen loads for a level (0-based),
// as the screen chooses it.
std::string missionAtlasOf(std::int32_t levelIndex);

}  // namespace autoplay
