#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../MissionFixture.h"
#include "mission/MissionAppDef.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "render/HoleData.h"
#include "render/RenderLayerNME.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltViewObject.h"

// Pieces of a controller for the tests of its messages, night light and HUD
// access: a view manager on no stage that remembers the art it was asked
// for, a render layer that records the darkness and its holes instead of
// drawing them, and a controller wired by hand to a fixture mission and a
// map view that was never built.
namespace mission::test::parts {

class RecordingViewManager : public render::VltViewMangerNME {
 public:
  struct Made {
    std::string art;
    bool selfDestroy = false;
    ViewPtr view;
  };

  ViewPtr createBitmap(const std::string& name) override {
    // Unknown art comes back through here as the placeholder: only the
    // outermost request counts.
    const bool outer = m_depth++ == 0;
    ViewPtr view = VltViewMangerNME::createBitmap(name);
    --m_depth;
    if (outer) bitmaps.push_back({name, false, view});
    return view;
  }

  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override {
    const bool outer = m_depth++ == 0;
    ViewPtr view = VltViewMangerNME::createAnimation(name, selfDestroy);
    --m_depth;
    if (outer) animations.push_back({name, selfDestroy, view});
    return view;
  }

  // The art a bitmap was made of; empty for a view not made here.
  std::string bitmapArt(const veltmark::graphic::VltViewObject* view) const {
    for (const Made& made : bitmaps) {
      if (made.view.get() == view) return made.art;
    }
    return {};
  }

  std::vector<Made> bitmaps;
  std::vector<Made> animations;

 private:
  int m_depth = 0;
};

class RecordingRenderLayer : public render::RenderLayerNME {
 public:
  struct Darkness {
    int width;
    int height;
    std::uint32_t argb;
  };

  RecordingRenderLayer() : RenderLayerNME(std::vector<std::string>{}) {}

  void initSpotLayer(int width, int height, std::uint32_t argb) override {
    darkness.push_back({width, height, argb});
  }
  render::HoleData ctreateHole(double x, double y, double radius) override {
    cut.push_back({x, y, radius});
    return cut.back();
  }
  void updateHoles(const std::vector<render::HoleData>& holes) override { refills.push_back(holes); }

  std::vector<Darkness> darkness;
  std::vector<render::HoleData> cut;
  std::vector<std::vector<render::HoleData>> refills;
};

inline veltmark::graphic::IVltViewObjectContainer& containerOf(const MissionApp::ViewPtr& view) {
  return dynamic_cast<veltmark::graphic::IVltViewObjectContainer&>(*view);
}

// A controller over the fixture level's mission (level index 0) with an
// unbuilt map view whose picture lies on the recording layer. Nothing of the
// controller's own build runs; each test creates the blocks it needs.
struct ControllerParts {
  explicit ControllerParts(const std::string& regim = "day") {
    fixture.start(regim);
    def->visualManager = viewManager;
    def->image = image;
    def->regim = regim;
    def->levelIndex = 0;
    app->def = def;
    app->mission = fixture.mission;
    app->mapView = std::make_shared<MapView>(viewManager);
    image->addChild(app->mapView->image);
  }

  ~ControllerParts() {
    if (!app->get_disposed()) app->dispose();
    viewManager->dispose();
  }

  ControllerParts(const ControllerParts&) = delete;
  ControllerParts& operator=(const ControllerParts&) = delete;

  veltmark::graphic::IVltViewObjectContainer& layer(const std::string& name) const {
    return containerOf(app->mapView->getLayer(name));
  }

  MissionFixture fixture;
  std::shared_ptr<RecordingViewManager> viewManager = veltmark::core::create<RecordingViewManager>();
  std::shared_ptr<RecordingRenderLayer> image = veltmark::core::create<RecordingRenderLayer>();
  std::shared_ptr<MissionAppDef> def = std::make_shared<MissionAppDef>();
  std::shared_ptr<MissionApp> app = veltmark::core::create<MissionApp>(nullptr);
};

}  // namespace mission::test::parts
