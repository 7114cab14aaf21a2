/*
 * Puts values into texts with numbered placeholders and prepares measured figures for display.
 * formatStr goes through one global function pointer, so a formatter set there serves all its
 * callers. Rounding is done in playerFigure alone, and playerFigureText and unitWord both use it
 * so that number and unit word agree.
 */
#include "text/FormatStr.h"

#include <cmath>
#include <cstdio>

namespace text {

namespace {

// Null stands for the built-in formatter; getFormatStrFunction resolves it, so its callers never
// get null.
FormatStrFunction g_formatStr = nullptr;

void replaceAll(std::string& text, const std::string& placeholder, const FormatValue& value) {
  if (value.isAbsent()) return;
  const std::string replacement = value.toString();
  std::string::size_type at = 0;
  while ((at = text.find(placeholder, at)) != std::string::npos) {
    text.replace(at, placeholder.size(), replacement);
    at += replacement.size();  // a value that holds a placeholder is not replaced again
  }
}

}  // namespace

std::string FormatValue::toString() const {
  if (const auto* s = std::get_if<std::string>(&m_value)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&m_value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&m_value)) {
    char buf[32];
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. The longest such output,
    // with sign and exponent, fits the buffer.
    std::snprintf(buf, sizeof buf, "%.15g", *d);
    return buf;
  }
  return {};
}

std::string placeholderFormatStr(const std::string& text, const FormatValue& first, const FormatValue& second,
                                 const FormatValue& third) {
  // The passes run in order, so a "{2}" brought in by the first value is still filled by the
  // second.
  std::string result = text;
  replaceAll(result, "{1}", first);
  replaceAll(result, "{2}", second);
  replaceAll(result, "{3}", third);
  return result;
}

void setFormatStrFunction(FormatStrFunction function) { g_formatStr = function; }

FormatStrFunction getFormatStrFunction() { return g_formatStr ? g_formatStr : &placeholderFormatStr; }

std::string formatStr(const std::string& text, const FormatValue& first, const FormatValue& second,
                      const FormatValue& third) {
  return getFormatStrFunction()(text, first, second, third);
}

double playerFigure(double value) {
  if (!std::isfinite(value)) return value;
  // Halves go upwards: 1.25 becomes 13 tenths, -1.25 becomes -12. NaN and infinities have already
  // been returned unchanged.
  const double tenths = std::floor(value * 10 + 0.5);
  // + 0.0 turns a negative zero into a plain one.
  return tenths / 10 + 0.0;
}

std::string playerFigureText(double value) {
  const double figure = playerFigure(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", figure);
  return buf;
}

std::string unitWord(std::string_view word, double figure) {
  constexpr std::string_view PLURAL_MARK = "(s)";
  if (!word.ends_with(PLURAL_MARK)) return std::string(word);
  const std::string_view stem = word.substr(0, word.size() - PLURAL_MARK.size());
  // The rounded figure decides: 1.04 is shown as 1 and so takes the singular.
  return std::string(stem) + (playerFigure(figure) == 1 ? "" : "s");
}

}  // namespace text
