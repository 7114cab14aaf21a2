#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Renderer;

namespace platform::display {

class BitmapData;

// Decodes a list of picture files on a small pool of threads while the
// caller goes on, and hands the pictures over on the caller's thread in the
// list's order, whatever order the decodes finish in. A file that is missing
// or does not decode gives null (traced by the decoder) and holds up nothing
// after it.
//
// Given the renderer the pictures are for, and when that renderer keeps its
// textures in plain memory (the software renderer), each PNG file is decoded
// straight into its texture, made up front on the caller's thread: a page is
// then never held twice. Otherwise pictures are decoded into their pixel
// vectors, and only the first MAX_DECODED_AHEAD not handed over yet may be
// decoding or wait decoded, so that a slow consumer does not hold every page
// of the list twice (once decoded, once on the renderer).
class PictureBatchLoader {
 public:
  using Delivery = std::function<void(std::size_t index, std::shared_ptr<BitmapData> picture)>;

  // The pool for this machine: one thread per core, at least 2, at most 8.
  static int defaultThreads();

  static constexpr std::size_t MAX_DECODED_AHEAD = 2;

  // `renderer`, when given, is the one the pictures will be drawn by; the
  // loader is then made on that renderer's (the main) thread.
  explicit PictureBatchLoader(std::vector<std::string> files, int threads = defaultThreads(),
                              SDL_Renderer* renderer = nullptr);
  // Files not yet started are dropped; decodes in flight are waited for.
  // Main thread (when a renderer was given): pictures not handed over give
  // their textures back.
  ~PictureBatchLoader();
  PictureBatchLoader(const PictureBatchLoader&) = delete;
  PictureBatchLoader& operator=(const PictureBatchLoader&) = delete;

  std::size_t size() const { return m_files.size(); }
  const std::vector<std::string>& files() const { return m_files; }
  // Observation point for tests that find a picture's place in a batch.
  // The position of a file in the list, or -1.
  int indexOf(const std::string& file) const;

  // Waits for the picture at `index` and hands it over, with every picture
  // before it that was not handed over yet, to `delivery` in list order. A
  // picture is handed over once; asking again answers null.
  std::shared_ptr<BitmapData> take(std::size_t index);
  // Hands over, in list order, the pictures decoded so far that follow the
  // last one handed over, without waiting.
  void poll();
  // Whether every picture has been handed over.
  bool done() const;

  // Called for every picture handed over, in list order, on the thread that
  // called take or poll.
  Delivery delivery;

 private:
  struct Slot {
    bool finished = false;
    bool delivered = false;
    // Decoded straight into its texture (made with the loader).
    bool inTexture = false;
    bool failed = false;
    std::shared_ptr<BitmapData> picture;
  };
  void work();
  // Whether a worker may start the next file now (called under the lock).
  bool mayStartNext() const;
  // Hands over slot `index`; the lock is released around the delivery.
  std::shared_ptr<BitmapData> deliver(std::size_t index, std::unique_lock<std::mutex>& lock);

  std::vector<std::string> m_files;
  std::vector<Slot> m_slots;
  std::size_t m_nextFile = 0;      // the next file a worker takes
  std::size_t m_nextDelivery = 0;  // the first slot not handed over
  bool m_stopping = false;
  mutable std::mutex m_mutex;
  std::condition_variable m_finished;
  // Woken when a picture is handed over or the loader stops.
  std::condition_variable m_progress;
  std::vector<std::thread> m_threads;
};

}  // namespace platform::display
