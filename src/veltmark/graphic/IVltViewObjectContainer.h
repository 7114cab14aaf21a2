/*
 * Extends the view contract with an ordered list of children, addressed by index, pointer or name.
 * Children are handed over as shared pointers, while removal and lookup by pointer need just the
 * address.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "veltmark/graphic/IVltViewObject.h"

namespace veltmark::graphic {

// A view with ordered children.
class IVltViewObjectContainer : public virtual IVltViewObject {
 public:
  using ViewPtr = std::shared_ptr<VltViewObject>;
  using Compare = std::function<int(const ViewPtr&, const ViewPtr&)>;

  virtual int get_numChildren() const = 0;
  virtual void addChild(const ViewPtr& child) = 0;
  virtual void addChildAt(const ViewPtr& child, int index) = 0;
  virtual void removeChild(VltViewObject* child) = 0;
  // Answers the removed child, so the caller can keep it alive after the container lets go.
  virtual ViewPtr removeChildAt(int index) = 0;
  // Default arguments follow the static type of the call, so an override has to repeat the same
  // values.
  virtual void removeChildren(int beginIndex = 0, int endIndex = -1) = 0;
  virtual void removeAllChildren(bool dispose = false) = 0;
  virtual ViewPtr getChildAt(int index) const = 0;
  virtual int getChildIndex(const VltViewObject* child) const = 0;
  virtual ViewPtr getChildByName(const std::string& name) const = 0;
  virtual void setChildIndex(const ViewPtr& child, int index) = 0;
  virtual void sortChildren(const Compare& compare) = 0;
  virtual void swapChildren(const VltViewObject* a, const VltViewObject* b) = 0;
  virtual void swapChildrenAt(int i, int j) = 0;
};

}  // namespace veltmark::graphic
