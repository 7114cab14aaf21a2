#include "veltmark/core/parameter/ParameterDef.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "veltmark/xml/XmlElement.h"

namespace veltmark::core::parameter {
namespace {

const char* const ERROR_NO_NAME =
    "VeltFramework. ParameterDef.parseXml(): can't parse parameter XML node without a 'parameterName' "
    "attribute";

// Numbers in diagnostics: whole numbers without a fraction, others in the
// shortest text that reads back to the same double.
std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  const std::to_chars_result result =
      std::abs(value) < 1e15 && value == std::trunc(value)
          ? std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 0)
          : std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace

ParameterDef::ParameterDef(std::string parameterName, double minValue, double maxValue,
                           std::optional<double> defaultValue, double defaultPercentage, double step,
                           std::string alignMode)
    : name(std::move(parameterName)),
      minValue(minValue),
      maxValue(maxValue),
      defaultValue(defaultValue.value_or(minValue - 1)),
      defaultPercentage(defaultPercentage),
      step(step),
      alignMode(std::move(alignMode)) {}

void ParameterDef::parseXml(const xml::XmlElement& element) {
  std::optional<std::string> parameterName = element.attribute("parameterName");
  if (!parameterName && name.empty()) throw std::runtime_error(ERROR_NO_NAME);
  if (parameterName) name = std::move(*parameterName);
  if (auto v = element.attributeNumber("minValue")) minValue = *v;
  if (auto v = element.attributeNumber("maxValue")) maxValue = *v;
  if (auto v = element.attributeNumber("step")) step = *v;
  if (auto v = element.attribute("alignMode")) alignMode = std::move(*v);
  if (auto v = element.attributeNumber("defaultValue")) defaultValue = *v;
  if (auto v = element.attributeNumber("defaultPercentage")) defaultPercentage = *v;
}

std::shared_ptr<ParameterDef> ParameterDef::clone() const {
  auto copy = std::make_shared<ParameterDef>();
  copyTo(*copy);
  return copy;
}

void ParameterDef::copyTo(ParameterDef& other) const {
  other.name = name;
  other.minValue = minValue;
  other.maxValue = maxValue;
  other.defaultValue = defaultValue;
  other.defaultPercentage = defaultPercentage;
  other.step = step;
  other.alignMode = alignMode;
}

std::string ParameterDef::toString() const {
  return "Name=" + name + ", min=" + numberText(minValue) + ", max=" + numberText(maxValue) +
         ", defaultValue=" + numberText(defaultValue) + ", step=" + numberText(step) +
         ", alignMode=" + alignMode;
}

}  // namespace veltmark::core::parameter
