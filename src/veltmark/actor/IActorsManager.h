#pragma once

#include <memory>
#include <string>

namespace veltmark::actor::database {
class ActorsDataBase;
class PropertyDef;
}  // namespace veltmark::actor::database

namespace veltmark::actor {

class Actor;
class Property;

// The actors manager as actors, properties and operations see it.
class IActorsManager {
 public:
  virtual ~IActorsManager() = default;
  // Null once the manager is disposed.
  virtual database::ActorsDataBase* get_dataBase() const = 0;
  // A registered actor of that type, or null when the database has no such type.
  virtual std::shared_ptr<Actor> createActor(const std::string& name, const std::string& subName) = 0;
  // A registered property, stepped by the manager from now on.
  virtual std::shared_ptr<Property> createPropertyByDef(
      const std::shared_ptr<database::PropertyDef>& def) = 0;
};

}  // namespace veltmark::actor
