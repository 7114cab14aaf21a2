// The shipped definition files from text to a running mission: every file
// parsed, the actor database read and checked, the world built with the
// spells and settings, and the test field of the data tests loaded with its
// map objects, gems and waves. Target: under 50 ms.

#include <benchmark/benchmark.h>

#include "data/defs/DefsField.h"

namespace defs_bench {
namespace {

void BM_DefsParseAndBuildWorld(benchmark::State& state) {
  const data_defs::test::FieldTexts texts =
      data_defs::test::FieldTexts::read(VELTMARK_DEFS_DIR, VELTMARK_DEFS_FIELD);
  for (auto _ : state) {
    data_defs::test::FieldMission field;
    mission::Mission& mission = field.start(texts);
    benchmark::DoNotOptimize(&mission);
  }
}
BENCHMARK(BM_DefsParseAndBuildWorld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace defs_bench
