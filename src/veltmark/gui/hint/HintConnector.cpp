/*
 * Finds room for a hint box next to a target box. updateConnect walks the preferred side's order,
 * lets updatePosition write a candidate into hint.x and hint.y, and stops at the first one
 * checkPlace accepts. The target, the view rectangle and the hint's size must be set beforehand,
 * since the steps read them from the shared fields.
 */
#include "veltmark/gui/hint/HintConnector.h"

namespace veltmark::gui::hint {

std::optional<UiSideType> HintConnector::getNextDockSide(UiSideType side, int index) {
  if (index < 0 || index >= 4) return std::nullopt;
  const auto i = static_cast<std::size_t>(index);
  switch (side) {
    case UiSideType::LEFT:
      return LEFT_NEXT_SIDE[i];
    case UiSideType::RIGHT:
      return RIGHT_NEXT_SIDE[i];
    case UiSideType::TOP:
      return TOP_NEXT_SIDE[i];
    case UiSideType::BOTTOM:
      return BOTTOM_NEXT_SIDE[i];
  }
  return std::nullopt;
}

double HintConnector::calcXByAlign(UiAlignmentType align) const {
  double x = target.x;
  if (align == UiAlignmentType::CENTER) x = target.x - (hint.width - target.width) * 0.5;
  if (align == UiAlignmentType::RIGHT_BOTTOM) x = target.right() - hint.width;
  if (viewRect.x > x) return viewRect.x;
  // Centring a hint 40 wide on a target at 90 that is 10 wide gives 90 - 30 * 0.5 = 75; with the
  // view ending at 100 it is pulled back to 60.
  if (x + hint.width > viewRect.right()) return viewRect.right() - hint.width;
  return x;
}

double HintConnector::calcYByAlign(UiAlignmentType align) const {
  double y = target.y;
  if (align == UiAlignmentType::CENTER) y = target.y - (hint.height - target.height) * 0.5;
  if (align == UiAlignmentType::RIGHT_BOTTOM) y = target.bottom() - hint.height;
  if (viewRect.y > y) return viewRect.y;
  if (y + hint.height > viewRect.bottom()) return viewRect.bottom() - hint.height;
  return y;
}

void HintConnector::updatePosition(UiSideType side, UiAlignmentType align) {
  switch (side) {
    case UiSideType::LEFT:
      hint.x = target.x - hint.width - margin;
      hint.y = calcYByAlign(align);
      break;
    case UiSideType::RIGHT:
      hint.x = target.right() + margin;
      hint.y = calcYByAlign(align);
      break;
    case UiSideType::TOP:
      hint.y = target.y - hint.height - margin;
      hint.x = calcXByAlign(align);
      break;
    case UiSideType::BOTTOM:
      hint.y = target.bottom() + margin;
      hint.x = calcXByAlign(align);
      break;
  }
}

bool HintConnector::checkPlace() const {
  const auto& h = hint;
  const auto& v = viewRect;
  if (h.width > 0 && h.height > 0) {
    return h.x >= v.x && h.y >= v.y && h.right() <= v.right() && h.bottom() <= v.bottom();
  }
  // A hint with no width or height must lie strictly inside the view; touching an edge is accepted
  // only for a hint with a real area.
  return h.x > v.x && h.y > v.y && h.right() < v.right() && h.bottom() < v.bottom();
}

bool HintConnector::updateConnect() {
  for (int i = 0; i < 4; ++i) {
    const auto side = getNextDockSide(dockSide, i);
    if (!side) break;
    updatePosition(*side, alignment);
    if (checkPlace()) return true;
  }
  // No side fitted: hint keeps the position of the last one tried, which is BOTTOM for a LEFT or
  // RIGHT preference.
  return false;
}

}  // namespace veltmark::gui::hint
