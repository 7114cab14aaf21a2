#pragma once

#include <map>
#include <memory>

#include "veltmark/actor/operation/IParameterOperation.h"
#include "veltmark/actor/operation/Operation.h"
#include "veltmark/math/NumberOperator.h"

namespace veltmark::actor::database {
class ModifyOperationDef;
}

namespace veltmark::actor::operation {

// Changes a parameter of the same name on an actor, or the amounts of the
// same-named parameter operations of another property, by its own amount
// (a value and a percentage, kept apart: the amount is unsynchronised).
class ModifyOperation : public Operation, public IParameterOperation {
 public:
  // Throws when the definition has no parameter definition.
  ModifyOperation(const database::ModifyOperationDef* def, Property* property);

  bool get_critical() const override { return m_critical; }
  void performOnActor(Actor* actor, bool inverse = false) override;
  void performOnProperty(Property* property, bool inverse = false) override;

  // True when this application was critical. An inverse application undoes
  // the latest forward one on the same parameter with the very amounts that
  // one used (its critical multiplier included); it never rolls and is never
  // critical itself.
  bool modifyParameter(const std::shared_ptr<core::parameter::Parameter>& parameter, bool inverse = false);

  static bool IsFloatUndefine(double x);

  const std::shared_ptr<core::parameter::Parameter>& get_parameter() const override { return m_parameter; }
  const database::ModifyOperationDef* get_def() const { return m_def; }

 private:
  struct Applied {
    std::weak_ptr<core::parameter::Parameter> target;
    double valueAmount;
    double percentageAmount;
  };

  void apply(core::parameter::Parameter& target, const math::NumberOperator& op, double valueAmount,
             double percentageAmount) const;

  const database::ModifyOperationDef* m_def;
  std::shared_ptr<core::parameter::Parameter> m_parameter;
  bool m_critical = false;
  // The amounts of the latest forward application, per target parameter.
  std::map<const core::parameter::Parameter*, Applied> m_applied;
};

}  // namespace veltmark::actor::operation
