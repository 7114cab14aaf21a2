#pragma once

#include <cstdint>
#include <memory>

#include "gui/item/TextButton.h"

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui {

// The views of one level's flag on the campaign map: its root at the level's
// place, the flag button, the appear animation played when the level is
// first shown, the marker of a level open but not won, and the day and night
// stars.
class FlagElem {
 public:
  void dispose();

  std::int32_t levelId = 0;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> root;
  std::shared_ptr<item::TextButton> btnFlag;
  std::shared_ptr<veltmark::graphic::VltViewObject> flagAppear;
  std::shared_ptr<veltmark::graphic::VltViewObject> flagNew;
  std::shared_ptr<veltmark::graphic::VltViewObject> flagDayStars;
  std::shared_ptr<veltmark::graphic::VltViewObject> flagNightStars;
};

}  // namespace gui
