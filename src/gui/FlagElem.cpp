/*
 * Disposes a flag's button and pictures before the root, and clears each pointer so that a
 * repeated call finds nothing to do.
 */
#include "gui/FlagElem.h"

#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui {

void FlagElem::dispose() {
  if (btnFlag) btnFlag->dispose();
  btnFlag = nullptr;
  for (auto* view : {&flagAppear, &flagNew, &flagDayStars, &flagNightStars}) {
    if (*view) (*view)->dispose();
    *view = nullptr;
  }
  if (root) root->dispose();
  root = nullptr;
}

}  // namespace gui
