#include "veltmark/core/parameter/ParameterDef.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "veltmark/xml/NumberScanner.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::core::parameter {
namespace {

const char* const ERROR_NO_NAME =
    "VeltFramework. ParameterDef.parseXml(): can't parse parameter XML node without a 'parameterName' "
    "attribute";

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
  return "Name=" + name + ", min=" + xml::NumberScanner::toText(minValue) +
         ", max=" + xml::NumberScanner::toText(maxValue) +
         ", defaultValue=" + xml::NumberScanner::toText(defaultValue) +
         ", step=" + xml::NumberScanner::toText(step) + ", alignMode=" + alignMode;
}

}  // namespace veltmark::core::parameter
