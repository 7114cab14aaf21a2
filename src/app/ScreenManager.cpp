#include "app/ScreenManager.h"

#include <algorithm>
#include <string>

#include "app/GameScreen.h"
#include "platform/Clock.h"
#include "platform/Trace.h"

namespace app {

namespace {

constexpr const char* TRACE_TIME = "_time:";
constexpr const char* TRACE_SCREEN_TIME = "_time";
constexpr const char* TRACE_REMOVE = "REMOVE SCREEN:";

}  // namespace

void ScreenManager::addScreen(const ScreenPtr& screen, bool underTop) {
  if (!screen) return;
  if (underTop && !m_screensPool.empty()) {
    m_screensPool.insert(m_screensPool.end() - 1, screen);
  } else {
    m_screensPool.push_back(screen);
  }
  screen->signalDisposed.addSlot(this, &ScreenManager::onScreenDisposed);
  screen->addAllLayersAtDisplay();
  screen->startTime = static_cast<std::int32_t>(platform::getTimer());
}

void ScreenManager::removeScreen(const GameScreen* screen) {
  const auto found = std::find_if(m_screensPool.begin(), m_screensPool.end(),
                                  [screen](const ScreenPtr& s) { return s.get() == screen; });
  if (found != m_screensPool.end()) m_screensPool.erase(found);
}

bool ScreenManager::contains(const GameScreen* screen) const {
  return std::any_of(m_screensPool.begin(), m_screensPool.end(),
                     [screen](const ScreenPtr& s) { return s.get() == screen; });
}

void ScreenManager::onScreenDisposed(veltmark::core::VltDisposableObject* screen) {
  removeScreen(dynamic_cast<GameScreen*>(screen));
}

void ScreenManager::removeUnderTimeStates(std::int32_t time) {
  platform::trace(std::string(TRACE_TIME) + " " + std::to_string(time));
  for (int i = static_cast<int>(m_screensPool.size()) - 1; i >= 0; --i) {
    // A disposal may take other screens with it.
    if (i >= static_cast<int>(m_screensPool.size())) continue;
    const ScreenPtr screen = m_screensPool[static_cast<std::size_t>(i)];
    if (screen->startTime >= time) continue;
    platform::trace(std::string(TRACE_SCREEN_TIME) + " " + std::to_string(time) + " " +
                    std::to_string(screen->startTime));
    platform::trace(std::string(TRACE_REMOVE) + " " + std::to_string(m_screensPool.size()));
    removeScreen(screen.get());
    screen->signalDisposed.removeSlot(this, &ScreenManager::onScreenDisposed);
    screen->dispose();
  }
}

void ScreenManager::resize() {
  // A copy: a screen's resize may change the stack.
  const std::vector<ScreenPtr> screens = m_screensPool;
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    if (contains(it->get())) (*it)->resize();
  }
}

ScreenManager::ScreenPtr ScreenManager::get_topState() const {
  return m_screensPool.empty() ? nullptr : m_screensPool.back();
}

void ScreenManager::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  // The pass walks the stack as it was when the step began: a screen that a
  // processed screen removes is not touched again, none is processed twice
  // when positions shift, and screens added during the pass wait for the
  // next step. A pass started by a screen during the pass takes a copy of its own.
  std::vector<ScreenPtr> nested;
  std::vector<ScreenPtr>& screens = m_passing ? nested : m_pass;
  screens.assign(m_screensPool.begin(), m_screensPool.end());
  struct PassEnd {
    std::vector<ScreenPtr>& screens;
    bool& passing;
    bool outer;
    ~PassEnd() {
      screens.clear();
      if (outer) passing = false;
    }
  } passEnd{screens, m_passing, !m_passing};
  m_passing = true;
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    const ScreenPtr& screen = *it;
    if (!contains(screen.get())) continue;
    const bool modalBefore = screen->modalMode;
    screen->process(dt);
    // A screen that closed itself ends the pass as it stood; the ones under
    // it run from the next step.
    const bool modal = contains(screen.get()) ? screen->modalMode : modalBefore;
    if (modal) break;
  }
}

void ScreenManager::customDispose() {
  // Each disposal takes its screen off the stack through onScreenDisposed.
  while (!m_screensPool.empty()) {
    const ScreenPtr screen = m_screensPool.front();
    screen->dispose();
    removeScreen(screen.get());
  }
  m_screensPool.clear();
  VltBaseObject::customDispose();
}

}  // namespace app
