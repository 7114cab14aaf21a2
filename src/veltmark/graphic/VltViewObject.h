#pragma once

#include <string>

#include "platform/display/Geometry.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/IVltViewObject.h"
#include "veltmark/graphic/VltMatrix.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {

// A node of the scene graph: position, scale, rotation, visibility, alpha, a
// cached local matrix, hit tests and the touch and roll signals.
//
// Every matrix of the scene graph stores its translation negated: the local
// matrix is identity, scale, rotate, then translate(-x, -y). Concatenated from
// a view up to its layer, the matrix's tx, ty are then the negated layer
// position of the view's origin, and its a, b, c, d the combined linear part,
// which is exactly what a tile record needs without a further multiply.
class VltViewObject : public core::VltBaseObject, public virtual IVltViewObject {
 public:
  // (view, x, y, button): global pointer position; button 0 left, 1 right,
  // 2 middle; moves of a held pointer carry 0.
  using TouchSignal = signal::VltSignal4<VltViewObject*, double, double, int>;
  using RollSignal = signal::VltSignal1<VltViewObject*>;

  VltViewObject();

  VltViewObjectContainer* set_parent(VltViewObjectContainer* parent) override;
  VltViewObjectContainer* get_parent() const override { return m_parent; }
  double get_width() override;
  double set_width(double value) override;
  double get_height() override;
  double set_height(double value) override;
  bool set_visible(bool value) override;
  bool get_visible() const override { return m_visible; }
  double set_alpha(double value) override;
  double get_alpha() const override { return m_alpha; }
  virtual void updateMatrix();
  bool hitTest(double x, double y) override;
  // Fails with "No implementation" here; containers and leaves implement it.
  platform::display::Rectangle getBounds(VltViewObject* targetSpace) override;
  void render(VltRenderData& renderData, const VltMatrix& parentMatrix) override;
  virtual void updateRoll(double x, double y);

  double get_x() const override { return m_x; }
  double set_x(double value) override;
  double get_y() const override { return m_y; }
  double set_y(double value) override;
  double get_scaleX() const override { return m_scaleX; }
  double set_scaleX(double value) override;
  double get_scaleY() const override { return m_scaleY; }
  double set_scaleY(double value) override;
  double get_rotation() const override { return m_angle; }
  double set_rotation(double value) override;
  const std::string& get_name() const override { return m_name; }
  const std::string& set_name(const std::string& name) override;

  // The cached local matrix itself; callers must not change it.
  const VltMatrix& get_transformMatrix() override;
  void set_transformMatrix(const VltMatrix& matrix) override;

  platform::display::Point localToGlobal(const platform::display::Point& point) override;
  platform::display::Point globalToLocal(const platform::display::Point& point) override;
  platform::display::Point transformPoint(const platform::display::Point& point, bool invert);

  // Grows rect so that it covers point (one edge per axis moves).
  static void increaseRectangle(platform::display::Rectangle& rect, const platform::display::Point& point);
  // x <= px < x + width and y <= py < y + height.
  static bool containsPoint(const platform::display::Rectangle& rect, const platform::display::Point& point);

  bool checkHit(double x, double y) override { return hitTest(x, y); }

  bool get_rollEnable() const override { return m_rollEnable; }
  bool set_rollEnable(bool value) override { return m_rollEnable = value; }
  bool get_touchEnable() const override { return m_touchEnable; }
  bool set_touchEnable(bool value) override { return m_touchEnable = value; }
  bool get_deepTouchEnable() const override { return m_deepTouchEnable; }
  bool set_deepTouchEnable(bool value) override { return m_deepTouchEnable = value; }
  bool get_touchTransparent() const override { return m_touchTransparent; }
  bool set_touchTransparent(bool value) override { return m_touchTransparent = value; }

  RollSignal signalRollOut;
  RollSignal signalRollIn;
  // A completed tap: press and release both on the view.
  TouchSignal signalTouch;
  // A release after a press on the view, or the held pointer left it.
  TouchSignal signalTouchUp;
  // A press on the view, or the held pointer came back onto it.
  TouchSignal signalTouchDown;

  // The result of the previous roll-over test.
  bool prevHit = false;

 protected:
  void customDispose() override;
  void initTouchBlock();
  void disposeTouchBlock();
  // updateMatrix with a render scale folded into the scale (views drawn from
  // an atlas made at another resolution).
  void updateScaledMatrix(double renderScale);
  // Dispatches signalRollIn or signalRollOut when the roll-over test result
  // differs from the previous one, and keeps it.
  void setRollHit(bool hit);

  double m_x = 0;
  double m_y = 0;
  double m_scaleX = 1;
  double m_scaleY = 1;
  double m_angle = 0;
  std::string m_name;
  VltViewObjectContainer* m_parent = nullptr;
  bool m_visible = true;
  double m_alpha = 1;
  VltMatrix m_matrix;
  VltMatrix __tmpMatrix;
  bool m_invalidate = true;
  platform::display::Point __p;
  bool m_rollEnable = false;
  bool m_touchEnable = false;
  bool m_deepTouchEnable = false;
  bool m_touchTransparent = false;
};

}  // namespace veltmark::graphic
