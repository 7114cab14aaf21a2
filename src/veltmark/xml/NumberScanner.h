#pragma once

#include <string>
#include <string_view>

namespace veltmark::xml {

// Reads the number at the start of a text: the longest leading part that
// forms a decimal number counts and the rest is ignored ("12px" is 12,
// "1.5.3" is 1.5, "2e" is 2); text without such a part gives NaN. A
// definition file's number is its whole text (XmlReader::readWholeNumber,
// which asks prefixLength whether the part is all of it). Leading white space is skipped. Only plain decimal
// notation is accepted: no "inf", "nan" or hexadecimal, and the decimal point
// is always '.', whatever the process locale.
class NumberScanner {
 public:
  static double scan(std::string_view text);

  // The length of the numeric prefix after leading white space, 0 when there
  // is none; the white space itself is counted in `skipped`.
  static std::size_t prefixLength(std::string_view text, std::size_t* skipped = nullptr);

  // The way definitions print their numbers: whole numbers without a
  // fraction, others in the shortest text that reads back to the same
  // double; "NaN", "Infinity" and "-Infinity" for the special values.
  static std::string toText(double value);
};

}  // namespace veltmark::xml
