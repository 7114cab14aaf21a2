// The view blocks of the controller: one picture for every visible actor of
// the running mission (units, gems, towers, guns, projectiles, buildings,
// walls, items), made when the mission announces the actor, stepped every
// mission step and disposed when the actor goes or the mission ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "actorview/BuildingView.h"
#include "actorview/ElevatorView.h"
#include "actorview/IGunView.h"
#include "actorview/ItemView.h"
#include "actorview/ObstacleView.h"
#include "actorview/SupplyDepotView.h"
#include "actorview/TopDownActorViewBuilder.h"
#include "actorview/TowerView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/UnitView.h"
#include "actorview/ViewConstruction.h"
#include "badges/Badges.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/IMG_ID.h"
#include "ids/RACE_ID.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "mission/Mission.h"
#include "mission/MissionAppDef.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/ChargeGun.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Obstacle.h"
#include "veltmark/tdengine/actor/PersistentProjectile.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using actorview::TopDownActorViewBuilder;
using veltmark::core::sharedAs;
using veltmark::graphic::VltViewObject;
using veltmark::graphic::VltViewObjectContainer;

// Layer names as layerOf looks them up in the map view. A name the map view has no container for
// means that the picture is silently not added.
constexpr const char* OBJECTS = "objects";
constexpr const char* MESSAGE = "message";
constexpr const char* SHADOWS = "shadows";
constexpr const char* GEMS = "gems";
constexpr const char* PROJECTILES = "projectiles";
constexpr const char* WATER_TOP = "waterTop";
constexpr const char* BLASTS = "blasts";
constexpr const char* GROUND = "ground";
constexpr const char* TOP_ICONS = "top_icons";

// The map object definition id that onMapObjectRemoved reacts to; other removed objects leave no
// effect.
constexpr const char* FOREST_PLOT = "forestPlot";
constexpr media::SoundId SOUND_CUT_OUT_TREE = media::SoundId::SpellCutOutTree;

// Guns whose picture stands alone on a layer, and their layer.
struct StandAloneGun {
  std::string_view subName;
  const char* layer;
};
// The table decides two things: onGunCreated puts these guns' pictures straight on a layer, and
// removeGunView drops the views of these guns alone. A gun missing here relies on its holder for
// both.
constexpr std::array<StandAloneGun, 5> STAND_ALONE_GUNS = {{{Sub::volcanicMineGun, OBJECTS},
                                                            {Sub::energyMineGun, OBJECTS},
                                                            {Sub::poisonMineGun, OBJECTS},
                                                            {Sub::lavaGun, WATER_TOP},
                                                            {Sub::smokeBombGun, BLASTS}}};
// Null means that the gun's picture is not laid on a layer by itself.
const char* standAloneLayer(std::string_view subName) {
  for (const StandAloneGun& gun : STAND_ALONE_GUNS) {
    if (gun.subName == subName) return gun.layer;
  }
  return nullptr;
}

// Projectiles drawn on the water top, never turned nor stretched.
constexpr std::array<std::string_view, 3> WATER_TOP_PROJECTILES = {
    Sub::priestessMissile, Sub::dwarfCommanderMissile, Sub::mythrilKingBeam};
// Checked in two places that must agree: the choice of layer on creation and the skipped rotation
// in each step.
bool onWaterTop(std::string_view subName) {
  return std::find(WATER_TOP_PROJECTILES.begin(), WATER_TOP_PROJECTILES.end(), subName) !=
         WATER_TOP_PROJECTILES.end();
}
// A beam: stretched from where it took its target to its head.
bool isBeam(const veltmark::tdengine::Projectile& projectile, std::string_view subName) {
  return dynamic_cast<const veltmark::tdengine::PersistentProjectile*>(&projectile) != nullptr &&
         subName != Sub::templeOfBeholderEye && !onWaterTop(subName);
}

// A definition's gun and projectile slots, named like the kinds they hold.
constexpr std::array<std::string_view, 6> GUN_NAMES = {"gun",  // quoted-names: a slot, not the kind
                                                       "gun2", "gun3", "gun4", "gun5", "gun6"};
constexpr std::array<std::string_view, 5> PROJECTILE_NAMES = {
    "projectile",  // quoted-names: a slot, not the kind
    "projectile2", "projectile3", "projectile4", "projectile5"};
// The match is exact, so a further slot in the definitions needs its own entry in the array;
// otherwise onActorDisposed would not recognise the actors in it.
template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Holds the address of the art name, not a copy, so the table can be built without reading the
// string.
struct RaceEffect {
  std::string_view race;
  const std::string* art;
};
// A race that is not listed gets no effect when its tower is placed.
const std::array<RaceEffect, 3>& raceBuildEffects() {
  static const std::array<RaceEffect, 3> effects = {
      {{ids::RACE_ID::Demons, &ids::IMG_ID::GfxDemonsTowerBuild},
       {ids::RACE_ID::Orcs, &ids::IMG_ID::GfxOrcTowerBuild},
       {ids::RACE_ID::Undead, &ids::IMG_ID::GfxUndeadTowerBuild}}};
  return effects;
}

// Art and layer for an item that disposes of itself; onItemSelfDisposed reads it, and an item not
// listed goes without a picture.
struct ItemBreak {
  std::string_view subName;
  const std::string* art;
  const char* layer;
};
const std::array<ItemBreak, 5>& itemBreakEffects() {
  static const std::array<ItemBreak, 5> effects = {
      {{Sub::archDruidEgg1, &ids::IMG_ID::ItemArchDruidEgg1SelfBreak, OBJECTS},
       {Sub::archDruidEgg2, &ids::IMG_ID::ItemArchDruidEgg2SelfBreak, OBJECTS},
       {Sub::archDruidEgg3, &ids::IMG_ID::ItemArchDruidEgg3SelfBreak, OBJECTS},
       {Sub::flagshipBomb, &ids::IMG_ID::GfxFlagshipBombBlast, BLASTS},
       {Sub::queenCrystal, &ids::IMG_ID::ItemQueenCrystalShatter, OBJECTS}}};
  return effects;
}

constexpr const char* METRIC_GOLD_PICKED_UP = "METRIC_GOLD_PICKED_UP";
constexpr const char* METRIC_GOLD_COIN_PICKED_UP = "METRIC_GOLD_COIN_PICKED_UP";
constexpr const char* METRIC_MANA_POTIONS_PICKED_UP = "METRIC_MANA_POTIONS_PICKED_UP";
// The level counts from 1, while def->levelIndex counts from 0: index 18 matches the entry for 19.
struct ChestLevel {
  std::int32_t level;
  const char* metric;
};
constexpr std::array<ChestLevel, 3> CHEST_LEVELS = {{{19, "METRIC_LEVEL_19_CHEST_COUNT"},
                                                     {20, "METRIC_LEVEL_20_CHEST_COUNT"},
                                                     {21, "METRIC_LEVEL_21_CHEST_COUNT"}}};

// The map's entry for key, or end.
template <class Map, class Key>
auto findIn(Map& map, const Key* key) {
  // A linear search that compares addresses and does not dereference the key, so it may be null or
  // point to an actor that is just going.
  return std::find_if(map.begin(), map.end(), [key](const auto& entry) { return entry.first == key; });
}
// The value for key, or an empty one.
template <class Map, class Key>
auto valueIn(const Map& map, const Key* key) -> typename Map::value_type::second_type {
  // Answers a copy. For a shared pointer this keeps the view alive even if its entry is erased
  // while the caller still works with it.
  const auto found = findIn(map, key);
  return found == map.end() ? typename Map::value_type::second_type{} : found->second;
}
// Takes the entry out and answers its value.
template <class Map, class Key>
auto takeFrom(Map& map, const Key* key) -> typename Map::value_type::second_type {
  const auto found = findIn(map, key);
  if (found == map.end()) return {};
  // The value is moved out before the erase destroys the entry. Callers dispose the view
  // afterwards, when the list no longer holds it, so a callback during the disposal cannot find it
  // again.
  auto value = std::move(found->second);
  map.erase(found);
  return value;
}

// Answers a reference into the actor's definition, or to a lasting empty string when there is
// none. Do not keep it beyond the life of the definition.
const std::string& subNameOf(const veltmark::actor::Actor& actor) {
  static const std::string none;
  return actor.get_def() ? actor.get_def()->subName : none;
}
const std::string& nameOf(const veltmark::actor::Actor& actor) {
  static const std::string none;
  return actor.get_def() ? actor.get_def()->name : none;
}
// Unlike the actor names this is a copy, so it stays valid when the property goes. A missing
// property or definition gives an empty name.
std::string propertyName(const veltmark::actor::Property* property) {
  return property && property->get_def() ? property->get_def()->name : std::string();
}

// An aligned map-object parameter equal to 1.
bool mapObjectFlag(const std::shared_ptr<veltmark::tdengine::map::MapObject>& mapObject,
                   std::string_view name) {
  // A missing map object or parameter counts as not set, and so does any value other than exactly
  // 1.
  if (!mapObject) return false;
  const std::shared_ptr<veltmark::core::parameter::Parameter> parameter = mapObject->getParameter(name);
  return parameter && parameter->get_value() == 1;
}

}  // namespace

// ---- The item block's entry ----------------------------------------------------------

bool MissionItemView::isGold() const { return m_view && m_view->isGold(); }
bool MissionItemView::isSkull() const { return m_view && m_view->isSkull(); }
void MissionItemView::pickUp() {
  if (m_view) m_view->pickUp();
}
// An entry without a view does nothing here, and neither do the other forwards, so the item list
// can be stepped without asking whether the view is there.
void MissionItemView::process(double dt) {
  if (m_view) m_view->process(dt);
}
bool MissionItemView::hitTest(double x, double y) { return m_view && m_view->hitTest(x, y); }

// ---- Shared helpers ------------------------------------------------------------------------

namespace {

// Null when there is no map view, no such layer or a layer that is no container. The pointer does
// not own the layer: use it at once and do not store it.
VltViewObjectContainer* layerOf(const MissionApp& app, const char* name) {
  if (!app.mapView) return nullptr;
  return dynamic_cast<VltViewObjectContainer*>(app.mapView->getLayer(name).get());
}

// Adds nothing when the picture or the layer is missing, so callers may pass the result of a
// builder unchecked.
void addTo(const MissionApp& app, const char* name, const MissionApp::ViewPtr& picture) {
  if (!picture) return;
  if (VltViewObjectContainer* layer = layerOf(app, name)) layer->addChild(picture);
}

// Expects a picture that is not null; callers check first.
void placeAt(const MissionApp::ViewPtr& picture, double x, double y) {
  picture->set_x(x);
  picture->set_y(y);
}

// Pixels per map tile. Actors count in tiles and their height z is taken off y, because up is the
// smaller y: an actor at x 3, y 5, z 1 is drawn at (3 * side, 4 * side).
double side() { return MapView::MAP_TILE_SIDE; }

// A step longer than this is no flight but the shot's first placing.
constexpr double TRAIL_MAX_TILES = 4;

// The streak a shot leaves over the step it has just flown, from (fromX,
// fromY) to where its view stands now, laid under the shot and turned along
// the way it went (its climb and fall included); it fades out by itself, so
// that the last few steps read as one trail. Each streak spans at least its
// own length and is stretched over a longer step.
void addShotTrail(const MissionApp& app, const veltmark::tdengine::Projectile& projectile,
                  VltViewObject& shot, double fromX, double fromY) {
  const double dx = shot.get_x() - fromX, dy = shot.get_y() - fromY;
  const double step = std::hypot(dx, dy);
  // A shot that stood still leaves no streak. The upper limit catches the jump from the view's
  // starting place to the gun, which would otherwise draw a streak across the map.
  if (step <= 0 || step > TRAIL_MAX_TILES * side() || !app.def) return;
  const MissionApp::ViewPtr trail =
      TopDownActorViewBuilder::createProjectileTrailGfx(&projectile, *app.def->visualManager);
  if (!trail) return;
  VltViewObjectContainer* layer = layerOf(app, PROJECTILES);
  if (layer == nullptr) return;
  const double length = trail->get_width();
  // Stretches but does not shrink: a streak 20 long over a step of 30 gets scale 1.5, while over a
  // step of 10 it keeps its 20 and reaches back past the start.
  if (length > 0 && step > length) trail->set_scaleX(step / length);
  // Taken from the drawn step, so a shot moving right gives 0 and one moving straight down the
  // picture gives pi/2.
  trail->set_rotation(std::atan2(dy, dx));
  placeAt(trail, shot.get_x(), shot.get_y());
  // Inserting at the shot's own index pushes the shot one place up and leaves the streak right
  // below it. The index is negative when the shot is not on this layer, as with the water-top
  // projectiles, and then the streak goes on top.
  const int under = layer->getChildIndex(&shot);
  if (under >= 0)
    layer->addChildAt(trail, under);
  else
    layer->addChild(trail);
}

}  // namespace

// An empty pointer when the unit is null or has no view.
std::shared_ptr<actorview::UnitView> MissionApp::unitViewOf(const Unit* unit) const {
  return valueIn(unitsViews, unit);
}

std::shared_ptr<actorview::IGunView> MissionApp::gunViewOf(const Gun* gun) const {
  return valueIn(m_gunViews, gun);
}

// Chooses the block by the name in the actor's definition, not by its C++ type. Guns and
// projectiles come under several slot names, so they are matched against a list. An actor without
// a definition has an empty name and fits no branch.
void MissionApp::onActorDisposed(TopDownActor* actor) {
  if (actor == nullptr) return;
  const std::string& name = nameOf(*actor);
  if (name == ids::ACTOR_TYPE_ID::Building) {
    removeBuildingView(actor);
  } else if (oneOf(GUN_NAMES, name)) {
    // Acts on stand-alone guns alone; the view of a held gun goes through
    // onChildRemovedFromGunHolder.
    removeGunView(actor);
  } else if (name == ids::ACTOR_TYPE_ID::Item) {
    removeItemView(actor);
  } else if (name == ids::ACTOR_TYPE_ID::Obstacle) {
    removeWallView(actor);
  } else if (oneOf(PROJECTILE_NAMES, name)) {
    removeProjectileView(actor);
  } else if (name == ids::ACTOR_TYPE_ID::Tower) {
    removeTowerView(actor);
  }
  // Unit views leave by themselves (onUnitViewDisposed).
}

// ---- Units ------------------------------------------------------------------------------------

void MissionApp::createUnitBlock() {
  // Needs the mission to be set. The live flag goes up before the slot is connected, because
  // onEnemyCreated ignores units while it is down.
  unitsViews.clear();
  m_liveBlocks.units = true;
  mission->signalEnemyCreated.addSlot(this, &MissionApp::onEnemyCreated);
}

// Makes the view, spreads its parts over the layers and connects the unit's sounds. A unit for
// which no view could be made is still counted in the statistics and still connected.
void MissionApp::onEnemyCreated(Unit* unit) {
  if (!m_liveBlocks.units || unit == nullptr || !def) return;
  // The view builder wants shared ownership, while the signal brings a bare pointer.
  const std::shared_ptr<Unit> shared = sharedAs<Unit>(unit);
  std::shared_ptr<actorview::UnitView> view;
  if (shared) view = TopDownActorViewBuilder::createUnitView(shared, def->visualManager);
  if (view) {
    view->signalHit.addSlot(this, &MissionApp::onUnitHit);
    view->signalDisposed.addSlot(this, &MissionApp::onUnitViewDisposed);
    view->signalSingleGfxCreated.addSlot(this, &MissionApp::onGfxCreated);
    // The parts hang on separate layers and not inside the unit's picture: the body among the
    // objects, bars and gem holder with the messages, the shadow with the shadows. Bars may be
    // missing, hence the checks.
    addTo(*this, OBJECTS, view->get_image());
    if (view->get_hpBar()) addTo(*this, MESSAGE, view->get_hpBar()->get_image());
    if (view->get_shieldBar()) addTo(*this, MESSAGE, view->get_shieldBar()->get_image());
    addTo(*this, MESSAGE, view->get_gemHolder());
    addTo(*this, SHADOWS, view->get_shadow());
    unitsViews.emplace_back(unit, view);
  }
  // Counted by the type the mission works out for the unit, not by its definition name.
  if (const std::shared_ptr<MissionStats>& stats = mission->get_missionStats()) {
    stats->addEnemy(mission->determineUnitType(*unit));
  }
  unit->signalPropertyAdded.addSlot(this, &MissionApp::onEnemyPropertyAdded);
  unit->signalPropertyTriggered.addSlot(this, &MissionApp::onEnemyPropertyTriggered);
  unit->signalPropertyRemoved.addSlot(this, &MissionApp::onEnemyPropertyRemoved);
  unit->signalTransformed.addSlot(this, &MissionApp::onEnemyTransformed);
  unit->signalStateStarted.addSlot(this, &MissionApp::onStateStarted);
  // Comes last because holderViewOf looks the unit up in unitsViews: guns the unit already carries
  // can be attached only once its view is listed there.
  onGunHolderCreated(unit);
}

// The sound depends on whether the unit is in the air at the moment of the hit.
void MissionApp::onUnitHit(actorview::UnitView* view) {
  Unit* unit = view ? view->get_unit() : nullptr;
  if (unit) media::SoundConst::playUnitHit(subNameOf(*unit), unit->get_inAir());
}

// Searches by view, not by unit, as the view is what the signal hands over. The erase drops this
// list's share, while processUnitBlock and disposeUnitBlock hold their own copies during their
// loops.
void MissionApp::onUnitViewDisposed(veltmark::core::VltDisposableObject* object) {
  auto* view = dynamic_cast<actorview::UnitView*>(object);
  if (view == nullptr) return;
  const auto found = std::find_if(unitsViews.begin(), unitsViews.end(),
                                  [view](const auto& entry) { return entry.second.get() == view; });
  if (found != unitsViews.end()) unitsViews.erase(found);
}

void MissionApp::onGfxCreated(ViewPtr gfx) { addTo(*this, OBJECTS, gfx); }

void MissionApp::onEnemyPropertyAdded(Actor* actor, Property* property) {
  if (actor == nullptr) return;
  const auto* unit = dynamic_cast<const Unit*>(actor);
  // Left without a value when the property has no definition, which the sound code can tell apart
  // from an empty name.
  std::optional<std::string> name;
  if (property && property->get_def()) name = property->get_def()->name;
  // A transformed unit may carry another subName than its original one, so both are passed on.
  // Without a definition both are empty.
  const std::string& original = actor->get_def() ? actor->get_def()->originalSubName : subNameOf(*actor);
  media::SoundConst::playUnitPropAdded(name, subNameOf(*actor), original, unit && unit->get_inAir());
}

void MissionApp::onEnemyPropertyTriggered(Actor* /*actor*/, Property* property) {
  media::SoundConst::playUnitPropTriggered(propertyName(property));
}

// With no actor the original name is empty and the call is still made, so the sound can go by the
// property alone.
void MissionApp::onEnemyPropertyRemoved(Actor* actor, Property* property) {
  const std::string original = actor && actor->get_def() ? actor->get_def()->originalSubName : std::string();
  media::SoundConst::playUnitPropRemoved(propertyName(property), original);
}

void MissionApp::onEnemyTransformed(Actor* actor) {
  if (actor) media::SoundConst::playUnitTransformed(subNameOf(*actor));
}

// Two states have a sound: "flying" plays the take-off and "walking" the landing. Other states
// pass silently.
void MissionApp::onStateStarted(Unit* unit, std::string state) {
  if (unit == nullptr) return;
  if (state == "flying") {
    media::SoundConst::playUnitFlyingUp(subNameOf(*unit));
  } else if (state == "walking") {
    media::SoundConst::playUnitLanding(subNameOf(*unit));
  }
}

void MissionApp::processUnitBlock(double dt) {
  if (!m_liveBlocks.units) return;
  // A view that dies in its step leaves the map meanwhile.
  const auto views = unitsViews;
  for (const auto& [unit, view] : views) {
    // The snapshot may still list a view that an earlier one's step has disposed, so the state is
    // asked again here.
    if (!view || view->get_disposed()) continue;
    view->process(dt);
    // The step itself may dispose the view, and a disposed view must not be moved any more.
    if (!view->get_disposed()) view->synchronizePosition();
  }
}

void MissionApp::disposeUnitBlock() {
  if (!m_liveBlocks.units) return;
  // Disposing a view calls onUnitViewDisposed, which erases from unitsViews, so the loop has to
  // run over a copy.
  const auto views = unitsViews;
  for (const auto& [unit, view] : views) {
    // The actor is held while it is disposed.
    const std::shared_ptr<Unit> actor = sharedAs<Unit>(unit);
    // The view goes before its actor, while the unit it shows still exists.
    if (view) view->dispose();
    if (actor) actor->dispose();
  }
  unitsViews.clear();
  // With the flag down a second call returns at once, and units announced later are ignored.
  m_liveBlocks.units = false;
}

// ---- Gems ---------------------------------------------------------------------------------------

void MissionApp::createGemBlock() {
  m_gemViews.clear();
  // The block counts as live even without a map, in which case no gem signal is connected and the
  // list stays empty.
  m_liveBlocks.gems = true;
  const std::shared_ptr<veltmark::tdengine::map::TDMap>& map = mission->get_map();
  if (!map) return;
  map->signalGemAdded.addSlot(this, &MissionApp::onGemAdded);
  map->signalGemRemoved.addSlot(this, &MissionApp::onGemRemoved);
  map->signalMapObjectRemoved.addSlot(this, &MissionApp::onMapObjectRemoved);
}

// The gem's number is appended to the picture name, so gem 3 uses the name ending in "3". A gem
// already touched gets the still dropped picture, an untouched one the animation. The position is
// left to processGemBlock.
void MissionApp::onGemAdded(std::shared_ptr<GemObject> gem) {
  if (!m_liveBlocks.gems || !gem || !def) return;
  const std::string number = std::to_string(gem->number);
  ViewPtr picture = gem->touched
                        ? def->visualManager->createBitmap(ids::IMG_ID::GEM_DROPPED_NAME_X + number)
                        : def->visualManager->createAnimation(ids::IMG_ID::GEM_NAME_X + number, false);
  if (!picture) return;
  addTo(*this, GEMS, picture);
  m_gemViews.emplace_back(gem.get(), picture);
}

void MissionApp::onGemRemoved(std::shared_ptr<GemObject> gem) {
  if (!m_liveBlocks.gems || !gem) return;
  // The entry leaves the list before the picture is disposed. A gem that had no picture gives an
  // empty pointer and nothing happens.
  if (const ViewPtr picture = takeFrom(m_gemViews, gem.get())) picture->dispose();
}

// Copies position alone, from tiles to pixels, with the gem's height z lifting it up the picture.
// Moving pictures does not change the list, so no snapshot is taken here.
void MissionApp::processGemBlock(double /*dt*/) {
  if (!m_liveBlocks.gems) return;
  for (const auto& [gem, picture] : m_gemViews) {
    if (picture) placeAt(picture, side() * gem->x, side() * (gem->y - gem->get_z()));
  }
}

void MissionApp::disposeGemBlock() {
  if (!m_liveBlocks.gems) return;
  // Gems are not disposed here, just their pictures, unlike the actors of the unit, tower and
  // building blocks.
  const auto views = m_gemViews;
  for (const auto& [gem, picture] : views) {
    if (picture) picture->dispose();
  }
  m_gemViews.clear();
  m_liveBlocks.gems = false;
}

// Plays the felling effect for a removed forest plot. mapObject->def is the object's own
// definition, while the bare def belongs to the controller and supplies the pictures.
void MissionApp::onMapObjectRemoved(std::shared_ptr<MapObject> mapObject) {
  if (!mapObject || !mapObject->def || mapObject->def->id != FOREST_PLOT || !def) return;
  const ViewPtr effect = def->visualManager->createAnimation(ids::IMG_ID::GfxCutOutTree, true);
  if (!effect) return;
  const int t = MapView::MAP_TILE_SIDE;
  // The effect stands on the lower right corner of the object's first tile: col 4 and row 2 give
  // (5 * t, 3 * t).
  placeAt(effect, (mapObject->col + 1) * t, (mapObject->row + 1) * t);
  addTo(*this, BLASTS, effect);
  media::SoundConst::playSoundID(SOUND_CUT_OUT_TREE);
}

// ---- Towers -------------------------------------------------------------------------------------

void MissionApp::createTowerBlock() {
  // Towers need two signals: one makes the view, the other puts it on the map.
  mission->signalTowerCreated.addSlot(this, &MissionApp::onTowerCreated);
  mission->signalTowerPlacedOnMap.addSlot(this, &MissionApp::onTowerPlacedOnMap);
  m_towerViews.clear();
  m_liveBlocks.towers = true;
}

// The view is made and listed here but not shown; onTowerPlacedOnMap adds it to the layers. The
// signals are connected even when no view could be made.
void MissionApp::onTowerCreated(Tower* tower) {
  if (!m_liveBlocks.towers || tower == nullptr || !def) return;
  const std::shared_ptr<Tower> shared = sharedAs<Tower>(tower);
  if (shared) {
    if (std::shared_ptr<actorview::TowerView> view =
            TopDownActorViewBuilder::createTowerView(shared, def->visualManager)) {
      m_towerViews.emplace_back(tower, std::move(view));
    }
  }
  tower->signalPropertyAdded.addSlot(this, &MissionApp::onTowerPropertyAdded);
  // Runs after the view is listed, so that holderViewOf can find it for guns the tower already
  // holds.
  onGunHolderCreated(tower);
}

void MissionApp::onTowerPlacedOnMap(Tower* tower) {
  if (!m_liveBlocks.towers) return;
  const std::shared_ptr<actorview::TowerView> view = valueIn(m_towerViews, tower);
  // A tower without a view also raises no signalCreateTower.
  if (!view) return;
  VltViewObjectContainer* objects = layerOf(*this, OBJECTS);
  VltViewObjectContainer* icons = layerOf(*this, TOP_ICONS);
  // The view spreads over both layers, so it is added to both or to none.
  if (objects && icons) {
    view->addToViewContainer(*objects, *icons);
    // The new icon changes the stacking, so the whole icon layer is sorted again. A pair with a
    // null child compares as equal.
    icons->sortChildren([this](const ViewPtr& a, const ViewPtr& b) { return (a && b) ? __sort(*a, *b) : 0; });
  }
  for (const RaceEffect& effect : raceBuildEffects()) {
    // The effect is placed at the image's own point, so this step has to follow the placing of the
    // view.
    if (effect.race == tower->get_race() && view->get_image()) {
      createAnimationEffect(*effect.art, view->get_image()->get_x(), view->get_image()->get_y());
    }
  }
  // The second argument counts the tower views in the list, this one included, and so also towers
  // that are created but not placed yet.
  signalCreateTower.dispatch(tower, static_cast<std::int32_t>(m_towerViews.size()));
}

void MissionApp::onTowerPropertyAdded(Actor* /*actor*/, Property* property) {
  media::SoundConst::playTowerPropAdded(propertyName(property));
}

void MissionApp::processTowerBlock(double dt) {
  if (!m_liveBlocks.towers) return;
  // Works on a copy, because a tower view removed during a step would otherwise break the loop.
  const auto views = m_towerViews;
  for (const auto& [tower, view] : views) {
    if (!view) continue;
    view->process(dt);
    // Asked again after each view's step, because the calls below need the mission; if it has
    // gone, the remaining views are left unstepped.
    if (!mission) return;
    view->processLevelUpBlock(mission->checkTowerHasUpgrade(*tower), mission->checkTowerCanUpgrade(*tower));
  }
}

void MissionApp::disposeTowerBlock() {
  // Stands before the live check, so listeners are let go even when the tower block is not live.
  signalCreateTower.dispose();
  if (!m_liveBlocks.towers) return;
  const auto views = m_towerViews;
  for (const auto& [tower, view] : views) {
    // Takes a share of the tower first, so that it survives the disposal of its view and can be
    // disposed itself.
    const std::shared_ptr<Tower> actor = sharedAs<Tower>(tower);
    if (view) view->dispose();
    if (actor) actor->dispose();
  }
  m_towerViews.clear();
  m_liveBlocks.towers = false;
}

// An actor that is no tower casts to null, which matches no entry, so nothing is disposed.
void MissionApp::removeTowerView(Actor* actor) {
  if (!m_liveBlocks.towers) return;
  if (const auto view = takeFrom(m_towerViews, dynamic_cast<Tower*>(actor))) view->dispose();
}

// ---- Guns ----------------------------------------------------------------------------------------

void MissionApp::createGunBlock() {
  // No signal is connected here. Gun views are listed by onGunCreated, and holders report their
  // guns through onGunHolderCreated.
  m_gunViews.clear();
  m_liveBlocks.guns = true;
}

// Attaches the guns the holder has by now and then listens for later ones. Called for units and
// towers once their view is listed.
void MissionApp::onGunHolderCreated(Actor* holder) {
  if (holder == nullptr) return;
  // A copy of the child list, so the loop does not depend on the holder's own list staying
  // unchanged. Children that are no guns are sorted out in __modyfyGunActorInGunHolder.
  const Actor::Children children = holder->get_children();
  for (const auto& child : children) __modyfyGunActorInGunHolder(child.get(), true);
  holder->signalChildAdded.addSlot(this, &MissionApp::onChildAddedToGunHolder);
  holder->signalChildRemoved.addSlot(this, &MissionApp::onChildRemovedFromGunHolder);
}

void MissionApp::onChildAddedToGunHolder(Actor* child) { __modyfyGunActorInGunHolder(child, true); }

void MissionApp::onChildRemovedFromGunHolder(Actor* child) { __modyfyGunActorInGunHolder(child, false); }

namespace {

// The view that holds the gun's picture: its tower's or unit's, or null.
actorview::GunHolderView* holderViewOf(const MissionApp& app, const veltmark::tdengine::Gun& gun) {
  // A gun without a parent stands alone and has no holder view. The pointer answered does not own
  // the view, whose entry in the list keeps it alive, so it must not be kept past a removal.
  const std::shared_ptr<veltmark::actor::Actor> holder = gun.get_parent();
  if (!holder) return nullptr;
  const std::string& name = nameOf(*holder);
  if (name == ids::ACTOR_TYPE_ID::Tower)
    return valueIn(app.m_towerViews, dynamic_cast<const MissionApp::Tower*>(holder.get())).get();
  if (name == ids::ACTOR_TYPE_ID::Unit)
    return valueIn(app.unitsViews, dynamic_cast<const MissionApp::Unit*>(holder.get())).get();
  return nullptr;
}

}  // namespace

// Links or unlinks the gun's picture and its holder's view. When the gun is added before either
// view is listed, the holder is skipped or gets a null gun view, which is why views have to be
// listed first.
void MissionApp::__modyfyGunActorInGunHolder(Actor* actor, bool added) {
  if (!m_liveBlocks.guns) return;
  auto* gun = dynamic_cast<Gun*>(actor);
  if (gun == nullptr) return;
  // This share keeps the view alive after takeFrom has dropped the list's own, up to the dispose
  // call at the end.
  const std::shared_ptr<actorview::IGunView> gunView = valueIn(m_gunViews, gun);
  if (actorview::GunHolderView* holderView = holderViewOf(*this, *gun)) {
    if (added) {
      holderView->addGunView(gun, gunView.get());
    } else {
      // Detached before the disposal, so the holder view does not keep a picture that is gone.
      holderView->removeGunView(gun, gunView.get());
    }
  }
  if (!added) {
    // Nothing else would ever dispose the view of a gun that left its holder.
    takeFrom(m_gunViews, gun);
    if (gunView) gunView->dispose();
  }
}

// Lists the gun's view and connects its sounds. The picture of a stand-alone gun goes on its layer
// here, while that of a held gun waits for __modyfyGunActorInGunHolder.
void MissionApp::onGunCreated(Gun* gun) {
  if (gun == nullptr || !m_liveBlocks.guns || !def) return;
  const std::shared_ptr<Gun> shared = sharedAs<Gun>(gun);
  if (shared) {
    if (std::shared_ptr<actorview::IGunView> view =
            TopDownActorViewBuilder::createGunView(shared, def->visualManager)) {
      m_gunViews.emplace_back(gun, view);
      if (const char* layer = standAloneLayer(subNameOf(*gun))) addTo(*this, layer, view->get_image());
    }
  }
  // A charge gun has its own launch signal besides the shot signal below, so both are connected
  // for it.
  if (auto* charge = dynamic_cast<veltmark::tdengine::ChargeGun*>(gun); charge) {
    charge->signalChargeLaunched.addSlot(this, &MissionApp::onChargeGunProjectileLaunched);
  }
  // Connected even when the gun has no view, so its shots are still seen and heard.
  gun->signalShotStarted.addSlot(this, &MissionApp::onGunStartFire);
}

void MissionApp::onGunStartFire(Gun* gun) {
  if (gun == nullptr || !def) return;
  if (const ViewPtr effect = TopDownActorViewBuilder::createGunFireView(gun, *def->visualManager)) {
    // Uses the gun's global point, since a held gun belongs to a holder and the effect lies on a
    // map layer, not in the holder's picture.
    placeAt(effect, side() * gun->xGlobal, side() * (gun->yGlobal - gun->zGlobal));
    addTo(*this, PROJECTILES, effect);
  }
  // Played whether or not the gun has a fire picture.
  media::SoundConst::playGunFire(subNameOf(*gun));
}

void MissionApp::onChargeGunProjectileLaunched(Projectile* projectile) {
  if (projectile == nullptr) return;
  media::SoundConst::playProjectileLaunched(subNameOf(*projectile));
  // The projectile itself is passed along with its name, unlike the launch sound, which needs the
  // name alone.
  media::SoundConst::playProjectileCycle(subNameOf(*projectile), *projectile);
}

void MissionApp::processGunBlock(double dt) {
  if (!m_liveBlocks.guns) return;
  const auto views = m_gunViews;
  for (const auto& [gun, view] : views) {
    if (!view) continue;
    view->process(dt);
    // Must follow the step and come before the correction below, which starts from the map point
    // that this call writes.
    view->synchronizeView(gun);
    // The gun view places its picture at the gun's map point; a held gun's
    // picture lives inside its holder's picture, which already stands at the
    // holder's point, so it is moved back by where that holder stands.
    const actorview::GunHolderView* holderView = holderViewOf(*this, *gun);
    const ViewPtr& picture = view->get_image();
    // A stand-alone gun has no holder view and keeps its map point.
    if (holderView == nullptr || !picture || !holderView->get_image()) continue;
    double dx = holderView->get_image()->get_x();
    double dy = holderView->get_image()->get_y();
    // The picture may sit in an inner holder with an offset of its own, which is taken off as
    // well.
    if (const auto& holder = holderView->get_gunHolder()) {
      dx += holder->get_x();
      dy += holder->get_y();
    }
    // With the gun at (300, 200), the holder's image at (280, 210) and the inner holder at (5,
    // -30), dx is 285 and dy 180, so the picture goes to (15, 20) inside its holder.
    placeAt(picture, picture->get_x() - dx, picture->get_y() - dy);
  }
}

void MissionApp::disposeGunBlock() {
  if (!m_liveBlocks.guns) return;
  // Loops over a copy, since disposing a gun or its view can lead back into the removal methods,
  // which erase from m_gunViews.
  const auto views = m_gunViews;
  for (const auto& [gun, view] : views) {
    const std::shared_ptr<Gun> actor = sharedAs<Gun>(gun);
    if (view) view->dispose();
    if (actor) actor->dispose();
  }
  m_gunViews.clear();
  m_liveBlocks.guns = false;
}

void MissionApp::removeGunView(Actor* actor) {
  // A held gun is left alone here, because its view must first be detached from the holder. The
  // null check comes first because subNameOf dereferences the actor.
  if (!m_liveBlocks.guns || actor == nullptr || standAloneLayer(subNameOf(*actor)) == nullptr) return;
  if (const auto view = takeFrom(m_gunViews, dynamic_cast<Gun*>(actor))) view->dispose();
}

// ---- Projectiles ----------------------------------------------------------------------------------

void MissionApp::createProjectileBlock() {
  projectilesViews.clear();
  // Cleared together with the views, since both lists are keyed by the same projectiles.
  persistProjWidths.clear();
  m_liveBlocks.projectiles = true;
  mission->signalProjectileCreated.addSlot(this, &MissionApp::onProjectileCreated);
}

// Puts the picture on its layer and connects launch and hit. The signals and sounds follow even
// when the projectile has no picture. Its position is set in processProjectileBlock.
void MissionApp::onProjectileCreated(Projectile* projectile) {
  if (!m_liveBlocks.projectiles || projectile == nullptr || !def) return;
  const std::string& subName = subNameOf(*projectile);
  if (const ViewPtr view = TopDownActorViewBuilder::createProjectileView(projectile, *def->visualManager)) {
    addTo(*this, onWaterTop(subName) ? WATER_TOP : PROJECTILES, view);
    projectilesViews.emplace_back(projectile, view);
    // Being listed here is what marks a projectile as a beam later on. The width is read before
    // any stretching, because each step divides by it.
    if (isBeam(*projectile, subName)) persistProjWidths.emplace_back(projectile, view->get_width());
  }
  projectile->signalLaunched.addSlot(this, &MissionApp::onProjectileLaunched);
  projectile->signalHit.addSlot(this, &MissionApp::onProjectileHit);
  media::SoundConst::playProjectileCreated(subName);
  media::SoundConst::playProjectileCycle(subName, *projectile);
}

void MissionApp::onProjectileLaunched(Projectile* projectile) {
  if (projectile == nullptr) return;
  // The slot takes itself off, so the start effect is shown for the first launch alone.
  projectile->signalLaunched.removeSlot(this, &MissionApp::onProjectileLaunched);
  if (!def) return;
  if (const ViewPtr effect =
          TopDownActorViewBuilder::createProjectileStartGfx(projectile, *def->visualManager)) {
    // Tiles to pixels, with the height z lifting the effect up the picture to where the shot is
    // drawn.
    placeAt(effect, side() * projectile->x, side() * (projectile->y - projectile->z));
    addTo(*this, BLASTS, effect);
  }
}

void MissionApp::onProjectileHit(Projectile* projectile) {
  if (projectile == nullptr || !def) return;
  const double x = side() * projectile->x;
  const double y = side() * (projectile->y - projectile->z);
  veltmark::graphic::IVltViewManager& viewManager = *def->visualManager;
  // A hit can leave up to three pictures, on three layers. A builder that has none for this
  // projectile answers null, and the loop skips it.
  const std::array<std::pair<ViewPtr, const char*>, 3> effects = {{
      {TopDownActorViewBuilder::createBlastGfx(projectile, viewManager), BLASTS},
      {TopDownActorViewBuilder::createGroundBlastGfx(projectile, viewManager), GROUND},
      {TopDownActorViewBuilder::createWaterTopBlastGfx(projectile, viewManager), WATER_TOP},
  }};
  for (const auto& [effect, layer] : effects) {
    if (!effect) continue;
    placeAt(effect, x, y);
    addTo(*this, layer, effect);
  }
  // The hit sound does not depend on any of the pictures.
  media::SoundConst::playHit(subNameOf(*projectile));
}

void MissionApp::processProjectileBlock(double /*dt*/) {
  if (!m_liveBlocks.projectiles) return;
  const auto views = projectilesViews;
  for (const auto& [projectile, view] : views) {
    if (!view) continue;
    // Read before the view is moved, because the streak runs from this old place to the new one.
    const double fromX = view->get_x(), fromY = view->get_y();
    placeAt(view, side() * projectile->x, side() * (projectile->y - projectile->z));
    // Before the launch the shot may be carried about by its gun, and that movement should leave
    // no streak.
    if (projectile->get_launched()) addShotTrail(*this, *projectile, *view, fromX, fromY);
    const auto smoke = projectile->getParameter("smoke");
    // Comes after the placing, so the smoke starts at the shot's new point. One particle is added
    // per step.
    if (smoke && smoke->get_value() > 0) addSmokeParticle(view->get_x(), view->get_y());
    const std::string& subName = subNameOf(*projectile);
    if (!onWaterTop(subName)) {
      // Tilts the picture for climb and fall. At angle 0 a zAngle of 0.3 gives -0.3, at angle pi
      // it gives pi + 0.3, and at pi/2 the cosine is 0 and the picture is not tilted.
      view->set_rotation(projectile->get_angle() -
                         std::cos(projectile->get_angle()) * projectile->get_zAngle());
    }
    const auto width = findIn(persistProjWidths, projectile);
    // Not listed means no beam: the shot is done with its plain rotation.
    if (width == persistProjWidths.end()) continue;
    view->set_rotation(0);
    const auto& from = projectile->get_lastTargetChangedPos();
    // The vector runs from where the beam took its target to its head, both in pixels and with
    // their heights taken off y.
    const veltmark::math::Vector2D v(
        side() * projectile->x - side() * from.get_x(),
        side() * (projectile->y - projectile->z) - side() * (from.get_y() - from.get_z()));
    // A picture without width cannot be stretched.
    if (width->second > 0) view->set_scaleX(v.getLength() / width->second);
    // Replaces the flight angle set above: a beam points along the line from its start to its
    // head.
    view->set_rotation(v.getAngle());
  }
}

void MissionApp::disposeProjectileBlock() {
  if (!m_liveBlocks.projectiles) return;
  const auto views = projectilesViews;
  for (const auto& [projectile, view] : views) {
    // The projectiles themselves are not disposed here, just their views.
    if (view) view->dispose();
  }
  projectilesViews.clear();
  persistProjWidths.clear();
  m_liveBlocks.projectiles = false;
}

void MissionApp::removeProjectileView(Actor* actor) {
  if (!m_liveBlocks.projectiles) return;
  auto* projectile = dynamic_cast<Projectile*>(actor);
  if (const ViewPtr view = takeFrom(projectilesViews, projectile)) view->dispose();
  // The width has to go along with the view. A projectile made later at the same address would
  // otherwise be taken for this beam.
  takeFrom(persistProjWidths, projectile);
}

// ---- Buildings -------------------------------------------------------------------------------------

void MissionApp::createBuildingBlock() {
  m_buildingViews.clear();
  m_liveBlocks.buildings = true;
  // This connection also serves the walls, whose orientation is set in onActorAddedOnMap, so wall
  // pictures depend on the building block being created.
  mission->signalActorAddedOnMap.addSlot(this, &MissionApp::onActorAddedOnMap);
  mission->signalBuildingCreated.addSlot(this, &MissionApp::onBuildingCreated);
}

// Elevator and supply depot have view classes of their own; other buildings go through the
// builder. The view is added to both layers or to neither, as with towers, but at creation
// already.
void MissionApp::onBuildingCreated(Building* building) {
  if (!m_liveBlocks.buildings || building == nullptr || !def) return;
  const std::shared_ptr<Building> shared = sharedAs<Building>(building);
  std::shared_ptr<actorview::BuildingView> view;
  const std::string& subName = subNameOf(*building);
  if (!shared) {
    view = nullptr;
  } else if (subName == ids::ACTOR_SUBTYPE_ID::Elevator) {
    view = actorview::createView<actorview::ElevatorView>(def->visualManager, shared);
  } else if (subName == ids::ACTOR_SUBTYPE_ID::SupplyDepot) {
    view = actorview::createView<actorview::SupplyDepotView>(def->visualManager, shared);
  } else {
    view = TopDownActorViewBuilder::createBuildingView(shared, def->visualManager);
  }
  if (view) {
    VltViewObjectContainer* objects = layerOf(*this, OBJECTS);
    VltViewObjectContainer* icons = layerOf(*this, TOP_ICONS);
    if (objects && icons) view->addToViewContainer(*objects, *icons);
    // The pointer is moved into the list, so view is empty from here on.
    m_buildingViews.emplace_back(building, std::move(view));
  }
  // Connected even without a view, so the capture is still heard.
  building->signalSiezed.addSlot(this, &MissionApp::onBuildingSiezed);
}

void MissionApp::onBuildingSiezed(Building* building) {
  if (building) media::SoundConst::playBuildingSeized(subNameOf(*building));
}

// The flags are read from the actor's map object, so they are applied when the actor is put on the
// map and not when its view is made. The view must already be listed by then; otherwise the flag
// has no effect.
void MissionApp::onActorAddedOnMap(TopDownActor* actor) {
  if (actor == nullptr || !mission) return;
  const std::string& name = nameOf(*actor);
  if (name == ids::ACTOR_TYPE_ID::Building) {
    if (!m_liveBlocks.buildings) return;
    const auto view = valueIn(m_buildingViews, dynamic_cast<Building*>(actor));
    if (view && mapObjectFlag(mission->getMapObjectByActor(actor), "flipImage")) view->flipImages();
  } else if (name == ids::ACTOR_TYPE_ID::Obstacle) {
    if (!m_liveBlocks.walls || !def) return;
    const auto view = valueIn(wallViews, dynamic_cast<Obstacle*>(actor));
    if (view && mapObjectFlag(mission->getMapObjectByActor(actor), "orientationVert")) {
      // Builds the wall's picture anew for the vertical orientation; without the flag the one from
      // onWallCreated stays.
      view->createView(def->visualManager, true);
    }
  }
}

void MissionApp::processBuildingBlock(double dt) {
  if (!m_liveBlocks.buildings) return;
  const auto views = m_buildingViews;
  for (const auto& [building, view] : views) {
    if (!view) continue;
    view->synchronizePosition();
    view->process(dt);
    // The mission may have ended during the view's step, and the capture check below needs it.
    if (!mission) return;
    // Refreshed in each step, as both the right to capture and the price can change while the
    // mission runs.
    view->updateHP(mission->checkBuildingCanCapture(*building), building->get_seizeResource());
  }
}

void MissionApp::disposeBuildingBlock() {
  if (!m_liveBlocks.buildings) return;
  const auto views = m_buildingViews;
  for (const auto& [building, view] : views) {
    // The share is taken before the view goes, so the building can still be disposed after it.
    const std::shared_ptr<Building> actor = sharedAs<Building>(building);
    if (view) view->dispose();
    if (actor) actor->dispose();
  }
  m_buildingViews.clear();
  m_liveBlocks.buildings = false;
}

void MissionApp::removeBuildingView(Actor* actor) {
  if (!m_liveBlocks.buildings) return;
  // The entry is out of the list before the view is disposed; an actor that is no building finds
  // nothing.
  if (const auto view = takeFrom(m_buildingViews, dynamic_cast<Building*>(actor))) view->dispose();
}

// ---- Walls -------------------------------------------------------------------------------------------

void MissionApp::createWallBlock() {
  wallViews.clear();
  m_liveBlocks.walls = true;
  // Covers the creation of walls. Their placing on the map arrives through the slot that
  // createBuildingBlock connects.
  mission->signalWallCreated.addSlot(this, &MissionApp::onWallCreated);
}

// Starts with the view's default picture, which onActorAddedOnMap may replace for a vertical wall.
void MissionApp::onWallCreated(Obstacle* wall) {
  if (!m_liveBlocks.walls || wall == nullptr || !def) return;
  const std::shared_ptr<Obstacle> shared = sharedAs<Obstacle>(wall);
  if (!shared) return;
  const auto view = actorview::createView<actorview::ObstacleView>(def->visualManager, shared);
  addTo(*this, OBJECTS, view->get_image());
  wallViews.emplace_back(wall, view);
}

void MissionApp::processWallBlock(double dt) {
  if (!m_liveBlocks.walls) return;
  // The copy keeps a wall view alive if its wall is removed while the views are being stepped.
  const auto views = wallViews;
  for (const auto& [wall, view] : views) {
    if (view) view->process(dt);
  }
}

void MissionApp::disposeWallBlock() {
  if (!m_liveBlocks.walls) return;
  const auto views = wallViews;
  for (const auto& [wall, view] : views) {
    const std::shared_ptr<Obstacle> actor = sharedAs<Obstacle>(wall);
    // Goes straight to disposal: showWallEffect is for a wall that falls during the mission and is
    // not called when the block ends.
    if (view) view->dispose();
    if (actor) actor->dispose();
  }
  wallViews.clear();
  m_liveBlocks.walls = false;
}

void MissionApp::removeWallView(Actor* actor) {
  if (!m_liveBlocks.walls) return;
  auto* wall = dynamic_cast<Obstacle*>(actor);
  const auto found = findIn(wallViews, wall);
  if (found == wallViews.end()) return;
  // takeFrom's answer is dropped below, so this copy is what keeps the view alive for its
  // disposal.
  const std::shared_ptr<actorview::ObstacleView> view = found->second;
  // Must run before the disposal, while the view can still show it.
  if (view) view->showWallEffect();
  takeFrom(wallViews, wall);
  if (view) view->dispose();
}

// ---- Items ---------------------------------------------------------------------------------------------

void MissionApp::createItemBlock() {
  itemsViews.clear();
  m_liveBlocks.items = true;
  mission->signalItemCreated.addSlot(this, &MissionApp::onItemCreated);
}

// Lists the view wrapped in a MissionItemView and connects the item's signals. Without shared
// ownership of the item no view can be made, and then nothing is connected either.
void MissionApp::onItemCreated(Item* item) {
  if (!m_liveBlocks.items || item == nullptr || !def) return;
  const std::shared_ptr<Item> shared = sharedAs<Item>(item);
  if (!shared) return;
  const auto view = actorview::createView<actorview::ItemView>(def->visualManager, shared);
  // The self-disposal signal gets two slots: this one shows the breaking picture, and
  // onItemSelfDestroyed below plays the sound.
  item->signalSelfDisposed.addSlot(this, &MissionApp::onItemSelfDisposed);
  addTo(*this, OBJECTS, view->get_image());
  itemsViews.emplace_back(item, std::make_shared<MissionItemView>(view));
  media::SoundConst::playItemCreated(subNameOf(*item));
  item->signalActivated.addSlot(this, &MissionApp::onItemActivated);
  item->signalSelfDisposed.addSlot(this, &MissionApp::onItemSelfDestroyed);
  view->signalItemPickedUp.addSlot(this, &MissionApp::onPickedUpItem);
  // Last, when the view is on its layer and the signals are connected, so nothing the drop sets
  // off is missed.
  view->createDrop(item);
}

void MissionApp::onItemActivated(Item* item) {
  if (item == nullptr || !def) return;
  const double x = side() * item->x;
  const double y = side() * (item->y - item->z);
  // The builder may answer several pictures for one item, all laid at the same point; null ones
  // are skipped.
  for (const ViewPtr& effect : TopDownActorViewBuilder::createItemGfxs(item, *def->visualManager)) {
    if (!effect) continue;
    placeAt(effect, x, y);
    addTo(*this, BLASTS, effect);
  }
  if (const ViewPtr ground = TopDownActorViewBuilder::createGroundItemGfx(item)) {
    placeAt(ground, x, y);
    addTo(*this, GROUND, ground);
  }
  media::SoundConst::playItemPickedUp(subNameOf(*item));
}

// Counts the pick-up in the badge metrics and then activates the item. The effect picture is shown
// even when the view has no item any more.
void MissionApp::onPickedUpItem(actorview::ItemView* view, ViewPtr effect) {
  if (view == nullptr) return;
  addTo(*this, OBJECTS, effect);
  Item* item = view->getItem();
  if (item == nullptr) return;
  const std::shared_ptr<badges::Badges> badges = def ? def->badges : nullptr;
  const auto raise = [&badges](const char* metricName, double amount) {
    // Without badges, or for a metric they do not know, the pick-up goes uncounted but still takes
    // effect.
    if (!badges) return;
    if (const auto metric = badges->getMetric(metricName)) metric->set_value(metric->get_value() + amount);
  };
  const std::string& subName = subNameOf(*item);
  if (subName == ids::ACTOR_SUBTYPE_ID::GoldCoin) {
    const auto gold = item->getParameter("resourceGeneration");
    // A coin worth 25 raises the gold metric by 25 and the coin metric by 1. A coin without the
    // parameter adds 0 gold but still counts as a coin.
    raise(METRIC_GOLD_PICKED_UP, gold ? gold->get_value() : 0);
    raise(METRIC_GOLD_COIN_PICKED_UP, 1);
  } else if (subName == ids::ACTOR_SUBTYPE_ID::ManaPotion) {
    raise(METRIC_MANA_POTIONS_PICKED_UP, 1);
  } else if (subName == ids::ACTOR_SUBTYPE_ID::TreasureChest && def) {
    for (const ChestLevel& chest : CHEST_LEVELS) {
      // At levelIndex 18 the entry for level 19 is raised; a chest on a level outside the table is
      // not counted.
      if (chest.level == def->levelIndex + 1) raise(chest.metric, 1);
    }
  }
  // Activation may dispose the item and its view: keep the item meanwhile.
  const std::shared_ptr<Item> held = sharedAs<Item>(item);
  // Comes after the counting, which still reads the item's name and parameters.
  item->activate();
}

// Shows the breaking picture for an item in the table. The signal hands over a plain Actor, so it
// is cast back first, and the place is the item's global point with its height taken off.
void MissionApp::onItemSelfDisposed(Actor* actor) {
  auto* item = dynamic_cast<Item*>(actor);
  if (item == nullptr || !def) return;
  for (const ItemBreak& effect : itemBreakEffects()) {
    if (effect.subName != subNameOf(*item)) continue;
    if (const ViewPtr picture = def->visualManager->createAnimation(*effect.art, true)) {
      placeAt(picture, side() * item->xGlobal, side() * (item->yGlobal - item->zGlobal));
      addTo(*this, effect.layer, picture);
    }
  }
}

void MissionApp::onItemSelfDestroyed(Actor* item) {
  if (item) media::SoundConst::playItemSelfDestroyed(subNameOf(*item));
}

void MissionApp::processItemBlock(double dt) {
  if (!m_liveBlocks.items) return;
  // Views that leave their map meanwhile are still stepped from the snapshot.
  const auto views = itemsViews;
  for (const auto& [item, view] : views) {
    if (view) view->process(dt);
  }
}

void MissionApp::disposeItemBlock() {
  if (!m_liveBlocks.items) return;
  const auto views = itemsViews;
  for (const auto& [item, view] : views) {
    const std::shared_ptr<Item> actor = sharedAs<Item>(item);
    // The list holds its entries under a more general type, so the cast is needed to reach the
    // ItemView, which is what has to be disposed.
    if (const auto* entry = dynamic_cast<const MissionItemView*>(view.get()); entry && entry->get_view()) {
      entry->get_view()->dispose();
    }
    if (actor) actor->dispose();
  }
  itemsViews.clear();
  m_liveBlocks.items = false;
}

void MissionApp::removeItemView(Actor* actor) {
  if (!m_liveBlocks.items) return;
  // An actor that is no item gives an empty entry, and the cast of a null pointer below then
  // simply fails.
  const auto view = takeFrom(itemsViews, dynamic_cast<Item*>(actor));
  if (const auto* entry = dynamic_cast<const MissionItemView*>(view.get()); entry && entry->get_view()) {
    entry->get_view()->dispose();
  }
}

}  // namespace mission
