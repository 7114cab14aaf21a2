#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hud/item/IRPIcon.h"
#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {
class IVltAnimation;
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic
namespace render {
class KX5VisualManager;
}

namespace hud::item {

// The shared views and behaviour of the right panel's buttons. The frame
// folds shade, light and lock into one number: 1 shaded, 2 normal, 3 lit;
// the shade wins over the light.
class RPIcon : public veltmark::core::VltDisposableObject, public IRPIcon {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManager = veltmark::graphic::IVltViewManager;

  static constexpr int FRAME_SHADED = 1;
  static constexpr int FRAME_NORMAL = 2;
  static constexpr int FRAME_LIT = 3;
  static constexpr int HOVER_CURSOR = 2;

  // An empty id stands for an empty container in place of a picture.
  RPIcon(const std::shared_ptr<ViewManager>& viewManager, const std::string& shadowId,
         const std::string& shadow2Id, const std::string& lightId, const std::string& frameId,
         const std::string& diamondId, std::int32_t labelType, const std::string& frameOverId);

  void enableLight(bool on) override;
  void setLocked(bool locked) override;
  bool isLocked() const override;
  void setShadow(double factor = 1.0) override;
  void addViewUnderPanel(Container& container) override;
  void addViewAbovePanel(Container& container) override;

  void updateShadow();
  void updateFrameState();
  void OnMove(double x, double y);

  static veltmark::graphic::IVltAnimation* animation(const ViewPtr& view);

  ViewPtr shadow;
  ViewPtr shadow2;
  ViewPtr sunlight;
  ViewPtr frame;
  ViewPtr frameDiamond;
  ViewPtr frameOver;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  double m_savedFactor = 0.0;

 protected:
  void customDispose() override;
  ViewPtr makeArt(const std::string& id) const;

  std::shared_ptr<ViewManager> m_viewManager;
};

}  // namespace hud::item
