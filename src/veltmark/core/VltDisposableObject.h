#pragma once

#include <memory>

#include "veltmark/core/IVltDisposable.h"
#include "veltmark/core/VltDisposableReference.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::core {

// The root of every engine object: a one-time, explicit end of logical life.
// dispose marks the object disposed, tells the listeners of signalDisposed,
// disposes that signal, releases the weak reference and last runs the
// customDispose hook of the most derived class. A disposed object stays
// valid for whoever still holds it; memory goes with the last shared_ptr.
class VltDisposableObject : public virtual IVltDisposable,
                            public std::enable_shared_from_this<VltDisposableObject> {
 public:
  using SignalDisposed = signal::VltSignal1<VltDisposableObject*>;

  VltDisposableObject();
  ~VltDisposableObject() override;
  VltDisposableObject(const VltDisposableObject&) = delete;
  VltDisposableObject& operator=(const VltDisposableObject&) = delete;

  void dispose() override;

  bool get_disposed() const { return disposed; }

  // The object's one weak reference, made on first request. Asked of an
  // object that is already disposed, it answers a fresh reference that
  // reads null (nothing would ever release a link made then).
  std::shared_ptr<VltDisposableReference> getReference();

  // Dispatched once, with this object, at the start of dispose; disposed after.
  SignalDisposed signalDisposed;

 protected:
  // Undoes what construction and init did, in reverse order. Called once,
  // last, by dispose.
  virtual void customDispose() {}

  // An owner of this object for the current call, empty when no shared_ptr
  // owns it. Cheaper than locking a copy of the weak self-link, which the
  // step of every actor and property would otherwise pay twice over.
  std::shared_ptr<VltDisposableObject> keepAlive() {
    try {
      return shared_from_this();
    } catch (const std::bad_weak_ptr&) {
      return nullptr;
    }
  }

 private:
  std::shared_ptr<VltDisposableReference> m_reference;
  bool disposed = false;
};

// Every engine object is made here, owned by std::shared_ptr from birth.
template <class T, class... A>
std::shared_ptr<T> create(A&&... args) {
  return std::make_shared<T>(std::forward<A>(args)...);
}

// A shared_ptr of the given class to an object already owned by one; empty
// when the object is not managed by shared_ptr or is not of that class.
template <class T>
std::shared_ptr<T> sharedAs(VltDisposableObject* object) {
  if (object == nullptr) return nullptr;
  return std::dynamic_pointer_cast<T>(object->weak_from_this().lock());
}

}  // namespace veltmark::core
