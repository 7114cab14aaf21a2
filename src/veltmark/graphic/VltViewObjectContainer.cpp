/*
 * Keeps an ordered list of shared children and passes rendering, processing and disposal on to
 * them in that order. Each child's three touch signals are wired to this container, which
 * dispatches them again with itself as the view, so a touch climbs level by level to the root;
 * roll signals are not forwarded. The list entry, the child's parent link and its slots belong
 * together, and the add and remove methods change all three. Rendering combines matrices and
 * narrows the clip on the way down, while bounds are gathered from the children on the way up.
 */
#include "veltmark/graphic/VltViewObjectContainer.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "veltmark/graphic/VltRenderData.h"

namespace veltmark::graphic {

namespace {
constexpr const char* ERROR_CONTAINER_NO_IMPLEMENTATION = "No implementation";
}  // namespace

using platform::display::Point;
using platform::display::Rectangle;

void VltViewObjectContainer::onChildTouch(VltViewObject*, double x, double y, int button) {
  signalTouch.dispatch(this, x, y, button);
}

void VltViewObjectContainer::onChildTouchUp(VltViewObject*, double x, double y, int button) {
  signalTouchUp.dispatch(this, x, y, button);
}

void VltViewObjectContainer::onChildTouchDown(VltViewObject*, double x, double y, int button) {
  signalTouchDown.dispatch(this, x, y, button);
}

void VltViewObjectContainer::addChildEvents(VltViewObject& child) {
  child.signalTouch.addSlot(this, &VltViewObjectContainer::onChildTouch);
  child.signalTouchUp.addSlot(this, &VltViewObjectContainer::onChildTouchUp);
  child.signalTouchDown.addSlot(this, &VltViewObjectContainer::onChildTouchDown);
}

// Clears the parent link as well as the slots, so the bulk removals need only this call for each
// child.
void VltViewObjectContainer::removeChildEvents(VltViewObject& child) {
  child.signalTouch.removeSlot(this, &VltViewObjectContainer::onChildTouch);
  child.signalTouchUp.removeSlot(this, &VltViewObjectContainer::onChildTouchUp);
  child.signalTouchDown.removeSlot(this, &VltViewObjectContainer::onChildTouchDown);
  child.set_parent(nullptr);
}

void VltViewObjectContainer::__removeChild(VltViewObject& child) {
  removeChildEvents(child);
  child.set_parent(nullptr);
}

void VltViewObjectContainer::addChild(const ViewPtr& child) {
  if (!child) return;
  // Detaching first also covers a child already in this list: it moves to the end and is neither
  // listed nor wired twice.
  if (child->get_parent() != nullptr) child->get_parent()->removeChild(child.get());
  m_childrens.push_back(child);
  child->set_parent(this);
  addChildEvents(*child);
}

void VltViewObjectContainer::addChildAt(const ViewPtr& child, int index) {
  if (!child) return;
  // Keep the child alive while it moves between lists.
  const ViewPtr keep = child;
  if (child->get_parent() != nullptr) child->get_parent()->removeChild(child.get());
  // The size is read after the detaching, so the index refers to the list without the child:
  // moving A to index 2 in A, B, C gives B, C, A. A negative index counts from the end, so with
  // five children -1 inserts at 4, before the last one, and -9 is held at 0.
  const int size = get_numChildren();
  if (index < 0) index = std::max(0, size + index);
  if (index > size) index = size;
  m_childrens.insert(m_childrens.begin() + index, child);
  child->set_parent(this);
  addChildEvents(*child);
}

void VltViewObjectContainer::removeChild(VltViewObject* child) {
  const auto found = std::find_if(m_childrens.begin(), m_childrens.end(),
                                  [child](const ViewPtr& entry) { return entry.get() == child; });
  if (found == m_childrens.end()) return;
  // The erase drops the list's reference, and this copy keeps the child alive until it is unwired.
  const ViewPtr keep = *found;
  m_childrens.erase(found);
  __removeChild(*keep);
}

VltViewObjectContainer::ViewPtr VltViewObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= get_numChildren()) return nullptr;
  ViewPtr child = m_childrens[static_cast<std::size_t>(index)];
  __removeChild(*child);
  m_childrens.erase(m_childrens.begin() + index);
  return child;
}

// Both ends are inclusive, and a negative or too large endIndex means the last child: with five
// children, (1, 2) removes two and (1, -1) removes four.
void VltViewObjectContainer::removeChildren(int beginIndex, int endIndex) {
  if (m_childrens.empty()) return;
  const int last = get_numChildren() - 1;
  if (endIndex < 0 || endIndex > last) endIndex = last;
  if (beginIndex < 0) beginIndex = 0;
  if (beginIndex > endIndex) return;
  std::vector<ViewPtr> removed(m_childrens.begin() + beginIndex, m_childrens.begin() + endIndex + 1);
  m_childrens.erase(m_childrens.begin() + beginIndex, m_childrens.begin() + endIndex + 1);
  for (const ViewPtr& child : removed) removeChildEvents(*child);
}

void VltViewObjectContainer::removeAllChildren(bool dispose) {
  while (!m_childrens.empty()) {
    const ViewPtr child = m_childrens.front();
    removeChildEvents(*child);
    m_childrens.erase(m_childrens.begin());
    // The child has no parent by now, so its own disposal does not call back into removeChild on
    // this list.
    if (dispose) child->dispose();
  }
}

VltViewObjectContainer::ViewPtr VltViewObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= get_numChildren()) return nullptr;
  return m_childrens[static_cast<std::size_t>(index)];
}

int VltViewObjectContainer::getChildIndex(const VltViewObject* child) const {
  for (std::size_t i = 0; i < m_childrens.size(); ++i) {
    if (m_childrens[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

VltViewObjectContainer::ViewPtr VltViewObjectContainer::getChildByName(const std::string& name) const {
  for (const ViewPtr& child : m_childrens) {
    if (child->get_name() == name) return child;
  }
  return nullptr;
}

void VltViewObjectContainer::setChildIndex(const ViewPtr&, int) {
  throw std::runtime_error(ERROR_CONTAINER_NO_IMPLEMENTATION);
}

// A negative compare result puts the first argument earlier, and children that compare equal keep
// their order. The result is also the new rendering order, and compare must be a consistent
// ordering, as std::stable_sort requires.
void VltViewObjectContainer::sortChildren(const Compare& compare) {
  std::stable_sort(m_childrens.begin(), m_childrens.end(),
                   [&compare](const ViewPtr& a, const ViewPtr& b) { return compare(a, b) < 0; });
}

void VltViewObjectContainer::swapChildren(const VltViewObject* a, const VltViewObject* b) {
  // A view that is not a child gets index -1, which swapChildrenAt turns into no change.
  swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void VltViewObjectContainer::swapChildrenAt(int i, int j) {
  // Out-of-range indices change nothing rather than touch memory outside the list.
  if (i < 0 || j < 0 || i >= get_numChildren() || j >= get_numChildren()) return;
  std::swap(m_childrens[static_cast<std::size_t>(i)], m_childrens[static_cast<std::size_t>(j)]);
}

Rectangle VltViewObjectContainer::getBounds(VltViewObject* targetSpace) {
  VltViewObject* target = targetSpace != nullptr ? targetSpace : this;
  bool first = true;
  Rectangle result;
  for (const ViewPtr& child : m_childrens) {
    if (!child->get_visible()) continue;
    const Rectangle bounds = child->getBounds(target);
    // The first visible child's bounds are taken whole, so that the default rectangle does not
    // count as part of the union. After that two opposite corners are enough: 0..10 joined with
    // 20..25 gives 0..25.
    if (first) {
      result = bounds;
      first = false;
    } else {
      increaseRectangle(result, {bounds.x, bounds.y});
      increaseRectangle(result, {bounds.right(), bounds.bottom()});
    }
  }
  if (first) return {m_x, m_y, 0, 0};
  return result;
}

void VltViewObjectContainer::renderChildren(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  if (!m_visible || m_alpha == 0) return;
  // Saved here and put back after the loop, so that this container's clip does not reach the
  // siblings rendered after it.
  const std::optional<Rectangle> outer = renderData.clip;
  if (clipRect) {
    // The rectangle in the layer's coordinates, within the clip of the
    // containers around this one.
    const platform::display::Matrix toLayer = parentMatrix.toDisplayMatrix();
    Rectangle box;
    bool first = true;
    // Under a rotation any corner can be the outermost, so all four are needed for the upright box
    // around them.
    for (const Point& corner :
         {Point{clipRect->x, clipRect->y}, Point{clipRect->right(), clipRect->y},
          Point{clipRect->x, clipRect->bottom()}, Point{clipRect->right(), clipRect->bottom()}}) {
      const Point p = toLayer.transformPoint(corner.x, corner.y);
      if (first) {
        box = {p.x, p.y, 0, 0};
        first = false;
      } else {
        increaseRectangle(box, p);
      }
    }
    if (outer) {
      const double left = std::max(box.x, outer->x), top = std::max(box.y, outer->y);
      const double right = std::min(box.right(), outer->right()),
                   bottom = std::min(box.bottom(), outer->bottom());
      // Against an outer range of 0..100, a box of 80..150 leaves 80 with width 20. A box of
      // 120..150 would give width -20, which is held at 0 as an empty clip.
      box = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    renderData.clip = box;
  }
  __tmpMatrix.copyMatrixFrom(get_transformMatrix());
  // The product stays in this container's own member while its children render, so nested
  // containers do not overwrite it. transformPoint on this container uses the same member and must
  // not be called during the loop.
  __tmpMatrix.concat(parentMatrix);
  for (std::size_t i = 0; i < m_childrens.size(); ++i) m_childrens[i]->render(renderData, __tmpMatrix);
  renderData.clip = outer;
}

void VltViewObjectContainer::customProcess(double dt) {
  for (std::size_t i = 0; i < m_childrens.size();) {
    // The copy keeps the child alive through its own step and for the comparison after it, even if
    // the step removes it from the list.
    const ViewPtr child = m_childrens[i];
    child->process(dt);
    // A child that took itself out (a one-pass effect disposing itself)
    // leaves its next sibling at its index: that one still has its step.
    if (i < m_childrens.size() && m_childrens[i] == child) ++i;
  }
}

void VltViewObjectContainer::customDispose() {
  // The children go first, while the list is intact; the base class then detaches this container
  // from its own parent.
  removeAllChildren(true);
  VltViewObject::customDispose();
}

}  // namespace veltmark::graphic
