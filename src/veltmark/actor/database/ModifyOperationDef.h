#pragma once

#include "veltmark/actor/database/OperationDef.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/math/NumberOperator.h"

namespace veltmark::actor::database {

// Changes a named parameter by an amount: the amount's definition names the
// parameter and carries the amount as its default value and percentage.
class ModifyOperationDef : public OperationDef {
 public:
  // A null operator becomes ASSIGN.
  explicit ModifyOperationDef(std::optional<std::string> name = std::nullopt,
                              std::string targetPropertyName = NO_PROPERTY,
                              std::shared_ptr<core::parameter::ParameterDef> parameterDef = nullptr,
                              const math::NumberOperator* op = nullptr, double critChance = 0,
                              double critMod = 2, bool modifyPercentage = false);

  std::shared_ptr<IOperationDef> clone() const override;
  std::shared_ptr<operation::IOperation> createOperation(Property* property) const override;
  void parseXml(const xml::XmlElement& element, ActorsDataBase& db) override;
  std::string toString() const override;

  std::shared_ptr<core::parameter::ParameterDef> parameterDef;
  // Null after reading an operator name that is not known.
  const math::NumberOperator* op;
  double critChance;
  double critMod;
  bool modifyPercentage;
};

}  // namespace veltmark::actor::database
