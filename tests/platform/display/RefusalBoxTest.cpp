#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/display/RefusalBox.h"

namespace platform::display {
namespace {

// The box's lines: none wider than a box on a small screen holds, unless it
// is one word (a path is never cut), and the advice after ";" on its own.
TEST(RefusalBox, TheTextIsBrokenIntoReadableLinesAndTheAdviceStandsApart) {
  const std::string longPath = "/home/player/" + std::string(90, 'x') + "/Ashen TD2";
  const std::string text = "cannot make the folder for saved games " + longPath +
                           " (Permission denied); make /home/player writable for you, or start the game with "
                           "another folder in VELTMARK_USER_DIR";
  const std::string box = refusalBoxText(text);
  std::istringstream lines(box);
  std::string line;
  std::string joined;
  bool adviceStartsALine = false;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(line.size() <= 72 || line.find(' ') == std::string::npos) << line;
    adviceStartsALine |= line.rfind("make /home/player writable", 0) == 0;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_TRUE(adviceStartsALine) << box;
  EXPECT_EQ(joined, text) << "nothing lost, nothing added but the breaks";
  EXPECT_EQ(refusalBoxText("short"), "short");
  EXPECT_EQ(refusalBoxText(""), "");
}

// A test sees what would have been shown, and nothing is shown meanwhile.
TEST(RefusalBox, ACaptureRecordsEachRefusalInsteadOfShowingIt) {
  RefusalCapture outer;
  {
    RefusalCapture capture;
    showRefusal("Ashen Reliquary 2", "no game data");
    ASSERT_EQ(capture.refusals().size(), 1u);
    EXPECT_EQ(capture.refusals()[0].title, "Ashen Reliquary 2");
    EXPECT_EQ(capture.refusals()[0].text, "no game data");
  }
  showRefusal("t", "after");
  ASSERT_EQ(outer.refusals().size(), 1u) << "the inner capture hands back to the outer one";
  EXPECT_EQ(outer.refusals()[0].text, "after");
}

}  // namespace
}  // namespace platform::display
