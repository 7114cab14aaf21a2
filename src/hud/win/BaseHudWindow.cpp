/*
 * Gives pop-up windows their shared layout and animation. showAt moves the container,
 * updateViewByPlace picks a sector from the viewport edges, and the virtual setSector lets a
 * derived window place its icons; createAllTween then starts the pop-ups. Icon placing collects
 * buttonsBorder, which keepButtonsInField may lift and showButtonHint later turns into screen
 * coordinates. The tweens are pooled in m_tweenSet, and customProcess must run for them to advance
 * and for the views they hide to appear.
 */
#include "hud/win/BaseHudWindow.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <numbers>
#include <optional>

#include "app/base/ScreenConst.h"
#include "hud/GameHints.h"
#include "hud/MissionControl.h"
#include "hud/win/RadiusViewBitmap.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "mission/IMissionInfo.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/Trace.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace hud::win {

namespace {

using mission::MapView;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::tween::Transition;
using veltmark::tween::Tween;

constexpr const char* UNION_TRACE = "buttonsBorder.union";
const char* const GUN = ids::ACTOR_TYPE_ID::Gun.c_str();
constexpr const char* CHILD_ACTORS = "childActors";
constexpr const char* SEARCH_RADIUS = "targetSearchRadius";

// Made the first time any window is created in the process.
bool s_butRadAdjusted = false;

// Smallest rectangle round both. Sizes cannot simply be added, so the far edges are compared: {0,
// 0, 10, 10} and {5, 5, 20, 10} reach right to 25 and down to 15, which gives {0, 0, 25, 15}.
platform::display::Rectangle unite(const platform::display::Rectangle& a,
                                   const platform::display::Rectangle& b) {
  const double left = std::min(a.x, b.x);
  const double top = std::min(a.y, b.y);
  const double right = std::max(a.right(), b.right());
  const double bottom = std::max(a.bottom(), b.bottom());
  return {left, top, right - left, bottom - top};
}

}  // namespace

BaseHudWindow::BaseHudWindow(std::shared_ptr<mission::MissionApp> missionApp)
    : MissionAppDataAccess(std::move(missionApp)) {
  __butRect = {};
  m_borderRad = DEFAULT_WINDOW_BORDER_RAD;
  buttonsBorder.reset();
  // Both blocks run before a derived constructor's body, which can therefore add children to image
  // at once.
  createTweenManagerBlock();
  createViewBlock();
  isUpdated = false;
}

void BaseHudWindow::createViewBlock() {
  image = std::dynamic_pointer_cast<VltViewObjectContainer>(get_viewManager()->createSprite());
  image->set_touchEnable(true);
  radiusView = veltmark::core::create<RadiusViewBitmap>(*get_viewManager());
  // WINDOW_BUT_RAD is shared by all windows, so the flag must be too: with isIPhone6 true, 4.5
  // becomes 4.7 once, where a second window would otherwise make it 4.9.
  if (!s_butRadAdjusted) {
    s_butRadAdjusted = true;
    if (app::ScreenConst::isIPhone6()) WINDOW_BUT_RAD += 0.2;
    if (app::ScreenConst::isIPhone6L()) WINDOW_BUT_RAD += 0.1;
  }
  // The range circle is the first child; whatever derived constructors add comes after it.
  image->addChild(radiusView->get_image());
}

// Null when there is no hint layer or it is of another type, so callers have to test the result.
std::shared_ptr<GameHints> BaseHudWindow::gameHints() const {
  return std::dynamic_pointer_cast<GameHints>(get_gameHint());
}

bool BaseHudWindow::isShowed() const { return image && image->get_visible(); }

// The position is stored before the layout, because updateViewByPlace reads it from image, and the
// pop-ups start last, once the icons have their final places. A repeated call for the same spot
// lays the icons out again but does not restart the animation.
void BaseHudWindow::showAt(double x, double y) {
  // Compared before the setters below overwrite the old state.
  const bool changed = !image->get_visible() || image->get_x() != x || image->get_y() != y;
  image->set_visible(true);
  image->set_x(x);
  image->set_y(y);
  updateViewByPlace(m_borderRad);
  if (changed) createAllTween();
}

// The position stays, yet the next showAt still animates, since it finds the window hidden.
void BaseHudWindow::hide() { image->set_visible(false); }

bool BaseHudWindow::hitTest(double, double) { return false; }

// Clears the rectangle of the previous layout. An override has to call this before it places
// icons, or the old and new places would be united.
void BaseHudWindow::setSector(int) { buttonsBorder.reset(); }

// Tests a reach of borderRad tile sides round the window's centre against the viewport; merely
// touching an edge counts as outside. The top edge is tested first and decides together with the
// right one, so a window near the top left gets PLACE_LEFT_TOP. The bottom edge is not looked at
// here; keepButtonsInField deals with it.
void BaseHudWindow::updateViewByPlace(double borderRad) {
  const MapView& mapView = *get_mapView();
  const double d = MapView::MAP_TILE_SIDE * borderRad;
  const platform::display::Rectangle vp =
      mapView.viewport ? *mapView.viewport : platform::display::Rectangle{};
  const bool outRight = mapView.getScreenX(image->get_x() + d) >= vp.right();
  const bool outLeft = vp.x >= mapView.getScreenX(image->get_x() - d);
  const bool outTop = vp.y >= mapView.getScreenY(image->get_y() - d);
  int sector = PLACE_DEFAULT;
  if (outTop && outRight) {
    sector = PLACE_RIGHT_TOP;
  } else if (outTop) {
    sector = PLACE_LEFT_TOP;
  } else if (outLeft) {
    sector = PLACE_LEFT_BOTTOM;
  } else if (outRight) {
    sector = PLACE_RIGHT_BOTTOM;
  }
  // Virtual: this is where a derived window lays out its icons.
  setSector(sector);
}

// The angle is in degrees, 0 to the right and 90 downwards, as y grows down the screen. Results
// are rounded half up to whole units: -45 degrees at distance 100 gives 71 and -71.
void BaseHudWindow::setPosByAngle(const ViewPtr& view, double angle, double distance) {
  const double radians = angle * std::numbers::pi / 180;
  view->set_x(std::floor(std::cos(radians) * distance + 0.5));
  view->set_y(std::floor(std::sin(radians) * distance + 0.5));
}

// Adds one icon to buttonsBorder, in the coordinates of image's parent, the space in which the
// window itself is placed. The first icon after setSector sets the rectangle and later ones widen
// it. One scale is read and restored for both axes, so the view has to be scaled evenly.
void BaseHudWindow::increaseButtonRectangle(const ViewPtr& view) {
  // Measured at scale 1, so the pop-up animation does not change it.
  const double scale = view->get_scaleX();
  view->set_scaleX(1);
  view->set_scaleY(1);
  platform::display::Rectangle bounds = view->getBounds(image->get_parent());
  bounds.x += 4;
  bounds.y += 4;
  if (!buttonsBorder) {
    buttonsBorder = bounds;
  } else {
    buttonsBorder = unite(*buttonsBorder, bounds);
    platform::trace(UNION_TRACE);
  }
  view->set_scaleX(scale);
  view->set_scaleY(scale);
}

// Compares the visible icons' lowest edge with the lowest free line of the field and moves the
// whole group up by the difference. It runs after the icons are placed and buttonsBorder is
// collected, and does nothing without a parent, a MissionControl or a viewport.
void BaseHudWindow::keepButtonsInField(std::initializer_list<ViewPtr> buttons) {
  veltmark::graphic::VltViewObjectContainer* parent = image ? image->get_parent() : nullptr;
  if (!ref_missionApp || !parent) return;
  const MapView& mapView = *get_mapView();
  const auto* control = dynamic_cast<const MissionControl*>(ref_missionApp->missionControl.get());
  if (!control || !mapView.viewport) return;
  // Boxes on the stage, where the map and the HUD meet.
  const auto onStage = [](veltmark::graphic::VltViewObject& view) {
    const platform::display::Rectangle local = view.getBounds(&view);
    const platform::display::Point from = view.localToGlobal({local.x, local.y});
    const platform::display::Point to = view.localToGlobal({local.x + local.width, local.y + local.height});
    return platform::display::Rectangle{from.x, from.y, to.x - from.x, to.y - from.y};
  };
  // The icons with their price tags, measured at scale 1 as the hint's
  // rectangle is.
  std::optional<platform::display::Rectangle> extent;
  for (const ViewPtr& view : buttons) {
    if (!view || !view->get_visible()) continue;
    const double scale = view->get_scaleX();
    view->set_scaleX(1);
    view->set_scaleY(1);
    const platform::display::Rectangle box = onStage(*view);
    view->set_scaleX(scale);
    view->set_scaleY(scale);
    extent = extent ? unite(*extent, box) : box;
  }
  // No visible icon, so nothing to lift.
  if (!extent) return;
  // The lower edge of the viewport is the first limit; it is taken as it stands when the map
  // picture has no parent to convert it.
  const platform::display::Point viewportEnd =
      mapView.image && mapView.image->get_parent()
          ? mapView.image->get_parent()->localToGlobal({0, mapView.viewport->y + mapView.viewport->height})
          : platform::display::Point{0, mapView.viewport->y + mapView.viewport->height};
  double fieldBottom = viewportEnd.y;
  for (const auto& hudView :
       {std::static_pointer_cast<veltmark::graphic::VltViewObject>(control->m_downPanel),
        control->m_attackButton, control->m_speedButton}) {
    if (!hudView || !hudView->get_visible() || !hudView->get_parent()) continue;
    const platform::display::Rectangle box = onStage(*hudView);
    // Only a HUD view above or below the icons matters. One that merely touches them sideways is
    // skipped: icons from 100 to 150 ignore a button that starts at 150.
    if (box.width <= 0 || box.x >= extent->x + extent->width || box.x + box.width <= extent->x) continue;
    // The highest top edge wins, as the icons must clear each of these views.
    fieldBottom = std::min(fieldBottom, box.y);
  }
  const double overflow = extent->y + extent->height - fieldBottom;
  // Stage units per unit of the parent, measured by mapping two points one unit apart.
  const double stageScale = parent->localToGlobal({0, 1}).y - parent->localToGlobal({0, 0}).y;
  if (overflow <= 0 || stageScale <= 0) return;
  // Converted back to the parent's units and rounded up, so no overlap remains: icons ending at
  // 530 over a limit of 500 overflow by 30, and at a stage scale of 0.8 that is 37.5, lifted by
  // 38.
  const double lift = std::ceil(overflow / stageScale);
  for (const ViewPtr& view : buttons) {
    if (view && view->get_visible()) view->set_y(view->get_y() - lift);
  }
  // The rectangle has to follow, or the hint would keep clear of the icons' old place.
  if (buttonsBorder) buttonsBorder->y -= lift;
}

void BaseHudWindow::showButtonHint(int hintId) {
  // Nothing laid out yet: no place to show it by.
  if (!buttonsBorder) return;
  const std::shared_ptr<GameHints> hints = gameHints();
  if (!hints) return;
  const MapView& mapView = *get_mapView();
  // The corner is converted as a map point, while the size needs only the scale.
  __butRect.x = mapView.getScreenX(buttonsBorder->x);
  __butRect.y = mapView.getScreenY(buttonsBorder->y);
  __butRect.width = buttonsBorder->width * app::ScreenConst::screen_window_scale;
  __butRect.height = buttonsBorder->height * app::ScreenConst::screen_window_scale;
  hints->showHintAtRect(__butRect, hintId);
}

// Starts one elastic pop-up and returns the delay for the next view, so calls can be chained: 0,
// then 0.06, then 0.12. The view stays hidden through its delay, until onProcessTween first
// handles it.
double BaseHudWindow::createAppearTween(const ViewPtr& view, double delay, double startScale,
                                        double endScale) {
  view->set_scaleX(startScale);
  view->set_scaleY(startScale);
  view->set_visible(false);
  TweenPtr tween;
  // Takes an idle tween from the pool; the pool grows only when all are playing.
  for (const TweenPtr& pooled : m_tweenSet) {
    if (!pooled->isPlaying) {
      tween = pooled;
      break;
    }
  }
  if (!tween) {
    tween = veltmark::core::create<Tween>(nullptr, 0, false);
    m_tweenSet.push_back(tween);
  }
  tween->initTween(
      std::make_shared<Transition>(&Transition::elasticOut, view->get_scaleX(), endScale, APPEAR_TIME), delay,
      false, 1);
  // The slot gets only the tween, so the view travels in userData. It has to be stored as a
  // ViewPtr, the exact type onProcessTween casts to.
  tween->userData = view;
  tween->signalTweenProcess.addSlot(this, &BaseHudWindow::onProcessTween);
  tween->restart(1);
  return delay + APPEAR_STEP;
}

// Rounds the place to whole units before the pop-up, half up: 10.5 becomes 11.
double BaseHudWindow::createAppearTween_100(const ViewPtr& view, double delay) {
  view->set_scaleX(1);
  view->set_scaleY(1);
  view->set_x(std::floor(view->get_x() + 0.5));
  view->set_y(std::floor(view->get_y() + 0.5));
  return createAppearTween(view, delay);
}

void BaseHudWindow::onProcessTween(Tween* tween) {
  // A tween released by createAllTween has empty userData and is ignored here.
  if (tween == nullptr || !tween->userData.has_value()) return;
  const ViewPtr* view = std::any_cast<ViewPtr>(&tween->userData);
  if (view == nullptr || !*view) return;
  // Rounded to hundredths: 0.456 is applied as 0.46.
  const double scale = std::floor(tween->currentValue * 100 + 0.5) / 100;
  (*view)->set_visible(true);
  (*view)->set_scaleX(scale);
  (*view)->set_scaleY(scale);
}

// Frees the whole pool first, so pop-ups of an earlier showing stop and their tweens can be
// reused. Returns 0 rather than the circle's next delay, so a derived window's first icon starts
// together with the circle.
double BaseHudWindow::createAllTween() {
  for (const TweenPtr& tween : m_tweenSet) {
    tween->userData.reset();
    tween->isPlaying = false;
  }
  // Reset before the scale is read, or an interrupted pop-up would leave its half-way scale as the
  // new target.
  radiusView->resetScale();
  const ViewPtr& circle = radiusView->get_image();
  const double scale = circle->get_scaleX();
  createAppearTween(circle, 0, scale - 0.5, scale);
  return 0;
}

// Looks through the tower's child actors for guns and multiplies the search radius by the range
// factor of the cell: 3 tiles at a factor of 1.2 give 3.6. With several guns the last one that has
// the parameter counts.
double BaseHudWindow::getTowerRadius(const std::string& subName, int col, int row) const {
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  const auto def = mission.getTowerDef(subName);
  if (!def) return 0;
  const auto* dataBase = mission.get_dataBase();
  double radius = 0;
  if (const auto* guns = def->getActorsRefs(CHILD_ACTORS); guns != nullptr && dataBase != nullptr) {
    for (const auto& ref : *guns) {
      if (!ref || ref->name != GUN) continue;
      // Read only: the definition itself serves as well as a copy of it.
      const auto gunDef = dataBase->getActorTypeDef(ref->name, ref->subName);
      if (!gunDef) continue;
      if (const auto parameter = gunDef->getParameterDef(SEARCH_RADIUS)) radius = parameter->defaultValue;
    }
  }
  return towerFactorsAt(col, row).range * radius;
}

metagame::TowerFactors BaseHudWindow::towerFactorsAt(int col, int row) const {
  const auto info = get_missionInfo();
  const mission::IMissionInfo& mission = *info;
  // The signs are tested first, so the default -1, meaning no cell, skips the tile lookup and
  // counts as low ground.
  return mission.getTowerFactors(col >= 0 && row >= 0 && mission.tileIsHighGround(col, row));
}

double BaseHudWindow::get_radius() const { return radiusView->get_radius(); }
double BaseHudWindow::set_radius(double radius) { return radiusView->set_radius(radius); }
double BaseHudWindow::get_radiusNext() const { return radiusView->get_radiusNext(); }
double BaseHudWindow::set_radiusNext(double radius) { return radiusView->set_radiusNext(radius); }

void BaseHudWindow::processTweenManagerBlock(double dt) {
  // A tween's listener may restart another: step a snapshot.
  const std::vector<TweenPtr> tweens = m_tweenSet;
  for (const TweenPtr& tween : tweens) tween->process(dt);
}

void BaseHudWindow::disposeTweenManagerBlock() {
  for (const TweenPtr& tween : m_tweenSet) tween->dispose();
  m_tweenSet.clear();
}

// The circle goes before the container that holds its picture. The null tests allow a second call.
void BaseHudWindow::disposeViewBlock() {
  if (radiusView) radiusView->dispose();
  radiusView.reset();
  if (image) image->dispose();
  image.reset();
}

void BaseHudWindow::customProcess(double dt) {
  processTweenManagerBlock(dt);
  MissionAppDataAccess::customProcess(dt);
}

// Tweens hold shared pointers to views in userData, so a disposed view may stay in memory until
// the pool is cleared in the next step.
void BaseHudWindow::customDispose() {
  disposeViewBlock();
  disposeTweenManagerBlock();
  disposeIStatusInfoBlock();
  MissionAppDataAccess::customDispose();
}

}  // namespace hud::win
