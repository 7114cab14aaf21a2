/*
 * Measures two basic costs of the core library: dispatching a signal to 1, 10 or 100 slots, and
 * processing 10,000 objects one after another. The rates count slot calls and object steps, and
 * one counter is read after each loop to keep the work observable.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace {

struct Counter {
  long long total = 0;
  void onValue(int v) { total += v; }
};

void BM_SignalDispatch(benchmark::State& state) {
  const auto listeners = static_cast<std::size_t>(state.range(0));
  std::vector<Counter> counters(listeners);
  veltmark::signal::VltSignal1<int> signal;
  // The slots refer to elements of the vector, so it gets its full size first and must not grow
  // afterwards.
  for (auto& c : counters) signal.addSlot(&c, &Counter::onValue);
  for (auto _ : state) {
    signal.dispatch(1);
  }
  benchmark::DoNotOptimize(counters.front().total);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalDispatch)->Arg(1)->Arg(10)->Arg(100);

class Ticker : public veltmark::core::VltBaseObject {
 public:
  long long steps = 0;

 protected:
  void customProcess(double) override { ++steps; }
};

void BM_ProcessObjects(benchmark::State& state) {
  std::vector<std::shared_ptr<Ticker>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(veltmark::core::create<Ticker>());
  for (auto _ : state) {
    for (auto& o : objects) o->process(1.0 / 30.0);
  }
  benchmark::DoNotOptimize(objects.front()->steps);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProcessObjects)->Arg(10000);

}  // namespace
