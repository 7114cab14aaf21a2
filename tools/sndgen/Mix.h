#pragma once
// Loudness, peaks and the finishing steps every generated sound goes through
// (evening its loudness, limiting its peaks, fading its ends, closing a loop).
// The generator uses them to make the files and the tests to check them.
#include <cstddef>
#include <vector>

namespace sndgen {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
// The highest peak a finished sound may have: 1.5 dB under full scale, room
// for the encoder's overshoot.
constexpr double CEILING = 0.84;

// Interleaved samples of one or two channels.
struct Audio {
  int channels = 1;
  std::vector<float> samples;
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
};

// Gated loudness in dB relative to full scale: the mean energy of the 50 ms
// blocks (overlapping by half) that are no more than 10 dB below the mean of
// the audible blocks, as loudness meters gate out silence; a sound shorter
// than one block is measured whole. -120 for silence.
double loudnessDb(const Audio& audio);

double peak(const Audio& audio);

// Multiplies every sample by gain.
void applyGain(Audio& audio, double gain);

// Lowers the gain smoothly wherever a sample would pass ceiling: the gain
// starts falling a few milliseconds ahead of a peak and recovers over about
// 60 ms, so the limiting is not heard as a click.
void limit(Audio& audio, double ceiling);

// Brings the loudness to targetDb while no sample passes ceiling.
void normalise(Audio& audio, double targetDb, double ceiling);

// Raised-cosine fades over the first and last `seconds`.
void fadeEnds(Audio& audio, double seconds);

// Drops the quiet tail (below -70 dB of full scale), keeping `keep` seconds
// after the last audible sample.
void trimTail(Audio& audio, double keep);

// Makes a loop of `frames` frames out of audio that runs on for a while past
// them: the run-on is crossfaded into the start, so the end joins the start.
void foldLoop(Audio& audio, std::size_t frames);

// Turns a loop so that it starts at its quietest moment near `around` (frames
// searched within `window` before it): the loop stays seamless, and the fades
// of its ends fall where there is least to fade.
void rotateLoopToQuietPoint(Audio& audio, std::size_t around, std::size_t window);

}  // namespace sndgen
