#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {

class BitmapData;

// One run of text with every attribute resolved.
struct TextStyle {
  std::string font = "Times New Roman";
  double size = 12;
  std::uint32_t color = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool kerning = false;
  double letterSpacing = 0;
};

// The size of a run in field units: its advance and how far it reaches
// above and below the baseline.
struct TextExtent {
  double width = 0;
  double ascent = 0;
  double descent = 0;
};

// Measures and draws text runs for the text fields. The default engine uses
// the registered font files; tests install one with exact metrics.
class TextEngine {
 public:
  virtual ~TextEngine() = default;

  virtual TextExtent measure(const std::string& utf8, const TextStyle& style) = 0;
  // The run drawn at `scale` pixels per field unit, its top-left pixel on the
  // line's top at the pen (the run's ascent below that top is its baseline);
  // null when it shows nothing.
  virtual std::shared_ptr<BitmapData> renderRun(const std::string& utf8, const TextStyle& style,
                                                double scale) = 0;

  // The engine in use; installing null restores the default one.
  static TextEngine& current();
  static void install(std::shared_ptr<TextEngine> engine);
};

}  // namespace platform::display
