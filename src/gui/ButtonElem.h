#pragma once

#include <memory>
#include <string>

namespace veltmark::gui {
class VltButton;
}

namespace gui {

// One entry button on the encyclopedia's shelves with the subtype name of
// the entry it opens. A plain record: disposing it disposes the button,
// which may already be gone with its shelf (a second dispose does nothing).
struct ButtonElem {
  std::string name;
  std::shared_ptr<veltmark::gui::VltButton> btn;

  void dispose();
};

}  // namespace gui
