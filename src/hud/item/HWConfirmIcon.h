#pragma once

#include <memory>

#include "hud/item/HWSmartIcon.h"

namespace hud::item {

class HWConfirmIconDef;

// The confirm mark of a two-tap command: a smart icon whose picture is a
// back plate with an enabled or a disabled mark.
class HWConfirmIcon : public HWSmartIcon {
 public:
  // Puts a container of its own in the definition's picture place.
  explicit HWConfirmIcon(HWConfirmIconDef& def);

  void changeIconView(bool enabled) override;

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> iconPlace;
  ViewPtr back;
  ViewPtr iconPic;
  ViewPtr iconPicDisable;

 protected:
  void customDispose() override;

 private:
  static HWConfirmIconDef& withIconPlace(HWConfirmIconDef& def);
};

}  // namespace hud::item
