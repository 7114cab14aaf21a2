// The loudness meter on signals whose readings are known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Mix.h"

namespace sndgen {
namespace {

// A sine of peak `amplitude` for `seconds`, in the channels marked in `onChannels`.
Audio tone(double hz, double seconds, double amplitude, std::vector<bool> onChannels, double phase = 0) {
  Audio a;
  a.channels = static_cast<int>(onChannels.size());
  const auto frames = static_cast<std::size_t>(seconds * RATE);
  for (std::size_t i = 0; i < frames; ++i)
    for (bool on : onChannels)
      a.samples.push_back(
          on ? static_cast<float>(amplitude * std::sin(2 * PI * hz * static_cast<double>(i) / RATE + phase))
             : 0.0f);
  return a;
}

Audio then(Audio a, const Audio& b) {
  a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
  return a;
}

TEST(LoudnessMeter, ReadsKnownSignals) {
  struct Case {
    const char* what;
    Audio audio;
    double integrated;  // LUFS
    double tolerance;
  };
  const Audio loud = tone(997, 2, 1.0, {true});
  const std::vector<Case> cases = {
      {"997 Hz at full scale in one of two channels", tone(997, 3, 1.0, {true, false}), -3.01, 0.05},
      {"997 Hz at full scale in both channels", tone(997, 3, 1.0, {true, true}), 0.0, 0.05},
      {"997 Hz at full scale, mono", tone(997, 3, 1.0, {true}), -3.01, 0.05},
      {"997 Hz at -20 dBFS, mono", tone(997, 3, 0.1, {true}), -23.01, 0.05},
      // The absolute gate drops the silence after the tone (ungated, 8 s of it
      // would take 7 LU off), the relative gate the quiet passage 30 LU under
      // it (3 LU off); the blocks that straddle the tone's end take 0.34 LU.
      {"a tone and then silence", then(loud, tone(997, 8, 0.0, {true})), -3.35, 0.05},
      {"a tone and then a tone 30 dB quieter", then(loud, tone(997, 2, 0.0316, {true})), -3.35, 0.05},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(measureLoudness(c.audio).integrated, c.integrated, c.tolerance) << c.what;
}

TEST(LoudnessMeter, WeighsBassDownAndPresenceUp) {
  const double mid = measureLoudness(tone(997, 3, 1.0, {true})).integrated;
  const double bass = measureLoudness(tone(25, 3, 1.0, {true})).integrated;
  const double presence = measureLoudness(tone(2000, 3, 1.0, {true})).integrated;
  const double rumble = measureLoudness(tone(60, 3, 1.0, {true})).integrated;
  EXPECT_LT(bass, mid - 8.0) << "a 25 Hz tone is weighted far down";
  EXPECT_LT(rumble, mid - 0.5) << "60 Hz a little";
  EXPECT_GT(rumble, bass + 5.0);
  EXPECT_GT(presence, mid + 1.5) << "a 2 kHz tone is weighted up";
}

TEST(LoudnessMeter, MomentaryAndShortTermMaximaOfAShortBurst) {
  // 200 ms of tone: half of a momentary window, a fifteenth of a short-term one.
  Audio burst = then(then(tone(997, 1, 0.0, {true}), tone(997, 0.2, 1.0, {true})), tone(997, 4, 0.0, {true}));
  const Loudness l = measureLoudness(burst);
  EXPECT_NEAR(l.momentaryMax, -3.01 + 10 * std::log10(0.2 / 0.4), 0.1);
  EXPECT_NEAR(l.shortTermMax, -3.01 + 10 * std::log10(0.2 / 3.0), 0.1);
  // A sound shorter than a block is read in one block with silence around it.
  EXPECT_NEAR(measureLoudness(tone(997, 0.2, 1.0, {true})).integrated, l.momentaryMax, 0.1);
  EXPECT_EQ(measureLoudness(tone(997, 1, 0.0, {true, true})).integrated, SILENT_LUFS);
  // A span of a sound: the loud second alone.
  EXPECT_NEAR(integratedLoudness(then(tone(997, 1, 0.1, {true}), tone(997, 2, 1.0, {true})), RATE, 2 * RATE),
              -3.01, 0.1);
}

TEST(LoudnessMeter, TruePeakFindsThePeakBetweenSamples) {
  // A quarter of the rate, sampled 45 degrees off its crests: every sample
  // is at 0.707, the wave itself reaches 1.
  const Audio a = tone(RATE / 4.0, 0.1, 1.0, {true}, PI / 4);
  EXPECT_NEAR(peak(a), std::sqrt(0.5), 0.01);
  EXPECT_NEAR(truePeak(a), 1.0, 0.03);
  const Audio low = tone(440, 0.1, 0.5, {true, true});
  EXPECT_NEAR(truePeak(low), 0.5, 0.01);
}

}  // namespace
}  // namespace sndgen
