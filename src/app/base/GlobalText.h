#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/GlowFilter.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/VltTextFormat.h"

namespace app {

// One argument of formatStr: null, a text or a number.
class FormatArg {
 public:
  FormatArg() = default;
  FormatArg(std::nullopt_t) {}
  FormatArg(const char* value) : m_value(std::string(value)) {}
  FormatArg(std::string value) : m_value(std::move(value)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) FormatArg(T value) : m_value(static_cast<std::int64_t>(value)) {}
  template <std::floating_point T>
  FormatArg(T value) : m_value(static_cast<double>(value)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
  // A text unchanged, an integer in decimal, a real number as "%.15g" prints
  // it (3 as 3, 0.25 as 0.25); the empty string for null.
  std::string toString() const;

 private:
  std::variant<std::monostate, std::string, std::int64_t, double> m_value;
};

// The text styles of the whole interface: text formats and glow filters built
// from the named templates of the table "TEMPLATES", text fields built by
// template name or from a layout element, the placeholder formatter, the
// pivot helper, and the program's trace hook.
class GlobalText {
 public:
  using Glow = std::shared_ptr<platform::display::GlowFilter>;

  GlobalText() = delete;

  // The program's trace hook, defaultTrace at start; replaceable (tests
  // capture it). An emptied hook falls back to defaultTrace.
  static std::function<void(const std::string&)> TRACE;
  static void defaultTrace(const std::string& message);
  // Writes through TRACE (or defaultTrace when it was emptied).
  static void trace(const std::string& message);

  static inline bool m_inited = false;
  // Absent until built: the filters by initData, the fonts by initData or by
  // the first text format asked for before it.
  static inline std::optional<std::map<std::string, Glow>> textFilters;
  // Defined beside the code that fills it, so this header needs only the
  // declaration of the JSON type.
  static std::optional<std::map<std::string, nlohmann::json>> textFonts;

  // Builds the filters and fonts from the template table once.
  static void initData(veltmark::graphic::ITextViewFactory& viewManager);
  static std::optional<nlohmann::json> getTextFonts(const std::string& name);
  static Glow getTextFilter(const std::string& name);

  static veltmark::graphic::VltTextFormat createTextFormatFromDynamic(const nlohmann::json& fontTemplate);
  // The format of the font template `name`; an unknown name gives the
  // defaults with kerning on.
  static veltmark::graphic::VltTextFormat createTextFormat(const std::string& name);
  // The glow filter that the font template names, or null.
  static Glow getFilterFromFont(const std::string& name);

  // A null text leaves the field's text as it is.
  static std::shared_ptr<veltmark::graphic::ITextField> createTextFieldFromFontName(
      const std::string& fontName, const std::optional<std::string>& text,
      veltmark::graphic::ITextViewFactory& viewManager);
  // The text field of a layout element: its template `textFont`, its box
  // `textX`, `textY`, `textWidth`, `textHeight` and its optional `multiline`.
  static std::shared_ptr<veltmark::graphic::ITextField> createFullTextFieldFromDynamic(
      const nlohmann::json& element, const std::optional<std::string>& text,
      veltmark::graphic::ITextViewFactory& viewManager);

  // Every {1} replaced by a1, then every {2} by a2 and every {3} by a3 when
  // they are not null. Null when a1 is null.
  static std::optional<std::string> formatStr(const std::string& text, const FormatArg& a1,
                                              const FormatArg& a2 = {}, const FormatArg& a3 = {});

  // Puts the container's origin at the content's centre: content at
  // (-dx, -dy) inside it, the container at (x + dx, y + dy), where dx and dy
  // are half the content's width and height times the container's horizontal
  // scale (for both).
  template <typename Container, typename Content>
  static void alignCenter(Container& container, Content& content, double x, double y) {
    const double dx = content.get_width() * 0.5 * container.get_scaleX();
    const double dy = content.get_height() * 0.5 * container.get_scaleX();
    content.set_x(-dx);
    content.set_y(-dy);
    container.set_x(x + dx);
    container.set_y(y + dy);
  }

  // Forgets the built maps (tests).
  static void reset();

 private:
  static void loadFonts(const nlohmann::json& table);
  static const nlohmann::json* findFont(const std::string& name);
};

}  // namespace app
