#pragma once

#include <deque>
#include <string>

#include "platform/display/Sprite.h"

namespace app {

// The debugging read-out of frames per second: "FPS: " + the number of frames
// within the last second, followed by addInfo (the visual manager's render
// statistics). It counts on every enter-frame of the stage while it exists.
// The text itself is kept in `text`: the display layer has no text field to
// show it yet, so only its black 550 x 20 box is drawn.
class AdvFPS : public platform::display::Sprite {
 public:
  static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
  static constexpr const char* FONT = "PT Sans";
  static constexpr int FONT_SIZE = 12;

  AdvFPS();
  ~AdvFPS() override;

  // One frame at the given clock time in seconds.
  void onEnterFrame(double now);

  std::string addInfo;
  std::string text;

 private:
  std::deque<double> m_times;
  int m_listener = -1;
};

}  // namespace app
