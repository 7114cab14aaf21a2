/*
 * Builds a captioned button on a real screen and drives it with pointer events sent through the
 * stage, then reads back the face shown, the recorded touches and the caption positions. The
 * fixture rebuilds screen and button on demand, so that table cases do not inherit each other's
 * state. Two tests at the end look at the layout of the pressed face and at a button made directly
 * in a container.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "app/GameScreen.h"
#include "gui/Helpers.h"
#include "gui/item/TextButton.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using item::TextButton;
using veltmark::gui::VltButton;

// A screen of the interface atlas holding one captioned button at (300, 300).
class TextButtonTest : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    build();
  }
  // May be called again within a test: it disposes the old button before the screen that made it
  // and forgets the recorded touches. On the first call both pointers are still null.
  void build() {
    if (button) button->dispose();
    if (screen) screen->dispose();
    touches.clear();
    screen = veltmark::core::create<app::GameScreen>(vm, std::vector<std::string>{"interface"});
    screen->addAllLayersAtDisplay();
    // The text box is relative to the button: starting at -100 with a width of 200, it is centred
    // on the button's x.
    const nlohmann::json element = {{"type", "ScrTitleStartButton"},
                                    {"x", 300},
                                    {"y", 300},
                                    {"textFont", "fontButtonBig"},
                                    {"textX", -100},
                                    {"textY", -17},
                                    {"textWidth", 200},
                                    {"textHeight", 30}};
    // The listener records the number passed with each touch and checks that the sender is the
    // fixture's current button.
    button = screen->createButtonFromDynamic(
        element, "OK", TextButton::TouchSlot::closure([this](TextButton* from, double, double, int number) {
          touches.push_back(number);
          EXPECT_EQ(from, button.get());
        }));
  }
  void TearDown() override {
    button->dispose();
    screen->dispose();
    FrontEnd::TearDown();
  }
  // Moves the pointer without pressing, so any change of face comes from hovering alone.
  void hover() {
    const auto at = centre(button->get_image());
    stage->injectMouseMove(at.x, at.y);
  }
  int state() const { return button->get_image()->get_state(); }

  std::shared_ptr<app::GameScreen> screen;
  std::shared_ptr<TextButton> button;
  std::vector<int> touches;
};

TEST_F(TextButtonTest, OnlyTheLeftButtonPressesAndClicksAndTheNumberIsZero) {
  struct Case {
    int mouseButton;
    int pressedState;
    std::vector<int> touches;
  };
  // The two other mouse buttons come first and must leave no trace, since the same button object
  // then takes the left click.
  for (const Case& c : {Case{1, VltButton::STATE_UP, {}}, Case{2, VltButton::STATE_UP, {}},
                        Case{0, VltButton::STATE_DOWN, {0}}}) {
    SCOPED_TRACE(c.mouseButton);
    touches.clear();
    press(button->get_image(), c.mouseButton);
    EXPECT_EQ(state(), c.pressedState);
    release(button->get_image(), c.mouseButton);
    // Only the pressed face is excluded, because the pointer still rests on the button and a hover
    // face would be valid here.
    EXPECT_NE(state(), VltButton::STATE_DOWN);
    EXPECT_EQ(touches, c.touches);
  }
}

// Hover face, click and overrable answer are listed separately because they do not follow from
// each other: a disabled button is overrable but takes no click, and one below two further layers
// takes the click but shows no hover.
TEST_F(TextButtonTest, HoverShowsOnlyWhereItIsAllowed) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int hoverState;
    bool clickPasses;
    bool overrable;
  };
  // Declared outside the table so that the arranging lambdas can fill them and the loop can
  // release them after each case.
  std::shared_ptr<render::RenderLayerNME> above1, above2;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> hidden;
  const Case cases[] = {
      {"plain", [] {}, VltButton::STATE_OVER, true, true},
      {"disabled", [&] { button->get_image()->set_enable(false); }, VltButton::STATE_DISABLED, false, true},
      {"below the two topmost layers",
       [&] {
         above1 = vm->createRenderLayer({});
         above2 = vm->createRenderLayer({});
         vm->addRenderLayer(above1);
         vm->addRenderLayer(above2);
       },
       VltButton::STATE_UP, true, false},
      {"layer touch off", [&] { screen->renderLayer->set_touchEnable(false); }, VltButton::STATE_UP, false,
       false},
      {"hidden ancestor",
       [&] {
         hidden = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(vm->createSprite());
         screen->renderLayer->addChild(hidden);
         hidden->addChild(button->get_image());
         hidden->set_visible(false);
       },
       VltButton::STATE_UP, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh button and screen undo what the previous case did, such as disabling the button or
    // moving it under a hidden parent.
    build();
    c.arrange();
    // The cursor type outlives the rebuild, so it is reset; a 2 left by the first case would
    // otherwise spoil the later ones that expect 0.
    vm->SetCustomCursorType(0);
    hover();
    EXPECT_EQ(state(), c.hoverState);
    EXPECT_EQ(vm->custom_cursor_type_, c.hoverState == VltButton::STATE_OVER ? 2 : 0);
    EXPECT_EQ(Helpers::IsOverrable(button->get_image().get(), vm.get()), c.overrable);
    click(button->get_image());
    EXPECT_EQ(touches.size(), c.clickPasses ? 1u : 0u);
    // The added layers belong to the view manager's stack and not to the screen, so build() does
    // not remove them. Left in place they would cover the next case's button too.
    if (above1) {
      above1->dispose();
      above2->dispose();
      above1 = above2 = nullptr;
    }
    hidden = nullptr;
  }
}

// Hovering never turns a held button to its hover face; the engine button
// lifts it while the pointer is off and presses it again when it returns.
TEST_F(TextButtonTest, AHeldButtonShowsItsPressedFaceAgainWhenThePointerReturns) {
  press(button->get_image());
  ASSERT_EQ(state(), VltButton::STATE_DOWN);
  hover();
  EXPECT_EQ(state(), VltButton::STATE_DOWN);
  // The point (5, 5) is far from the button at (300, 300), so the held pointer is now off it.
  stage->injectMouseMove(5, 5);
  EXPECT_NE(state(), VltButton::STATE_OVER);
  hover();
  EXPECT_EQ(state(), VltButton::STATE_DOWN);
  release(button->get_image());
  // Leaving and returning with the button held still counts as one click.
  EXPECT_EQ(touches, std::vector<int>{0});
}

TEST_F(TextButtonTest, CaptionsSitAtTheirBoxThePressedOneLowerUntilTheNextSetTextY) {
  EXPECT_EQ(button->get_textX(), -100);
  EXPECT_EQ(button->get_textY(), -17);
  EXPECT_EQ(button->get_text(), "OK");
  EXPECT_EQ(button->spTxtFaceUp->get_y(), -17);
  EXPECT_EQ(button->spTxtFaceOver->get_y(), -17);
  EXPECT_EQ(button->spTxtFaceDisable->get_y(), -17);
  // The pressed caption starts 6 pixels lower, at -17 + 6 = -11, while the other three sit at the
  // box itself.
  EXPECT_EQ(button->spTxtFaceDown->get_y(), -17 + screen->m_downOffsetY);
  EXPECT_EQ(screen->m_downOffsetY, 6);
  // Setting the position afterwards puts all four captions at the same height, so the pressed
  // offset is lost and must be applied again if it is wanted.
  button->set_textY(4);
  for (const auto& holder :
       {button->spTxtFaceUp, button->spTxtFaceDown, button->spTxtFaceOver, button->spTxtFaceDisable})
    EXPECT_EQ(holder->get_y(), 4);
  EXPECT_EQ(button->get_textY(), 4);

  // Without a text only the place and the listener are set.
  auto bare = TextButton::createFromName("ScrTitleStartButton", *vm);
  // With no text given, the textY of 50 is ignored and the captions stay at 0.
  screen->setButtonParams(*bare, {{"x", 7}, {"y", 9}, {"textY", 50}}, std::nullopt);
  EXPECT_EQ(bare->get_image()->get_x(), 7);
  EXPECT_EQ(bare->get_text(), "");
  EXPECT_EQ(bare->spTxtFaceDown->get_y(), 0);
  EXPECT_EQ(bare->get_textY(), 0);
  bare->dispose();
}

TEST_F(TextButtonTest, TheDownScaleCentresThePressedCaptionAndShrinksThePressedFace) {
  screen->setTextButtonDownScale(*button, {{"textX", -100}, {"textY", -17}});
  const double w = button->txtFaceDown->get_width();
  const double h = button->txtFaceDown->get_height();
  // The holder moves to the caption's centre and the text moves back by half its size, so the text
  // keeps its place while a scale would act around its middle. With a width of 40 the holder is at
  // -80 and the text at -20, which leaves the left edge at -100.
  EXPECT_EQ(button->spTxtFaceDown->get_x(), -100 + w / 2);
  EXPECT_EQ(button->spTxtFaceDown->get_y(), -17 + h / 2);
  EXPECT_EQ(button->txtFaceDown->get_x(), -w / 2);
  // The pressed face alone shrinks, slightly more in height than in width.
  EXPECT_EQ(button->spFaceDown->get_scaleX(), 0.95);
  EXPECT_EQ(button->spFaceDown->get_scaleY(), 0.9);
  EXPECT_EQ(button->spFaceUp->get_scaleX(), 1.0);
  EXPECT_EQ(button->get_textX(), -100) << "the caption's own place is unchanged";
}

TEST_F(TextButtonTest, AButtonMadeInAContainerHasItsUnstyledTextAndPlace) {
  auto parent = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(vm->createSprite());
  int touched = 0;
  auto made = app::GameScreen::createButtonVM(
      *vm, *parent, "ButtonClose", 12, 34, std::string("x"),
      TextButton::TouchSlot::closure([&](TextButton*, double, double, int) { ++touched; }));
  EXPECT_EQ(made->get_image()->get_parent(), parent.get());
  EXPECT_EQ(made->get_image()->get_x(), 12);
  EXPECT_EQ(made->get_image()->get_y(), 34);
  EXPECT_EQ(made->get_text(), "x");
  EXPECT_EQ(made->get_textY(), 0);
  // The signal is fired directly because the parent was never added to a layer, so a pointer event
  // could not reach the button.
  made->signalTouch.dispatch(made.get(), 0, 0, 0);
  EXPECT_EQ(touched, 1);
  // The button goes before its parent, while the counter captured by reference is still alive.
  made->dispose();
  parent->dispose();
}

}  // namespace
}  // namespace gui
