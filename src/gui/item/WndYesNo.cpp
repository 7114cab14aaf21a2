/*
 * Shows a yes/no question from a layout table and turns a click into one later signal. The
 * constructor nests a positioned window sprite in a touch-enabled outer sprite, then adds the
 * picture, both buttons and the question. A click handler only stores the answer in m_result;
 * customProcess takes it out on the next step and dispatches the matching signal. Listeners
 * therefore run from the processing step and not from inside the button's touch dispatch.
 */
#include "gui/item/WndYesNo.h"

#include <nlohmann/json.hpp>

#include "app/base/GlobalText.h"
#include "gui/item/LayoutRecord.h"
#include "media/SoundConst.h"
#include "render/KX5VisualManager.h"
#include "text/TextRes.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui::item {

using layout::artId;
using layout::num;
using layout::str;
using layout::sub;

WndYesNo::WndYesNo(veltmark::graphic::IVltViewObjectContainer& parent, render::KX5VisualManager& viewManager,
                   const nlohmann::json& params) {
  // Comes first because createButtonFromDynamic adds each button's view to m_sp.
  m_sp = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
  m_sp->set_deepTouchEnable(true);
  m_sp->set_touchEnable(true);
  parent.addChild(m_sp);

  const nlohmann::json& wnd = sub(params, "wnd");
  const nlohmann::json& options = sub(wnd, "options");
  m_spWnd = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
  m_spWnd->set_x(num(options, "x"));
  m_spWnd->set_y(num(options, "y"));
  m_spWnd->set_touchEnable(true);
  m_sp->addChild(m_spWnd);
  // Added before the buttons and the question, so the picture lies beneath them.
  m_spWnd->addChild(viewManager.createAnimation(artId(str(options, "type"))));

  // With std::nullopt as text, setButtonParams skips the caption and reads only the position from
  // the layout.
  m_btnYes =
      createButtonFromDynamic(viewManager, sub(wnd, "btnYes"), std::nullopt, {this, &WndYesNo::onClickYes});
  // The button's x and y are meant relative to the window sprite, so its view is added here after
  // createButtonFromDynamic put it in m_sp.
  m_spWnd->addChild(m_btnYes->get_image());
  m_btnNo =
      createButtonFromDynamic(viewManager, sub(wnd, "btnNo"), std::nullopt, {this, &WndYesNo::onClickNo});
  m_spWnd->addChild(m_btnNo->get_image());

  auto question = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
      app::GlobalText::createFullTextFieldFromDynamic(
          sub(wnd, "txt"), text::TextRes::instance().RESET_REQUEST(), viewManager));
  if (question) {
    question->set_wordWrap(true);
    question->set_multiline(true);
    m_spWnd->addChild(question);
  }
}

std::shared_ptr<TextButton> WndYesNo::createButtonFromDynamic(render::KX5VisualManager& viewManager,
                                                              const nlohmann::json& element,
                                                              const std::optional<std::string>& text,
                                                              const TextButton::TouchSlot& onTouch) {
  auto button = TextButton::createFromName(artId(str(element, "type")), viewManager);
  setButtonParams(*button, element, text, onTouch);
  m_sp->addChild(button->get_image());
  return button;
}

void WndYesNo::setButtonParams(TextButton& button, const nlohmann::json& element,
                               const std::optional<std::string>& text, const TextButton::TouchSlot& onTouch) {
  button.get_image()->set_x(num(element, "x"));
  button.get_image()->set_y(num(element, "y"));
  if (text) {
    const std::string font = str(element, "textFont");
    button.set_textFormat(app::GlobalText::createTextFormat(font));
    button.set_textX(num(element, "textX"));
    button.set_textY(num(element, "textY"));
    button.set_textWidth(num(element, "textWidth"));
    button.set_textHeight(num(element, "textHeight"));
    // Lowers the pressed caption by 2: with textY 10 the down holder ends at 12 and the others at
    // 10, while get_textY still answers 10. It must follow set_textY, which puts all four holders
    // at one height.
    if (button.spTxtFaceDown) button.spTxtFaceDown->set_y(button.spTxtFaceDown->get_y() + 2);
    button.set_text(*text);
    if (const auto glow = app::GlobalText::getFilterFromFont(font)) button.set_textFilters({glow});
  }
  if (!onTouch.isNull()) button.signalTouch.addSlot(onTouch);
}

void WndYesNo::onClickYes(TextButton* /*button*/, double /*x*/, double /*y*/, int /*touchId*/) {
  media::SoundConst::playClick();
  // A second click before the next step overwrites the first: yes followed by no reports only no.
  m_result = RESULT_YES;
}

void WndYesNo::onClickNo(TextButton* /*button*/, double /*x*/, double /*y*/, int /*touchId*/) {
  media::SoundConst::playClick();
  m_result = RESULT_NO;
}

void WndYesNo::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  // One report per answer: the window waits again after it, so an owner
  // that keeps it open is not told the same answer every step.
  const int answer = m_result;
  // Cleared before the dispatch, so get_result answers RESULT_NONE inside a listener. The local
  // copy decides the rest, and m_result is not read again after a listener has run.
  m_result = RESULT_NONE;
  if (answer == RESULT_YES) signalYes.dispatch();
  if (answer == RESULT_NO) signalNo.dispatch();
}

// Works from the inside out: signals, buttons, window sprite, outer sprite, then the base class.
void WndYesNo::customDispose() {
  signalYes.dispose();
  signalNo.dispose();
  if (m_btnYes) m_btnYes->dispose();
  m_btnYes = nullptr;
  if (m_btnNo) m_btnNo->dispose();
  m_btnNo = nullptr;
  if (m_spWnd) m_spWnd->dispose();
  m_spWnd = nullptr;
  if (m_sp) m_sp->dispose();
  m_sp = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace gui::item
