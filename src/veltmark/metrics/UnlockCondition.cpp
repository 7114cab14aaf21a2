/*
 * Latches the first fulfilment of a watched condition and announces it. Automatic and manual
 * checks meet in verify, while unlock skips the condition; both end in announceUnlock, and only
 * reset or constr opens the latch again.
 */
#include "veltmark/metrics/UnlockCondition.h"

namespace veltmark::metrics {

UnlockCondition::UnlockCondition(std::shared_ptr<ICondition> watchedCondition, bool manualVerify) {
  constr(std::move(watchedCondition), manualVerify);
}

UnlockCondition::~UnlockCondition() {
  // The subscription made during construction holds a raw pointer; a latch
  // dropped without dispose must not be called afterwards.
  unsubscribe();
}

void UnlockCondition::constr(std::shared_ptr<ICondition> watchedCondition, bool manualVerify) {
  unsubscribe();
  condition = std::move(watchedCondition);
  m_manualVerify = manualVerify;
  // Clears the latch without a signal, unlike reset.
  fulfilled = false;
  if (!m_manualVerify && condition)
    condition->signalUpdated.addSlot(this, &UnlockCondition::onConditionUpdated);
}

void UnlockCondition::verify() {
  if (fulfilled) return;
  if (condition && condition->fulfilled) announceUnlock();
}

void UnlockCondition::onConditionUpdated(ICondition* /*updated*/) {
  if (get_disposed()) return;
  verify();
}

void UnlockCondition::unlock() {
  if (!fulfilled) announceUnlock();
}

// Tells only the signalUpdated listeners. A condition that still holds does not unlock the latch
// again until it next signals while fulfilled or verify is called.
void UnlockCondition::reset() {
  if (!fulfilled) return;
  fulfilled = false;
  signalUpdated.dispatch(this);
}

void UnlockCondition::announceUnlock() {
  // Set before the dispatches, so a listener that calls verify or unlock does not announce a
  // second time.
  fulfilled = true;
  signalUnlocked.dispatch(this);
  signalUpdated.dispatch(this);
}

void UnlockCondition::unsubscribe() {
  if (condition) condition->signalUpdated.removeSlot(this, &UnlockCondition::onConditionUpdated);
}

void UnlockCondition::customDispose() {
  unsubscribe();
  condition.reset();
  signalUnlocked.dispose();
  signalUpdated.dispose();
}

}  // namespace veltmark::metrics
