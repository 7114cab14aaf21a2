#pragma once

#include <memory>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/metrics/ICondition.h"

namespace veltmark::metrics {

// A latch over one condition: it unlocks the first time the condition is
// found fulfilled (or when told to), announces that once on signalUnlocked,
// and stays unlocked until reset whatever the condition does afterwards.
// Construction does not evaluate: a condition that already holds unlocks it
// only when it signals a change or verify is called.
class UnlockCondition : public core::VltDisposableObject, public ICondition {
 public:
  using SignalUnlocked = signal::VltSignal1<UnlockCondition*>;

  // With manualVerify the latch never listens to its condition: only
  // verify, unlock and unlockSilent unlock it.
  explicit UnlockCondition(std::shared_ptr<ICondition> watchedCondition, bool manualVerify = false);
  ~UnlockCondition() override;
  void constr(std::shared_ptr<ICondition> watchedCondition, bool manualVerify = false);

  void verify();
  void onConditionUpdated(ICondition* updated);
  void unlock();
  // Unlocks without telling anyone (a badge restored from a saved profile).
  void unlockSilent() { fulfilled = true; }
  void reset();

  SignalUnlocked signalUnlocked;
  std::shared_ptr<ICondition> condition;

 protected:
  void customDispose() override;

 private:
  void announceUnlock();
  void unsubscribe();

  bool m_manualVerify = false;
};

}  // namespace veltmark::metrics
