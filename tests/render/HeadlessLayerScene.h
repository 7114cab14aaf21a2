#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/core/VltDisposableObject.h"

namespace render::test {

// The game's visual manager on a 1024 x 768 screen with atlases loaded and
// one render layer of them on a headless stage: where the captures draw a
// map picture (the mission's atlas and the map's kit). The atlases must be
// served (ScopedAssets) before build.
struct HeadlessLayerScene {
  static constexpr int ATLAS_STEP_LIMIT = 100000;

  std::shared_ptr<KX5VisualManager> manager;
  std::shared_ptr<platform::display::Stage> stage;
  KX5VisualManager::LayerPtr layer;

  // Answers whether the atlas loaded.
  bool buildScene(const std::string& atlas) { return buildScene(std::vector<std::string>{atlas}); }
  // Answers whether the atlases loaded.
  bool buildScene(const std::vector<std::string>& atlases) {
    app::ScreenConstKX5::create(1024, 768);
    manager = veltmark::core::create<KX5VisualManager>(std::make_shared<platform::display::Sprite>(), atlases,
                                                       std::vector<std::string>{});
    for (int steps = 0; !manager->isActive() && steps < ATLAS_STEP_LIMIT; ++steps)
      manager->processAtlasManagerBlock();
    if (!manager->isActive()) return false;
    platform::display::StageOptions options;
    options.headless = true;
    stage = platform::display::Stage::create(options);
    layer = manager->createRenderLayer(atlases);
    stage->root()->addChild(layer->image);
    return true;
  }

  // The layer, then the manager: after whatever was drawn into them.
  void disposeScene() {
    if (layer) layer->dispose();
    if (manager) manager->dispose();
  }
};

}  // namespace render::test
