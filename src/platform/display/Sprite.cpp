/*
 * Keeps a sprite's ordered child list and each child's m_parent in step. The list shares
 * ownership, while m_parent is a plain back pointer, so dropping a child also clears it. Adding
 * goes through addChildAt, which detaches the child from its old parent before inserting it.
 */
#include "platform/display/Sprite.h"

#include <stdexcept>

namespace platform::display {
namespace {

constexpr const char* ERROR_INDEX = "Sprite: the supplied index is out of bounds";
constexpr const char* ERROR_SELF = "Sprite: a sprite cannot contain itself or an ancestor";

}  // namespace

Sprite::~Sprite() {
  // A child still held elsewhere outlives this sprite and would keep a dangling parent.
  for (const auto& child : m_children) child->m_parent = nullptr;
}

void Sprite::addChild(const std::shared_ptr<DisplayObject>& child) {
  // A child already here is taken out first, so among three children its last index is 2, not 3.
  addChildAt(child, child && child->m_parent == this ? numChildren() - 1 : numChildren());
}

void Sprite::addChildAt(const std::shared_ptr<DisplayObject>& child, int index) {
  // Every check precedes the first change, so a refused call leaves both parents untouched.
  if (!child) throw std::invalid_argument("Sprite: the child is null");
  for (const DisplayObject* node = this; node != nullptr; node = node->parent()) {
    if (node == child.get()) throw std::invalid_argument(ERROR_SELF);
  }
  const int limit = child->m_parent == this ? numChildren() - 1 : numChildren();
  if (index < 0 || index > limit) throw std::out_of_range(ERROR_INDEX);
  // `child` may refer to the very list entry that removeChild erases; this copy keeps the object
  // alive and reachable.
  const std::shared_ptr<DisplayObject> keep = child;
  if (child->m_parent != nullptr) child->m_parent->removeChild(child.get());
  m_children.insert(m_children.begin() + index, keep);
  keep->m_parent = this;
}

bool Sprite::removeChild(const DisplayObject* child) {
  const int index = getChildIndex(child);
  if (index < 0) return false;
  removeChildAt(index);
  return true;
}

std::shared_ptr<DisplayObject> Sprite::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw std::out_of_range(ERROR_INDEX);
  std::shared_ptr<DisplayObject> child = m_children[static_cast<std::size_t>(index)];
  m_children.erase(m_children.begin() + index);
  child->m_parent = nullptr;
  return child;
}

void Sprite::removeChildren() {
  // Children released here are destroyed only on return, when m_children is already empty.
  const auto children = std::move(m_children);
  m_children.clear();
  for (const auto& child : children) child->m_parent = nullptr;
}

std::shared_ptr<DisplayObject> Sprite::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

int Sprite::getChildIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < m_children.size(); ++i) {
    if (m_children[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

bool Sprite::contains(const DisplayObject* object) const {
  for (const DisplayObject* node = object; node != nullptr; node = node->parent()) {
    if (node == this) return true;
  }
  return false;
}

}  // namespace platform::display
