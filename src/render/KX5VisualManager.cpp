/*
 * Runs the display: it owns the layers, loads and drops atlases to match what they need, and
 * routes stage input to them. Each customProcess call first advances atlas loading by one small
 * step, then processes and draws the layers, and last refreshes the cursor and hover state. Atlas
 * work is a state machine that goes from idle to waiting for memory to loading and back, started
 * by reloadAtlases. Pointer events arrive from the stage, are shifted into root coordinates and
 * offered to the listed layers from the top down. The system, mouse and side bar layers stand
 * outside that list and are handled separately.
 */
#include "render/KX5VisualManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/base/AdvFPS.h"
#include "app/base/ScreenConst.h"
#include "app/global/Global.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Event.h"
#include "platform/display/PictureBatchLoader.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace render {

namespace {

constexpr const char* COMPOSITION_FILE = "CompositionRes.json";
constexpr const char* UNKNOWN_IMAGE_ATLAS = "unkimage";

// Global.init switches the debugging aids off again.
const bool g_switchesRegistered = [] {
  app::Global::addDebugSwitchReset([] {
    KX5VisualManager::FPS = false;
    KX5VisualManager::DISABLE_ALL_RES = false;
    KX5VisualManager::ATLAS_BLACK_LIST_ON = false;
    KX5VisualManager::ATLAS_BLACK_LIST = app::Global::ATLAS_BLACK_LIST;
  });
  return true;
}();

void removeFromParent(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  if (view && view->get_parent() != nullptr) view->get_parent()->removeChild(view.get());
}

// Offers a pointer event to the visible layers from the top down until one
// takes it; with backdropTakes, a layer with a backdrop takes it as well.
// Listeners may remove layers meanwhile, so the list is read afresh each time.
template <typename Offer>
void offerTopDown(const std::vector<KX5VisualManager::LayerPtr>& layers, bool backdropTakes, Offer offer) {
  for (int i = static_cast<int>(layers.size()) - 1; i >= 0; --i) {
    // A listener may have shortened the list by more than one, so the index can lie past the new
    // end; the walk then steps down until it fits.
    if (i >= static_cast<int>(layers.size())) continue;
    // A copy of the pointer, not a reference: it keeps the layer alive if its own listener removes
    // it, and get_backAlpha is still read after the offer.
    const KX5VisualManager::LayerPtr layer = layers[static_cast<std::size_t>(i)];
    if (!layer->get_visible()) continue;
    if (offer(*layer) || (backdropTakes && layer->get_backAlpha() >= 0)) break;
  }
}

}  // namespace

using platform::display::EventType;
using platform::display::MouseEvent;

KX5VisualManager::KX5VisualManager(std::shared_ptr<platform::display::Sprite> root_,
                                   std::vector<std::string> systemAtlasNames,
                                   std::vector<std::string> noSmoothAtlasNames) {
  // A one-pixel picture that freeAtlassBitmap puts in place of a large sheet.
  emptyBitmapData = std::make_shared<platform::display::BitmapData>(1, 1, true, 0xFFFF0000);
  // Only a start value; startLoadAtlas stores the measured usage before it is compared.
  startMemCounter = 99999999;
  custom_cursors_.clear();
  custom_cursor_type_ = 0;
  custom_cursor_visible_ = false;
  root = std::move(root_);
  addStageListeners();
  // Must come before the layers block, which ends by starting the first atlas load: this call
  // clears the name list and sets the state to idle, and would undo that start.
  createAtlasManagerBlock(std::move(noSmoothAtlasNames));
  createRenderLayersBlock(systemAtlasNames);
}

// The stage handlers capture this, so they must not outlive the manager. After customDispose the
// call finds nothing left to remove.
KX5VisualManager::~KX5VisualManager() { removeStageListeners(); }

// --- stage listeners --------------------------------------------------------

void KX5VisualManager::addStageListeners() {
  m_stage = platform::display::Stage::current();
  if (m_stage == nullptr || !root) return;
  // Stores each listener id with its event type, since removeStageListeners needs both. Events
  // that are not mouse events are ignored.
  const auto add = [this](EventType type, void (*handler)(KX5VisualManager&, MouseEvent&)) {
    const int id = m_stage->addEventListener(type, [this, handler](platform::display::Event& event) {
      if (auto* mouse = dynamic_cast<MouseEvent*>(&event)) handler(*this, *mouse);
    });
    m_stageListeners.emplace_back(static_cast<int>(type), id);
  };
  add(EventType::MOUSE_MOVE, [](KX5VisualManager& m, MouseEvent& e) {
    if (!m.systemLayerLocked()) m.MouseMove(m.X(e.stageX), m.Y(e.stageY));
  });
  // Buttons are passed on as 0 for left, 1 for right and 2 for middle.
  add(EventType::MOUSE_DOWN,
      [](KX5VisualManager& m, MouseEvent& e) { m.mouseDown(m.X(e.stageX), m.Y(e.stageY), 0); });
  add(EventType::MOUSE_UP, [](KX5VisualManager& m, MouseEvent& e) {
    m.mouseUp(m.X(e.stageX), m.Y(e.stageY), 0);
    // A release may change what lies under the pointer, so a move at the same spot follows and
    // refreshes the hover state; the click handler does the same.
    m.MouseMove(m.X(e.stageX), m.Y(e.stageY));
  });
  add(EventType::CLICK, [](KX5VisualManager& m, MouseEvent& e) {
    if (!e.buttonDown) return;
    m.click(m.X(e.stageX), m.Y(e.stageY), 0);
    m.MouseMove(m.X(e.stageX), m.Y(e.stageY));
  });
  add(EventType::MIDDLE_MOUSE_DOWN,
      [](KX5VisualManager& m, MouseEvent& e) { m.mouseDown(m.X(e.stageX), m.Y(e.stageY), 2); });
  add(EventType::MIDDLE_MOUSE_UP,
      [](KX5VisualManager& m, MouseEvent& e) { m.mouseUp(m.X(e.stageX), m.Y(e.stageY), 2); });
  add(EventType::MIDDLE_CLICK,
      [](KX5VisualManager& m, MouseEvent& e) { m.click(m.X(e.stageX), m.Y(e.stageY), 2); });
  add(EventType::RIGHT_MOUSE_DOWN,
      [](KX5VisualManager& m, MouseEvent& e) { m.mouseDown(m.X(e.stageX), m.Y(e.stageY), 1); });
  add(EventType::RIGHT_MOUSE_UP,
      [](KX5VisualManager& m, MouseEvent& e) { m.mouseUp(m.X(e.stageX), m.Y(e.stageY), 1); });
  add(EventType::RIGHT_CLICK,
      [](KX5VisualManager& m, MouseEvent& e) { m.click(m.X(e.stageX), m.Y(e.stageY), 1); });
  add(EventType::MOUSE_WHEEL, [](KX5VisualManager& m, MouseEvent& e) { m.signalWheel.dispatch(e.delta); });
}

void KX5VisualManager::removeStageListeners() {
  // The stage may have gone before the manager.
  if (m_stage != nullptr && platform::display::Stage::current() == m_stage) {
    for (const auto& [type, id] : m_stageListeners)
      m_stage->removeEventListener(static_cast<EventType>(type), id);
  }
  m_stageListeners.clear();
  m_stage = nullptr;
}

double KX5VisualManager::stageMouseX() const {
  const auto* stage = platform::display::Stage::current();
  return stage != nullptr ? stage->get_mouseX() : 0;
}

double KX5VisualManager::stageMouseY() const {
  const auto* stage = platform::display::Stage::current();
  return stage != nullptr ? stage->get_mouseY() : 0;
}

// Answers nothing without a stage, where stageMouseX and stageMouseY would answer 0, which is also
// a real position.
std::optional<platform::display::Point> KX5VisualManager::pointer() const {
  if (platform::display::Stage::current() == nullptr) return std::nullopt;
  return platform::display::Point{X(stageMouseX()), Y(stageMouseY())};
}

// From stage to root coordinates: with root at x 100, a stage x of 130 becomes 30. Without root
// the value passes unchanged.
double KX5VisualManager::X(double x) const { return x - (root ? root->get_x() : 0); }
double KX5VisualManager::Y(double y) const { return y - (root ? root->get_y() : 0); }

// --- render layers ----------------------------------------------------------

void KX5VisualManager::createRenderLayersBlock(const std::vector<std::string>& systemAtlasNames) {
  m_systemLayer = veltmark::core::create<RenderLayerNME>(systemAtlasNames);
  if (root) root->addChild(m_systemLayer->image);
  // Added after the system layer, so cursors show above it. Neither of the two enters the layers
  // list, so offerTopDown does not reach them.
  m_mouseLayer = veltmark::core::create<RenderLayerNME>(systemAtlasNames);
  if (root) root->addChild(m_mouseLayer->image);
  if (FPS) {
    m_fps = std::make_shared<app::AdvFPS>();
    m_systemLayer->image->addChild(m_fps);
  }
  layers.clear();
  // Needs m_systemLayer to be set, because its atlas names are the first ones requested.
  reloadAtlases(nullptr);
}

KX5VisualManager::LayerPtr KX5VisualManager::createRenderLayer(const std::vector<std::string>& atlasNames,
                                                               double backAlpha, std::uint32_t backColor) {
  return veltmark::core::create<RenderLayerNME>(atlasNames, backAlpha, backColor);
}

void KX5VisualManager::addRenderLayer(const LayerPtr& layer) {
  insertRenderLayerAt(layer, static_cast<int>(layers.size()));
}

void KX5VisualManager::insertRenderLayerAt(const LayerPtr& layer, int index) {
  // A second insertion would put the layer in the list twice and connect the disposal slot again.
  if (!layer || getRenderLayerPosiotion(layer.get()) >= 0) return;
  if (root && m_systemLayer) {
    // Directly below the system layer: listed layers show in insertion order.
    const int position = root->getChildIndex(m_systemLayer->image.get());
    root->addChildAt(layer->image, position >= 0 ? position : root->numChildren());
  }
  layer->signalDisposed.addSlot(this, &KX5VisualManager::onDisposeRenderLayer);
  // The index orders the list, and with it drawing calls and pointer priority, but not the place
  // among root's children chosen above. With three layers, 99 becomes 3, the end.
  index = std::clamp(index, 0, static_cast<int>(layers.size()));
  layers.insert(layers.begin() + index, layer);
}

void KX5VisualManager::removeRenderLayer(RenderLayerNME* layer) {
  const int index = getRenderLayerPosiotion(layer);
  if (index < 0) return;
  // Holds the layer until the method ends: erasing the list entry may drop the last other
  // reference, and this can run from within the layer's own disposal signal.
  const LayerPtr keep = layers[static_cast<std::size_t>(index)];
  if (root && keep->image) root->removeChild(keep->image.get());
  keep->signalDisposed.removeSlot(this, &KX5VisualManager::onDisposeRenderLayer);
  layers.erase(layers.begin() + index);
}

void KX5VisualManager::onDisposeRenderLayer(veltmark::core::VltDisposableObject* layer) {
  // If the cast fails, the null pointer is not found in the list and nothing is removed.
  removeRenderLayer(dynamic_cast<RenderLayerNME*>(layer));
}

int KX5VisualManager::getRenderLayerPosiotion(const RenderLayerNME* layer) const {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].get() == layer) return static_cast<int>(i);
  }
  return -1;
}

void KX5VisualManager::renderAll() {
  platform::trace("renderAll");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const LayerPtr layer = layers[i];
    // A time step of 0 lets the layers update without moving time forward.
    layer->process(0);
  }
}

namespace {

// The plank the side bars are laid from, its width at design size, and the
// atlas it lives in (one of the system atlases, loaded before any screen).
constexpr const char* SIDE_BAR_PLANK = "SidePanelBackClass";
constexpr double SIDE_BAR_PLANK_WIDTH = 48;
constexpr double SIDE_BAR_PLANK_HEIGHT = 768;
// Planks per side bar at most (a window 4 times the design width).
constexpr int SIDE_BAR_MAX_PLANKS = 40;

}  // namespace

void KX5VisualManager::createSideBars() {
  // Runs its body once; later size changes go through placeSideBars.
  if (m_sideBarsLayer || !root || !m_systemLayer) return;
  m_sideBarsLayer = veltmark::core::create<RenderLayerNME>(m_systemLayer->atlasNames);
  // Child index 0 puts the bars behind everything else in root.
  root->addChildAt(m_sideBarsLayer->image, 0);
  placeSideBars();
}

void KX5VisualManager::placeSideBars() {
  if (!m_sideBarsLayer) return;
  // The planks are laid anew each time, as their number depends on the window.
  m_sideBarsLayer->removeChildren();
  const auto& window = app::ScreenConst::screen_window;
  const double design = app::ScreenConst::get_width();
  // Left and right of the design area, each as wide as the window exceeds it;
  // the planks run the window's whole height.
  const double left = std::max(0.0, -window.x);
  // With a design width of 1024, a window at x -100 and 1224 wide leaves 100 on both sides.
  const double right = std::max(0.0, window.x + window.width - design);
  const auto lay = [&](double from, double width) {
    if (width < 0.5) return;
    // At least one plank, which also keeps the division below from dividing by zero. A bar 100
    // wide rounds to 2 planks of 50, each stretched by 50 / 48.
    const int planks =
        std::clamp(static_cast<int>(std::lround(width / SIDE_BAR_PLANK_WIDTH)), 1, SIDE_BAR_MAX_PLANKS);
    const double each = width / planks;
    for (int i = 0; i < planks; ++i) {
      const auto plank = createAnimation(SIDE_BAR_PLANK);
      if (!plank) return;
      // The plank's anchor is its top-right corner.
      plank->set_x(from + each * (i + 1));
      plank->set_y(window.y);
      plank->set_scaleX(each / SIDE_BAR_PLANK_WIDTH);
      plank->set_scaleY(window.height / SIDE_BAR_PLANK_HEIGHT);
      m_sideBarsLayer->addChild(plank);
    }
  };
  lay(-left, left);
  lay(design, right);
}

void KX5VisualManager::resize() {
  placeSideBars();
  if (m_systemLayer) m_systemLayer->resize();
  if (m_mouseLayer) m_mouseLayer->resize();
  for (std::size_t i = 0; i < layers.size(); ++i) layers[i]->resize();
}

void KX5VisualManager::processRenderLayersBlock(double dt) {
  // Put off until isActive() answers true and then done once; the planks come from the system
  // atlases, which the constructor has only begun to request.
  if (!m_sideBarsLayer && isActive()) createSideBars();
  if (m_sideBarsLayer) {
    m_sideBarsLayer->process(dt);
    m_sideBarsLayer->processRender(*this);
  }
  m_systemLayer->process(dt);
  m_mouseLayer->process(dt);
  if (!FPS) {
    m_mouseLayer->processRender(*this);
    m_systemLayer->processRender(*this);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      // The copy keeps the layer alive while it is drawn, and the size is read again on each pass
      // because drawing may change the list.
      const LayerPtr layer = layers[i];
      layer->processRender(*this);
    }
    return;
  }
  m_systemLayer->processRender(*this);
  // processRender returns a text for each layer; with two layers the line reads "*2* {L1: ...}{L2:
  // ...}".
  std::string info = "*" + std::to_string(layers.size()) + "* ";
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const LayerPtr layer = layers[i];
    info += "{L" + std::to_string(i + 1) + ": " + layer->processRender(*this) + "}";
  }
  if (m_fps) m_fps->addInfo = info;
}

void KX5VisualManager::customProcess(double dt) {
  VltViewMangerNME::customProcess(dt);
  processAtlasManagerBlock();
  // The steps above may have ended with the manager disposed, and the layers are gone then.
  if (get_disposed() || !m_systemLayer) return;
  processRenderLayersBlock(dt);
  UpdateCustomCursor(static_cast<int>(stageMouseX()), static_cast<int>(stageMouseY()));
  CheckCursorState();
}

void KX5VisualManager::disposeRenderLayersBlock() {
  // Disposing a layer normally takes it off the list through onDisposeRenderLayer, so the loop
  // works on the front entry until none is left instead of iterating.
  while (!layers.empty()) {
    const LayerPtr layer = layers.front();
    layer->dispose();
    // A layer whose listener is gone would otherwise stay listed forever.
    if (!layers.empty() && layers.front() == layer) removeRenderLayer(layer.get());
  }
  if (m_fps) {
    if (m_fps->parent() != nullptr) m_fps->parent()->removeChild(m_fps.get());
    m_fps.reset();
  }
  if (m_sideBarsLayer) {
    if (root) root->removeChild(m_sideBarsLayer->image.get());
    m_sideBarsLayer->dispose();
    m_sideBarsLayer.reset();
  }
  if (m_systemLayer) {
    m_systemLayer->dispose();
    m_systemLayer.reset();
  }
  if (m_mouseLayer) {
    m_mouseLayer->dispose();
    m_mouseLayer.reset();
  }
}

void KX5VisualManager::customDispose() {
  // Input is cut off first, so no event reaches a manager that is half taken down; the base class
  // is disposed last, after the blocks built on it.
  removeStageListeners();
  root.reset();
  signalMove.dispose();
  signalTouch.dispose();
  signalTouchDown.dispose();
  signalTouchUp.dispose();
  signalWheel.dispose();
  // Shown cursors go with the mouse layer; the others belong to whoever made them.
  custom_cursors_.clear();
  disposeRenderLayersBlock();
  disposeAtlasManagerBlock();
  VltViewMangerNME::customDispose();
}

// --- atlas manager ----------------------------------------------------------

std::int64_t KX5VisualManager::memUsage() const {
  // A hook set on the manager takes precedence over the global function; collect follows the same
  // rule.
  return getMemUsage ? getMemUsage() : app::Global::getMemUsage();
}

void KX5VisualManager::collect() const {
  if (callGC) {
    callGC();
  } else {
    app::Global::callGC();
  }
}

void KX5VisualManager::createAtlasManagerBlock(std::vector<std::string> noSmoothNames) {
  m_noSmothAtlasNames = std::move(noSmoothNames);
  loadAditionalDescriptions(COMPOSITION_FILE);
  atlasNameList.clear();
  state = STATE_IDLE;
}

void KX5VisualManager::loadAditionalDescriptions(const std::string& assetId) {
  const nlohmann::json json = app::Global::loadJson(assetId);
  if (!json.is_object() || !json.contains("CompositionRes") || !json["CompositionRes"].is_array()) return;
  for (const auto& element : json["CompositionRes"]) {
    if (!element.is_object() || !element.contains("id")) continue;
    const auto& idValue = element["id"];
    // An id that is not a string is kept as its JSON text, so the number 12 becomes "12".
    const std::string id = idValue.is_string() ? idValue.get<std::string>() : idValue.dump();
    std::vector<std::string> names;
    if (element.contains("compositionID") && element["compositionID"].is_array()) {
      for (const auto& name : element["compositionID"]) {
        names.push_back(name.is_string() ? name.get<std::string>() : name.dump());
      }
    }
    // Without a factory the file's entries are read but none is stored.
    if (!compositionDescriptorFactory) continue;
    DescriptorPtr descriptor = compositionDescriptorFactory(*this, names);
    if (!descriptor) continue;
    auto& slot = additionalDescriptions[id];
    // For a repeated id the later entry replaces the earlier one, which is disposed first.
    if (slot) slot->dispose();
    slot = std::move(descriptor);
  }
}

// Gives a name its number on first use and the same number from then on. Even a plain lookup
// registers an unknown name, so textureList holds every name ever asked for.
std::int32_t KX5VisualManager::geIntIdByName(const std::string& name) {
  const auto found = textureList.find(name);
  if (found != textureList.end()) return found->second;
  ++textureCounter;
  textureList[name] = textureCounter;
  return textureCounter;
}

bool KX5VisualManager::geIntSmooth(const std::string& name) const {
  return std::find(m_noSmothAtlasNames.begin(), m_noSmothAtlasNames.end(), name) == m_noSmothAtlasNames.end();
}

void KX5VisualManager::updateAtlasNameList(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // The name gets its number even when the switches below keep it from being loaded.
    geIntIdByName(name);
    // Disabling all resources takes precedence over the black list, and only the substitute atlas
    // is still marked as needed.
    if (DISABLE_ALL_RES) {
      if (name == UNKNOWN_IMAGE_ATLAS) atlasNameList[name] = true;
    } else if (ATLAS_BLACK_LIST_ON) {
      if (std::find(ATLAS_BLACK_LIST.begin(), ATLAS_BLACK_LIST.end(), name) == ATLAS_BLACK_LIST.end()) {
        atlasNameList[name] = true;
      }
    } else {
      atlasNameList[name] = true;
    }
  }
}

void KX5VisualManager::reloadAtlases(const std::vector<std::string>* extraNames) {
  // Every known name is first marked as not needed, then the layers mark theirs again; what stays
  // false is dropped by startLoadAtlas. The mouse layer needs no pass of its own because it was
  // created with the system layer's names.
  for (const auto& [name, id] : textureList) atlasNameList[name] = false;
  for (std::size_t i = 0; i < layers.size(); ++i) updateAtlasNameList(layers[i]->atlasNames);
  if (m_systemLayer) updateAtlasNameList(m_systemLayer->atlasNames);
  if (extraNames != nullptr) updateAtlasNameList(*extraNames);
  startLoadAtlas(atlasNameList);
}

// Drops the atlases marked false, then checks whether a needed one is absent. Answers false and
// leaves the state alone when none is; an atlas still loading counts as present, so its loading
// simply goes on.
bool KX5VisualManager::startLoadAtlas(std::map<std::string, bool>& table) {
  disposeAtlasCounter = 0;
  for (const auto& [name, needed] : table) {
    if (needed) continue;
    if (AtlasPtr atlas = removeAtlas(geIntIdByName(name))) {
      // Otherwise processAtlasManagerBlock would go on loading an atlas that has been disposed.
      if (atlas == curLoadingAtlas) curLoadingAtlas.reset();
      // Each dropped atlas lengthens the wait, giving its memory time to be released before new
      // pages come in.
      disposeAtlasCounter += WAIT_STEPS_PER_ATLAS;
      atlas->dispose();
    }
  }
  bool missing = false;
  for (const auto& [name, needed] : table) {
    if (needed && m_atlas.count(geIntIdByName(name)) == 0) {
      missing = true;
      break;
    }
  }
  // An atlas stopped half-way would stay registered with part of its tables
  // and never be completed: it goes, and the walk loads it again.
  if (missing && curLoadingAtlas && !curLoadingAtlas->get_complete()) {
    removeAtlas(curLoadingAtlas->textureID);
    curLoadingAtlas->dispose();
    curLoadingAtlas.reset();
  }
  if (!missing) return false;
  // Measured before collect, so that a fall in usage shows up against it.
  startMemCounter = memUsage();
  collect();
  state = STATE_WAIT_MEMORY;
  // A copy of the names, because the walk spans many frames and textureList may gain entries
  // meanwhile.
  textureIter.clear();
  for (const auto& [name, id] : textureList) textureIter.push_back(name);
  textureIterPos = 0;
  startPagePrefetch();
  return true;
}

// Starts decoding the pages of the atlases still to be loaded ahead of the walk. m_prefetchIndex
// remembers which position in the batch belongs to which name.
void KX5VisualManager::startPagePrefetch() {
  m_pagePrefetch.reset();
  m_prefetchIndex.clear();
  std::vector<std::string> files;
  for (const std::string& name : textureIter) {
    const auto found = atlasNameList.find(name);
    if (found == atlasNameList.end() || !found->second || m_atlas.count(geIntIdByName(name)) != 0) continue;
    const std::string asset = KX5Atlas::imageNameFor(name) + ".png";
    // A page left out here gets no pictureSource, so loadSheet loads it itself and reports it if
    // it is missing.
    if (!platform::display::Assets::exists(asset, platform::display::AssetType::IMAGE)) continue;
    const std::optional<std::string> file = platform::display::Assets::getPath(asset);
    if (!file) continue;
    // Taken before the push, so it equals the position the file is about to get.
    m_prefetchIndex[name] = files.size();
    files.push_back(*file);
  }
  if (files.empty()) return;
  // On a software renderer the pages are decoded straight into their textures.
  const auto* stage = platform::display::Stage::current();
  m_pagePrefetch = std::make_shared<platform::display::PictureBatchLoader>(
      std::move(files), platform::display::PictureBatchLoader::defaultThreads(),
      stage != nullptr ? stage->sdlRenderer() : nullptr);
}

void KX5VisualManager::processAtlasManagerBlock() {
  if (state == STATE_WAIT_MEMORY) {
    // One count passes per call. At zero the state changes, and the first atlas is started on the
    // next call.
    if (disposeAtlasCounter < 1) {
      curLoadingAtlas.reset();
      state = STATE_LOADING;
      return;
    }
    --disposeAtlasCounter;
    platform::trace("WAIT GC " + std::to_string(disposeAtlasCounter));
    const std::int64_t now = memUsage();
    if (now < startMemCounter) {
      platform::trace("GC WORKED!!");
      // Falling usage shows memory coming back, so the rest of the wait is halved: from 8 the
      // count drops to 7 and then to 3. The new lower value becomes the mark, so only a further
      // fall halves it again.
      disposeAtlasCounter /= 2;
      startMemCounter = now;
    }
    return;
  }
  if (state != STATE_LOADING) return;
  if (curLoadingAtlas) {
    // One stage per call spreads the load over frames. A finished atlas is only let go here; it
    // stays registered.
    if (curLoadingAtlas->processLoading()) curLoadingAtlas.reset();
    return;
  }
  while (textureIterPos < textureIter.size()) {
    // The position moves on at once, so a name that is skipped or started is not visited twice.
    const std::string& name = textureIter[textureIterPos++];
    const auto found = atlasNameList.find(name);
    if (found == atlasNameList.end() || !found->second) continue;
    const std::int32_t id = geIntIdByName(name);
    if (m_atlas.count(id) != 0) continue;
    curLoadingAtlas = KX5Atlas::createAtlas(id, name, geIntSmooth(name));
    const auto prefetched = m_prefetchIndex.find(name);
    if (m_pagePrefetch && prefetched != m_prefetchIndex.end() &&
        curLoadingAtlas->imageName == KX5Atlas::imageNameFor(name)) {
      // The function shares ownership of the loader, so a batch in use survives m_pagePrefetch
      // being reset.
      curLoadingAtlas->pictureSource = [loader = m_pagePrefetch, index = prefetched->second] {
        return loader->take(index);
      };
    }
    // Registered before its first stage, so startLoadAtlas and startPagePrefetch see it as
    // present; isLoaded stays false until all stages are done.
    addAtlas(curLoadingAtlas);
    return;
  }
  // Reached when the walk finds no further name to load.
  state = STATE_IDLE;
  m_pagePrefetch.reset();
  m_prefetchIndex.clear();
  collect();
}

std::shared_ptr<KX5Atlas> KX5VisualManager::getAtlasData(const std::string& name) {
  const auto found = m_atlas.find(geIntIdByName(name));
  // Null when no atlas is registered under the name or it is of another type; an atlas still
  // loading is returned as well.
  return found == m_atlas.end() ? nullptr : std::dynamic_pointer_cast<KX5Atlas>(found->second);
}

void KX5VisualManager::freeAtlassBitmap(const std::string& name) {
  // Only the sheet's picture is swapped; the atlas and its tables stay registered, so
  // loadAtlassBimap can put the real picture back.
  if (auto atlas = getAtlasData(name)) atlas->reloadTileSheet(emptyBitmapData);
  collect();
}

void KX5VisualManager::loadAtlassBimap(const std::string& name) {
  if (auto atlas = getAtlasData(name)) atlas->reloadTileSheet(KX5Atlas::LoadBitmapData(atlas->imageName));
}

void KX5VisualManager::freeAllAtlassBitmap() {
  for (const auto& [name, needed] : atlasNameList) {
    if (!needed) continue;
    platform::trace("free: " + name);
    freeAtlassBitmap(name);
  }
}

void KX5VisualManager::loadAllAtlassBitmap() {
  for (const auto& [name, needed] : atlasNameList) {
    if (!needed) continue;
    platform::trace("load:" + name);
    loadAtlassBimap(name);
  }
}

void KX5VisualManager::disposeAtlasManagerBlock() {
  m_pagePrefetch.reset();
  m_prefetchIndex.clear();
  textureIter.clear();
  textureIterPos = 0;
  atlasNameList.clear();
  m_noSmothAtlasNames.clear();
  // An unfinished atlas is disposed here, while a complete one is merely released.
  if (curLoadingAtlas && !curLoadingAtlas->get_complete()) curLoadingAtlas->dispose();
  curLoadingAtlas.reset();
}

// --- cursors and mouse input ------------------------------------------------

bool KX5VisualManager::systemLayerLocked() const {
  // A backdrop on the system layer blocks presses, releases and clicks for the layers below; a
  // negative alpha means there is none.
  return m_systemLayer && m_systemLayer->get_backAlpha() >= 0;
}

void KX5VisualManager::MouseMove(double x, double y) {
  signalMove.dispatch(x, y);
  // Unlike presses, a move is not stopped by a backdrop, only by a layer that takes it.
  offerTopDown(layers, false, [&](RenderLayerNME& layer) { return layer.eventMove(x, y); });
}

void KX5VisualManager::mouseDown(double x, double y, int button) {
  // Type 1 is the cursor of a held left button. It is set before the lock check, so the pointer
  // reacts even while the system layer blocks input.
  if (button == 0) SetCustomCursorType(1);
  if (systemLayerLocked()) return;
  signalTouchDown.dispatch(x, y);
  offerTopDown(layers, true, [&](RenderLayerNME& layer) { return layer.eventDown(x, y, button); });
}

void KX5VisualManager::mouseUp(double x, double y, int button) {
  if (button == 0) SetCustomCursorType(0);
  if (systemLayerLocked()) return;
  signalTouchUp.dispatch(x, y);
  offerTopDown(layers, true, [&](RenderLayerNME& layer) { return layer.eventUp(x, y, button); });
}

void KX5VisualManager::click(double x, double y, int button) {
  if (systemLayerLocked()) return;
  signalTouch.dispatch(x, y, button);
  offerTopDown(layers, true, [&](RenderLayerNME& layer) { return layer.eventClick(x, y, button); });
}

void KX5VisualManager::ShowCustomCursor() {
  if (auto* stage = platform::display::Stage::current()) stage->showPointer(false);
  custom_cursor_visible_ = true;
}

void KX5VisualManager::HideCustomCursor() {
  if (auto* stage = platform::display::Stage::current()) stage->showPointer(true);
  custom_cursor_visible_ = false;
  // The pictures are taken off the display but stay in the list, so after ShowCustomCursor the
  // next update adds the current one again.
  for (const auto& cursor : custom_cursors_) removeFromParent(cursor);
}

void KX5VisualManager::SetCustomCursor(int type,
                                       const std::shared_ptr<veltmark::graphic::VltViewObject>& image) {
  removeFromParent(image);
  if (type < 0) return;
  // Types may be set in any order; skipped places stay null and UpdateCustomCursor passes over
  // them.
  if (static_cast<std::size_t>(type) >= custom_cursors_.size())
    custom_cursors_.resize(static_cast<std::size_t>(type) + 1);
  custom_cursors_[static_cast<std::size_t>(type)] = image;
}

void KX5VisualManager::SetCustomCursorType(int type) {
  // While the button is held, type 2 is refused, so a hover effect cannot replace the pressed
  // cursor; mouseUp ends this by setting type 0.
  if (custom_cursor_type_ == 1 && type == 2) return;
  if (custom_cursor_type_ >= 0 && static_cast<std::size_t>(custom_cursor_type_) < custom_cursors_.size()) {
    // The old picture leaves the layer before the type changes, as otherwise both would show.
    removeFromParent(custom_cursors_[static_cast<std::size_t>(custom_cursor_type_)]);
  }
  custom_cursor_type_ = type;
  UpdateCustomCursor(static_cast<int>(stageMouseX()), static_cast<int>(stageMouseY()));
}

void KX5VisualManager::UpdateCustomCursor(int x, int y) {
  if (!custom_cursor_visible_ || custom_cursor_type_ < 0 ||
      static_cast<std::size_t>(custom_cursor_type_) >= custom_cursors_.size()) {
    return;
  }
  const auto& image = custom_cursors_[static_cast<std::size_t>(custom_cursor_type_)];
  if (!image || !m_mouseLayer) return;
  // Added when first needed, so a picture set while cursors were hidden appears by itself.
  if (image->get_parent() == nullptr) m_mouseLayer->addChild(image);
  // The pointer position is shifted by the window's offset: with a window x of -100, 250 becomes
  // 150.
  image->set_x(x + app::ScreenConst::screen_window.x);
  image->set_y(y + app::ScreenConst::screen_window.y);
}

void KX5VisualManager::CheckCursorState() {
  if (custom_cursor_type_ == 1) return;
  // Back to the default type on each frame, followed by a move at the current position, so
  // listeners can choose a hover cursor again even when the mouse rests and the view beneath it
  // has moved. A held button skips this and keeps type 1.
  SetCustomCursorType(0);
  MouseMove(X(stageMouseX()), Y(stageMouseY()));
}

}  // namespace render
