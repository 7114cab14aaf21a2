#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "veltmark/math/MatrixBounds.h"

namespace veltmark::math {

namespace matrix_detail {
[[noreturn]] void throwIndexesOutOfBounds();
[[noreturn]] void throwUnequalBounds();
}  // namespace matrix_detail

// A fixed-size grid of values addressed (col, row), stored row by row. A cell
// never set holds T{} (null for pointers and dynamic values). Values are held
// as they are: a matrix of shared pointers shares its objects.
template <typename T>
class Matrix {
 public:
  Matrix(int cols, int rows) : bounds(cols, rows) {
    if (cols > 0 && rows > 0)
      m_values.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  }

  // Throws std::runtime_error("Indexes is out of bounds") outside the grid.
  const T& get(int col, int row) const { return m_values[checkedIndex(col, row)]; }
  void set(int col, int row, T value) { m_values[checkedIndex(col, row)] = std::move(value); }

  void fill(const T& value) {
    for (T& cell : m_values) cell = value;
  }

  // Throws std::runtime_error, copying nothing, when the bounds differ.
  void copyTo(Matrix& other) const {
    if (!bounds.equals(other.bounds)) matrix_detail::throwUnequalBounds();
    other.m_values = m_values;
  }

  Matrix clone() const {
    Matrix copy(bounds.cols, bounds.rows);
    copyTo(copy);
    return copy;
  }

  const MatrixBounds bounds;

 private:
  std::size_t checkedIndex(int col, int row) const {
    const int index = bounds.getPlainIndex(col, row);
    if (index == -1) matrix_detail::throwIndexesOutOfBounds();
    return static_cast<std::size_t>(index);
  }

  std::vector<T> m_values;
};

}  // namespace veltmark::math
