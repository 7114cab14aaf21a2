#include "gui/ScreenMission.h"

#include <algorithm>
#include <exception>

#include "app/DataManager.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "app/Statistics.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "badges/Badges.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/Views.h"
#include "hud/MissionControl.h"
#include "hud/RightPanel.h"
#include "ids/Flag.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "metagame/MissionRestrictions.h"
#include "metagame/PlayerBonuses.h"
#include "metagame/SkillTreeSet.h"
#include "mission/Mission.h"
#include "mission/MissionAppDef.h"
#include "mission/MissionAtlases.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "mission/stats/MissionStats.h"
#include "platform/ExitHook.h"
#include "platform/Trace.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace gui {

namespace {

constexpr const char* METEOR_SPELL = "meteorSpell";
constexpr const char* TERROR_SPELL = "terrorSpell";
constexpr const char* TRACE_SKIP_DEVICE = "missionApp.missionControl.skipDeviceProces: ";
constexpr const char* NIGHT_HELP = "aa11";
constexpr const char* GEM_HELP = "aa12";
constexpr double LETTER_DRAG_OFF = -10;

std::string twoDigits(std::int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Where a letter's envelope is drawn now, in the layers' space.
platform::display::Rectangle drawnAt(const Letter& letter) {
  auto& envelope = *letter.butLetter;
  const platform::display::Rectangle local = envelope.getBounds(&envelope);
  const platform::display::Point from = envelope.localToGlobal({local.x, local.y});
  const platform::display::Point to = envelope.localToGlobal({local.right(), local.bottom()});
  return {from.x, from.y, to.x - from.x, to.y - from.y};
}

}  // namespace

std::optional<std::string> ScreenMission::appendAtlasIndex(const std::string& name, std::int32_t level) {
  const std::int32_t chapter = level >= 0 && level < 24 ? level / 3 + 1 : 9;
  return name + std::to_string(chapter);
}

std::optional<std::string> ScreenMission::getBgAtlasName(std::int32_t level) {
  if (level >= progress::LevelsStat::LEVEL_COUNT) return std::nullopt;
  return appendAtlasIndex("background", level);
}

std::optional<std::string> ScreenMission::getWaterAtlasName(std::int32_t level) {
  if (level >= progress::LevelsStat::LEVEL_COUNT) return std::nullopt;
  return appendAtlasIndex("water", level);
}

std::optional<std::string> ScreenMission::getUplandAltasName(std::int32_t level) {
  if (level >= progress::LevelsStat::LEVEL_COUNT) return std::nullopt;
  return appendAtlasIndex("upland", level);
}

std::vector<std::string> ScreenMission::atlasNames(std::int32_t level) {
  std::vector<std::string> names;
  names.push_back(mission::actorAtlasOf(level));
  names.emplace_back(mission::MapView::KIT_ATLAS);
  names.emplace_back("interface");
  // The tutorial's panels, which steps put on this screen, lie there.
  names.emplace_back("interface_2");
  if (level > 20) names.emplace_back("background8o");
  if (!ids::Flag::DISABLE_IN_GAME_GRIMORALIA) {
    names.emplace_back("scrgrimoralia");
    names.emplace_back("scrgrimoralia1");
  }
  for (const auto& name : {getBgAtlasName(level), getWaterAtlasName(level), getUplandAltasName(level)})
    if (name) names.push_back(*name);
  names.emplace_back("scrinapp");
  if (level < 4) names.emplace_back("lock");
  if (const auto boss = mission::bossAtlasOf(level)) names.push_back(*boss);
  return names;
}

ScreenMission::ScreenMission(std::shared_ptr<render::IVisualManager> visualManager,
                             std::shared_ptr<app::IDeviceControl> device, std::int32_t level,
                             std::shared_ptr<progress::Profile> profile)
    : GameScreen(visualManager, atlasNames(level)),
      m_level(level),
      ref_profile(std::move(profile)),
      m_devCtrl(std::move(device)) {
  renderLayer2 = visualManger->createRenderLayer({"interface"});
  renderLayerHud = visualManger->createRenderLayer({"interface"});
  if (app::ScreenConst::isIPad()) {
    c_letterStartY = 0;
    c_letterIndentY = 100;
    c_letterBeginX = -10;
  } else if (app::ScreenConst::isIPhone() || app::ScreenConst::isIPhone5()) {
    c_letterStartY = -16;
    c_letterIndentY = 55;
    c_letterBeginX = -47;
  } else if (app::ScreenConst::isIPhone6()) {
    c_letterStartY = -10;
    c_letterIndentY = 60;
    c_letterBeginX = -47;
  } else if (app::ScreenConst::isIPhone6L()) {
    c_letterStartY = 0;
    c_letterIndentY = 85;
    c_letterBeginX = -47;
  }
  media::SoundConst::clearSounds();
}

hud::MissionControl* ScreenMission::missionControl() const {
  return missionApp ? dynamic_cast<hud::MissionControl*>(missionApp->missionControl.get()) : nullptr;
}

void ScreenMission::setSkipDeviceProces(bool flag) {
  if (auto* control = missionControl()) control->set_skipDeviceProces(flag);
}

void ScreenMission::resetHud() {
  if (auto* control = missionControl()) control->resetHud();
}

void ScreenMission::initAfterLoading() {
  GameScreen::initAfterLoading();
  media::MusicConst::playMusicGameplay();
  m_spLetters = views::sprite(*visualManger);
  m_spLetters->set_y(50);
  m_spLetters->set_x(-30);
  m_spLetters->set_touchEnable(true);
  m_spLetters->set_deepTouchEnable(true);
  renderLayer2->addChild(m_spLetters);
  m_letters.clear();
  m_windows.clear();
  try {
    initMission();
  } catch (const std::exception& error) {
    // A level that does not load cannot be played: the loader's message
    // names the file and the element. The game shows it in its own window
    // (it may have been started without a terminal) and then ends.
    const std::string line = std::string(TRACE_LOAD_FAILED) + error.what();
    platform::warn(line);
    if (missionApp) missionApp->dispose();
    missionApp = nullptr;
    if (signalLoadFailed.numSlots() > 0) {
      signalLoadFailed.dispatch(error.what());
    } else {
      platform::exitProcess(1);
    }
    return;
  }

  const auto& def = *missionApp->def;
  const std::string label = std::string(def.regim == "day" ? "d" : "n") + "-" + twoDigits(def.levelIndex + 1);
  app::Statistics::GaLevelStarted(label);
  if (app::Main::first_launch) app::Statistics::GaFirstOpenLevelStarted(label);

  const auto& tutorial = ref_profile->tutorialManager;
  if (tutorial) {
    const ViewPtr messageLayer = missionApp->mapView ? missionApp->mapView->getLayer("message") : nullptr;
    tutorial->signalMissionLayer.dispatch(ViewPtr(renderLayer), get_viewManager(), messageLayer);
  }
  missionApp->mission->signalAttackStarted.addSlot(this, &ScreenMission::onAttackStarted);
  missionApp->signalCreateTower.addSlot(this, &ScreenMission::onCreateTower);
  // A grand spell picked on the HUD's right panel tells the tutorial.
  if (auto* control = missionControl(); control && control->rightPanel)
    control->rightPanel->signalChangeState.addSlot(this, &ScreenMission::onRightPanelChangeState);

  if (missionApp->isNightMode() && ref_profile->levelsStats->getNightStars() <= 0)
    m_windows.emplace_back(-1, -1, NIGHT_HELP);
  resize();
}

void ScreenMission::initMission() {
  auto bonuses = std::make_shared<metagame::PlayerBonuses>();
  ref_profile->skillTreeSet->applyBonuses(*bonuses);
  m_missionRestrictions = veltmark::core::create<metagame::MissionRestrictions>();
  m_missionRestrictions->signalupdateRestrictions.addSlot(this, &ScreenMission::onUpdateRestrictions);
  m_missionRestrictions->signalShowLetter.addSlot(this, &ScreenMission::onShowLetter);
  m_missionRestrictions->signalShowWindow.addSlot(this, &ScreenMission::onShowWindow);

  auto def = std::make_shared<mission::MissionAppDef>();
  def->visualManager = visualManger;
  def->dataManager = std::make_shared<app::DataManager>();
  def->levelIndex = m_level;
  def->image = renderLayer;
  def->imageHud = renderLayerHud;
  def->regim = ref_profile->levelsStats->curLevelMode;
  def->deviceControl = m_devCtrl;
  def->playerBonuses = bonuses;
  def->badges = ref_profile->get_badges();
  def->missionRestrictions = m_missionRestrictions;
  def->premiumCurrency = ref_profile->premiumCurrency;

  missionApp = veltmark::core::create<mission::MissionApp>(ref_profile->tutorialManager);
  missionApp->initMissionApp(def);
  missionApp->signalMissionOver.addSlot(this, &ScreenMission::onMissionOver);
  missionApp->signalMenu.addSlot(this, &ScreenMission::onMissionMenu);
  missionApp->signalGrimoralia.addSlot(this, &ScreenMission::onMissionGrimoralia);
  missionApp->signalPowerUpMenu.addSlot(this, &ScreenMission::onPowerUpMenu);
  missionApp->set_speedUpType(app::GlobalSettings::speedUp ? 1 : 0);
  missionApp->mission->signalItemCreated.addSlot(this, &ScreenMission::onItemCreated);
  missionApp->mission->signalPickUpGem.addSlot(this, &ScreenMission::onPickUpGem);
  fireballAvailable = m_missionRestrictions->checkIDAvailable(METEOR_SPELL);
  terrorAvailable = m_missionRestrictions->checkIDAvailable(TERROR_SPELL);
}

void ScreenMission::processScreen(double dt) {
  if (!missionApp) {
    GameScreen::processScreen(dt);
    return;
  }
  // A tap frees the pointer that an earlier frame left skipped. A skip set by
  // this very click, as a tile window's command sets it when its icon takes
  // the release, keeps the click off the map.
  if (auto* control = missionControl();
      control && control->get_skipDeviceProces() && m_skipLeftOver && m_devCtrl && m_devCtrl->get_isTap())
    control->set_skipDeviceProces(false);
  takeBackPage();
  processLetterDrag();
  const auto& tutorial = ref_profile->tutorialManager;
  if (m_letterCode) {
    const std::string code = *m_letterCode;
    m_letterCode.reset();
    if (tutorial) tutorial->signalMissionLetter.dispatch(code, false);
  }
  if (m_grandSpell) {
    m_grandSpell = false;
    if (tutorial) tutorial->signalMissionGrandSpell.dispatch();
  }
  missionApp->process(dt);
  if (get_disposed()) return;
  updateLetters(dt);
  notePointer(dt);
  stepLettersAside();
  updateWindows(dt);
  const hud::MissionControl* control = missionControl();
  if (const bool open = control != nullptr && control->hasOpenTileWindow(); open != m_tileWindowOpen) {
    m_tileWindowOpen = open;
    if (tutorial) tutorial->signalMissionTileWindow.dispatch(open);
  }
  m_skipLeftOver = control != nullptr && control->get_skipDeviceProces();
  if (renderLayerHud) renderLayerHud->process(dt);
  if (renderLayer2) renderLayer2->process(dt);
  GameScreen::processScreen(dt);
}

void ScreenMission::processLetterDrag() {
  if (!m_devCtrl) return;
  if (m_letterPanning >= 0) {
    if (m_devCtrl->get_isPanChanged() && m_prevPos) m_panLastSpeedX = m_devCtrl->get_x() - m_prevPos->first;
    if (m_devCtrl->get_isPanEnded()) {
      if (m_letterPanning < static_cast<std::int32_t>(m_letters.size())) {
        const auto& letter = m_letters[static_cast<std::size_t>(m_letterPanning)];
        letter->butLetter->set_enable(false);
        if (m_panLastSpeedX < LETTER_DRAG_OFF) {
          letter->hide();
          m_letterCode = letter->code;
        } else {
          letter->butLetter->set_enable(true);
        }
      }
      m_letterPanning = -1;
      setSkipDeviceProces(false);
    }
  }
  if (m_devCtrl->get_isPanBegan() && m_letterPanning < 0 && pltrX >= 0 && !m_letters.empty()) {
    for (std::size_t i = 0; i < m_letters.size(); ++i) {
      const auto& button = m_letters[i]->butLetter;
      if (!button->get_enable() || !button->checkHit(pltrX, pltrY)) continue;
      m_prevPos = std::make_pair(m_devCtrl->get_x(), m_devCtrl->get_y());
      m_panLastSpeedX = 0;
      pltrX = -1;
      pltrY = -1;
      setSkipDeviceProces(true);
      m_letterPanning = static_cast<std::int32_t>(i);
      break;
    }
  }
}

void ScreenMission::addAllLayersAtDisplay() {
  GameScreen::addAllLayersAtDisplay();
  visualManger->addRenderLayer(renderLayerHud);
  visualManger->addRenderLayer(renderLayer2);
}

bool ScreenMission::processCommand(const std::string& command, const std::string& param) {
  if (GameScreen::processCommand(command, param)) return true;
  return missionApp && missionApp->processCommand(command, param);
}

void ScreenMission::onPressEsc() {
  // Escape takes back the last thing opened: a tile window on the map closes
  // first, and only an Escape with none open pauses the game.
  if (auto* control = missionControl(); control && control->hasOpenTileWindow()) {
    control->resetHud();
    return;
  }
  signalMenu.dispatch(missionApp);
}

void ScreenMission::resize() {
  if (!missionApp) return;
  missionApp->resize();
  if (m_spLetters) {
    m_spLetters->set_x(app::ScreenConst::screen_window.x - 30);
    m_spLetters->set_y(app::ScreenConst::screen_window.y + 50);
  }
}

void ScreenMission::onUpdateRestrictions(std::int32_t missionIndex, std::int32_t waveIndex) {
  ref_profile->levelsStats->updateBestLevel(missionIndex, waveIndex);
  ref_profile->levelsStats->updateShowedMessage(missionIndex + 1, waveIndex + 1);
  const auto& tutorial = ref_profile->tutorialManager;
  if (!fireballAvailable) {
    fireballAvailable = m_missionRestrictions->checkIDAvailable(METEOR_SPELL);
    if (fireballAvailable && tutorial) tutorial->signalMissionNewSpell.dispatch(std::string(METEOR_SPELL));
  }
  if (!terrorAvailable) {
    terrorAvailable = m_missionRestrictions->checkIDAvailable(TERROR_SPELL);
    if (terrorAvailable && tutorial) tutorial->signalMissionNewSpell.dispatch(std::string(TERROR_SPELL));
  }
}

void ScreenMission::onShowLetter(std::int32_t missionNum, double waveNum, std::string code) {
  if (ref_profile->levelsStats->checkIsNewMessage(missionNum, waveNum) &&
      !ids::Flag::DISABLE_IN_GAME_GRIMORALIA)
    showLetter(code, missionNum, waveNum);
}

void ScreenMission::onShowWindow(std::int32_t missionNum, double waveNum, std::string code) {
  if (ref_profile->levelsStats->checkIsNewMessage(missionNum, waveNum) &&
      !ids::Flag::DISABLE_IN_GAME_GRIMORALIA)
    showWindow(code, missionNum, waveNum);
}

void ScreenMission::onItemCreated(veltmark::tdengine::Item* item) {
  if (item == nullptr || !item->get_def()) return;
  const std::string& name = item->get_def()->name;
  const std::string window = ref_profile->checkWindowItem(name);
  if (!window.empty()) showWindow(window);
  const std::string letter = ref_profile->checkLetterItem(name);
  if (!letter.empty()) showLetter(letter);
}

void ScreenMission::onPickUpGem() {
  if (ref_profile->checkPickUpHelp()) showWindow(GEM_HELP);
}

void ScreenMission::onMissionOver(mission::MissionStats* stats) {
  if (stats == nullptr) return;
  const auto& spawner = missionApp->mission->get_spawner();
  stats->levelWave = (spawner ? spawner->get_curWaveIndex() : 0) + 1;
  ref_profile->missionOver(*stats);
  progress::ProfileHelper::saveProfile(ref_profile);
  signalQuit.dispatch(stats);
}

void ScreenMission::onMissionMenu() {
  media::SoundConst::playClick();
  signalMenu.dispatch(missionApp);
}

void ScreenMission::onPowerUpMenu() {
  media::SoundConst::playClick();
  signalPowerUpMenu.dispatch(missionApp);
  m_grandSpell = true;
}

void ScreenMission::onMissionGrimoralia(std::string code, bool full) {
  signalGrimoralia.dispatch(code, full);
  media::SoundConst::playClick();
}

void ScreenMission::onAttackStarted(int waveIndex, bool bossWave) {
  platform::trace("onAttackStarted");
  if (bossWave) media::MusicConst::playMusicIntro();
  if (ref_profile->tutorialManager) ref_profile->tutorialManager->signalMissionAttack.dispatch(waveIndex);
}

void ScreenMission::onCreateTower(veltmark::tdengine::Tower* tower, std::int32_t count) {
  if (ref_profile->tutorialManager)
    ref_profile->tutorialManager->signalMissionTowerBuilded.dispatch(
        veltmark::core::sharedAs<veltmark::tdengine::Tower>(tower), count);
}

void ScreenMission::onRightPanelChangeState(std::string state) {
  if (state != METEOR_SPELL && state != TERROR_SPELL) return;
  if (ref_profile->tutorialManager) ref_profile->tutorialManager->signalMissionSpellUse.dispatch(state);
}

// ---- Letters and windows ----------------------------------------------------------

void ScreenMission::showLetter(const std::string& code, std::int32_t missionNum, double waveNum) {
  if (ref_profile->tutorialManager) ref_profile->tutorialManager->signalMissionLetter.dispatch(code, true);
  auto letter = veltmark::core::create<Letter>(
      *visualManger, c_letterBeginX, static_cast<double>(m_letters.size()) * c_letterIndentY + c_letterStartY,
      code);
  letter->missionNum = missionNum;
  letter->waveNum = waveNum;
  letter->butLetter->signalTouch.addSlot(this, &ScreenMission::onLetterClick);
  letter->butLetter->signalTouchDown.addSlot(this, &ScreenMission::onLetterPush);
  letter->butLetter->signalTouchUp.addSlot(this, &ScreenMission::onLetterClick);
  m_letters.push_back(letter);
  if (m_spLetters) m_spLetters->addChild(letter->butLetter);
  media::SoundConst::playNotifyGrimoralia();
}

void ScreenMission::showWindow(const std::string& code, std::int32_t missionNum, double waveNum) {
  m_windows.emplace_back(missionNum, waveNum, code);
}

void ScreenMission::updateLetters(double dt) {
  // Under the pointer the column keeps still: a letter moving up while the
  // player aims at it would take the click somewhere else. A letter gone
  // meanwhile keeps its place in the column (a new one comes below it) until
  // the pointer leaves.
  const bool held = pointerNearLetters();
  for (const auto& letter : m_letters) letter->holdHeight(held);
  for (std::size_t i = 0; i < m_letters.size(); ++i) {
    if (!m_letters[i]->isHided()) {
      m_letters[i]->process(dt);
      continue;
    }
    if (held) continue;
    // One letter leaves per frame; the ones below it move up.
    m_letters[i]->dispose();
    m_letters.erase(m_letters.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = i; j < m_letters.size(); ++j)
      m_letters[j]->moveUp(static_cast<double>(j) * c_letterIndentY + c_letterStartY);
    return;
  }
}

bool ScreenMission::pointerNearLetters() const {
  if (!m_devCtrl || (m_spLetters && !m_spLetters->get_visible())) return false;
  // The column: every letter still in it as drawn now, with the gaps
  // between them (where a lower letter would move to). One on its way out
  // is aimed at no more.
  std::optional<platform::display::Rectangle> column;
  for (const auto& letter : m_letters) {
    if (letter->m_hiding) continue;
    const platform::display::Rectangle drawn = drawnAt(*letter);
    if (!column) column = drawn;
    veltmark::graphic::VltViewObject::increaseRectangle(*column, {drawn.x, drawn.y});
    veltmark::graphic::VltViewObject::increaseRectangle(*column, {drawn.right(), drawn.bottom()});
  }
  if (!column) return false;
  const double x = m_devCtrl->get_x();
  const double y = m_devCtrl->get_y();
  return x >= column->x - LETTER_HOLD_MARGIN && x <= column->right() + LETTER_HOLD_MARGIN &&
         y >= column->y - LETTER_HOLD_MARGIN && y <= column->bottom() + LETTER_HOLD_MARGIN;
}

void ScreenMission::stepLettersAside() {
  if (!m_spLetters) return;
  const hud::MissionControl* control = missionControl();
  const auto icons = control ? control->openTileWindowIcons() : std::nullopt;
  bool clear = true;
  for (const auto& letter : m_letters) {
    if (!icons || !clear) break;
    const platform::display::Rectangle drawn = drawnAt(*letter);
    clear = std::max(drawn.x, icons->x) >= std::min(drawn.right(), icons->right()) ||
            std::max(drawn.y, icons->y) >= std::min(drawn.bottom(), icons->bottom());
  }
  if (m_spLetters->get_visible() != clear) m_spLetters->set_visible(clear);
}

void ScreenMission::takeBackPage() {
  if (!m_pageShown) return;
  const ScreenGrimoralia& page = *m_pageShown->second;
  if (page.get_steppedAside()) {
    // It stepped aside unread for a press meant for this screen, which runs
    // in this very step: the press is the HUD's after all (the pointer was
    // kept from it for the page), and the page comes first again once the
    // pointer rests.
    setSkipDeviceProces(false);
    m_windows.insert(m_windows.begin(), m_pageShown->first);
    m_pageShown.reset();
  } else if (page.get_disposed()) {
    m_pageShown.reset();
    // A page once read stays read: the point of the schedule and the
    // one-time help that brought it are kept now, not only when the mission
    // ends (a mission restarted or left from the pause menu saves nothing).
    // Not before it is read: a page that stepped aside and never came back
    // is shown in the next mission.
    if (ref_profile) progress::ProfileHelper::saveProfile(ref_profile);
  }
}

void ScreenMission::updateWindows(double /*dt*/) {
  if (m_windows.empty() || !readyForPage()) return;
  const Window window = m_windows.front();
  m_windows.erase(m_windows.begin());
  m_pageOpening = window;
  signalGrimoralia.dispatch(window.code, false);
  m_pageOpening.reset();
  setSkipDeviceProces(true);
  const auto* control = missionControl();
  platform::trace(std::string(TRACE_SKIP_DEVICE) +
                  (control && control->get_skipDeviceProces() ? "true" : "false"));
}

void ScreenMission::onPageOpened(const std::shared_ptr<app::GameScreen>& screen) {
  auto page = std::dynamic_pointer_cast<ScreenGrimoralia>(screen);
  if (!m_pageOpening || !page) return;
  page->stepAsideForEarlyPresses();
  m_pageShown.emplace(*m_pageOpening, std::move(page));
}

void ScreenMission::notePointer(double dt) {
  const app::IDeviceControl* device = m_devCtrl.get();
  const bool busy =
      device != nullptr && (device->get_isButtonHeld() || device->get_isDown() || device->get_isTap() ||
                            device->get_isPanChanged() || device->get_isPanEnded());
  m_pointerQuiet = busy ? 0 : m_pointerQuiet + dt;
}

bool ScreenMission::readyForPage() const {
  // A page that opened under a held button would take its release, and the
  // press would have been for nothing: the speed button stays off, the tower
  // is not opened. The page waits for the release (a drag's end too), which
  // the HUD has taken by the time the page is asked for, and then for the
  // pointer to rest a moment, so that the next click of a run (the confirm
  // after a choice) is not the page's either.
  if (m_pointerQuiet < PAGE_QUIET_TIME || m_letterPanning >= 0) return false;
  // One over a half-made build or upgrade would take the clicks aimed at its
  // window: it waits until the window is closed.
  const auto* control = missionControl();
  return control == nullptr || !control->hasOpenTileWindow();
}

std::shared_ptr<Letter> ScreenMission::letterOf(const veltmark::graphic::VltViewObject* view) const {
  for (const auto& letter : m_letters)
    if (letter->butLetter.get() == view) return letter;
  return nullptr;
}

void ScreenMission::onLetterPush(veltmark::graphic::VltViewObject* view, double x, double y, int button) {
  if (button != 0) return;
  const auto* control = missionControl();
  if (control && control->get_skipDeviceProces()) {
    LetterTapOff(view, x, y);
    return;
  }
  resetHud();
  if (m_devCtrl) m_devCtrl->reset();
  setSkipDeviceProces(true);
  pltrX = x;
  pltrY = y;
}

void ScreenMission::onLetterClick(veltmark::graphic::VltViewObject* view, double x, double y, int button) {
  if (button == 1) {
    const auto letter = letterOf(view);
    if (!letter || letter->m_hiding) return;
    letter->hide();
    // The dismissed letter's own code: the screen's pending code belongs
    // to another letter, or to none.
    if (ref_profile->tutorialManager)
      ref_profile->tutorialManager->signalMissionLetter.dispatch(letter->code, false);
    return;
  }
  LetterTapOff(view, x, y);
}

void ScreenMission::LetterTapOff(veltmark::graphic::VltViewObject* view, double /*x*/, double /*y*/) {
  setSkipDeviceProces(false);
  auto* button = dynamic_cast<veltmark::gui::VltButton*>(view);
  if (button == nullptr) return;
  if (m_letterPanning >= 0) {
    button->set_enable(false);
    return;
  }
  media::SoundConst::playClick();
  resetHud();
  if (m_devCtrl) m_devCtrl->reset();
  const auto letter = letterOf(view);
  // A letter already on its way out is never opened again.
  if (!letter || letter->m_hiding) return;
  signalGrimoralia.dispatch(letter->code, false);
  letter->hide();
  letter->butLetter->set_enable(false);
  m_letterCode = letter->code;
  setSkipDeviceProces(true);
}

void ScreenMission::customDispose() {
  signalQuit.dispose();
  signalMenu.dispose();
  signalPowerUpMenu.dispose();
  signalGrimoralia.dispose();
  if (m_missionRestrictions) {
    m_missionRestrictions->signalupdateRestrictions.removeSlot(this, &ScreenMission::onUpdateRestrictions);
    m_missionRestrictions->signalShowLetter.removeSlot(this, &ScreenMission::onShowLetter);
    m_missionRestrictions->signalShowWindow.removeSlot(this, &ScreenMission::onShowWindow);
  }
  if (auto* control = missionControl(); control && control->rightPanel)
    control->rightPanel->signalChangeState.removeSlot(this, &ScreenMission::onRightPanelChangeState);
  if (missionApp) missionApp->dispose();
  missionApp = nullptr;
  if (m_missionRestrictions) m_missionRestrictions->dispose();
  m_missionRestrictions = nullptr;
  ref_profile = nullptr;
  media::MusicConst::playMusicInterface();
  for (const auto& letter : m_letters) letter->dispose();
  m_letters.clear();
  m_windows.clear();
  m_pageShown.reset();
  if (m_spLetters) m_spLetters->dispose();
  m_spLetters = nullptr;
  for (auto* layer : {&renderLayerHud, &renderLayer2}) {
    if (*layer) (*layer)->dispose();
    *layer = nullptr;
  }
  m_devCtrl = nullptr;
  media::SoundConst::clearSounds();
  GameScreen::customDispose();
}

}  // namespace gui
