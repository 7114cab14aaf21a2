/*
 * Keeps the notices waiting for the player in one first-in, first-out queue: the post functions
 * fill it and take empties it one notice at a time. A second shared set remembers which files
 * failed their last save, so a streak of failures yields one notice until saved ends it.
 */
#include "app/PlayerNotices.h"

#include <deque>
#include <set>
#include <utility>

#include "app/base/GlobalText.h"
#include "text/TextRes.h"

namespace app {

namespace {

// Built on first use, so a post made during static initialization finds a live queue.
std::deque<PlayerNotice>& queue() {
  static std::deque<PlayerNotice> notices;
  return notices;
}

// The files whose last save failed.
std::set<std::string>& failing() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

void PlayerNotices::postSaveFailure(const std::string& file, PlayerNotice notice) {
  // insert yields true only for a name not yet in the set; a later failure is dropped even when
  // its reason differs.
  if (failing().insert(file).second) post(std::move(notice));
}

void PlayerNotices::saved(const std::string& file) { failing().erase(file); }

void PlayerNotices::postUnusable(const std::string& file, const std::string& folder, const std::string& copy,
                                 Holding holding) {
  const auto& texts = text::TextRes::instance();
  const bool achievements = holding == Holding::ACHIEVEMENTS;
  post({achievements ? texts.ACHIEVEMENTS_DAMAGED_TITLE() : texts.SETTINGS_DAMAGED_TITLE(),
        GlobalText::formatStr(
            achievements ? texts.ACHIEVEMENTS_DAMAGED_DESCRIPTION() : texts.SETTINGS_DAMAGED_DESCRIPTION(),
            file, copy, folder)
            .value_or(std::string())});
}

void PlayerNotices::postNotSaved(const std::string& file, const std::string& folder,
                                 const std::string& reason) {
  const auto& texts = text::TextRes::instance();
  // Without a folder the reason says so on the folder's line.
  std::string description =
      GlobalText::formatStr(texts.SETTINGS_NOT_SAVED_DESCRIPTION(), file, folder.empty() ? reason : folder,
                            folder.empty() ? "" : reason)
          .value_or(std::string());
  // An empty argument can leave a blank line. Each pass drops one newline and searches afresh, so
  // three in a row shrink to one.
  for (std::size_t blank = description.find("\n\n"); blank != std::string::npos;
       blank = description.find("\n\n"))
    description.erase(blank, 1);
  postSaveFailure(file, {texts.SETTINGS_NOT_SAVED_TITLE(), std::move(description)});
}

// Only the last waiting notice is compared: A, B, A queues all three.
void PlayerNotices::post(PlayerNotice notice) {
  // The same words twice in a row tell nothing more.
  if (!queue().empty() && queue().back() == notice) return;
  queue().push_back(std::move(notice));
}

std::optional<PlayerNotice> PlayerNotices::take() {
  if (queue().empty()) return std::nullopt;
  PlayerNotice notice = std::move(queue().front());
  queue().pop_front();
  return notice;
}

bool PlayerNotices::empty() { return queue().empty(); }

// Forgetting the failures too lets the next failed save be told again.
void PlayerNotices::clear() {
  queue().clear();
  failing().clear();
}

}  // namespace app
