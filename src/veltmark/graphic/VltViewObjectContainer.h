#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltViewObject.h"

namespace veltmark::graphic {

// A view with ordered children in painter's order (index 0 at the bottom).
// It owns them: disposing the container disposes the whole subtree. Touch
// signals of the children are relayed upward with the container as source.
class VltViewObjectContainer : public VltViewObject, public virtual IVltViewObjectContainer {
 public:
  VltViewObjectContainer() = default;

  virtual void onChildTouch(VltViewObject* child, double x, double y, int button);
  virtual void onChildTouchUp(VltViewObject* child, double x, double y, int button);
  virtual void onChildTouchDown(VltViewObject* child, double x, double y, int button);

  int get_numChildren() const override { return static_cast<int>(m_childrens.size()); }
  // Takes the child from its previous parent (this one too) and puts it on top.
  void addChild(const ViewPtr& child) override;
  // A negative index counts from the end (clamped to 0); past the end appends.
  // Like addChild, takes the child from its previous parent first.
  void addChildAt(const ViewPtr& child, int index) override;
  // Does nothing for a view that is not a child.
  void removeChild(VltViewObject* child) override;
  ViewPtr removeChildAt(int index) override;
  void removeChildren(int beginIndex = 0, int endIndex = -1) override;
  void removeAllChildren(bool dispose = false) override;
  ViewPtr getChildAt(int index) const override;
  int getChildIndex(const VltViewObject* child) const override;
  ViewPtr getChildByName(const std::string& name) const override;
  // Fails with "No implementation".
  void setChildIndex(const ViewPtr& child, int index) override;
  void sortChildren(const Compare& compare) override;
  // Sorts exactly as sortChildren with compare(a, b) < 0 meaning
  // before(key(a), key(b)), but reads each child's key once beforehand, so
  // that every comparison is two plain numbers. The comparisons come in the
  // same order with the same answers, so the children end in the same order
  // even for a comparison that is no strict weak order.
  template <class Key, class Before>
  void sortChildrenByKey(const Key& key, const Before& before) {
    // Keys with the children's places: the sort then moves plain pairs.
    std::vector<std::pair<double, std::size_t>> keyed;
    keyed.reserve(m_childrens.size());
    for (std::size_t i = 0; i < m_childrens.size(); ++i) keyed.emplace_back(key(m_childrens[i].get()), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&before](const std::pair<double, std::size_t>& a,
                               const std::pair<double, std::size_t>& b) { return before(a.first, b.first); });
    std::vector<ViewPtr> sorted;
    sorted.reserve(m_childrens.size());
    for (const auto& entry : keyed) sorted.push_back(std::move(m_childrens[entry.second]));
    m_childrens.swap(sorted);
  }
  void swapChildren(const VltViewObject* a, const VltViewObject* b) override;
  void swapChildrenAt(int i, int j) override;

  // Union of the visible children's bounds in targetSpace (this container's
  // own space when null); empty at (x, y) without a visible child.
  platform::display::Rectangle getBounds(VltViewObject* targetSpace) override;

  const std::vector<ViewPtr>& children() const { return m_childrens; }

  // A rectangle in the parent's coordinates outside which nothing of the
  // children is drawn (a sheet scrolled inside its window); none by default.
  // It does not change what the children's hit tests answer.
  std::optional<platform::display::Rectangle> clipRect;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;
  void addChildEvents(VltViewObject& child);
  void removeChildEvents(VltViewObject& child);
  void __removeChild(VltViewObject& child);
  // The render of every framework-drawn container: unless hidden or fully
  // transparent, hands its combined matrix down to its children in painter's
  // order.
  void renderChildren(VltRenderData& renderData, const VltMatrix& parentMatrix);

  std::vector<ViewPtr> m_childrens;
};

}  // namespace veltmark::graphic
