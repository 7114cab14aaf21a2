#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::core {

VltDisposableObject::VltDisposableObject() {}

VltDisposableObject::~VltDisposableObject() {
  // An object destroyed without dispose must not leave its holders a
  // dangling link.
  if (m_reference) m_reference->releaseLink();
}

void VltDisposableObject::dispose() {
  if (disposed) return;
  // A listener may drop the last owner; stay alive until the hook has run.
  const std::shared_ptr<VltDisposableObject> held = keepAlive();
  disposed = true;
  signalDisposed.dispatch(this);
  signalDisposed.dispose();
  if (m_reference) {
    m_reference->releaseLink();
    m_reference.reset();
  }
  customDispose();
}

std::shared_ptr<VltDisposableReference> VltDisposableObject::getReference() {
  if (disposed) return std::make_shared<VltDisposableReference>();
  if (!m_reference) {
    m_reference = std::make_shared<VltDisposableReference>();
    m_reference->link(this);
  }
  return m_reference;
}

}  // namespace veltmark::core
