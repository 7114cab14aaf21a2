#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace gui {

// A request of the mission screen to open the encyclopedia on one entry by
// itself, without asking the player; queued, one opened per frame.
class Window {
 public:
  Window(std::int32_t missionNum_, double waveNum_, std::string code_)
      : missionNum(missionNum_), waveNum(waveNum_), code(std::move(code_)) {}

  // Campaign mission number the message belongs to, or -1.
  std::int32_t missionNum = -1;
  // Wave number the message belongs to, or -1.
  double waveNum = -1;
  std::string code;
};

}  // namespace gui
