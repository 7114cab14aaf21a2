/*
 * Stacks up to three pictures in one sprite and shows a number by scaling the middle one
 * horizontally, with set_value as the one place where number and picture change together.
 */
#include "gui/item/ProgressBar.h"

#include <cmath>

#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::item {

ProgressBar::ProgressBar(const ViewPtr& front, const ViewPtr& progress, const ViewPtr& back,
                         veltmark::graphic::IVltViewManager& viewManager) {
  image = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
  if (back) image->addChild(back);
  m_progress = progress;
  if (progress) image->addChild(progress);
  if (front) image->addChild(front);
  set_value(0);
}

double ProgressBar::set_value(double value) {
  // A value that is no number shows an empty bar.
  if (std::isnan(value)) value = 0;
  // The result is the value after clamping, so 1.4 stores, shows and returns 1, and -0.2 gives 0.
  if (value > 1) value = 1;
  if (value < 0) value = 0;
  if (m_progress) m_progress->set_scaleX(value);
  m_value = value;
  return value;
}

void ProgressBar::customDispose() {
  if (image) image->dispose();
  image = nullptr;
  m_progress = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace gui::item
