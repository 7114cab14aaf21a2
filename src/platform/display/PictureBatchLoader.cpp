/*
 * Workers claim files in list order under one mutex, decode them without it, and mark their slots
 * finished in whatever order they end. take and poll then move m_nextDelivery forward one slot at
 * a time on the calling thread, which gives the list order. Each step forward also lets workers
 * start further files, so pictures that are not decoded into textures stall unless someone keeps
 * taking or polling.
 */
#include "platform/display/PictureBatchLoader.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/display/BitmapData.h"

namespace platform::display {

int PictureBatchLoader::defaultThreads() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  // The cores this process may run on, which a CPU mask can make fewer.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
  // hardware_concurrency may answer 0 when the count is unknown, which becomes 2 here; 16 cores
  // become 8.
  return std::clamp(cores, 2, 8);
}

PictureBatchLoader::PictureBatchLoader(std::vector<std::string> files, int threads, SDL_Renderer* renderer)
    : m_files(std::move(files)), m_slots(m_files.size()) {
  if (renderer != nullptr) {
    for (std::size_t i = 0; i < m_files.size(); ++i) {
      int width = 0, height = 0;
      // A file whose size cannot be read keeps inTexture false and goes through loadFile in a
      // worker instead.
      if (!BitmapData::pngSize(m_files[i], width, height)) continue;
      m_slots[i].picture = BitmapData::createDecodeTarget(renderer, m_files[i], width, height);
      m_slots[i].inTexture = m_slots[i].picture != nullptr;
    }
  }
  // No more threads than files, so an empty list starts none.
  const int count = std::min(std::max(threads, 1), static_cast<int>(m_files.size()));
  m_threads.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) m_threads.emplace_back(&PictureBatchLoader::work, this);
}

PictureBatchLoader::~PictureBatchLoader() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the lock, so that a worker about to sleep cannot miss the wake-up.
    m_stopping = true;
  }
  m_progress.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

int PictureBatchLoader::indexOf(const std::string& file) const {
  const auto found = std::find(m_files.begin(), m_files.end(), file);
  return found == m_files.end() ? -1 : static_cast<int>(found - m_files.begin());
}

// Needs m_nextFile to be within the list, which work tests first. With m_nextDelivery at 3, files
// 3 and 4 may start; 5 waits until 3 is handed over.
bool PictureBatchLoader::mayStartNext() const {
  // A page decoded into its texture costs nothing beyond that texture.
  return m_slots[m_nextFile].inTexture || m_nextFile < m_nextDelivery + MAX_DECODED_AHEAD;
}

void PictureBatchLoader::work() {
  for (;;) {
    std::size_t index = 0;
    std::shared_ptr<BitmapData> target;
    {
      std::unique_lock lock(m_mutex);
      m_progress.wait(lock, [&] { return m_stopping || m_nextFile >= m_files.size() || mayStartNext(); });
      if (m_stopping || m_nextFile >= m_files.size()) return;
      index = m_nextFile++;
      if (m_slots[index].inTexture) target = m_slots[index].picture;
    }
    // Decoding takes no lock: the files are the loader's own and never
    // change, and a target picture is the slot's until it is handed over.
    std::shared_ptr<BitmapData> picture;
    bool failed = false;
    const bool inTexture = target != nullptr;
    if (inTexture) {
      failed = !target->decodeIntoTexture();
      // Never the last owner here: a texture goes on its renderer's thread.
      target.reset();
    } else {
      picture = BitmapData::loadFile(m_files[index]);
    }
    {
      std::lock_guard lock(m_mutex);
      if (inTexture) {
        // A failed one is dropped when its turn comes, on the thread that
        // hands pictures over.
        m_slots[index].failed = failed;
      } else {
        m_slots[index].picture = std::move(picture);
      }
      m_slots[index].finished = true;
    }
    m_finished.notify_all();
  }
}

std::shared_ptr<BitmapData> PictureBatchLoader::deliver(std::size_t index,
                                                        std::unique_lock<std::mutex>& lock) {
  Slot& slot = m_slots[index];
  // Slot and m_nextDelivery are updated before the lock is released, so a callback that asks again
  // finds this picture already handed over.
  slot.delivered = true;
  std::shared_ptr<BitmapData> picture = std::move(slot.picture);
  if (slot.failed) picture.reset();
  m_nextDelivery = index + 1;
  m_progress.notify_all();
  if (delivery) {
    // The mutex is not recursive: a callback that calls take, poll or done would otherwise block
    // on it.
    lock.unlock();
    delivery(index, picture);
    lock.lock();
  }
  return picture;
}

std::shared_ptr<BitmapData> PictureBatchLoader::take(std::size_t index) {
  if (index >= m_slots.size()) return nullptr;
  std::unique_lock lock(m_mutex);
  if (m_slots[index].delivered) return nullptr;
  std::shared_ptr<BitmapData> result;
  while (m_nextDelivery <= index) {
    const std::size_t next = m_nextDelivery;
    // This wait can end because the slot due next is always inside the window that workers may
    // start.
    m_finished.wait(lock, [&] { return m_slots[next].finished; });
    std::shared_ptr<BitmapData> picture = deliver(next, lock);
    if (next == index) result = std::move(picture);
  }
  return result;
}

void PictureBatchLoader::poll() {
  std::unique_lock lock(m_mutex);
  while (m_nextDelivery < m_slots.size() && m_slots[m_nextDelivery].finished) deliver(m_nextDelivery, lock);
}

bool PictureBatchLoader::done() const {
  std::lock_guard lock(m_mutex);
  return m_nextDelivery >= m_slots.size();
}

}  // namespace platform::display
