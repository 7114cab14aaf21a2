/*
 * Pairs a shared picture with a smoothing flag as a node of the display tree; setting another
 * picture only swaps the shared pointer, and a null one is skipped when BitmapData.cpp draws the
 * node in software.
 */
#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object that shows a picture at its top-left corner.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = false)
      : m_bitmapData(std::move(bitmapData)), m_smoothing(smoothing) {}

  const std::shared_ptr<BitmapData>& get_bitmapData() const { return m_bitmapData; }
  void set_bitmapData(std::shared_ptr<BitmapData> data) { m_bitmapData = std::move(data); }
  bool get_smoothing() const { return m_smoothing; }
  void set_smoothing(bool value) { m_smoothing = value; }

 private:
  std::shared_ptr<BitmapData> m_bitmapData;
  bool m_smoothing;
};

}  // namespace platform::display
