#pragma once

namespace veltmark::graphic {

// The auto-size modes of a text field.
struct VltTextFieldAutoSize {
  static constexpr int NONE = 0;
  static constexpr int CENTER = 1;
  static constexpr int LEFT = 2;
  static constexpr int RIGHT = 3;
};

}  // namespace veltmark::graphic
