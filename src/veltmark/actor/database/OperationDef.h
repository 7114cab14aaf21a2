#pragma once

#include "veltmark/actor/database/IOperationDef.h"

namespace veltmark::actor::database {

// The base operation definition: a name and the property it aims at ("" for
// the actor that holds the property). It makes an operation that does
// nothing; no element name makes one.
class OperationDef : public IOperationDef {
 public:
  static constexpr const char* NO_PROPERTY = "";

  explicit OperationDef(std::optional<std::string> name = std::nullopt,
                        std::string targetPropertyName = NO_PROPERTY);

  const std::optional<std::string>& get_name() const override { return m_name; }
  const std::optional<std::string>& set_name(std::optional<std::string> name) override {
    return m_name = std::move(name);
  }
  const std::string& get_targetPropertyName() const override { return m_targetPropertyName; }
  const std::string& set_targetPropertyName(std::string name) override {
    return m_targetPropertyName = std::move(name);
  }

  std::shared_ptr<IOperationDef> clone() const override;
  std::shared_ptr<operation::IOperation> createOperation(Property* property) const override;
  void parseXml(const xml::XmlElement& element, ActorsDataBase& db) override;
  std::string toString() const override;

 protected:
  std::optional<std::string> m_name;
  std::string m_targetPropertyName;
};

}  // namespace veltmark::actor::database
