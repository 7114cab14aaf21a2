#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A display container: its graphics first, then its children from index 0
// upward (painter's order).
class Sprite : public DisplayObject {
 public:
  Sprite() = default;
  ~Sprite() override;

  Graphics& graphics() { return m_graphics; }
  const Graphics& graphics() const { return m_graphics; }

  // Adding a child takes it from its previous parent first. A child that is
  // this sprite or one of its ancestors throws std::invalid_argument; an
  // index outside 0..numChildren throws std::out_of_range.
  void addChild(const std::shared_ptr<DisplayObject>& child);
  void addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
  // Answers false, changing nothing, when `child` is not a child.
  bool removeChild(const DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  void removeChildren();

  int numChildren() const { return static_cast<int>(m_children.size()); }
  // Null outside the list.
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  int getChildIndex(const DisplayObject* child) const;
  bool contains(const DisplayObject* object) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }

 private:
  Graphics m_graphics;
  std::vector<std::shared_ptr<DisplayObject>> m_children;
};

}  // namespace platform::display
