/*
 * Checks the order of disposal and the lifetime rules around it. dispose() first marks the object
 * disposed, then tells the listeners of signalDisposed, then disposes that signal and runs
 * customDispose(); a repeated call does nothing. Probe and Owner write what they see to a shared
 * log, so the tests compare whole sequences. The handle from getReference() outlives its target
 * and reads null once the target is disposed or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::core {
namespace {

// Records the order of what disposal does.
class Probe : public VltDisposableObject {
 public:
  // The log is borrowed, so it must outlive the probe; the tests declare it first for that reason.
  explicit Probe(std::vector<std::string>* log) : m_log(log) {}

 protected:
  void customDispose() override {
    m_log->push_back(std::string("customDispose signal=") +
                     (signalDisposed.isDisposed() ? "disposed" : "live"));
  }

 private:
  std::vector<std::string>* m_log;
};

class Owner : public VltDisposableObject {
 public:
  std::shared_ptr<Probe> child;
  std::vector<std::string>* log;

 protected:
  // The entry is written before the child is disposed, so the log shows the owner's hook running
  // first. The log pointer has to be set before dispose() is called.
  void customDispose() override {
    log->push_back("owner.customDispose");
    child->dispose();
    child.reset();
  }
};

TEST(VltDisposableObject, DisposeRunsOnceInOrder) {
  std::vector<std::string> log;
  auto probe = create<Probe>(&log);
  auto reference = probe->getReference();
  probe->signalDisposed.addSlot(signal::VltSlot<VltDisposableObject*>::closure([&](VltDisposableObject* o) {
    // Listeners see the object disposed but still whole and still linked.
    log.push_back(std::string("signal disposed=") + (o->get_disposed() ? "true" : "false") +
                  " linked=" + (reference->getObject() == o ? "true" : "false"));
    o->dispose();  // re-entrant dispose returns at once
  }));
  // The second call must add nothing to the log, just like the nested call made by the listener.
  probe->dispose();
  probe->dispose();
  EXPECT_EQ(log,
            (std::vector<std::string>{"signal disposed=true linked=true", "customDispose signal=disposed"}));
  EXPECT_TRUE(probe->get_disposed());
  EXPECT_TRUE(probe->signalDisposed.isDisposed());
  EXPECT_EQ(reference->getObject(), nullptr);
}

TEST(VltDisposableObject, ReferenceIsSharedAndMadeOnlyOnRequest) {
  std::vector<std::string> log;
  auto probe = create<Probe>(&log);
  auto first = probe->getReference();
  EXPECT_EQ(first, probe->getReference());
  EXPECT_EQ(first->getObjectAs<Probe>(), probe.get());

  auto unreferenced = create<Probe>(&log);
  unreferenced->dispose();  // no reference was ever made; nothing to release
  EXPECT_TRUE(unreferenced->get_disposed());
}

TEST(VltDisposableObject, ReferenceOfDisposedObjectReadsNull) {
  std::vector<std::string> log;
  auto probe = create<Probe>(&log);
  probe->dispose();
  // A reference asked for after disposal is still a real object, so callers test what getObject()
  // returns and not the handle.
  auto late = probe->getReference();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->getObject(), nullptr);
}

TEST(VltDisposableObject, ReferenceOutlivesItsTarget) {
  std::vector<std::string> log;
  auto probe = create<Probe>(&log);
  auto reference = probe->getReference();
  probe.reset();  // destroyed without dispose
  EXPECT_EQ(reference->getObject(), nullptr);
}

TEST(VltDisposableObject, OwnerDisposesWhatItOwns) {
  std::vector<std::string> log;
  auto owner = create<Owner>();
  owner->log = &log;
  owner->child = create<Probe>(&log);
  // A weak pointer does not keep the child alive, so it can show that the owner dropped the last
  // strong one while the owner itself still exists.
  std::weak_ptr<Probe> child = owner->child;
  owner->dispose();
  EXPECT_EQ(log, (std::vector<std::string>{"owner.customDispose", "customDispose signal=disposed"}));
  EXPECT_TRUE(child.expired());
}

TEST(VltDisposableObject, ListenerDroppingLastOwnerKeepsObjectAliveThroughDispose) {
  std::vector<std::string> log;
  auto probe = create<Probe>(&log);
  std::weak_ptr<Probe> weak = probe;
  probe->signalDisposed.addSlot(
      signal::VltSlot<VltDisposableObject*>::closure([&](VltDisposableObject*) { probe.reset(); }));
  // Taken beforehand because the listener empties probe during the call. The expired weak pointer
  // afterwards shows that the object is destroyed by the time dispose() has returned.
  Probe* raw = probe.get();
  raw->dispose();  // the hook still runs on a live object (ASan would see otherwise)
  EXPECT_EQ(log, std::vector<std::string>{"customDispose signal=disposed"});
  EXPECT_TRUE(weak.expired());
}

TEST(VltDisposableObject, SharedAsFindsTheOwnedObject) {
  std::vector<std::string> log;
  auto probe = create<Probe>(&log);
  // The result shares ownership with probe. A wrong type or a null pointer gives null instead of
  // an error.
  EXPECT_EQ(sharedAs<Probe>(probe.get()), probe);
  EXPECT_EQ(sharedAs<Owner>(probe.get()), nullptr);
  EXPECT_EQ(sharedAs<Probe>(nullptr), nullptr);
}

}  // namespace
}  // namespace veltmark::core
