#include "mission/controller/MissionApp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/IDataManager.h"
#include "app/Statistics.h"
#include "ids/Flag.h"
#include "ids/IMG_ID.h"
#include "ids/RACE_ID.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "mission/controller/MissionStandIns.h"
#include "mission/mapview/MapView.h"
#include "render/IRenderLayer.h"
#include "spell/MeteorSpell.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tween/Tween.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlReader.h"

namespace mission {

namespace {

using veltmark::graphic::IVltViewObjectContainer;
using veltmark::graphic::VltViewObject;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::xml::XmlDocument;

// Errors. A definition the data manager cannot supply is named by its file.
constexpr const char* NO_FILE_HEAD = "MissionApp: the data manager cannot supply \"";
constexpr const char* NO_FILE_TAIL = "\"";
constexpr const char* NO_LAYER = "MissionApp: the map view has no layer \"";

constexpr const char* MAP_DEFINITION_FILE = "MapDefinition.xml";
constexpr const char* SPAWNER_DEFS_FILE = "SpawnerDefs.xml";
constexpr const char* ACTORS_FILE = "Actors.xml";
constexpr const char* ACTORS_MAP_OBJECTS_FILE = "ActorsMapObjects.xml";
constexpr const char* SPELLS_FILE = "Spells.xml";
constexpr const char* MISSION_SETTINGS_FILE = "MissionSettings.xml";
constexpr const char* MAP_VIEW_SETTINGS_FILE = "MapViewSettings.xml";
constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 24;

// The layers the controller touches by name.
constexpr const char* BACKGROUND_LAYER = "background";
constexpr const char* OBJECTS_LAYER = "objects";
constexpr const char* BLASTS_LAYER = "blasts";
constexpr const char* WATER_TOP_LAYER = "waterTop";
constexpr std::array<const char*, 2> BUILD_MARKER_LAYERS = {"buildMarkers", "buildMarkersUp"};

// Commands and power-ups.
constexpr const char* COMMAND_MENU = "menu";
constexpr const char* COMMAND_WIN = "win";
constexpr std::int32_t LOWEST_RESULT = 0;
constexpr std::int32_t HIGHEST_RESULT = 3;
constexpr const char* POWER_UP_GEMS_RETURN = "gemsReturnPowerUp";
constexpr const char* POWER_UP_GOLD = "goldPowerUp";
constexpr const char* POWER_UP_MANA = "manaPowerUp";
constexpr const char* POWER_UP_TOTAL_KILL = "totalKillPowerUp";
// The tutorial's command that locks the early call of the next wave.
constexpr std::int32_t LOCK_FORCE_ATTACK = 0;

// The decorations of the last three levels' ground: (level index, art, x, y)
// in pixels of the map picture, in the order they are laid.
struct Decoration {
  std::int32_t levelIndex;
  char art;  // 'A' the eighth ground set's second object, 'B' its third
  double x;
  double y;
};
constexpr Decoration DECORATIONS[] = {
    {21, 'A', 416, 46},  {21, 'A', 521, 127}, {21, 'A', 55, 207},  {21, 'A', 242, 330}, {21, 'A', 698, 323},
    {21, 'A', 837, 475}, {21, 'A', 496, 551}, {21, 'A', 715, 612}, {21, 'A', 55, 690},  {21, 'A', 460, 687},
    {21, 'B', 261, 161}, {21, 'B', 404, 182}, {21, 'B', 92, 316},  {21, 'B', 497, 297}, {21, 'B', 336, 373},
    {21, 'B', 142, 491}, {21, 'B', 703, 450}, {21, 'B', 576, 584}, {21, 'B', 647, 690},

    {22, 'A', 226, 97},  {22, 'A', 717, 97},  {22, 'A', 406, 271}, {22, 'A', 574, 283}, {22, 'A', 491, 410},
    {22, 'A', 406, 436}, {22, 'A', 817, 436}, {22, 'A', 287, 566}, {22, 'A', 643, 573}, {22, 'A', 373, 636},
    {22, 'B', 334, 106}, {22, 'B', 562, 64},  {22, 'B', 518, 202}, {22, 'B', 184, 264}, {22, 'B', 400, 326},
    {22, 'B', 686, 346}, {22, 'B', 196, 465}, {22, 'B', 404, 517}, {22, 'B', 552, 487}, {22, 'B', 773, 576},
    {22, 'B', 196, 613}, {22, 'B', 259, 689}, {22, 'B', 571, 674},

    {23, 'A', 189, 68},  {23, 'A', 400, 62},  {23, 'A', 339, 373}, {23, 'A', 346, 504}, {23, 'A', 163, 680},
    {23, 'A', 439, 620}, {23, 'B', 594, 146}, {23, 'B', 91, 244},  {23, 'B', 340, 254}, {23, 'B', 557, 265},
    {23, 'B', 428, 402}, {23, 'B', 45, 606},  {23, 'B', 636, 689},
};

std::string levelFileName(const char* kind, int level) {
  return std::string("maps/") + kind + "_" + std::to_string(level) + ".xml";
}

// The document, or the error that names its file.
std::shared_ptr<XmlDocument> required(std::shared_ptr<XmlDocument> document, const std::string& file) {
  if (!document) throw std::runtime_error(NO_FILE_HEAD + file + NO_FILE_TAIL);
  return document;
}

// The level's map ("Map") or enemies ("Enemies") file; levels outside the
// campaign name no file, and the data manager is not asked for them.
std::shared_ptr<XmlDocument> levelFile(app::IDataManager& data, bool enemies, int level) {
  const std::string file = levelFileName(enemies ? "Enemies" : "Map", level);
  if (level < FIRST_LEVEL || level > LAST_LEVEL) throw std::runtime_error(NO_FILE_HEAD + file + NO_FILE_TAIL);
  return required(enemies ? data.createUnitSpawner(level) : data.createMap(level), file);
}

IVltViewObjectContainer* containerOf(const MissionApp::ViewPtr& view) {
  return dynamic_cast<IVltViewObjectContainer*>(view.get());
}

IVltViewObjectContainer& requireLayer(const MapView& mapView, const char* name) {
  IVltViewObjectContainer* layer = containerOf(mapView.getLayer(name));
  if (layer == nullptr) throw std::logic_error(std::string(NO_LAYER) + name + "\"");
  return *layer;
}

}  // namespace

// ---- Construction and build ------------------------------------------------------

MissionApp::MissionApp(std::shared_ptr<tutorial::TutorialManager> tutorial) {
  m_saveSkullVal = -1;
  m_saveManaVal = -1;
  m_saveGoldVal = -1;
  ___lockBattle = false;
  initNightBuffer = false;
  ref_tutorial = std::move(tutorial);
  if (ref_tutorial) ref_tutorial->signalLockCommand.addSlot(this, &MissionApp::onLockCommand);
  if (ref_tutorial) ref_tutorial->signalBuildSite.addSlot(this, &MissionApp::onBuildSite);
}

void MissionApp::initMissionApp(std::shared_ptr<MissionAppDef> def_) {
  finalTime = 0;
  def = std::move(def_);
  createLightBlock(def->regim == Mission::NIGHT_MODE);
  createMissionBlock();
  createControlBlock();
  createMessageBlock();
}

void MissionApp::createMissionBlock() {
  app::IDataManager& data = *def->dataManager;

  // 1. The view builder comes with the actor-view blocks.

  // 2-4. The definitions and the mission's start record.
  auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  mapDef->getData(*required(data.createMapDefinition(), MAP_DEFINITION_FILE));
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*required(data.createSpawnerDefs(), SPAWNER_DEFS_FILE));
  auto missionDef = std::make_shared<MissionDef>();
  missionDef->mapDef = mapDef;
  missionDef->spawnerDef = spawnerDef;
  missionDef->levelIndex = def->levelIndex;
  missionDef->regim = def->regim;
  missionDef->missionRestrictions = def->missionRestrictions;
  missionDef->playerBonuses = def->playerBonuses;
  missionDef->badges = def->badges;
  missionDef->premiumCurrency = def->premiumCurrency;
  missionDef->randomSource = def->randomSource;
  missionDef->randomSeed = def->randomSeed;

  // 5. The mission.
  const std::shared_ptr<XmlDocument> actors = required(data.createActorsDb(), ACTORS_FILE);
  const std::shared_ptr<XmlDocument> actorsMapObjects =
      required(data.createActorsMapObjects(), ACTORS_MAP_OBJECTS_FILE);
  const std::shared_ptr<XmlDocument> spells = required(data.createSpellsDb(), SPELLS_FILE);
  mission = Mission::create(missionDef, *actors, *actorsMapObjects, *spells);

  // 6. The gun block's listener, before any block: guns made while the
  // level loads are announced through it.
  mission->signalGunCreated.addSlot(this, &MissionApp::onGunCreated);

  // 7. The economy.
  mission->loadSettings(*required(data.createMissionSettings(), MISSION_SETTINGS_FILE));

  // 8. The map view, its picture on the map's render layer.
  mapView = std::make_shared<MapView>(def->visualManager);
  if (def->image) def->image->addChild(mapView->image);

  // 9. Gem, building and tower blocks. Of the building block the redraw of
  // the holy places does not wait for the building views.
  createGemBlock();
  createBuildingBlock();
  mission->signalUpdateHolyPlace.addSlot(this, &MissionApp::onUpdateHolyPlace);
  createTowerBlock();

  // 10-13. Unit, projectile, gun and wall blocks.
  createUnitBlock();
  createProjectileBlock();
  createGunBlock();
  createWallBlock();

  // 14. The view blocks' disposal listener.
  mission->signalActorDisposed.addSlot(this, &MissionApp::onActorDisposed);

  // 15. The night light.
  mission->signalLightSourceAdded.addSlot(this, &MissionApp::onLightSourceAdded);
  mission->signalLightSourceRemoved.addSlot(this, &MissionApp::onLightSourceRemoved);

  // 16. The level.
  const int level = def->levelIndex + 1;
  const std::shared_ptr<XmlDocument> map = levelFile(data, false, level);
  const std::shared_ptr<XmlDocument> enemies = levelFile(data, true, level);
  mission->loadMap(*map, enemies.get());

  // 17. The map picture.
  mapView->buildMapView(*required(data.createMapViewSettings(), MAP_VIEW_SETTINGS_FILE), *mission->get_map(),
                        mapView->image);

  // 18. The lights of the caves and the lit buildings.
  mission->initLightBlock();

  // 19. The decorations of the last levels.
  IVltViewObjectContainer& background = requireLayer(*mapView, BACKGROUND_LAYER);
  for (const Decoration& decoration : DECORATIONS) {
    if (decoration.levelIndex != def->levelIndex) continue;
    ViewPtr picture = def->visualManager->createBitmap(decoration.art == 'A' ? ids::IMG_ID::Ground8Object2
                                                                             : ids::IMG_ID::Ground8Object3);
    picture->set_x(decoration.x);
    picture->set_y(decoration.y);
    background.addChild(picture);
  }

  // 20. Item block.
  createItemBlock();
}

void MissionApp::createControlBlock() {
  const platform::display::Rectangle* viewport = mapView->viewport;
  // The hints show the recharge the towers really have: the skill shortens
  // it, by the factor the mission gives every tower it builds.
  gameHint = makeMissionHints(*this, viewport ? viewport->width : 0, viewport ? viewport->height : 0,
                              mission->getFireRateFactor(), mission->getDamageBonus(false),
                              mission->getSearchRadiusFactor(false));
  missionControl = makeMissionHud(*this);

  if (def->imageHud) {
    if (ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN) def->imageHud->set_visible(false);
    // The hints lie above the HUD.
    if (ViewPtr picture = missionControl->get_picture()) def->imageHud->addChild(picture);
    if (ViewPtr picture = gameHint->get_picture()) def->imageHud->addChild(picture);
  }

  mission->signalMissionOver.addSlot(this, &MissionApp::onMissionOver);
  mission->signalAttackStarted.addSlot(this, &MissionApp::onAttackStarted);

  m_gameSpeed = 1;
  m_processTimeModifer = 1;
  processCallNum = 1;
  m_isNextAttackOn = false;
}

void MissionApp::resize() {
  if (missionControl) missionControl->resize();
  if (def && def->image && mission && isNightMode()) def->image->updateHoles(lightHoles());
  if (gameHint) gameHint->resize();
}

// ---- Properties ----------------------------------------------------------------------

const std::shared_ptr<veltmark::graphic::IVltViewManager>& MissionApp::get_viewManager() const {
  return def->visualManager;
}
const std::shared_ptr<render::IRenderLayer>& MissionApp::get_image() const { return def->image; }
std::shared_ptr<const IMissionInfo> MissionApp::get_missionInfo() const { return mission; }

const std::shared_ptr<veltmark::graphic::IVltViewObjectContainer>& MissionApp::get_imageHud() const {
  return def->imageHud;
}
const std::shared_ptr<app::IDeviceControl>& MissionApp::get_deviceControl() const {
  return def->deviceControl;
}
std::int32_t MissionApp::get_speedUpType() const {
  return missionControl ? missionControl->get_speedUpType() : 0;
}
void MissionApp::set_speedUpType(std::int32_t type) {
  if (missionControl) missionControl->set_speedUpType(type);
}
bool MissionApp::isNightMode() const { return mission && mission->isNightMode(); }

// ---- The tick -------------------------------------------------------------------------

void MissionApp::customProcess(double dt) {
  if (!mission) return;
  if (finalTime > 0) {
    // The countdown after the mission's end: the mission alone goes on.
    processMissionBlock(dt);
    finalTime -= dt;
    if (finalTime <= 0) signalMissionOver.dispatch(mission->get_missionStats().get());
  } else {
    processControlBlock(dt);
    enableLockAdditionalPorcess(true);
    for (std::int32_t i = 1; i < processCallNum && !get_disposed(); ++i) {
      processMissionBlock(dt);
      // A message that finishes leaves the list while it is processed.
      const std::vector<TweenPtr> messages = m_messages;
      for (const TweenPtr& message : messages) message->process(dt);
      if (def && def->image) def->image->process(dt);
    }
    if (get_disposed()) return;
    enableLockAdditionalPorcess(false);
    processMissionBlock(dt);
    if (get_disposed()) return;
    processMessageBlock(dt);
  }
  VltBaseObject::customProcess(dt);
}

void MissionApp::processControlBlock(double dt) {
  if (missionControl) missionControl->process(dt);
  if (!mission || mission->get_disposed()) return;
  if (isGoldValueUpdated()) m_saveGoldVal = mission->get_gold();
  if (isManaValueUpdated()) m_saveManaVal = mission->get_mana();
  if (isSkullValueUpdated()) m_saveSkullVal = mission->get_skull();
}

void MissionApp::processMissionBlock(double dt) {
  if (!mission || mission->get_disposed()) return;
  double step = dt;
  if (m_processTimeModifer > 1) step = dt * m_processTimeModifer;
  if (m_isNextAttackOn) {
    const double t = mission->get_spawnTimer() - dt;
    if (t <= 0) {
      // Brought down to the end of the wave timer. A timer of exactly one
      // tick would give a step of 0 again and again, and the wave would
      // never come: such a step is one tick. A timer already past its end
      // (a world without a wave left to bring) would give a step longer
      // than the tick, and the next one longer still: never more than the
      // tick.
      m_processTimeModifer = 1;
      step = -t;
      if (!(step > 0) || step > dt) step = dt;
    }
  }
  mission->process(step);
  if (get_disposed() || !mission || mission->get_disposed()) return;
  if (mission->get_attackInProgress()) {
    if (m_isNextAttackOn) showForcedAttackPaid();
    m_isNextAttackOn = false;
    m_processTimeModifer = 1;
    processCallNum = m_gameSpeed;
  }

  // The view blocks with the tick, not the mission's step.
  processItemBlock(dt);
  processWallBlock(dt);
  processGemBlock(dt);
  processTowerBlock(dt);
  processGunBlock(dt);
  processBuildingBlock(dt);
  processUnitBlock(dt);
  processProjectileBlock(dt);
  if (get_disposed()) return;

  if (!mapView) return;
  if (IVltViewObjectContainer* objects = containerOf(mapView->getLayer(OBJECTS_LAYER))) {
    // Each tick sorts every object's view: the keyed sort reads each y once
    // and gives the same order.
    if (auto* plain = dynamic_cast<VltViewObjectContainer*>(objects)) {
      plain->sortChildrenByKey(
          [](const VltViewObject* view) {
            return view != nullptr ? view->get_y() : std::numeric_limits<double>::quiet_NaN();
          },
          [](double ay, double by) { return sortsBefore(ay, by); });
    } else {
      objects->sortChildren(
          [this](const ViewPtr& a, const ViewPtr& b) { return (a && b) ? __sort(*a, *b) : 0; });
    }
  }
}

void MissionApp::enableLockAdditionalPorcess(bool lock) {
  if (!mapView) return;
  for (const char* name : BUILD_MARKER_LAYERS) {
    if (const ViewPtr layer = mapView->getLayer(name)) layer->set_paused(lock);
  }
}

int MissionApp::__sort(const VltViewObject& a, const VltViewObject& b) const {
  const double difference = a.get_y() - b.get_y();
  if (!std::isfinite(difference)) return 0;
  return static_cast<int>(std::clamp(std::trunc(difference), -2147483647.0, 2147483647.0));
}

// ---- Speed-up and the forced attack ----------------------------------------------------

void MissionApp::enableFastSpeed(bool on) {
  m_gameSpeed = on ? FAST_SPEED : 1;
  if (!m_isNextAttackOn) processCallNum = m_gameSpeed;
}

bool MissionApp::isGameFastSpeedOn() const { return m_gameSpeed > 1; }

bool MissionApp::canNextAttack() const {
  if (m_isNextAttackOn || !mission) return false;
  // The tutorial holds the first wave until enough towers stand; with gold
  // for no further tower the player could never get there, so the lock
  // gives way rather than stall the mission for good.
  if (___lockBattle && canAffordTower()) return false;
  return !mission->get_attackInProgress() && !mission->get_missionIsOver();
}

bool MissionApp::canAffordTower() const {
  if (!mission) return false;
  const double gold = mission->get_gold();
  for (const std::string* race : {&ids::RACE_ID::Orcs, &ids::RACE_ID::Undead, &ids::RACE_ID::Demons}) {
    const std::int32_t cost = mission->getTowerCost(*race);
    if (cost >= 0 && gold >= cost) return true;
  }
  return false;
}

void MissionApp::startForceAttack() {
  if (!canNextAttack()) return;
  mission->spawnTimerOn = true;
  m_isNextAttackOn = true;
  m_processTimeModifer = FORCE_ATTACK_MODIFIER;
  m_incomeBeforeForcedAttack = mission->get_incomePaid();
  if (ref_tutorial) ref_tutorial->signalMissionWaveCalled.dispatch();
}

ResourceIncome MissionApp::forcedAttackPays() const {
  if (!canNextAttack()) return {};
  return mission->incomeUntilNextWave();
}

void MissionApp::stopForceAttack() {
  m_isNextAttackOn = false;
  m_processTimeModifer = 1;
  processCallNum = m_gameSpeed;
}

void MissionApp::onLockCommand(std::int32_t command, bool lock) {
  if (command == LOCK_FORCE_ATTACK) ___lockBattle = lock;
}

void MissionApp::onBuildSite(double x, double y, bool shown) {
  if (mission) mission->markBuildSite(x, y, shown);
}

// ---- Commands, drops, power-ups, spells ----------------------------------------------------

bool MissionApp::processCommand(const std::string& command, const std::string& parameter) {
  if (command == COMMAND_MENU) {
    signalMenu.dispatch();
    return true;
  }
  if (command == COMMAND_WIN) {
    // A parameter without a leading number is a defeat.
    const long long result = veltmark::xml::XmlReader::readInteger(parameter).value_or(0);
    MissionStats* stats = mission ? mission->get_missionStats().get() : nullptr;
    if (stats && result >= LOWEST_RESULT && result <= HIGHEST_RESULT) {
      stats->missionResult = static_cast<std::int32_t>(result);
    }
    signalMissionOver.dispatch(stats);
    return true;
  }
  if (mission && mission->processCommand(command, parameter)) return true;
  if (missionControl) missionControl->processCommand(command, parameter);
  return true;
}

void MissionApp::autoCollectItems() {
  // Picking an item up may take its view off the map: walk a snapshot.
  const auto views = itemsViews;
  for (const auto& [item, view] : views) {
    if (view && (view->isGold() || view->isSkull())) view->pickUp();
  }
}

bool MissionApp::activatePowerUp(const std::string& name) {
  const bool activated = mission && mission->activatePowerUp(name);
  if (!def) return activated;
  const std::string label = app::Statistics::BuildMode(def->regim, def->levelIndex);
  if (name == POWER_UP_GEMS_RETURN) {
    app::Statistics::GaSpellReturn(label);
  } else if (name == POWER_UP_GOLD) {
    app::Statistics::GaSpellMoney(label);
  } else if (name == POWER_UP_MANA) {
    app::Statistics::GaSpellMana(label);
  } else if (name == POWER_UP_TOTAL_KILL) {
    app::Statistics::GaSpellBlizzard(label);
  }
  return activated;
}

void MissionApp::onSpellActivated(veltmark::tdengine::spells::Spell* spell, double x, double y) {
  if (dynamic_cast<spell::MeteorSpell*>(spell) == nullptr || !mapView || !def) return;
  const ViewPtr meteor = def->visualManager->createAnimation(ids::IMG_ID::GfxMeteor, true);
  meteor->set_x(MapView::MAP_TILE_SIDE * x);
  meteor->set_y(MapView::MAP_TILE_SIDE * y);
  requireLayer(*mapView, BLASTS_LAYER).addChild(meteor);
  const ViewPtr marker = def->visualManager->createAnimation(ids::IMG_ID::GfxMeteorMarker, true);
  marker->set_x(meteor->get_x());
  marker->set_y(meteor->get_y());
  requireLayer(*mapView, WATER_TOP_LAYER).addChild(marker);
}

void MissionApp::onMissionOver(MissionStats* /*stats*/) {
  autoCollectItems();
  finalTime = FINAL_TIME;
}

void MissionApp::onAttackStarted(int /*waveIndex*/, bool /*hasBoss*/) { autoCollectItems(); }

bool MissionApp::isGoldValueUpdated() const { return mission && mission->get_gold() != m_saveGoldVal; }
bool MissionApp::isManaValueUpdated() const { return mission && mission->get_mana() != m_saveManaVal; }
bool MissionApp::isSkullValueUpdated() const { return mission && mission->get_skull() != m_saveSkullVal; }

// ---- Disposal ----------------------------------------------------------------------------

void MissionApp::customDispose() {
  if (ref_tutorial) ref_tutorial->signalLockCommand.removeSlot(this, &MissionApp::onLockCommand);
  if (ref_tutorial) ref_tutorial->signalBuildSite.removeSlot(this, &MissionApp::onBuildSite);
  ref_tutorial.reset();
  disposeMessageBlock();
  disposeControlBlock();
  disposeMissionBlock();
  disposeLightBlock();
  if (def) {
    // The layers belong to the mission screen: emptied, not disposed.
    if (def->image) def->image->removeAllChildren(false);
    if (def->imageHud) def->imageHud->removeAllChildren(false);
  }
  def.reset();
  VltBaseObject::customDispose();
}

void MissionApp::disposeControlBlock() {
  signalMissionOver.dispose();
  signalMenu.dispose();
  signalGrimoralia.dispose();
  signalPowerUpMenu.dispose();
  if (missionControl) missionControl->dispose();
  missionControl.reset();
  if (gameHint) gameHint->dispose();
  gameHint.reset();
}

void MissionApp::disposeMissionBlock() {
  // The blocks dispose their actors, and a lit building that goes takes its
  // light along: the darkness is not redrawn for a mission that ends.
  if (mission) {
    mission->signalLightSourceAdded.removeSlot(this, &MissionApp::onLightSourceAdded);
    mission->signalLightSourceRemoved.removeSlot(this, &MissionApp::onLightSourceRemoved);
  }
  // The view blocks, walls first and gems last.
  disposeWallBlock();
  disposeItemBlock();
  disposeGunBlock();
  disposeProjectileBlock();
  disposeUnitBlock();
  disposeTowerBlock();
  disposeBuildingBlock();
  disposeGemBlock();
  // Entries a test put in by hand, with no block behind them.
  itemsViews.clear();
  wallViews.clear();

  if (mapView) mapView->dispose();
  mapView.reset();
  if (mission) mission->dispose();
  mission.reset();
  signalLightSourceAdded.dispose();
  signalLightSourceRemoved.dispose();
}

}  // namespace mission
