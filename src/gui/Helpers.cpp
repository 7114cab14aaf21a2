/*
 * Forwards the hover question to the engine button's own check.
 */
#include "gui/Helpers.h"

#include "render/VltButtonNME.h"

namespace gui {

bool Helpers::IsOverrable(veltmark::graphic::VltViewObject* view, render::KX5VisualManager* manager) {
  return veltmark::gui::VltButtonNME::IsOverrable(view, manager);
}

}  // namespace gui
