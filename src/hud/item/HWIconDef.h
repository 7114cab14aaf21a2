#pragma once

#include <memory>
#include <string>

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic

namespace hud::item {

class IconAndText;

// What a window icon is built from: the view manager that makes its art, the
// picture, the label and the art ids of its frame and hover frame. An empty
// art id means "no art" (an empty sprite takes its place).
class HWIconDef {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  HWIconDef();
  virtual ~HWIconDef() = default;

  const ViewPtr& get_icon() const { return m_icon; }
  const ViewPtr& set_icon(ViewPtr icon) {
    m_icon = std::move(icon);
    return m_icon;
  }

  std::shared_ptr<veltmark::graphic::IVltViewManager> viewManager;
  ViewPtr m_icon;
  std::shared_ptr<IconAndText> icText;
  double icTextY;
  std::string frameViewId = "HWIconFrameClass";
  std::string frameViewIdOver = "tower_over";
};

}  // namespace hud::item
