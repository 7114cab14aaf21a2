#pragma once

#include <cmath>
#include <limits>
#include <string>

namespace veltmark::tdengine::map {

// A gem on the map: where it lies now, its home, its number (which names
// its own path layer "gem<number>") and whether a unit has picked it up
// since it was last at home.
class GemObject {
 public:
  explicit GemObject(double startX = 0, double startY = 0, int gemNumber = 0)
      : x(startX), y(startY), xInitial(startX), yInitial(startY), number(gemNumber) {}

  void setPosition(double newX, double newY) {
    x = newX;
    y = newY;
  }
  double get_z() const { return 0; }

  // The tile the gem lies in.
  int get_col() const { return tileOf(x); }
  int get_row() const { return tileOf(y); }
  std::string get_pathLayerId() const { return "gem" + std::to_string(number); }

  // floor(v); a position that is not a number or lies far beyond any grid
  // gives a tile no grid holds, never an undefined conversion.
  static int tileOf(double v) {
    const double tile = std::floor(v);
    if (!(tile >= -1e9 && tile <= 1e9)) return std::numeric_limits<int>::min();
    return static_cast<int>(tile);
  }

  bool touched = false;
  double x;
  double y;
  double xInitial;
  double yInitial;
  int number;
};

}  // namespace veltmark::tdengine::map
