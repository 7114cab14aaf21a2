#pragma once

#include "veltmark/core/IVltDisposable.h"

namespace veltmark::core {

// The weak link to a disposable object. The object hands out one reference
// (shared by every holder through std::shared_ptr); getObject reads null once
// the object has been disposed or destroyed. The pointer it answers is valid
// for the current call chain: a holder that keeps the object across frames
// takes a std::shared_ptr of it (shared_from_this) instead.
class VltDisposableReference final : public IVltDisposableReference {
 public:
  void link(VltDisposableObject* object) { m_object = object; }
  void releaseLink() { m_object = nullptr; }
  VltDisposableObject* getObject() const override { return m_object; }

  template <class T>
  T* getObjectAs() const {
    return dynamic_cast<T*>(m_object);
  }

 private:
  VltDisposableObject* m_object = nullptr;
};

}  // namespace veltmark::core
