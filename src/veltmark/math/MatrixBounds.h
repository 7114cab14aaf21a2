#pragma once

namespace veltmark::math {

// The size of a grid addressed (col, row) and stored row by row: the flat
// index of a cell is col + row * cols.
class MatrixBounds {
 public:
  MatrixBounds(int columns, int rowCount) : rows(rowCount), cols(columns) {}

  // -1 for a cell outside the grid.
  int getPlainIndex(int col, int row) const;
  bool isOutOfBounds(int col, int row) const;
  // Floor division, so a negative index gives a negative row. A grid without
  // columns has no cell for any index: both answer -1.
  int getRowByIndex(int index) const;
  int getColByIndex(int index) const;
  bool equals(const MatrixBounds& other) const { return cols == other.cols && rows == other.rows; }

  int rows;
  int cols;
};

}  // namespace veltmark::math
