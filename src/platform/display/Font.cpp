/*
 * Keeps one process-wide list of fonts, unique by family name, behind a mutex held for each search
 * or change. Lookups return copies, so a later registration cannot alter what a caller holds.
 */
#include "platform/display/Font.h"

#include <algorithm>
#include <mutex>

namespace platform::display {
namespace {

std::mutex& registryMutex() {
  // Never deleted, so it can still be used while other static objects are destroyed at exit.
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::vector<Font>& registry() {
  static auto* fonts = new std::vector<Font>;
  return *fonts;
}

}  // namespace

void Font::registerFont(const Font& font) {
  std::lock_guard lock(registryMutex());
  auto& fonts = registry();
  auto found = std::find_if(fonts.begin(), fonts.end(),
                            [&](const Font& f) { return f.fontName() == font.fontName(); });
  if (found != fonts.end()) {
    *found = font;
  } else {
    fonts.push_back(font);
  }
}

std::optional<std::string> Font::pathOf(const std::string& fontName) {
  std::lock_guard lock(registryMutex());
  for (const Font& font : registry()) {
    if (font.fontName() == fontName) return font.path();
  }
  return std::nullopt;
}

std::optional<std::string> Font::figuresPathOf(const std::string& fontName) {
  // Takes no lock itself: pathOf locks the mutex, which one thread must not lock twice.
  return pathOf(fontName + FIGURES_SUFFIX);
}

std::vector<Font> Font::enumerateFonts() {
  std::lock_guard lock(registryMutex());
  return registry();
}

}  // namespace platform::display
