#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"

namespace veltmark::core::parameter {

// A base object that holds named parameters; game logic reads values such as
// "hp" or "speed" by name.
class ParameterizedBaseObject : public VltBaseObject {
 public:
  ParameterizedBaseObject() = default;

  // The parameter stored under the definition's name, created (synchronized)
  // when there is none. An existing parameter is returned unchanged.
  std::shared_ptr<Parameter> addParameter(const std::shared_ptr<ParameterDef>& definition);
  // Null when no parameter of that name was added.
  // By view: a lookup by a literal name builds no string.
  std::shared_ptr<Parameter> getParameter(std::string_view parameterName) const;
  void removeParameter(const std::string& parameterName);

 protected:
  std::map<std::string, std::shared_ptr<Parameter>, std::less<>> m_parameters;
};

}  // namespace veltmark::core::parameter
