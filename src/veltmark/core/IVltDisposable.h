#pragma once

namespace veltmark::core {

class VltDisposableObject;

// Owners that hold objects of many classes dispose them through this.
class IVltDisposable {
 public:
  virtual ~IVltDisposable() = default;
  virtual void dispose() = 0;
};

class IVltDisposableReference {
 public:
  virtual ~IVltDisposableReference() = default;
  virtual VltDisposableObject* getObject() const = 0;
};

}  // namespace veltmark::core
