#pragma once

#include <memory>
#include <string>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/metrics/UpdateMode.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::metrics {

// A named number that game code updates and conditions watch. Every change
// is announced on signalUpdated with the metric and its key.
class Metric : public core::VltDisposableObject {
 public:
  using SignalUpdated = signal::VltSignal2<Metric*, std::string>;

  // A null mode stands for LAST.
  explicit Metric(std::string metricKey = "", const UpdateMode* updateMode = nullptr);
  void constr(std::string metricKey, const UpdateMode* updateMode);

  double get_value() const { return m_value; }
  // Offers v to the update mode; dispatches only when the kept value
  // differs from the current one (so a NaN always counts as a change).
  double set_value(double v);
  const UpdateMode* get_updateMode() const { return m_updateMode; }
  const UpdateMode* set_updateMode(const UpdateMode* mode);

  // Tells the watchers again without a change.
  void forceUpdate();
  // Back to 0 without telling anyone.
  void reset();

  SignalUpdated signalUpdated;
  double prevValue = 0;
  std::string key;

 protected:
  void customDispose() override;

 private:
  double m_value = 0;
  const UpdateMode* m_updateMode = nullptr;
};

}  // namespace veltmark::metrics
