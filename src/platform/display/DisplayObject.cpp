/*
 * Keeps a node's position, scale and rotation in step with a stored local matrix. Position changes
 * patch only the translation, scale and rotation changes rebuild the matrix, and setting a matrix
 * works the fields out from it.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/display/Sprite.h"

namespace platform::display {

void DisplayObject::set_x(double value) {
  m_x = value;
  m_matrix.tx = value;
}

void DisplayObject::set_y(double value) {
  m_y = value;
  m_matrix.ty = value;
}

void DisplayObject::set_scaleX(double value) {
  m_scaleX = value;
  rebuildMatrix();
}

void DisplayObject::set_scaleY(double value) {
  m_scaleY = value;
  rebuildMatrix();
}

void DisplayObject::set_rotation(double degrees) {
  m_rotation = degrees;
  rebuildMatrix();
}

void DisplayObject::rebuildMatrix() {
  const double radians = m_rotation * std::numbers::pi / 180.0;
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  m_matrix = {m_scaleX * cosine, m_scaleX * sine, -m_scaleY * sine, m_scaleY * cosine, m_x, m_y};
}

// The two column lengths become the scales, so neither is negative: a = 0, b = 2 gives scaleX 2
// and rotation 90.
void DisplayObject::set_matrix(const Matrix& matrix) {
  m_matrix = matrix;
  m_x = matrix.tx;
  m_y = matrix.ty;
  m_scaleX = std::hypot(matrix.a, matrix.b);
  m_scaleY = std::hypot(matrix.c, matrix.d);
  m_rotation = std::atan2(matrix.b, matrix.a) * 180.0 / std::numbers::pi;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix result = get_matrix();
  for (const Sprite* node = m_parent; node != nullptr; node = node->parent()) {
    // concat applies its left side first, so the result must grow outward from child to parent.
    result = result.concat(node->get_matrix());
  }
  return result;
}

}  // namespace platform::display
