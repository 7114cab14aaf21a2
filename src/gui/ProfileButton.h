#pragma once

#include <memory>

#include "gui/item/TextButton.h"

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace veltmark::gui {
class VltButton;
}

namespace gui {

// The views of one profile slot of the title screen: its root, its window,
// the big slot button (continue or new game; none while it asks to delete)
// and the delete, yes and no buttons, which every slot has whatever it shows.
class ProfileButton {
 public:
  void dispose();

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> sp;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> spWnd;
  std::shared_ptr<veltmark::gui::VltButton> btnWnd;
  std::shared_ptr<item::TextButton> btnDelete;
  std::shared_ptr<item::TextButton> btnDeleteYes;
  std::shared_ptr<item::TextButton> btnDeleteNo;
};

}  // namespace gui
