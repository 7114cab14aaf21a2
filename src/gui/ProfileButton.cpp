/*
 * Disposes a profile slot's window, root and buttons, clearing each pointer on the way so that a
 * second call does nothing.
 */
#include "gui/ProfileButton.h"

#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui {

void ProfileButton::dispose() {
  if (spWnd) spWnd->dispose();
  spWnd = nullptr;
  if (sp) sp->dispose();
  sp = nullptr;
  for (auto* button : {&btnDelete, &btnDeleteYes, &btnDeleteNo}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  if (btnWnd) btnWnd->dispose();
  btnWnd = nullptr;
}

}  // namespace gui
