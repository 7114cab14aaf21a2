#pragma once

#include <string>

#include "hud/item/RPIcon.h"

namespace hud::item {

// A tower button of the full layout: a bar across the picture shows the
// missing part of the price, the shade only chooses the frame.
class RPTIcon : public RPIcon {
 public:
  RPTIcon(const std::shared_ptr<ViewManager>& viewManager, const std::string& name);

  void addViewAbovePanel(Container& container) override;
  void setShadow(double factor = 1.0) override;

  static std::string suffix();

  ViewPtr stripe;
};

}  // namespace hud::item
