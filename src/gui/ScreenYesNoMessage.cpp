/*
 * Shows a window with a description, an icon and two buttons, and reports which button was chosen.
 * The static create functions pair a layout table with a text and, for the XP offer, a value to
 * carry along; initAfterLoading then builds the views from that layout. Both buttons and Esc end
 * in answer, which sends the choice with the carried value through signalButtonYesNo and disposes
 * the screen. A listener therefore has to be connected before the player can answer.
 */
#include "gui/ScreenYesNoMessage.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "gui/Views.h"
#include "media/SoundConst.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {

namespace {

constexpr const char* SAFE_GEM_TABLE = "SCREEN_MSG_AD_SAFE_GEM";
constexpr const char* EXTRA_XP_TABLE = "SCREEN_MSG_AD_EXTRA_XP";
// The quit button's door stands where an offer shows its prize.
constexpr const char* QUIT_ICON = "ButtonQuit_up";

}  // namespace

ScreenYesNoMessage::ScreenYesNoMessage(std::shared_ptr<render::IVisualManager> visualManager,
                                       nlohmann::json scrParam, std::string description, std::any data)
    : GameScreen(std::move(visualManager), std::vector<std::string>{"interface", "interface_2"}, 0.7),
      m_scrParam(std::make_unique<nlohmann::json>(std::move(scrParam))),
      m_txtDescription(std::move(description)),
      m_data(std::move(data)) {}

// Defined where the full json header is included, because destroying the owned json object needs
// its complete type.
ScreenYesNoMessage::~ScreenYesNoMessage() = default;

std::shared_ptr<ScreenYesNoMessage> ScreenYesNoMessage::createSafeLastGemMessage(
    std::shared_ptr<render::IVisualManager> visualManager) {
  return veltmark::core::create<ScreenYesNoMessage>(
      std::move(visualManager), app::GlobalRes::loadDeviceData(SAFE_GEM_TABLE),
      text::TextRes::instance().WIN_MASSAGE_AD_SAFE_GEM_DESCRIPTION());
}

std::shared_ptr<ScreenYesNoMessage> ScreenYesNoMessage::createExtraXPMessage(
    std::shared_ptr<render::IVisualManager> visualManager, std::int32_t xp) {
  const auto text =
      app::GlobalText::formatStr(text::TextRes::instance().WIN_MASSAGE_AD_EXTRA_XP_DESCRIPTION(), xp);
  // The amount goes in twice: formatted into the text for the player, and as the data that comes
  // back with the answer, so a listener can read it from there. If formatting yields nothing, the
  // description is empty.
  return veltmark::core::create<ScreenYesNoMessage>(std::move(visualManager),
                                                    app::GlobalRes::loadDeviceData(EXTRA_XP_TABLE),
                                                    text.value_or(""), std::any(xp));
}

std::shared_ptr<ScreenYesNoMessage> ScreenYesNoMessage::createQuitGameMessage(
    std::shared_ptr<render::IVisualManager> visualManager) {
  // The question asks in the offers' window, the one yes/no window the game
  // lays out with a free text.
  nlohmann::json layout = app::GlobalRes::loadDeviceData(SAFE_GEM_TABLE);
  // The checks come first because operator[] on a non-const json object inserts a missing key.
  // Only this local copy gets the new icon type, and a layout without a window or icon is used as
  // it is.
  if (layout.is_object() && layout.contains("wnd") && layout["wnd"].contains("icon"))
    layout["wnd"]["icon"]["type"] = QUIT_ICON;
  return veltmark::core::create<ScreenYesNoMessage>(std::move(visualManager), std::move(layout),
                                                    text::TextRes::instance().QUIT_GAME_REQUEST());
}

void ScreenYesNoMessage::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *visualManger;
  const nlohmann::json& wnd = views::sub(*m_scrParam, "wnd");
  m_message = views::sprite(vm);
  m_message->set_touchTransparent(true);
  m_message->set_deepTouchEnable(true);
  m_message->set_touchEnable(true);
  // With the container at the middle of the screen, the layout's coordinates count from there: on
  // a screen 800 wide, an x of -100 ends up at 300.
  m_message->set_x(app::ScreenConst::get_width() * 0.5);
  m_message->set_y(app::ScreenConst::get_height() * 0.5);
  renderLayer->addChild(m_message);

  // Added first, so that the text, the icon and the buttons lie over it.
  const views::ViewPtr back = vm.createAnimation(views::artId(views::str(wnd, "windowBackId")));
  back->set_x(views::num(wnd, "x"));
  back->set_y(views::num(wnd, "y"));
  m_message->addChild(back);

  // The text needs a visual manager that is also a text factory and a layout with this entry;
  // otherwise the window opens without a description. The has test must stay ahead of the lookup,
  // since operator[] on a const json object does not allow a missing key.
  if (auto* textFactory = dynamic_cast<veltmark::graphic::ITextViewFactory*>(&vm);
      textFactory && views::has(wnd, "txtDescription")) {
    const auto field =
        app::GlobalText::createFullTextFieldFromDynamic(wnd["txtDescription"], "", *textFactory);
    if (auto text = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field)) {
      // The field is created empty and filled here, so that the description is taken as HTML text
      // and can wrap over several lines.
      text->set_htmlText(m_txtDescription);
      text->set_wordWrap(true);
      text->set_multiline(true);
      m_message->addChild(text);
    }
  }

  const nlohmann::json& icon = views::sub(wnd, "icon");
  const views::ViewPtr iconView = vm.createAnimation(views::artId(views::str(icon, "type")));
  iconView->set_x(views::num(icon, "x"));
  iconView->set_y(views::num(icon, "y"));
  m_message->addChild(iconView);

  const auto& texts = text::TextRes::instance();
  m_btnYes = createButtonFromDynamic(views::sub(wnd, "btnYes"), texts.BUTTON_YES(),
                                     {this, &ScreenYesNoMessage::onClickYes});
  m_message->addChild(m_btnYes->get_image());
  m_btnNo = createButtonFromDynamic(views::sub(wnd, "btnNo"), texts.BUTTON_NO(),
                                    {this, &ScreenYesNoMessage::onClickNo});
  m_message->addChild(m_btnNo->get_image());
  media::SoundConst::playShowWindow(1);
}

void ScreenYesNoMessage::answer(std::int32_t button) {
  // Once the screen is disposed, a further click or Esc does nothing. The dispatch has to come
  // before dispose, because customDispose also disposes the signal and the listeners would not get
  // the answer.
  if (get_disposed()) return;
  signalButtonYesNo.dispatch(button, m_data);
  dispose();
}

void ScreenYesNoMessage::onClickYes(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                                    int /*touchId*/) {
  answer(BUT_YES);
}

void ScreenYesNoMessage::onClickNo(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                                   int /*touchId*/) {
  answer(BUT_NO);
}

// Esc counts as No and takes the same path, so listeners need no separate case for it.
void ScreenYesNoMessage::onPressEsc() { answer(BUT_NO); }

void ScreenYesNoMessage::customDispose() {
  *m_scrParam = nullptr;
  signalButtonYesNo.dispose();
  // The buttons exist only after initAfterLoading, so a screen disposed earlier finds null here.
  // Looping over the addresses lets the members themselves be cleared, and the buttons go before
  // the container that holds their images.
  for (auto* button : {&m_btnYes, &m_btnNo}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  if (m_message) m_message->dispose();
  m_message = nullptr;
  GameScreen::customDispose();
}

}  // namespace gui
