/*
 * Converts between (col, row) cells and flat row-by-row indexes, using floor division for the way
 * back.
 */
#include "veltmark/math/MatrixBounds.h"

#include <cstdint>

namespace veltmark::math {
namespace {

// In 64 bits, so that no index or size can overflow.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division truncates towards zero: -1 / 3 gives 0 with remainder -1, so q drops to -1; the
  // column is then -1 + 3 = 2.
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

int MatrixBounds::getPlainIndex(int col, int row) const {
  if (isOutOfBounds(col, row)) return -1;
  return static_cast<int>(col + static_cast<std::int64_t>(row) * cols);
}

bool MatrixBounds::isOutOfBounds(int col, int row) const {
  return col < 0 || col >= cols || row < 0 || row >= rows;
}

int MatrixBounds::getRowByIndex(int index) const {
  if (cols == 0) return -1;
  return static_cast<int>(floorDiv(index, cols));
}

int MatrixBounds::getColByIndex(int index) const {
  if (cols == 0) return -1;
  return static_cast<int>(index - floorDiv(index, cols) * cols);
}

}  // namespace veltmark::math
