/*
 * Works out a looping voice's position from elapsed time alone.
 */
#include "platform/audio/AudioBackend.h"

#include <cmath>

namespace platform {

AudioBackend::Progress AudioBackend::progressOf(double lengthMs, double startMs, int loops,
                                                double elapsedMs) {
  const double segment = lengthMs - startMs;
  const bool forever = loops >= LOOP_FOREVER;
  if (!(segment > 0)) return {startMs, !forever};
  if (!forever && elapsedMs >= segment * (static_cast<double>(loops) + 1.0)) return {lengthMs, true};
  // From 200 of 1000 ms, 1700 ms with two loops gives 200 + 1700 mod 800 = 300.
  return {startMs + std::fmod(elapsedMs, segment), false};
}

}  // namespace platform
