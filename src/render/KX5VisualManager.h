#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/IVisualManager.h"
#include "render/KX5Atlas.h"
#include "render/RenderLayerNME.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/signal/VltSignal.h"

namespace platform::display {
class BitmapData;
class PictureBatchLoader;
class MouseEvent;
class Sprite;
class Stage;
}  // namespace platform::display

namespace app {
class AdvFPS;
}

namespace render {

// The game's visual manager: a system layer, a mouse layer and the listed
// screen layers; the atlas manager that loads and frees atlases one action
// per step; the custom cursor; and the mouse events of the stage turned into
// its signals and offered to the layers from the top down.
class KX5VisualManager : public VltViewMangerNME, public virtual IVisualManager {
 public:
  // Atlas-manager states.
  static constexpr int STATE_IDLE = 0;
  static constexpr int STATE_WAIT_MEMORY = 1;
  static constexpr int STATE_LOADING = 2;
  // Steps to wait for memory per disposed atlas.
  static constexpr int WAIT_STEPS_PER_ATLAS = 15;

  static inline bool FPS = false;
  static inline bool DISABLE_ALL_RES = false;
  static inline std::vector<std::string> ATLAS_BLACK_LIST;
  static inline bool ATLAS_BLACK_LIST_ON = false;
  // Texture ids by atlas name, 1, 2, 3 ... in the order names are first
  // seen, for the whole process.
  static inline std::map<std::string, std::int32_t> textureList;
  static inline std::int32_t textureCounter = 0;

  // The memory figure and the full collection the atlas manager waits on.
  static inline std::function<std::int64_t()> getMemUsage;
  static inline std::function<void()> callGC;

  KX5VisualManager(std::shared_ptr<platform::display::Sprite> root, std::vector<std::string> systemAtlasNames,
                   std::vector<std::string> noSmoothAtlasNames);
  // A manager dropped without dispose still leaves the stage.
  ~KX5VisualManager() override;

  const LayerPtr& get_systemLayer() const override { return m_systemLayer; }
  const LayerPtr& get_mouseLayer() const override { return m_mouseLayer; }
  int getRenderLayersSize() const { return static_cast<int>(layers.size()); }
  LayerPtr createRenderLayer(const std::vector<std::string>& atlasNames, double backAlpha = -1.0,
                             std::uint32_t backColor = 0) override;
  void addRenderLayer(const LayerPtr& layer) override;
  void insertRenderLayerAt(const LayerPtr& layer, int index) override;
  void removeRenderLayer(RenderLayerNME* layer) override;
  int getRenderLayerPosiotion(const RenderLayerNME* layer) const override;
  void renderAll() override;
  void resize();
  double X(double x) const;
  double Y(double y) const;
  std::optional<platform::display::Point> pointer() const override;

  // Atlas manager.
  bool isActive() const override { return state == STATE_IDLE; }
  void reloadAtlases(const std::vector<std::string>* extraNames = nullptr) override;
  void loadAditionalDescriptions(const std::string& assetId);
  std::int32_t geIntIdByName(const std::string& name);
  bool geIntSmooth(const std::string& name) const;
  void updateAtlasNameList(const std::vector<std::string>& names);
  bool startLoadAtlas(std::map<std::string, bool>& table);
  void processAtlasManagerBlock();
  std::shared_ptr<KX5Atlas> getAtlasData(const std::string& name);
  // The atlas manager's picture swap (one atlas, or every needed one, each
  // traced): freeing gives the tile sheets the empty picture. Nothing in the
  // game swaps today: the atlas walk loads and disposes whole atlases.
  void loadAtlassBimap(const std::string& name);
  void freeAtlassBitmap(const std::string& name);
  void loadAllAtlassBitmap();
  void freeAllAtlassBitmap();

  // Cursors and mouse input, in root coordinates.
  void MouseMove(double x, double y);
  void mouseDown(double x, double y, int button);
  void mouseUp(double x, double y, int button);
  void click(double x, double y, int button);
  bool systemLayerLocked() const;
  void ShowCustomCursor() override;
  void HideCustomCursor() override;
  void SetCustomCursor(int type, const std::shared_ptr<veltmark::graphic::VltViewObject>& image) override;
  void SetCustomCursorType(int type) override;
  void UpdateCustomCursor(int x, int y);
  void CheckCursorState();

  std::shared_ptr<platform::display::Sprite> root;
  veltmark::signal::VltSignal2<double, double> signalMove;
  veltmark::signal::VltSignal3<double, double, int> signalTouch;
  veltmark::signal::VltSignal2<double, double> signalTouchDown;
  veltmark::signal::VltSignal2<double, double> signalTouchUp;
  veltmark::signal::VltSignal1<int> signalWheel;
  bool custom_cursor_visible_ = false;
  int custom_cursor_type_ = 0;
  std::vector<std::shared_ptr<veltmark::graphic::VltViewObject>> custom_cursors_;
  std::map<std::string, bool> atlasNameList;
  int state = STATE_IDLE;
  std::int64_t startMemCounter = 99999999;
  int disposeAtlasCounter = 0;
  // The loading walk: a snapshot of the names of textureList and its position.
  std::vector<std::string> textureIter;
  std::size_t textureIterPos = 0;
  std::vector<std::string> m_noSmothAtlasNames;
  std::shared_ptr<KX5Atlas> curLoadingAtlas;
  LayerPtr m_systemLayer;
  LayerPtr m_mouseLayer;
  // Below every screen: dark wood planks over the parts of the window beside
  // (or above and below) the design area, so that no button there stands
  // on bare black. Made once the system atlases are in.
  LayerPtr m_sideBarsLayer;
  std::vector<LayerPtr> layers;
  std::shared_ptr<app::AdvFPS> m_fps;
  std::shared_ptr<platform::display::BitmapData> emptyBitmapData;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  void createAtlasManagerBlock(std::vector<std::string> noSmoothNames);
  void createRenderLayersBlock(const std::vector<std::string>& systemAtlasNames);
  void createSideBars();
  // Lays the planks over the window beyond the design area (ScreenConst).
  void placeSideBars();
  void processRenderLayersBlock(double dt);
  void disposeRenderLayersBlock();
  void disposeAtlasManagerBlock();
  void onDisposeRenderLayer(veltmark::core::VltDisposableObject* layer);
  // Starts decoding the pictures of the atlases the loading walk will load.
  void startPagePrefetch();
  void addStageListeners();
  void removeStageListeners();
  double stageMouseX() const;
  double stageMouseY() const;
  std::int64_t memUsage() const;
  void collect() const;

  platform::display::Stage* m_stage = nullptr;
  std::vector<std::pair<int, int>> m_stageListeners;
  // The pictures of the walk's atlases, decoded ahead in the walk's order on
  // a few threads; each atlas takes its own at its sheet stage.
  std::shared_ptr<platform::display::PictureBatchLoader> m_pagePrefetch;
  std::map<std::string, std::size_t> m_prefetchIndex;
};

}  // namespace render
