/*
 * Adds the text properties of a view as pairs of pure getters and setters, on top of the
 * placement, size and touch contract of IVltViewObject. Inheritance is virtual, so a class that
 * also reaches IVltViewObject by another virtual path keeps one view base.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/GlowFilter.h"
#include "veltmark/graphic/IVltViewObject.h"
#include "veltmark/graphic/VltTextFormat.h"

namespace veltmark::graphic {

// A text view: what hint windows and the HUD hold a text field through.
class IVltTextField : public virtual IVltViewObject {
 public:
  using TextFormatPtr = std::shared_ptr<VltTextFormat>;
  using Filters = std::vector<platform::display::GlowFilter>;

  virtual TextFormatPtr get_textFormat() const = 0;
  virtual TextFormatPtr set_textFormat(TextFormatPtr format) = 0;
  virtual std::string get_text() const = 0;
  virtual std::string set_text(const std::string& text) = 0;
  virtual std::string get_htmlText() const = 0;
  virtual std::string set_htmlText(const std::string& html) = 0;
  // The list comes back by value, so adding to it changes the field only once it goes through
  // set_filters.
  virtual Filters get_filters() const = 0;
  virtual Filters set_filters(const Filters& filters) = 0;
  virtual bool get_wordWrap() const = 0;
  virtual bool set_wordWrap(bool value) = 0;
  virtual bool get_multiline() const = 0;
  virtual bool set_multiline(bool value) = 0;
  virtual int get_autoSize() const = 0;
  virtual int set_autoSize(int value) = 0;
  virtual bool get_smooth() const = 0;
  virtual bool set_smooth(bool value) = 0;
};

}  // namespace veltmark::graphic
