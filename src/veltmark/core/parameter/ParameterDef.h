#pragma once

#include <memory>
#include <optional>
#include <string>

namespace veltmark::xml {
class XmlElement;
}

namespace veltmark::core::parameter {

// The definition of one named number: bounds, the step of its value grid,
// how values snap to that grid, and its default value or percentage. Shared
// by every Parameter made from it.
class ParameterDef {
 public:
  static constexpr double DEFAULT_MIN_VALUE = -4000000;
  static constexpr double DEFAULT_MAX_VALUE = 4000000;

  // Without a default value the definition stores minValue - 1, which reads
  // as "no default value".
  explicit ParameterDef(std::string parameterName = "", double minValue = DEFAULT_MIN_VALUE,
                        double maxValue = DEFAULT_MAX_VALUE,
                        std::optional<double> defaultValue = std::nullopt, double defaultPercentage = -1,
                        double step = 0, std::string alignMode = "none");

  // Reads the attributes of a parameter element; an absent attribute leaves
  // its field as it was. Throws std::runtime_error when the element has no
  // parameterName and this definition has no name yet, and when a number
  // attribute is not a whole number ("42x0"), naming file, element and
  // attribute.
  void parseXml(const xml::XmlElement& element);
  // A definition file's parameter whose element gives a default: the default
  // within minValue..maxValue (or minValue - 1, which says there is none),
  // else a failure that names the file, the element and the attribute. A modify operation's element is not
  // one: its defaultValue is an amount, not a value of the parameter.
  void requireDefaultInRange(const xml::XmlElement& element) const;

  std::shared_ptr<ParameterDef> clone() const;
  void copyTo(ParameterDef& other) const;

  bool hasDefaultValue() const { return defaultValue >= minValue; }
  bool hasDefaultPercentage() const { return defaultPercentage >= 0 && defaultPercentage <= 1; }

  std::string toString() const;

  std::string name;
  double minValue;
  double maxValue;
  double defaultValue;
  double defaultPercentage;
  double step;
  std::string alignMode;
};

}  // namespace veltmark::core::parameter
