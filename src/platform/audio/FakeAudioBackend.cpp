/*
 * Plays sounds without a device, by arithmetic on the millisecond clock. A started voice is only a
 * record of its data, start time and loops; progress works out its state whenever someone asks, so
 * nothing has to advance it. An ended voice stays in the table until takeFinishedVoices reports
 * and removes it, whereas a stopped one is erased at once and never reported. Lengths come from
 * registered files or from Ogg Vorbis files on disk.
 */
#include "platform/audio/FakeAudioBackend.h"

#include "platform/Clock.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace platform {
namespace {

class FakeAudioData : public AudioData {
 public:
  explicit FakeAudioData(double lengthMs) : m_lengthMs(lengthMs) {}
  double lengthMs() const override { return m_lengthMs; }

 private:
  double m_lengthMs;
};

// The length of an Ogg Vorbis file in milliseconds, or a negative value when
// the file is missing or not Ogg Vorbis.
double oggLengthMs(const std::filesystem::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.c_str(), &vorbis) != 0) return -1;
  // The index -1 asks for the whole file rather than one logical stream of it.
  const double seconds = ov_time_total(&vorbis, -1);
  // Also closes the file that ov_fopen opened.
  ov_clear(&vorbis);
  return seconds < 0 ? -1 : seconds * 1000.0;
}

}  // namespace

std::shared_ptr<AudioData> FakeAudioBackend::load(const std::string& path, const std::filesystem::path& file,
                                                  SoundKind /*kind*/) {
  // Counts requests, including those that fail below.
  ++m_loads[path];
  // A registered length takes precedence over the disk, so such a path needs no real file.
  if (auto it = m_files.find(path); it != m_files.end()) return makeData(it->second);
  const double length = oggLengthMs(file);
  if (length < 0) return nullptr;
  return makeData(length);
}

int FakeAudioBackend::startVoice(const std::shared_ptr<AudioData>& data, double startMs, int loops,
                                 const SoundTransform& transform) {
  if (!data) return 0;
  // A negative limit means none. Voices that have ended but are not yet collected do not count
  // against it.
  if (m_voiceLimit >= 0 && playingVoices() >= static_cast<std::size_t>(m_voiceLimit)) return 0;
  Voice voice;
  voice.data = data;
  voice.startMs = startMs;
  voice.loops = loops;
  voice.startClock = getTimer();
  voice.transform = transform;
  m_voices[m_nextVoice] = std::move(voice);
  // The voice was stored under this number; advancing it afterwards keeps numbers from being
  // reused, even once voices are erased.
  return m_nextVoice++;
}

void FakeAudioBackend::stopVoice(int voice) { m_voices.erase(voice); }

bool FakeAudioBackend::isVoicePlaying(int voice) {
  auto it = m_voices.find(voice);
  return it != m_voices.end() && !progress(it->second).ended;
}

double FakeAudioBackend::voicePosition(int voice) {
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? 0.0 : progress(it->second).positionMs;
}

void FakeAudioBackend::setVoiceTransform(int voice, const SoundTransform& transform) {
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.transform = transform;
}

std::vector<FinishedVoice> FakeAudioBackend::takeFinishedVoices() {
  std::vector<FinishedVoice> finished;
  for (auto it = m_voices.begin(); it != m_voices.end();) {
    const Progress now = progress(it->second);
    if (now.ended) {
      finished.push_back({it->first, now.positionMs});
      // Removal makes sure an end is reported once; from then on the voice answers as not playing,
      // at position 0.
      it = m_voices.erase(it);
    } else {
      ++it;
    }
  }
  return finished;
}

void FakeAudioBackend::addFile(const std::string& path, double lengthMs) { m_files[path] = lengthMs; }

std::shared_ptr<AudioData> FakeAudioBackend::makeData(double lengthMs) const {
  return std::make_shared<FakeAudioData>(lengthMs);
}

int FakeAudioBackend::loadCount(const std::string& path) const {
  auto it = m_loads.find(path);
  return it == m_loads.end() ? 0 : it->second;
}

void FakeAudioBackend::pinPosition(int voice, double positionMs) {
  // A pinned voice no longer follows the clock, so it does not end until finishVoice is called or
  // it is stopped.
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.pinned = positionMs;
}

void FakeAudioBackend::finishVoice(int voice) {
  // Only marks the voice; the end is handed over by the next takeFinishedVoices, as for one that
  // ran out.
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.forcedEnd = true;
}

std::size_t FakeAudioBackend::playingVoices() {
  std::size_t playing = 0;
  for (const auto& [id, voice] : m_voices) {
    if (!progress(voice).ended) ++playing;
  }
  return playing;
}

SoundTransform FakeAudioBackend::voiceTransform(int voice) const {
  auto it = m_voices.find(voice);
  // An unknown or already removed voice answers with the default transform.
  return it == m_voices.end() ? SoundTransform{} : it->second.transform;
}

int FakeAudioBackend::voiceLoops(int voice) const {
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? 0 : it->second.loops;
}

double FakeAudioBackend::voiceStart(int voice) const {
  auto it = m_voices.find(voice);
  return it == m_voices.end() ? 0.0 : it->second.startMs;
}

AudioBackend::Progress FakeAudioBackend::progress(const Voice& voice) {
  const double length = voice.data->lengthMs();
  // A forced end wins over a pin but rests at the pinned position: pinned at 300 of 1000 ms it
  // finishes at 300, unpinned at 1000.
  if (voice.forcedEnd) return {voice.pinned.value_or(length), true};
  if (voice.pinned) return {*voice.pinned, false};
  return progressOf(length, voice.startMs, voice.loops, static_cast<double>(getTimer() - voice.startClock));
}

}  // namespace platform
