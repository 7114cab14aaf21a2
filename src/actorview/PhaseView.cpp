/*
 * Turns an angle into one of several equal sectors and keeps that sector's image in the sprite,
 * mirrored as its flags say. Images and flags sit in three parallel vectors indexed by phase. Add
 * all phases before turning the set: each addition changes the sector size, but the shown phase is
 * worked out again only in set_rotation.
 */
#include "actorview/PhaseView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "veltmark/math/MathUtils.h"

namespace actorview {

using veltmark::math::MathUtils;

// The view manager is dereferenced at once, so it must not be null.
PhaseView::PhaseView(const ViewManagerPtr& viewManager) : m_image(createSpriteOf(*viewManager)) {}

// All three vectors grow together, which keeps an index valid in each of them.
void PhaseView::addPhaseImage(const ViewPtr& image, bool flipX, bool flipY) {
  m_phaseImages.push_back(image);
  m_flipFlagsX.push_back(flipX);
  m_flipFlagsY.push_back(flipY);
  if (m_phaseImages.size() != 1) return;
  // m_curPhase is still 0 here, because set_rotation leaves it alone while there are no images.
  const ViewPtr& shown = m_phaseImages[static_cast<std::size_t>(m_curPhase)];
  if (!shown) return;
  // A false flag keeps whatever scale the image came with.
  if (flipX) shown->set_scaleX(-1);
  if (flipY) shown->set_scaleY(-1);
  if (m_image) m_image->addChild(shown);
}

int PhaseView::phaseOf(double rotation) const {
  const int count = static_cast<int>(m_phaseImages.size());
  if (count == 0) return 0;
  const double sector = 2 * std::numbers::pi / count;
  // The shift moves the sector boundaries. With six phases, 80 degrees gives 1.33 and phase 1; a
  // shift of 30 degrees makes it 50, so 0.83 and phase 0.
  const int index = static_cast<int>(std::floor(MathUtils::normalizeAngle(rotation - m_phaseShift) / sector));
  // A difference that rounds to a full turn (an angle a tiny step below a
  // sector boundary at 0) would name the phase past the last: it is the
  // first one.
  return index >= count || index < 0 ? 0 : index;
}

double PhaseView::set_rotation(double angle) {
  m_rotation = MathUtils::normalizeAngle(angle);
  if (m_phaseImages.empty()) return m_rotation;
  const int index = phaseOf(m_rotation);
  // Turning within a sector stops here, with the display tree and the scales untouched.
  if (index == m_curPhase) return m_rotation;
  // Fetched before m_curPhase changes, since it is looked up through that index.
  const ViewPtr old = get_curPhaseImage();
  const ViewPtr& shown = m_phaseImages[static_cast<std::size_t>(index)];
  if (shown != old) {
    // Removed only if it still sits in this sprite; an image that has been moved to another parent
    // is left there.
    if (old && m_image && old->get_parent() == m_image.get()) m_image->removeChild(old.get());
    if (shown && m_image) m_image->addChild(shown);
    signalPhaseChanged.dispatch(this);
  }
  m_curPhase = index;
  if (shown) {
    // Both, on every change: a mirror left from the previous phase is undone.
    shown->set_scaleX(m_flipFlagsX[static_cast<std::size_t>(index)] ? -1 : 1);
    shown->set_scaleY(m_flipFlagsY[static_cast<std::size_t>(index)] ? -1 : 1);
    shown->process(0);
  }
  return m_rotation;
}

// The range check covers the empty set, where m_curPhase is 0 but there is no element 0.
ViewPtr PhaseView::get_curPhaseImage() const {
  if (m_curPhase < 0 || m_curPhase >= static_cast<int>(m_phaseImages.size())) return nullptr;
  return m_phaseImages[static_cast<std::size_t>(m_curPhase)];
}

std::optional<platform::display::Rectangle> PhaseView::getMaxRectForPhaseImages() const {
  std::optional<platform::display::Rectangle> result;
  for (const ViewPtr& image : m_phaseImages) {
    if (!image) continue;
    const platform::display::Rectangle bounds = image->getBounds(nullptr);
    if (!result) {
      result = bounds;
      continue;
    }
    // The union is built from edges, as sizes cannot be merged directly: (0, 0, 10, 10) and (-5,
    // 2, 8, 20) have edges -5, 0, 10 and 22, giving (-5, 0, 15, 22).
    const double left = std::min(result->x, bounds.x);
    const double top = std::min(result->y, bounds.y);
    const double right = std::max(result->right(), bounds.right());
    const double bottom = std::max(result->bottom(), bounds.bottom());
    *result = {left, top, right - left, bottom - top};
  }
  return result;
}

void PhaseView::customDispose() {
  signalPhaseChanged.dispose();
  VltDisposableObject::customDispose();
}

}  // namespace actorview
