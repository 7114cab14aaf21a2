/*
 * Turns the start of a text into a double and a double back into text. scan lets prefixLength
 * measure the numeric part, strips the sign and leaves the conversion to from_chars; a magnitude
 * from_chars cannot hold goes to outOfRange, which picks infinity or zero. The functions keep no
 * state between calls.
 */
#include "veltmark/xml/NumberScanner.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace veltmark::xml {
namespace {

// Plain comparisons keep the test independent of the locale and well defined for negative char
// values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// from_chars reports a magnitude it cannot hold without a value; decide
// between overflow and underflow from the decimal exponent of the first
// significant digit.
double outOfRange(std::string_view digits, bool negative) {
  long long exponent = 0;
  std::size_t e = digits.find_first_of("eE");
  std::string_view mantissa = digits.substr(0, e);
  if (e != std::string_view::npos) {
    std::string_view rest = digits.substr(e + 1);
    bool negativeExponent = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
      negativeExponent = rest[0] == '-';
      rest.remove_prefix(1);
    }
    for (char c : rest) {
      // Growth stops once 100000 is reached, so a very long exponent cannot overflow.
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  const std::size_t point = mantissa.find('.');
  const std::size_t integerDigits = point == std::string_view::npos ? mantissa.size() : point;
  const std::size_t first = mantissa.find_first_of("123456789");
  long long position = 0;  // decimal exponent of the first significant digit, plus one
  if (first != std::string_view::npos) {
    // "0.001e400" has its first significant digit at index 4 and one integer digit, so position is
    // -2; 400 - 2 is above 0 and gives infinity. "1e-400" gives -400 + 1 and so zero.
    position = first < integerDigits ? static_cast<long long>(integerDigits - first)
                                     : -static_cast<long long>(first - integerDigits - 1);
  }
  const double magnitude = exponent + position > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

std::size_t NumberScanner::prefixLength(std::string_view text, std::size_t* skipped) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  // Written before any return, so the count is valid even when the result is 0.
  if (skipped != nullptr) *skipped = i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) {
    ++i;
    ++mantissaDigits;
  }
  // Runs once, so a second point ends the number.
  if (i < text.size() && text[i] == '.') {
    std::size_t j = i + 1;
    std::size_t fractionDigits = 0;
    while (j < text.size() && isDigit(text[j])) {
      ++j;
      ++fractionDigits;
    }
    // "5." is 5; a lone "." is no number.
    if (mantissaDigits + fractionDigits > 0) i = j;
    mantissaDigits += fractionDigits;
  }
  if (mantissaDigits == 0) return 0;
  // The exponent counts only when at least one digit follows it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // Until a digit is seen i stays before the "e", so "2e+" has length 1.
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  // The sign counts but the white space does not: "  -1.5e3px" gives 6, with 2 skipped.
  return i - start;
}

double NumberScanner::scan(std::string_view text) {
  std::size_t skipped = 0;
  const std::size_t length = prefixLength(text, &skipped);
  if (length == 0) return std::numeric_limits<double>::quiet_NaN();
  std::string_view number = text.substr(skipped, length);
  bool negative = false;
  // from_chars accepts no leading plus, so the sign is taken off here and put back on the result.
  if (number[0] == '+' || number[0] == '-') {
    negative = number[0] == '-';
    number.remove_prefix(1);
  }
  // The prefix is already known to be plain decimal notation, so from_chars
  // (locale independent and correctly rounded) only does the conversion.
  double value = 0;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) return outOfRange(number, negative);
  // A conversion that stops before the end of the prefix counts as a failure too.
  if (error != std::errc() || end != number.data() + number.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return negative ? -value : value;
}

std::string NumberScanner::toText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // The fixed form keeps whole numbers readable: the shortest form of 100000 would be "1e+05".
  // From 1e15 on the shortest form is used.
  const std::to_chars_result result =
      std::abs(value) < 1e15 && value == std::trunc(value)
          ? std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 0)
          : std::to_chars(buffer, buffer + sizeof(buffer), value);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer, result.ptr);
}

}  // namespace veltmark::xml
