#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/GlowFilter.h"
#include "veltmark/graphic/VltTextFormat.h"

namespace veltmark::graphic {

// What the text-style facade sets on a text field. The engine's text-field
// view implements it itself, so the setters answer what the view's own
// setters of the same names answer: the value.
class ITextField {
 public:
  virtual ~ITextField() = default;

  virtual void setTextFormat(const VltTextFormat& format) = 0;
  virtual std::string set_text(const std::string& text) = 0;
  virtual void set_filters(std::vector<std::shared_ptr<platform::display::GlowFilter>> filters) = 0;
  virtual double set_x(double x) = 0;
  virtual double set_y(double y) = 0;
  virtual double set_width(double width) = 0;
  virtual double set_height(double height) = 0;
  virtual bool set_multiline(bool multiline) = 0;
  virtual bool set_wordWrap(bool wordWrap) = 0;
};

// The arguments of a glow filter as a glow template gives them; an absent one
// takes the factory's default (those of platform::display::GlowFilter).
struct GlowFilterArgs {
  std::optional<std::uint32_t> color;
  std::optional<double> alpha;
  std::optional<double> blurX;
  std::optional<double> blurY;
  std::optional<double> strength;
  std::optional<int> quality;
  std::optional<bool> inner;
  std::optional<bool> knockout;
};

// The part of the view manager that the text-style facade uses: new text
// fields at the screen scale and glow filters. (Named apart from the view
// manager's own createTextField, which answers the field as a view.)
class ITextViewFactory {
 public:
  virtual ~ITextViewFactory() = default;

  virtual std::shared_ptr<ITextField> createStyledTextField() = 0;
  virtual std::shared_ptr<platform::display::GlowFilter> createGlowFilter(const GlowFilterArgs& args) = 0;
};

}  // namespace veltmark::graphic
