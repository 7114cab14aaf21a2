#include "platform/display/RefusalBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/BoundChildren.h"
#include "platform/display/Stage.h"

namespace platform::display {
namespace {

bool& boxesShown() {
  static bool shown = true;
  return shown;
}

RefusalCapture*& capture() {
  static RefusalCapture* current = nullptr;
  return current;
}

}  // namespace

std::string refusalBoxText(const std::string& text) {
  constexpr std::size_t WIDTH = 72;
  std::string result;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    const bool breakAfterSemicolon = !result.empty() && result.back() == ';';
    if (result.size() > lineStart &&
        (breakAfterSemicolon || result.size() - lineStart + 1 + word.size() > WIDTH)) {
      result += '\n';
      lineStart = result.size();
    } else if (result.size() > lineStart) {
      result += ' ';
    }
    result += word;
    i = end + 1;
  }
  return result;
}

void showRefusal(const std::string& title, const std::string& text) {
  if (RefusalCapture* recorder = capture()) {
    recorder->m_refusals.push_back({title, text});
    return;
  }
  if (const char* record = std::getenv(REFUSAL_RECORD_VARIABLE); record != nullptr && *record != '\0') {
    if (std::FILE* file = std::fopen(record, "a")) {
      std::fprintf(file, "%s\t%s\n", title.c_str(), text.c_str());
      std::fclose(file);
    }
  }
  if (!boxesShown()) return;
  // Over the game's window when it is up, so that the box is not hidden
  // behind a full-screen game; SDL shows it without SDL_Init too.
  const Stage* stage = Stage::current();
  if (stage != nullptr && stage->headless()) return;
  SDL_Window* parent = stage != nullptr ? stage->window() : nullptr;
  // Without a display no box can be shown; the line above is what is told.
  // The box goes with the game: a box left up after a force-quit would keep
  // telling of a game that is no longer there.
  const BoundChildren bound;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), refusalBoxText(text).c_str(), parent);
}

void setRefusalBoxesShown(bool shown) { boxesShown() = shown; }

RefusalCapture::RefusalCapture() : m_previous(capture()) { capture() = this; }

RefusalCapture::~RefusalCapture() { capture() = m_previous; }

}  // namespace platform::display
