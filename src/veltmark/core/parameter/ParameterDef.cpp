/*
 * Describes a numeric parameter by its bounds, defaults and step grid, and reads that description
 * from XML attributes. parseXml lays the attributes it finds over the present fields, so a
 * definition can be filled in several passes. requireDefaultInRange is a separate check that
 * parseXml does not run; it belongs after the bounds have their final values. Parameters may share
 * one definition object, so a change to it reaches all of them, while clone gives an independent
 * one.
 */
#include "veltmark/core/parameter/ParameterDef.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "veltmark/xml/NumberScanner.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::core::parameter {
namespace {

const char* const ERROR_NO_NAME =
    "VeltFramework. ParameterDef.parseXml(): can't parse parameter XML node without a 'parameterName' "
    "attribute";

}  // namespace

// Without a defaultValue the field becomes minValue - 1, so bounds starting at 0 store -1, the
// mark that requireDefaultInRange lets pass.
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
  // Tested before any field is written, so a failed parse for want of a name leaves the definition
  // as it was. A definition that already has a name may omit the attribute.
  if (!parameterName && name.empty()) throw std::runtime_error(ERROR_NO_NAME);
  if (parameterName) name = std::move(*parameterName);
  if (auto v = element.attributeNumber("minValue")) minValue = *v;
  if (auto v = element.attributeNumber("maxValue")) maxValue = *v;
  if (auto v = element.attributeNumber("step")) step = *v;
  if (auto v = element.attribute("alignMode")) alignMode = std::move(*v);
  if (auto v = element.attributeNumber("defaultValue")) defaultValue = *v;
  if (auto v = element.attributeNumber("defaultPercentage")) defaultPercentage = *v;
}

void ParameterDef::requireDefaultInRange(const xml::XmlElement& element) const {
  const std::optional<std::string> text = element.attribute("defaultValue");
  // One below minValue is how a definition says it has no default value
  // (the parameter starts at its defaultPercentage instead).
  const bool noDefault = defaultValue == minValue - 1;
  // An element without its own defaultValue text is not checked. For bounds 0 to 10, a default of
  // 12 throws and -1 passes as no default.
  if (!text || noDefault || (defaultValue >= minValue && defaultValue <= maxValue)) return;
  throw std::runtime_error(xml::XmlReader::withFile(
      element.name() + " attribute defaultValue is not from " + xml::NumberScanner::toText(minValue) +
          " to " + xml::NumberScanner::toText(maxValue) + ": \"" + *text + "\"",
      element));
}

std::shared_ptr<ParameterDef> ParameterDef::clone() const {
  auto copy = std::make_shared<ParameterDef>();
  copyTo(*copy);
  return copy;
}

// Copies field by field and backs both clone and Parameter::copyTo, so a newly added field has to
// be listed here or both would lose it.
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
