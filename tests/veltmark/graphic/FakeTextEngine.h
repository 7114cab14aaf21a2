#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/TextEngine.h"

namespace veltmark::graphic::test {

// Exact text metrics: every run is `width` wide (per character unless
// `perRun`), reaches `ascent` above and `descent` below its baseline, and
// is drawn as an opaque block of its colour.
class FakeTextEngine : public platform::display::TextEngine {
 public:
  platform::display::TextExtent measure(const std::string& text,
                                        const platform::display::TextStyle&) override {
    if (text.empty()) return {};
    return {perRun ? width : width * static_cast<double>(text.size()), ascent, descent};
  }
  std::shared_ptr<platform::display::BitmapData> renderRun(const std::string& text,
                                                           const platform::display::TextStyle& style,
                                                           double scale) override {
    const auto extent = measure(text, style);
    const int w = static_cast<int>(std::ceil(extent.width * scale));
    const int h = static_cast<int>(std::ceil((extent.ascent + extent.descent) * scale));
    if (w < 1 || h < 1) return nullptr;
    return std::make_shared<platform::display::BitmapData>(w, h, true, 0xFF000000u | style.color);
  }

  double width = 10;
  bool perRun = false;
  double ascent = 8;
  double descent = 2;
};

// Installs a fake engine for its lifetime.
class ScopedTextEngine {
 public:
  ScopedTextEngine() : engine(std::make_shared<FakeTextEngine>()) {
    platform::display::TextEngine::install(engine);
  }
  ~ScopedTextEngine() { platform::display::TextEngine::install(nullptr); }
  ScopedTextEngine(const ScopedTextEngine&) = delete;
  ScopedTextEngine& operator=(const ScopedTextEngine&) = delete;
  std::shared_ptr<FakeTextEngine> engine;
};

}  // namespace veltmark::graphic::test
