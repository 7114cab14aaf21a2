/*
 * Builds the tree of sprites a mission is drawn on and keeps the scale and offset that relate
 * screen, picture and tile coordinates. The constructor makes the root, its layers and the tile
 * size; createViewportBlock adds the scale parameter and mapViewRect, which the coordinate and
 * view methods use without a check, so it must run before them. A view change takes two steps:
 * updateScale2 stores scale and offset, and syncView later copies them to the root sprite. resize
 * works apart from this and refills the fog strips in their own layer. dispose lets go of the
 * map's signal first, then of the views.
 */
#include "mission/mapview/MapView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/base/ScreenConst.h"
#include "ids/IMG_ID.h"
#include "platform/Trace.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission {

namespace {

const char* const WORLD_NAME = "world";
const char* const FOG_PLACE_NAME = "fog_place";
const char* const FOG_LAYER_NAME = "top_icons";
const char* const LOCKED_TRACE = "UPPDATE!!-- LOCKED --!!";
const char* const ZERO_HEIGHT_FOG_TRACE = "MapView.resize(): fog art of height 0, column stopped: ";

// The map area of the 1024 x 768 layout at scale 1: the picture is centred on
// its middle and the fog strips stand at its right edge.
constexpr double AREA_WIDTH = 896;
constexpr double AREA_HEIGHT = 736;

// The scale parameter's bounds and default.
const char* const SCALE_NAME = "scl";
// The lower bound stays above zero because getMapX and getMapY divide by the scale.
constexpr double SCALE_MIN = 0.5;
constexpr double SCALE_MAX = 99;
constexpr double SCALE_DEFAULT = 1;

using veltmark::graphic::VltViewObjectContainer;

// Gives null for an empty view as well as for one that is not a container. The callers here use
// the result at once, so they must pass existing container views.
VltViewObjectContainer* asContainer(const MapView::ViewPtr& view) {
  return dynamic_cast<VltViewObjectContainer*>(view.get());
}

}  // namespace

// These names are also the keys of m_imageLayers. Renaming "top_icons" means changing
// FOG_LAYER_NAME too, since resize uses that layer without testing for null.
const std::array<const char*, 15> MapView::LAYERS = {"background",  "ground",    "water",          "waterTop",
                                                     "shadows",     "upland",    "buildMarkers",   "caveBase",
                                                     "gems",        "objects",   "buildMarkersUp", "blasts",
                                                     "projectiles", "top_icons", "message"};

int MapView::MAP_TILE_SIDE = 32;
double MapView::UPLAND_Z = 0;
std::map<std::string, std::string> MapView::m_horBorders;
std::map<std::string, std::string> MapView::m_vertBorders;
std::map<std::string, std::string> MapView::m_crossBorders;
std::map<std::string, std::string> MapView::m_waterCrossBorders;

MapView::MapView(std::shared_ptr<veltmark::graphic::IVltViewManager> viewManager) {
  tile_border_len = 6;
  __FOG_NAME = ids::IMG_ID::Fog;
  error_scale = 1.07;
  viewport = &app::ScreenConst::level_window;
  rows = 0;
  cols = 0;
  // The manager must be stored before createLayersBlock, which asks it for the root and every
  // layer.
  ref_viewManager = std::move(viewManager);
  createLayersBlock();
  createDataBlock();
}

MapView::~MapView() {
  if (!m_disposed) dispose();
}

// ---- Blocks -------------------------------------------------------------------

void MapView::createLayersBlock() {
  image = ref_viewManager->createSprite();
  image->set_name(WORLD_NAME);
  m_imageLayers.clear();
  for (const char* name : LAYERS) createLayer(name);
}

MapView::ViewPtr MapView::createLayer(const std::string& name) {
  ViewPtr layer = ref_viewManager->createSprite();
  layer->set_name(name);
  asContainer(image)->addChild(layer);
  m_imageLayers[name] = layer;
  return layer;
}

void MapView::createDataBlock() {
  // The value is static, so constructing another MapView sets the tile size for all of them, and
  // for the static conversions below. Of the devices tested here, iPad and iPhone6L get 32 and the
  // rest 20.
  MAP_TILE_SIDE = app::ScreenConst::isIPad() ? 32 : 20;
  if (app::ScreenConst::isIPhone6L()) MAP_TILE_SIDE = 32;
  UPLAND_Z = 0;
}

void MapView::createViewportBlock() {
  using veltmark::core::parameter::Parameter;
  using veltmark::core::parameter::ParameterDef;
  m_scale = std::make_shared<Parameter>(
      std::make_shared<ParameterDef>(SCALE_NAME, SCALE_MIN, SCALE_MAX, SCALE_DEFAULT));
  // The size is taken from cols and rows, which the constructor leaves at 0, so they must be set
  // before this runs. With 28 columns of 32 pixels the width is 896.
  mapViewRect = platform::display::Rectangle{0, 0, static_cast<double>(cols * MAP_TILE_SIDE),
                                             static_cast<double>(rows * MAP_TILE_SIDE)};
}

void MapView::disposeViewportBlock() {
  m_scale.reset();
  viewport = nullptr;
  mapViewRect.reset();
}

void MapView::disposeDataBlock() { clearViewContainer(m_objectImageSet); }

void MapView::disposeLayersBlock() {
  m_imageLayers.clear();
  if (image) {
    image->dispose();
    image.reset();
  }
}

void MapView::clearViewContainer(std::vector<std::pair<std::shared_ptr<MapObject>, ViewPtr>>& views) {
  // Taken out first: disposing a view may reach back into this container.
  auto taken = std::move(views);
  views.clear();
  for (auto& entry : taken) {
    if (entry.second) entry.second->dispose();
  }
}

void MapView::dispose() {
  if (m_disposed) return;
  // Set before any teardown, so that a call coming back in during disposal, or the destructor
  // later, returns at once.
  m_disposed = true;
  // A map that is already gone has no listener left to remove.
  if (const auto map = m_listenedMap.lock()) {
    // The slot was bound to this object's address, so it has to go before the object does;
    // otherwise a later removal would call into a dead view.
    map->signalMapObjectRemoved.removeSlot(this, &MapView::onMapObjectRemoved);
  }
  m_listenedMap = {};
  disposeViewportBlock();
  // The object views are disposed while the layer tree still stands; the root is disposed after
  // them.
  disposeDataBlock();
  disposeLayersBlock();
  ref_viewManager.reset();
}

void MapView::onMapObjectRemoved(std::shared_ptr<MapObject> object) {
  for (auto it = m_objectImageSet.begin(); it != m_objectImageSet.end(); ++it) {
    if (it->first != object) continue;
    // The copy keeps the view alive past the erase. The entry leaves the list before dispose runs,
    // and the loop ends there because the erase has invalidated the iterator.
    ViewPtr view = it->second;
    m_objectImageSet.erase(it);
    if (view) view->dispose();
    return;
  }
}

// ---- Layers and coordinates -------------------------------------------------------

MapView::ViewPtr MapView::getLayer(const std::string& name) const {
  auto found = m_imageLayers.find(name);
  return found == m_imageLayers.end() ? nullptr : found->second;
}

// Exact inverse of getScreenX. At scale 2 and offset -448, screen x 448 gives (448 + 448) / 2 =
// 448, and getScreenX(448) leads back to 448.
double MapView::getMapX(double x) const { return (x - mapViewRect->x) / m_scale->get_value(); }
double MapView::getMapY(double y) const { return (y - mapViewRect->y) / m_scale->get_value(); }
double MapView::getScreenX(double x) const { return m_scale->get_value() * x + mapViewRect->x; }
double MapView::getScreenY(double y) const { return m_scale->get_value() * y + mapViewRect->y; }

double MapView::getViewX(double x, double /*y*/, double /*z*/) { return x * MAP_TILE_SIDE; }
// Height lifts a point up the picture, because y grows downwards: with 32-pixel tiles, y 5 at
// height 1 lands at 128 instead of 160.
double MapView::getViewY(double /*x*/, double y, double z) { return (y - z) * MAP_TILE_SIDE; }
double MapView::convertTilesToPixels(double t) { return t * MAP_TILE_SIDE; }
// The divisor is an int but p is a double, so the fraction is kept: 48 pixels are 1.5 tiles of 32.
double MapView::convertPixelsToTiles(double p) { return p / MAP_TILE_SIDE; }

// ---- Viewport -------------------------------------------------------------------

void MapView::updateScale2(double newScale, std::optional<double> /*a*/, std::optional<double> /*b*/) {
  // The offset is worked out from the value the parameter returns, not from newScale, so scale and
  // offset agree. At scale 2 the offset is (896 - 1792) / 2 = -448 across and (736 - 1472) / 2 =
  // -368 down, which keeps the middle of the area in place.
  const double s = m_scale->set_value(newScale);
  _updateViewPosition((AREA_WIDTH - AREA_WIDTH * s) / 2, (AREA_HEIGHT - AREA_HEIGHT * s) / 2);
}

bool MapView::_updateViewPosition(double x, double y) {
  // Only the stored offset moves here; the root sprite follows at the next syncView.
  mapViewRect->x = x;
  mapViewRect->y = y;
  return true;
}

bool MapView::updateViewPosition(std::optional<double> /*x*/, std::optional<double> /*y*/) { return true; }

void MapView::updateScale(double /*scale*/, double /*other*/) { platform::trace(LOCKED_TRACE); }

bool MapView::syncView(bool smooth) {
  const double step = smooth ? 4 : 1;
  // Rounds to the nearest whole pixel, halves upwards: -10.5 becomes -10.
  const double targetX = std::floor(mapViewRect->x + 0.5);
  const double targetY = std::floor(mapViewRect->y + 0.5);
  const double value = m_scale->get_value();
  // A new scale is applied together with its offset in one go, even when smooth is set, since the
  // old position belongs to the old scale. Only scaleX is compared, so both axes must always be
  // set as a pair.
  if (image->get_scaleX() != value) {
    image->set_scaleX(value);
    image->set_scaleY(value);
    image->set_x(targetX);
    image->set_y(targetY);
    return true;
  }
  const double x = image->get_x();
  const double y = image->get_y();
  if (x == targetX && y == targetY) return false;
  image->set_x(std::floor((targetX - x) / step + x));
  image->set_y(std::floor((targetY - y) / step + y));
  return true;
}

void MapView::showTarget(double x, double y, double margin) {
  const double value = m_scale->get_value();
  const double sx = value * x + mapViewRect->x;
  const double sy = value * y + mapViewRect->y;
  const double right = viewport->x + viewport->width;
  const double bottom = viewport->y + viewport->height;
  // The shift that would bring the point inside the margin: with margin 50, a point at screen x 20
  // needs +30. If both edges are too close, the left and top ones win.
  double dx = 0;
  if (margin > sx) {
    dx = margin - sx;
  } else if (sx > right - margin) {
    dx = right - sx - margin;
  }
  double dy = 0;
  if (margin > sy) {
    dy = margin - sy;
  } else if (sy > bottom - margin) {
    dy = bottom - sy - margin;
  }
  // The camera is locked: the request is made and changes nothing.
  updateViewPosition(mapViewRect->x + dx, mapViewRect->y + dy);
}

void MapView::resize() {
  ViewPtr layer = getLayer(FOG_LAYER_NAME);
  ViewPtr fog = asContainer(layer)->getChildByName(FOG_PLACE_NAME);
  // The holder is found again by its name, so repeated calls reuse one container and replace only
  // its strips.
  if (!fog) {
    fog = ref_viewManager->createSprite();
    fog->set_name(FOG_PLACE_NAME);
    asContainer(layer)->addChild(fog);
  }
  // The old strips are disposed with their removal: nothing else holds them.
  asContainer(fog)->removeAllChildren(true);
  // On a screen wider than the layout the map area leaves room on both
  // sides: the strips widen to the screen's edges, so that they end the
  // field there instead of standing as two stripes with ground beyond them.
  // How far the screen reaches past the map area, in picture pixels:
  const platform::display::Rectangle& screen = app::ScreenConst::screen_window;
  const platform::display::Rectangle& area = viewport ? *viewport : app::ScreenConst::level_window;
  const double areaScale = area.width > 0 ? area.width / AREA_WIDTH : 1;
  // The larger of the two side gaps serves both strips, so they stay symmetrical. Dividing by
  // areaScale turns screen pixels into picture pixels: a gap of 200 beside an area 1792 wide is a
  // reach of 100.
  const double reach =
      std::max(area.x - screen.x, screen.x + screen.width - (area.x + area.width)) / areaScale;
  double y = 0;
  do {
    ViewPtr right = ref_viewManager->createAnimation(__FOG_NAME, false);
    // A strip already as wide as the reach keeps its size. With reach 200 and art 50 wide the
    // stretch is 202 / 50 = 4.04. A width of 0 also gives 1, which avoids dividing by it.
    const double width = right->get_width();
    // A little over the reach, so that no seam of the screen stays open.
    const double stretch = width > 0 && reach > width ? (reach + 2) / width : 1;
    right->set_scaleX(stretch);
    right->set_x(AREA_WIDTH);
    right->set_y(y);
    asContainer(fog)->addChild(right);
    ViewPtr left = ref_viewManager->createAnimation(__FOG_NAME, false);
    // The negative scale mirrors the strip about x 0, so the left one spreads outwards as the
    // right one does.
    left->set_scaleX(-stretch);
    left->set_x(0);
    left->set_y(y);
    asContainer(fog)->addChild(left);
    const double height = left->get_height();
    if (!(height > 0)) {
      // A picture without height (the placeholder of missing art) would
      // never fill the column.
      platform::trace(std::string(ZERO_HEIGHT_FOG_TRACE) + __FOG_NAME);
      break;
    }
    // Pairs are stacked until the column covers the area, and the last may hang over: art 200 high
    // is placed at 0, 200, 400 and 600, ending at 800.
    y += height;
  } while (y < AREA_HEIGHT);
}

}  // namespace mission
