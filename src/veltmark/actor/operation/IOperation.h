#pragma once

namespace veltmark::actor {
class Actor;
class Property;
}  // namespace veltmark::actor

namespace veltmark::actor::operation {

// How a property calls its operations, whatever their kind.
class IOperation {
 public:
  virtual ~IOperation() = default;
  // Whether the latest application was critical.
  virtual bool get_critical() const = 0;
  virtual void performOnActor(Actor* actor, bool inverse = false) = 0;
  virtual void performOnProperty(Property* property, bool inverse = false) = 0;
};

}  // namespace veltmark::actor::operation
