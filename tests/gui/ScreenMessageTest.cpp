/*
 * Drives ScreenMessage windows through their life in a running game, checking the input lock, the
 * closing and the text. Most tests build a window with a factory or from a layout record, hand it
 * to push(), then step frames until a state is reached. The lock m_lockOK orders the steps: a
 * window has to drop it before OK or Escape can close it. The save-failure test reads only the
 * composed description, so it needs no frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "app/base/GlobalRes.h"
#include "gui/ScreenMessage.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

class Message : public test::FrontEnd {
 protected:
  // The screen already on top has to be ready before the message is added; the second wait lets
  // callers use its children and button at once.
  std::shared_ptr<ScreenMessage> push(std::shared_ptr<ScreenMessage> message) {
    start();
    EXPECT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    game->addScreen(message);
    EXPECT_TRUE(stepUntil([&] { return message->state == app::GameScreen::STATE_READY; }));
    return message;
  }
  // Counts direct children only; a text field nested in another container would not be included.
  int texts(const ScreenMessage& message) const {
    int n = 0;
    for (int i = 0; i < message.m_message->get_numChildren(); ++i)
      n += dynamic_cast<veltmark::graphic::VltTextFieldNME*>(message.m_message->getChildAt(i).get()) ? 1 : 0;
    return n;
  }
};

TEST_F(Message, OkWaitsForTheWindowThenShrinksItAndTheScreenGoes) {
  auto message = push(ScreenMessage::createNightModeMessage(vm));
  EXPECT_EQ(sounds->ids().back(), 110);
  EXPECT_EQ(texts(*message), 2);
  // During the appearing (0.5 s) neither OK nor Escape does anything.
  for (int s = 0; s < 14; ++s) {
    click(message->m_btnOk->get_image());
    key(27);
    step();
    EXPECT_TRUE(message->m_lockOK) << s;
  }
  // The lock has outlasted 14 steps and must now go within 5 more, which bounds the appearing from
  // both sides.
  ASSERT_TRUE(stepUntil([&] { return !message->m_lockOK; }, 5));
  // Full size here is what makes the smaller scale after Escape proof of shrinking.
  EXPECT_EQ(message->m_message->get_scaleX(), 1.0);
  key(27);  // Escape does what OK does
  EXPECT_EQ(sounds->ids().back(), 111);
  step(3);
  EXPECT_LT(message->m_message->get_scaleX(), 1.0);
  ASSERT_TRUE(stepUntil([&] { return message->get_disposed(); }, 10));
  // The local pointer keeps the object alive after disposal, so the pool can still be compared
  // against it.
  for (const auto& screen : game->screenManager->m_screensPool) EXPECT_NE(screen, message);
  EXPECT_FALSE(holdsNamed(*top()->renderLayer, "UnknownClicpClass"));
}

TEST_F(Message, TheSkullGiftHasAnEmptyTitleAndNoTitleField) {
  auto message = push(ScreenMessage::createSkullGiftMessage(vm));
  EXPECT_EQ(message->m_txtCaption, "");
  // The one field left is the description; the night message above, with a title, has two.
  EXPECT_EQ(texts(*message), 1);
  ASSERT_TRUE(stepUntil([&] { return !message->m_lockOK; }, 30));
  click(message->m_btnOk->get_image());
  ASSERT_TRUE(stepUntil([&] { return message->get_disposed(); }, 10));
}

TEST_F(Message, AnIncompleteLayoutStillBuilds) {
  // A copy of the record, so the erasures below stay within this test.
  nlohmann::json record = app::GlobalRes::loadDeviceData("SCREEN_MSG_NIGHT_LEVEL");
  record["wnd"].erase("txtDescription");
  record["wnd"].erase("icon");
  auto message = push(veltmark::core::create<ScreenMessage>(vm, record, "T", "D"));
  // "D" has no field to go into, so only the title is counted.
  EXPECT_EQ(texts(*message), 1);
  // A null record describes nothing: both texts are dropped, yet the OK button must exist or the
  // window could not be closed by it.
  auto bare = push(veltmark::core::create<ScreenMessage>(vm, nlohmann::json(), "T", "D"));
  EXPECT_EQ(texts(*bare), 0);
  EXPECT_TRUE(bare->m_btnOk);
}

// The save-failure window says only what is true: the progress is kept
// only when the failed save kept it; without a folder the reason stands in
// the folder's line, and no line is left empty.
TEST_F(Message, TheSaveFailureSaysWhatIsKeptAndNeverLeavesALineEmpty) {
  struct Case {
    const char* name;
    std::string folder, reason;
    bool kept;
    // Each string in says must occur in the description, and none in never may.
    std::vector<std::string> says, never;
  };
  const std::vector<Case> cases = {
      {"a full disk",
       "/home/ann/saves",
       "No space left on device",
       true,
       {"/home/ann/saves", "No space left on device", "kept while the game runs"},
       {"Nothing is kept"}},
      {"a refused new game",
       "/home/ann/saves",
       "could not be kept aside",
       false,
       {"/home/ann/saves", "Nothing is kept"},
       {"progress is kept"}},
      {"no folder",
       "",
       "no folder for saved games: HOME is not set",
       true,
       {"save in\nno folder for saved games: HOME is not set\nYour progress"},
       {"\n\n"}},
  };
  for (const Case& c : cases) {
    auto message = ScreenMessage::createSaveFailedMessage(vm, c.folder, c.reason, c.kept);
    for (const auto& text : c.says)
      EXPECT_NE(message->m_txtDescription.find(text), std::string::npos) << c.name << ": " << text;
    for (const auto& text : c.never)
      EXPECT_EQ(message->m_txtDescription.find(text), std::string::npos) << c.name << ": " << text;
    // This window was never added to the game, so the test disposes of it itself.
    message->dispose();
  }
}

}  // namespace
}  // namespace gui
