/*
 * Draws random numbers from a replaceable function, falling back to platform::random while none is
 * set; setting an empty function restores that fallback.
 */
#include "veltmark/actor/database/RandomSource.h"

#include <utility>

#include "platform/Random.h"

namespace veltmark::actor::database {
namespace {

// A function-local static is built on first use, so a draw made during static initialization still
// finds it ready.
std::function<double()>& source() {
  static std::function<double()> current;
  return current;
}

}  // namespace

double RandomSource::next() {
  const std::function<double()>& current = source();
  return current ? current() : platform::random();
}

void RandomSource::set(std::function<double()> replacement) { source() = std::move(replacement); }

}  // namespace veltmark::actor::database
