/*
 * Plays samples on mixer channels and one track on the music stream, and tracks each playback as a
 * numbered voice. startVoice writes the voice's number into the slot of its channel, or of the
 * music, and keeps a record of it in a map. When a playback ends, the audio thread clears the slot
 * and queues the number; takeFinishedVoices later drains the queue and drops the records. A voice
 * counts as playing just while its slot holds its number, so stopping one means clearing the slot
 * before halting. The slots and the queue are shared between threads under a mutex, while the map
 * belongs to the calling thread.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

// Owns a decoded chunk, freed by whichever comes first: the last holder letting go or the back end
// closing. After the latter, chunk() is null and startVoice refuses the sample, but lengthMs still
// answers.
class SdlSample : public AudioData {
 public:
  SdlSample(Mix_Chunk* chunk, double lengthMs) : m_chunk(chunk), m_lengthMs(lengthMs) {}
  ~SdlSample() override { release(); }
  double lengthMs() const override { return m_lengthMs; }
  Mix_Chunk* chunk() const { return m_chunk; }
  // Frees the sample now; the device is about to close.
  void release() {
    if (m_chunk) Mix_FreeChunk(m_chunk);
    // Cleared so that the destructor does not free the chunk a second time after an early release.
    m_chunk = nullptr;
  }

 private:
  Mix_Chunk* m_chunk;
  double m_lengthMs;
};

// The streamed counterpart of SdlSample, with the same ownership rule: once released, music() is
// null and startVoice answers 0 for it.
class SdlStream : public AudioData {
 public:
  SdlStream(Mix_Music* music, double lengthMs) : m_music(music), m_lengthMs(lengthMs) {}
  ~SdlStream() override { release(); }
  double lengthMs() const override { return m_lengthMs; }
  Mix_Music* music() const { return m_music; }
  void release() {
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
  }

 private:
  Mix_Music* m_music;
  double m_lengthMs;
};

// Level of one side for Mix_SetPanning, 255 being full. The side nearer the sound passes 1 and is
// clamped: pan 0.5 gives left 1 - 0.5, level 128, and right 1 + 0.5, level 255. Panning therefore
// lowers the far side and never raises the near one.
Uint8 panLevel(double side) { return static_cast<Uint8>(std::lround(255.0 * std::clamp(side, 0.0, 1.0))); }

// Mix_PlayChannel counts repeats after the first play, with -1 for endless, so finite counts pass
// unchanged. The music call in startVoice counts plays instead and needs one more.
int mixerLoops(int loops) { return loops >= AudioBackend::LOOP_FOREVER ? -1 : loops; }

// ALSA writes every step of a failed device search to standard error (eight
// lines on a machine without a sound card); the game says once in its log
// that it has no sound device instead. SDL loads ALSA at run time, so the
// library is loaded here first, kept loaded, and its error report silenced:
// SDL's own load then finds the same library, handler and all.
extern "C" void alsaErrorsUnsaid(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                                 const char* /*format*/, ...) {}

void quietAlsa() {
  // The static initializer runs the lambda once per process, however often a device is opened. The
  // handle is not closed, which keeps the library and its handler in place.
  static const bool done = [] {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return false;  // no ALSA: SDL will not use it either
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(&alsaErrorsUnsaid);
    return true;
  }();
  (void)done;
}

}  // namespace

struct SdlAudioBackend::Impl {
  struct Voice {
    std::shared_ptr<AudioData> data;
    // The tail of a sample played from a start offset; it borrows the
    // sample's memory.
    Mix_Chunk* part = nullptr;
    int channel = -1;  // -1: the music stream
    // Set once the playback has started; position() derives the place in the sound from the time
    // elapsed since then, not from the device.
    Uint64 startTicks = 0;
    double startMs = 0;
    int loops = 0;
  };

  // Guards what the audio thread touches. Never held while calling SDL_mixer,
  // which calls back into it with its own lock held.
  std::mutex mutex;
  // The voice that owns each channel, 0 for none; voice numbers start at 1 so that 0 is free for
  // this.
  int channelVoice[CHANNELS] = {};
  int musicVoice = 0;
  std::vector<int> finished;

  // Touched by the back end's methods but not by the callbacks, so it needs no lock. A voice that
  // ended by itself keeps its record until takeFinishedVoices or stopVoice removes it.
  std::map<int, Voice> voices;
  // Weak, so that the back end does not keep unused sounds alive; the destructor needs the list to
  // release those that are still held.
  std::vector<std::weak_ptr<SdlSample>> samples;
  std::vector<std::weak_ptr<SdlStream>> streams;
  int nextVoice = 1;
  int frequency = 44100;
  // Bytes of one frame across all output channels: 4 is 16-bit stereo. open() replaces this and
  // the frequency with what the device really uses.
  int frameBytes = 4;

  // SDL_mixer's end callbacks carry no user pointer, so they find the open back end here. It also
  // marks the device as taken for open().
  static std::atomic<Impl*> active;

  // Runs for halted channels as well as for those that played out. A halt that follows disown()
  // finds 0 in the slot and queues nothing, which is how a stopped voice avoids being reported as
  // complete.
  static void SDLCALL onChannelFinished(int channel) {
    Impl* impl = active.load();
    if (impl == nullptr || channel < 0 || channel >= CHANNELS) return;
    std::lock_guard<std::mutex> lock(impl->mutex);
    const int voice = impl->channelVoice[channel];
    impl->channelVoice[channel] = 0;
    if (voice != 0) impl->finished.push_back(voice);
  }

  static void SDLCALL onMusicFinished() {
    Impl* impl = active.load();
    if (impl == nullptr) return;
    std::lock_guard<std::mutex> lock(impl->mutex);
    const int voice = impl->musicVoice;
    impl->musicVoice = 0;
    if (voice != 0) impl->finished.push_back(voice);
  }

  // Compares numbers because a channel is reused: an ended voice may still have its record while a
  // newer voice plays on the same channel.
  bool owns(const Voice& v, int voice) {
    std::lock_guard<std::mutex> lock(mutex);
    return v.channel >= 0 ? channelVoice[v.channel] == voice : musicVoice == voice;
  }

  // Takes the voice's channel back so that halting it reports nothing.
  bool disown(const Voice& v, int voice) {
    // Answers false when the voice has already ended or been replaced. The caller must not halt
    // then, since the channel may be playing another voice.
    std::lock_guard<std::mutex> lock(mutex);
    int& slot = v.channel >= 0 ? channelVoice[v.channel] : musicVoice;
    if (slot != voice) return false;
    slot = 0;
    return true;
  }

  // Works for ended voices too, as it needs just the record and the clock.
  static double position(const Voice& v) {
    return progressOf(v.data->lengthMs(), v.startMs, v.loops,
                      static_cast<double>(SDL_GetTicks64() - v.startTicks))
        .positionMs;
  }

  void applyTransform(const Voice& v, const SoundTransform& transform) {
    // The music stream has a volume but no panning here, so a track's pan has no effect.
    if (v.channel < 0) {
      Mix_VolumeMusic(mixerVolume(transform.volume));
      return;
    }
    Mix_Volume(v.channel, mixerVolume(transform.volume));
    // NaN would pass through std::clamp unchanged, so it is turned into the centre first.
    const double pan = std::isnan(transform.pan) ? 0.0 : std::clamp(transform.pan, -1.0, 1.0);
    Mix_SetPanning(v.channel, panLevel(1.0 - pan), panLevel(1.0 + pan));
  }

  void erase(std::map<int, Voice>::iterator it) {
    // The part is freed before the record lets go of the sample whose memory it points into.
    // Freeing it leaves that memory alone.
    if (it->second.part) Mix_FreeChunk(it->second.part);
    voices.erase(it);
  }
};

std::atomic<SdlAudioBackend::Impl*> SdlAudioBackend::Impl::active{nullptr};

int SdlAudioBackend::mixerVolume(double volume) {
  // Written as a negation so that NaN is silent too, not just zero and negative volumes. Above
  // that, 0.5 gives 64, and values under about 0.004 round to 0.
  if (!(volume > 0)) return 0;
  return static_cast<int>(std::lround(std::min(volume, 1.0) * MIX_MAX_VOLUME));
}

SdlAudioBackend::SdlAudioBackend() : m_impl(std::make_unique<Impl>()) {}

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* whyNot) {
  auto refuse = [whyNot](std::string why) {
    if (whyNot != nullptr) *whyNot = std::move(why);
    return nullptr;
  };
  if (Impl::active.load() != nullptr) return refuse("the SDL_mixer device is already open");
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return refuse(std::string("SDL audio: ") + SDL_GetError());
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Copied before the shutdown calls below, which could replace the mixer's error text.
    const std::string why = std::string("SDL_mixer: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return refuse(why);
  }
  // Must match the size of channelVoice, which is indexed by channel number.
  Mix_AllocateChannels(CHANNELS);
  std::shared_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  Impl& impl = *backend->m_impl;
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  // The device may open with another rate or channel count than requested, and samples are
  // converted to its format on loading. Lengths and start offsets are computed from these values,
  // so they must be the real ones: 32-bit stereo, for example, makes 32 / 8 * 2 = 8 bytes a frame.
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
    impl.frequency = frequency;
    impl.frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  }
  // Published before the callbacks are installed, so that the first one already finds its back
  // end.
  Impl::active.store(&impl);
  Mix_ChannelFinished(&Impl::onChannelFinished);
  Mix_HookMusicFinished(&Impl::onMusicFinished);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  Impl& impl = *m_impl;
  // Teardown order matters: the callbacks go first so that the halts report nothing, the halts
  // come before the parts and samples are freed so that nothing still plays from them, and the
  // device closes last.
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  Impl::active.store(nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  while (!impl.voices.empty()) impl.erase(impl.voices.begin());
  // Sounds may outlive the device; their data goes with it.
  for (auto& weak : impl.samples) {
    if (auto sample = weak.lock()) sample->release();
  }
  for (auto& weak : impl.streams) {
    if (auto stream = weak.lock()) stream->release();
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioData> SdlAudioBackend::load(const std::string& /*path*/,
                                                 const std::filesystem::path& file, SoundKind kind) {
  Impl& impl = *m_impl;
  if (kind == SoundKind::Stream) {
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (music == nullptr) return nullptr;
    // An unknown duration comes back negative and is stored as length 0.
    const double seconds = Mix_MusicDuration(music);
    auto stream = std::make_shared<SdlStream>(music, seconds > 0 ? seconds * 1000.0 : 0.0);
    // Entries of sounds already gone are dropped at each load, which keeps the list from growing
    // without end.
    std::erase_if(impl.streams, [](const auto& weak) { return weak.expired(); });
    impl.streams.push_back(stream);
    return stream;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) return nullptr;
  // The chunk is already in the device's format, so its size gives its length: 176400 bytes at 4 a
  // frame are 44100 frames, or 1000 ms at 44100 Hz.
  const double frames = static_cast<double>(chunk->alen) / impl.frameBytes;
  auto sample = std::make_shared<SdlSample>(chunk, frames * 1000.0 / impl.frequency);
  std::erase_if(impl.samples, [](const auto& weak) { return weak.expired(); });
  impl.samples.push_back(sample);
  return sample;
}

// Answers the new voice's number, or 0 when nothing was started; a failed start does not use up a
// number. The slot is filled before the playback begins, because a very short sound could end on
// the audio thread before the starting call returns, and its end would otherwise be lost.
int SdlAudioBackend::startVoice(const std::shared_ptr<AudioData>& data, double startMs, int loops,
                                const SoundTransform& transform) {
  Impl& impl = *m_impl;
  Impl::Voice v;
  v.data = data;
  v.startMs = startMs;
  v.loops = loops;
  const int voice = impl.nextVoice;

  if (auto* stream = dynamic_cast<SdlStream*>(data.get())) {
    if (stream->music() == nullptr) return 0;
    int previous = 0;
    {
      std::lock_guard<std::mutex> lock(impl.mutex);
      previous = impl.musicVoice;
      // Cleared before the halt below, so that the callback does not queue the replaced track a
      // second time. That track has ended even if the new one then fails to start.
      impl.musicVoice = 0;
      // One stream at a time: the track it replaces ends as if complete.
      if (previous != 0) impl.finished.push_back(previous);
    }
    if (previous != 0) Mix_HaltMusic();
    {
      std::lock_guard<std::mutex> lock(impl.mutex);
      impl.musicVoice = voice;
    }
    v.channel = -1;
    impl.applyTransform(v, transform);
    // Counts plays, not repeats: loops 0 is 1 play, loops 2 is 3.
    const int plays = loops >= LOOP_FOREVER ? -1 : loops + 1;
    if (Mix_FadeInMusicPos(stream->music(), plays, 0, startMs / 1000.0) != 0) {
      impl.disown(v, voice);
      return 0;
    }
    impl.applyTransform(v, transform);
  } else if (auto* sample = dynamic_cast<SdlSample*>(data.get())) {
    Mix_Chunk* chunk = sample->chunk();
    if (chunk == nullptr) return 0;
    Mix_Chunk* toPlay = chunk;
    // Rounded down to whole frames, so that the tail starts on a frame boundary and the stereo
    // sides stay in place: 500 ms at 44100 Hz is 22050 frames, or byte 88200 at 4 a frame.
    const auto frames = static_cast<Uint32>(std::max(0.0, std::floor(startMs / 1000.0 * impl.frequency)));
    const Uint32 offset = frames * static_cast<Uint32>(impl.frameBytes);
    // A start at or past the end plays nothing; this also covers an empty sample.
    if (offset >= chunk->alen) return 0;
    if (offset > 0) {
      // A chunk that covers just the tail makes repeats restart at the offset, not at the
      // beginning of the sample.
      v.part = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
      if (v.part == nullptr) return 0;
      toPlay = v.part;
    }
    // Only this thread starts playbacks, so a channel found free stays free
    // until we start ours on it, and its previous end has been reported.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= CHANNELS) {
      if (v.part) Mix_FreeChunk(v.part);
      return 0;
    }
    v.channel = channel;
    {
      std::lock_guard<std::mutex> lock(impl.mutex);
      impl.channelVoice[channel] = voice;
    }
    // Before the start, since the channel still has the volume of the voice that last used it.
    impl.applyTransform(v, transform);
    if (Mix_PlayChannel(channel, toPlay, mixerLoops(loops)) < 0) {
      impl.disown(v, voice);
      if (v.part) Mix_FreeChunk(v.part);
      return 0;
    }
  } else {
    return 0;  // data of another back end
  }
  v.startTicks = SDL_GetTicks64();
  // The end may already be queued by now, but the queue is drained on this same thread, so the
  // record is there when it is looked up.
  impl.voices[voice] = std::move(v);
  ++impl.nextVoice;
  return voice;
}

// Unknown or already delivered voices are ignored. If the voice ended by itself but was not yet
// delivered, nothing is halted; erasing the record makes takeFinishedVoices skip its queued
// number, so no completion follows a stop.
void SdlAudioBackend::stopVoice(int voice) {
  Impl& impl = *m_impl;
  auto it = impl.voices.find(voice);
  if (it == impl.voices.end()) return;
  if (impl.disown(it->second, voice)) {
    if (it->second.channel >= 0) {
      Mix_HaltChannel(it->second.channel);
    } else {
      Mix_HaltMusic();
    }
  }
  impl.erase(it);
}

// Turns false as soon as the audio thread reports the end, which can be before takeFinishedVoices
// delivers it.
bool SdlAudioBackend::isVoicePlaying(int voice) {
  Impl& impl = *m_impl;
  auto it = impl.voices.find(voice);
  return it != impl.voices.end() && impl.owns(it->second, voice);
}

double SdlAudioBackend::voicePosition(int voice) {
  Impl& impl = *m_impl;
  auto it = impl.voices.find(voice);
  return it == impl.voices.end() ? 0.0 : Impl::position(it->second);
}

void SdlAudioBackend::setVoiceTransform(int voice, const SoundTransform& transform) {
  Impl& impl = *m_impl;
  auto it = impl.voices.find(voice);
  // Without the ownership check, a late change to an ended voice would alter the newer one on its
  // channel.
  if (it != impl.voices.end() && impl.owns(it->second, voice)) impl.applyTransform(it->second, transform);
}

std::vector<FinishedVoice> SdlAudioBackend::takeFinishedVoices() {
  Impl& impl = *m_impl;
  std::vector<int> ended;
  {
    std::lock_guard<std::mutex> lock(impl.mutex);
    // Swapped out so that the lock is held briefly and is free again when erase() calls SDL_mixer.
    ended.swap(impl.finished);
  }
  std::vector<FinishedVoice> result;
  for (int voice : ended) {
    auto it = impl.voices.find(voice);
    if (it == impl.voices.end()) continue;  // stopped meanwhile
    result.push_back({voice, Impl::position(it->second)});
    impl.erase(it);
  }
  return result;
}

}  // namespace platform
