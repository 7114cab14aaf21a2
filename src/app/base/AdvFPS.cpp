/*
 * Measures the frame rate with a sliding window of clock times, added at the back and dropped from
 * the front.
 */
#include "app/base/AdvFPS.h"

#include "platform/Clock.h"
#include "platform/display/Stage.h"

namespace app {

AdvFPS::AdvFPS() {
  set_x(0);
  set_y(0);
  graphics().beginFill(0x000000, 1);
  graphics().drawRect(0, 0, 550, 20);
  graphics().endFill();
  if (auto* stage = platform::display::Stage::current()) {
    m_listener =
        stage->addEventListener(platform::display::EventType::ENTER_FRAME, [this](platform::display::Event&) {
          onEnterFrame(static_cast<double>(platform::getTimer()) / 1000.0);
        });
  }
}

AdvFPS::~AdvFPS() {
  if (auto* stage = platform::display::Stage::current(); stage != nullptr && m_listener >= 0) {
    stage->removeEventListener(platform::display::EventType::ENTER_FRAME, m_listener);
  }
}

void AdvFPS::onEnterFrame(double now) {
  // Times must not run backwards, since only the front is checked. With frames at 1.0, 1.5, 2.0
  // and 2.1, the last call drops 1.0 and reports 3; a time exactly one second old still counts.
  m_times.push_back(now);
  while (!m_times.empty() && m_times.front() < now - 1) m_times.pop_front();
  text = "FPS: " + std::to_string(m_times.size()) + addInfo;
}

}  // namespace app
