#include "autoplay/MissionRunner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/IDataManager.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "badges/Badges.h"
#include "media/MediaLock.h"
#include "metagame/MissionRestrictions.h"
#include "metagame/PlayerBonuses.h"
#include "mission/Mission.h"
#include "mission/MissionAppDef.h"
#include "mission/MissionAtlases.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/AssetLibrary.h"
#include "platform/display/Assets.h"
#include "platform/display/Sprite.h"
#include "purchases/PremiumCurrency.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"

namespace autoplay {

namespace {

const char* const ERROR_NO_DATA = "MissionRunner: no data manager given";
const char* const ERROR_ATLASES = "MissionRunner: the atlases did not load within the step limit";
const char* const ERROR_NOT_OVER = "MissionRunner: the mission was not over within ";
const char* const ERROR_STALLED = "MissionRunner: frames run no tick (controller paused or disposed)";

// The atlas of the placeholder picture (its one picture, "UnknownClicpClass").
constexpr const char* UNKNOWN_PICTURE_ATLAS = "unkimage";
// Atlas-manager steps before the runner gives up on loading.
constexpr int ATLAS_STEP_LIMIT = 100000;
// Frames in a row without a tick before runTicks gives up.
constexpr int STALL_LIMIT = 8;

// The input device of a player who touches nothing.
class IdleDeviceControl : public app::IDeviceControl {
 public:
  double get_x() const override { return 0; }
  double get_y() const override { return 0; }
  bool get_isTap() const override { return false; }
  bool get_isPanBegan() const override { return false; }
  bool get_isPanChanged() const override { return false; }
  bool get_isPanEnded() const override { return false; }
  bool get_isDown() const override { return false; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override {}
  bool get_paused() const override { return m_paused; }
  void set_paused(bool paused) override { m_paused = paused; }
  void process(double) override {}

 private:
  bool m_paused = false;
};

}  // namespace

std::string missionAtlasOf(std::int32_t levelIndex) { return mission::actorAtlasOf(levelIndex); }

MissionRunner::MissionRunner(MissionRunnerOptions options) : m_options(std::move(options)) {
  using veltmark::core::create;
  media::MediaLock::bind(m_options.mediaLock ? m_options.mediaLock : [] { return true; });
  // The screen of the frame loop: 1024 x 768, whose map area the start
  // screen sets to 896 x 736 at the top left.
  app::ScreenConstKX5::create(1024, 768);
  app::ScreenConst::level_window = {0, 0, 896, 736};

  if (!m_options.dataManager) throw std::runtime_error(ERROR_NO_DATA);
  std::vector<std::string> atlases;
  if (m_options.assets) {
    m_previousAssets = platform::display::Assets::getLibrary(platform::display::Assets::DEFAULT_LIBRARY);
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY, m_options.assets);
    m_assetsRegistered = true;
    if (m_options.missionArt) {
      atlases.push_back(missionAtlasOf(m_options.levelIndex));
      if (const auto boss = mission::bossAtlasOf(m_options.levelIndex)) atlases.push_back(*boss);
      atlases.push_back(mission::MapView::KIT_ATLAS);
      // The tutorial's panels, which the first mission's steps put on the
      // map's and the screen's layers.
      atlases.push_back("interface_2");
      // The HUD's own pictures that the mission atlases lack (the panel's
      // back, the buttons' light and shade, the wave line's unit pictures):
      // the game's visual manager keeps this atlas loaded for every screen.
      atlases.push_back("interface");
    }
    // The stand-in of a picture no atlas holds, as the game keeps it loaded:
    // without it such a picture is an empty view of no size, and the ground,
    // laid picture by picture, is never laid.
    atlases.push_back(UNKNOWN_PICTURE_ATLAS);
  }
  m_visualManager = create<render::KX5VisualManager>(std::make_shared<platform::display::Sprite>(), atlases,
                                                     std::vector<std::string>{});
  for (int steps = 0; !m_visualManager->isActive(); ++steps) {
    if (steps >= ATLAS_STEP_LIMIT) throw std::runtime_error(ERROR_ATLASES);
    m_visualManager->processAtlasManagerBlock();
  }
  m_image = m_visualManager->createRenderLayer(atlases);
  m_imageHud = m_visualManager->createRenderLayer(atlases);
  m_visualManager->addRenderLayer(m_image);
  m_visualManager->addRenderLayer(m_imageHud);

  // The start record as the mission screen fills it.
  m_def = std::make_shared<MissionAppDef>();
  m_def->playerBonuses =
      m_options.playerBonuses ? m_options.playerBonuses : std::make_shared<metagame::PlayerBonuses>();
  m_def->missionRestrictions = create<metagame::MissionRestrictions>();
  m_def->dataManager = m_options.dataManager;
  m_def->levelIndex = m_options.levelIndex;
  m_def->visualManager = m_visualManager;
  m_def->badges = std::make_shared<badges::Badges>();
  m_def->regim = m_options.regim;
  m_def->premiumCurrency = std::make_shared<purchases::PremiumCurrency>();
  m_def->deviceControl = std::make_shared<IdleDeviceControl>();
  m_def->image = m_image;
  m_def->imageHud = m_imageHud;
  m_def->randomSeed = m_options.seed;

  m_app = create<MissionApp>(m_options.tutorial);
  try {
    m_app->initMissionApp(m_def);
  } catch (...) {
    // A half-built controller still disposes what it made.
    m_app->dispose();
    m_app.reset();
    m_image->dispose();
    m_imageHud->dispose();
    m_visualManager->dispose();
    restoreAssets();
    media::MediaLock::bind({});
    throw;
  }
  listen();
  m_app->set_speedUpType(m_options.speedUpType);
}

MissionRunner::~MissionRunner() {
  if (m_app && !m_app->get_disposed()) m_app->dispose();
  m_app.reset();
  if (m_def) m_def->dispose();
  if (m_image) m_image->dispose();
  if (m_imageHud) m_imageHud->dispose();
  if (m_visualManager) m_visualManager->dispose();
  m_visualManager.reset();
  restoreAssets();
  media::MediaLock::bind({});
}

void MissionRunner::restoreAssets() {
  if (!m_assetsRegistered) return;
  // The library the caller had registered comes back, so that a run on the
  // caller's own assets leaves them in place.
  if (m_previousAssets) {
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY, m_previousAssets);
  } else {
    platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  }
  m_assetsRegistered = false;
}

void MissionRunner::listen() {
  m_onMissionOver = veltmark::signal::VltSlot<MissionStats*>::closure([this](MissionStats* stats) {
    ++missionOverCount;
    missionOverStats = stats;
    missionOverTick = ticks();
  });
  m_onMenu = veltmark::signal::VltSlot<>::closure([this] { ++menuCount; });
  m_onPowerUpMenu = veltmark::signal::VltSlot<>::closure([this] { ++powerUpMenuCount; });
  m_onGrimoralia =
      veltmark::signal::VltSlot<std::string, bool>::closure([this](std::string, bool) { ++grimoraliaCount; });
  m_app->signalMissionOver.addSlot(m_onMissionOver);
  m_app->signalMenu.addSlot(m_onMenu);
  m_app->signalPowerUpMenu.addSlot(m_onPowerUpMenu);
  m_app->signalGrimoralia.addSlot(m_onGrimoralia);
}

Mission& MissionRunner::mission() const { return *m_app->mission; }

std::int64_t MissionRunner::ticks() const { return std::llround(m_app->get_lifetime() / TICK); }

void MissionRunner::frame(double seconds) {
  seconds = std::min(seconds, MAX_FRAME);
  if (beforeFrame) beforeFrame(*this);
  m_app->process(seconds);
  if (!m_options.stepViews) return;
  // The mission screen steps its layers, then the frame loop the visual
  // manager, which renders every layer.
  m_image->process(seconds);
  m_imageHud->process(seconds);
  m_visualManager->process(seconds);
}

void MissionRunner::runTicks(std::int64_t count, double frameLength) {
  const std::int64_t target = ticks() + count;
  int stalled = 0;
  while (ticks() < target) {
    const std::int64_t before = ticks();
    frame(std::min(frameLength, static_cast<double>(target - before) * TICK));
    stalled = ticks() == before ? stalled + 1 : 0;
    if (stalled >= STALL_LIMIT) throw std::runtime_error(ERROR_STALLED);
  }
}

std::int64_t MissionRunner::runUntilOver(std::int64_t tickLimit, double frameLength) {
  const std::int64_t start = ticks();
  int stalled = 0;
  while (missionOverCount == 0) {
    if (ticks() - start >= tickLimit)
      throw std::runtime_error(ERROR_NOT_OVER + std::to_string(tickLimit) + " ticks");
    const std::int64_t before = ticks();
    frame(frameLength);
    stalled = ticks() == before ? stalled + 1 : 0;
    if (stalled >= STALL_LIMIT) throw std::runtime_error(ERROR_STALLED);
  }
  return ticks() - start;
}

bool MissionRunner::forceAttackIfAllowed() {
  if (!m_app->canNextAttack()) return false;
  m_app->startForceAttack();
  return true;
}

}  // namespace autoplay
