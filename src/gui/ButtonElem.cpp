/*
 * Passes disposal on to the button and keeps the pointer.
 */
#include "gui/ButtonElem.h"

#include "veltmark/gui/VltButton.h"

namespace gui {

void ButtonElem::dispose() {
  if (btn) btn->dispose();
}

}  // namespace gui
