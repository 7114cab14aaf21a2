#pragma once

#include <string>
#include <vector>

namespace platform::display {

// A refusal the player must read even when no terminal shows the program's
// output (a start from the applications menu): the system's error box with
// one OK, over the game's window when there is one, its text broken into
// lines of a readable width. The caller tells the log and the terminal
// itself; where no display is, no box shows. Returns once the player has
// closed the box.
void showRefusal(const std::string& title, const std::string& text);

// The box's text: broken at spaces into lines of at most 72 characters and
// after each ";" (the advice that follows stands on a line of its own); a
// word longer than a line (a long path) stands alone on its line.
std::string refusalBoxText(const std::string& text);

// Headless runs show no box: the refusal is only logged.
void setRefusalBoxesShown(bool shown);

// Tests of the whole program: when this variable names a file, every
// refusal is also appended to it, shown or not, as the title, a tab, the
// text and a line break.
inline constexpr const char* REFUSAL_RECORD_VARIABLE = "VELTMARK_REFUSAL_RECORD";

// Tests: records every refusal for the lifetime of the object instead of
// showing it, then restores the previous behaviour.
class RefusalCapture {
 public:
  struct Refusal {
    std::string title;
    std::string text;
  };
  RefusalCapture();
  ~RefusalCapture();
  RefusalCapture(const RefusalCapture&) = delete;
  RefusalCapture& operator=(const RefusalCapture&) = delete;

  const std::vector<Refusal>& refusals() const { return m_refusals; }

 private:
  RefusalCapture* m_previous = nullptr;
  std::vector<Refusal> m_refusals;
  friend void showRefusal(const std::string& title, const std::string& text);
};

}  // namespace platform::display
