/*
 * Measures the throughput of the tagged stream format on a large JSON map, in memory. Both
 * benchmarks use the map from makeMap: one writes it to a new output in each pass, the other
 * writes it once and then reads the same bytes back repeatedly. Each reports bytes per second from
 * the encoded size.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"

namespace {

using veltmark::stream::VltStreamHelper;

// A profile-like map: 10,000 entries of numbers, strings, booleans and small arrays.
nlohmann::json makeMap() {
  nlohmann::json map = nlohmann::json::object();
  for (int i = 0; i < 10000; ++i) {
    const std::string key = "entry" + std::to_string(i);
    // The four kinds take turns, 2,500 entries each.
    switch (i % 4) {
      case 0:
        // These are whole numbers, since i is a multiple of 4, but they are stored as floating
        // point: entry4 holds 2.0.
        map[key] = i * 0.5;
        break;
      case 1:
        map[key] = "value " + std::to_string(i);
        break;
      case 2:
        // Gives both values: true for entry6, false for entry2.
        map[key] = i % 3 == 0;
        break;
      default:
        map[key] = nlohmann::json::array({i, i + 1, "x"});
        break;
    }
  }
  return map;
}

void BM_TaggedValueSerializeMap10k(benchmark::State& state) {
  const nlohmann::json map = makeMap();
  std::size_t bytes = 0;
  for (auto _ : state) {
    veltmark::stream::VltStreamMemoryOutput output;
    VltStreamHelper::serialize(map, output);
    bytes = output.getBytes().size();
    benchmark::DoNotOptimize(bytes);
  }
  // Each pass writes the same map, so the last size times the passes is the total.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_TaggedValueSerializeMap10k);

void BM_TaggedValueDeserializeMap10k(benchmark::State& state) {
  veltmark::stream::VltStreamMemoryOutput output;
  VltStreamHelper::serialize(makeMap(), output);
  const std::vector<std::uint8_t> bytes = output.getBytes();
  for (auto _ : state) {
    // A new input per pass starts again at the first byte.
    veltmark::stream::VltStreamMemoryInput input(bytes);
    nlohmann::json value = VltStreamHelper::deserialize(input);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TaggedValueDeserializeMap10k);

}  // namespace
