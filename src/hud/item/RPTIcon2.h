#pragma once

#include <string>

#include "hud/item/RPIcon.h"

namespace hud::item {

// A tower button of the small-screen layout, always of the small art.
class RPTIcon2 : public RPIcon {
 public:
  RPTIcon2(const std::shared_ptr<ViewManager>& viewManager, const std::string& name);

  static std::string getIconViewID(const std::string& name);

  ViewPtr icon;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
