#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace text {

// One value for a placeholder of a text: absent, a string, an integer or a
// real number.
class FormatValue {
 public:
  FormatValue() = default;
  // A null string counts as absent.
  FormatValue(const char* value) {
    if (value) m_value = std::string(value);
  }
  FormatValue(std::string value) : m_value(std::move(value)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) FormatValue(T value) : m_value(static_cast<std::int64_t>(value)) {}
  template <std::floating_point T>
  FormatValue(T value) : m_value(static_cast<double>(value)) {}

  bool isAbsent() const { return std::holds_alternative<std::monostate>(m_value); }
  // A string unchanged, an integer in decimal, a real number as "%.15g"
  // prints it (5 prints as 5, 0.03 as 0.03); the empty string when absent.
  std::string toString() const;

 private:
  std::variant<std::monostate, std::string, std::int64_t, double> m_value;
};

// The formatter of texts with placeholders. The application shell owns the
// real one (GlobalText.formatStr) and points the texts at it with
// setFormatStrFunction; until then, and after a reset with null, the built-in
// placeholderFormatStr serves.
using FormatStrFunction = std::string (*)(const std::string& text, const FormatValue& first,
                                          const FormatValue& second, const FormatValue& third);

// Every "{1}" replaced by the first value, then every "{2}" by the second and
// every "{3}" by the third; a placeholder whose value is absent stays.
std::string placeholderFormatStr(const std::string& text, const FormatValue& first, const FormatValue& second,
                                 const FormatValue& third);

void setFormatStrFunction(FormatStrFunction function);
FormatStrFunction getFormatStrFunction();

// Formats through the function in use.
std::string formatStr(const std::string& text, const FormatValue& first, const FormatValue& second = {},
                      const FormatValue& third = {});

// A measured figure (seconds, tiles, damage) as a player reads it: rounded to
// one decimal, without the decimal where it is whole (1.4925 reads 1.5,
// 2.985 reads 3, a figure that rounds to nothing reads 0, never -0).
double playerFigure(double value);
std::string playerFigureText(double value);

// A unit word written for the figure before it: a word in the form
// "second(s)" reads "second" after a figure of exactly 1 and "seconds" after
// any other; a word without the "(s)" ending stays as it is.
std::string unitWord(std::string_view word, double figure);

}  // namespace text
