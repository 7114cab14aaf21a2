/*
 * Sets the contract for one node of the view tree: placement, size, visibility, conversion between
 * local and global coordinates, and drawing. A parent's matrix comes down through render, where an
 * implementation such as VltBitmapNME combines its own transform with it; hit tests go the other
 * way, from global coordinates through globalToLocal.
 */
#pragma once

#include <string>

#include "platform/display/Geometry.h"
#include "veltmark/core/IVltBaseObject.h"
#include "veltmark/graphic/IVltTouchable.h"

namespace veltmark::graphic {

// Forward declarations are enough, because the interface uses these types only through pointers
// and references.
class VltMatrix;
class VltRenderData;
class VltViewObject;
class VltViewObjectContainer;

// What other subsystems hold a view through.
class IVltViewObject : public IVltTouchable, public virtual core::IVltBaseObject {
 public:
  virtual const std::string& get_name() const = 0;
  virtual const std::string& set_name(const std::string& name) = 0;
  virtual double get_x() const = 0;
  virtual double set_x(double value) = 0;
  virtual double get_y() const = 0;
  virtual double set_y(double value) = 0;
  virtual double get_rotation() const = 0;
  virtual double set_rotation(double value) = 0;
  // A plain pointer that owns nothing: containers take their children as shared_ptr, and an owning
  // link back would form a cycle.
  virtual VltViewObjectContainer* get_parent() const = 0;
  virtual VltViewObjectContainer* set_parent(VltViewObjectContainer* parent) = 0;
  // Not const, since an implementation may measure into scratch members, as VltBitmapNME does with
  // its bounds.
  virtual double get_width() = 0;
  virtual double set_width(double value) = 0;
  virtual double get_height() = 0;
  virtual double set_height(double value) = 0;
  virtual double get_scaleX() const = 0;
  virtual double set_scaleX(double value) = 0;
  virtual double get_scaleY() const = 0;
  virtual double set_scaleY(double value) = 0;
  virtual bool get_visible() const = 0;
  virtual bool set_visible(bool value) = 0;
  virtual double get_alpha() const = 0;
  virtual double set_alpha(double value) = 0;
  virtual const VltMatrix& get_transformMatrix() = 0;
  virtual void set_transformMatrix(const VltMatrix& matrix) = 0;
  virtual bool hitTest(double x, double y) = 0;
  virtual platform::display::Rectangle getBounds(VltViewObject* targetSpace) = 0;
  virtual platform::display::Point globalToLocal(const platform::display::Point& point) = 0;
  virtual platform::display::Point localToGlobal(const platform::display::Point& point) = 0;
  virtual void render(VltRenderData& renderData, const VltMatrix& parentMatrix) = 0;
};

}  // namespace veltmark::graphic
