#pragma once

#include <memory>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace render {
class KX5VisualManager;
}

namespace hud::item {

class HWIconDef;
class IconAndText;

// A tile window's icon: a picture with a frame, a hover frame and an
// optional label. It lights the hover frame and sets the pointing cursor
// while the pointer is over it, and reports every tap, enabled or not.
class HWIcon : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  static constexpr int HOVER_CURSOR = 2;

  explicit HWIcon(const HWIconDef& def);

  bool get_enable() const { return m_enable; }
  bool set_enable(bool value);
  // Draws the enabled or disabled look; the plain icon has one look.
  virtual void changeIconView(bool enabled);

  void onTouch(veltmark::graphic::VltViewObject* source, double x, double y, int flag);
  void OnMove(double x, double y);

  // An empty id gives an empty sprite, never a picture.
  static ViewPtr createArt(veltmark::graphic::IVltViewManager& viewManager, const std::string& id);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  ViewPtr icon;
  std::shared_ptr<IconAndText> icText;
  veltmark::signal::VltSignal1<HWIcon*> signalActivate;
  bool m_enable = true;
  ViewPtr frame_view_;
  ViewPtr frame_view_over_;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
