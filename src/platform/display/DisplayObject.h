#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Geometry.h"

namespace platform::display {

class Sprite;

// A node of the retained display list. Its local transform is either built
// from position, scale and rotation (in degrees: scale, then rotate, then
// translate) or set whole as a matrix. Parents own their children; the link
// back to the parent is plain.
class DisplayObject {
 public:
  DisplayObject() = default;
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  double get_x() const { return m_x; }
  void set_x(double value);
  double get_y() const { return m_y; }
  void set_y(double value);
  double get_scaleX() const { return m_scaleX; }
  void set_scaleX(double value);
  double get_scaleY() const { return m_scaleY; }
  void set_scaleY(double value);
  double get_rotation() const { return m_rotation; }
  void set_rotation(double degrees);

  // Setting the matrix also sets x, y, scale and rotation from it; setting
  // any of those afterwards rebuilds the matrix from them (x and y only move
  // it).
  const Matrix& get_matrix() const { return m_matrix; }
  void set_matrix(const Matrix& matrix);

  double get_alpha() const { return m_alpha; }
  void set_alpha(double value) { m_alpha = value; }
  bool get_visible() const { return m_visible; }
  void set_visible(bool value) { m_visible = value; }
  BlendMode get_blendMode() const { return m_blendMode; }
  void set_blendMode(BlendMode mode) { m_blendMode = mode; }
  const std::string& get_name() const { return m_name; }
  void set_name(const std::string& name) { m_name = name; }

  // A rectangle in the parent's coordinates outside which nothing of this
  // object and its children is drawn (a sheet scrolled inside a frame); none
  // by default. It is not a hit mask.
  const std::optional<Rectangle>& get_clipRect() const { return m_clipRect; }
  void set_clipRect(const std::optional<Rectangle>& rect) { m_clipRect = rect; }

  Sprite* parent() const { return m_parent; }

  // The transform from this object to the stage's space (the root's parent
  // space), concatenating every ancestor.
  Matrix concatenatedMatrix() const;

 private:
  friend class Sprite;

  // The matrix from scale and rotation, made when they change rather than
  // on every read: the renderer reads every node's matrix every frame.
  void rebuildMatrix();

  double m_x = 0;
  double m_y = 0;
  double m_scaleX = 1;
  double m_scaleY = 1;
  double m_rotation = 0;
  Matrix m_matrix;
  double m_alpha = 1;
  bool m_visible = true;
  BlendMode m_blendMode = BlendMode::NORMAL;
  std::string m_name;
  std::optional<Rectangle> m_clipRect;
  Sprite* m_parent = nullptr;
};

}  // namespace platform::display
