/*
 * Builds a modal message window from a layout record, a title and a description, and runs it from
 * its pop-in to its own disposal. The static creators pick the texts and the layout; notices reuse
 * the night-level layout with the picture taken out and the text widened. The constructor only
 * stores these and prepares two paused tweens, and initAfterLoading later builds the views, fits
 * the description above OK and starts the show tween. From then on processScreen drives
 * everything: the tweens' signals scale the window, unlock OK at the end of the show, and dispose
 * the screen at the end of the hide.
 */
#include "gui/ScreenMessage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "gui/Views.h"
#include "media/SoundConst.h"
#include "render/IVisualManager.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/ITextViewFactory.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace gui {

namespace {

constexpr const char* NIGHT_LEVEL_TABLE = "SCREEN_MSG_NIGHT_LEVEL";
constexpr const char* SKULL_GIFT_TABLE = "SCREEN_MSG_SKULL_GIFT";
constexpr const char* TITLE_BAND = "WndMessageTitleBand";
// Between a long description and the caption's band above it or OK below.
constexpr double TEXT_GAP = 6;

using veltmark::tween::Transition;
using veltmark::tween::Tween;

// A text form's "{1}" and "{2}" filled in; a place left empty leaves no
// blank line behind.
std::string formDescription(const std::string& form, const std::string& first, const std::string& second) {
  // A form that cannot be filled in gives an empty description rather than an error.
  std::string description = app::GlobalText::formatStr(form, first, second).value_or(std::string());
  // Each pass drops one newline of a pair and searches again from the start, so a longer run
  // shrinks to a single break: "a\n\n\nb" becomes "a\n\nb", then "a\nb". A blank line written into
  // the form itself goes the same way.
  for (std::size_t blank = description.find("\n\n"); blank != std::string::npos;
       blank = description.find("\n\n"))
    description.erase(blank, 1);
  return description;
}

// Both tweens are made paused, because processTweenBlock steps the two of them every frame, while
// only showMessage or hideMessage may set one going.
std::shared_ptr<Tween> pausedTween(Transition::EasingFunction easing, double from, double to,
                                   double seconds) {
  auto tween =
      veltmark::core::create<Tween>(std::make_shared<Transition>(easing, from, to, seconds), 0, false);
  tween->set_paused(true);
  return tween;
}

// A text longer than its room (a save failure naming a long folder) would run
// under the OK button and off the window: its letters are made smaller, a
// step at a time, until it fits, down to a floor that stays legible.
void fitHeight(veltmark::graphic::VltTextFieldNME& field, double room) {
  // The scale runs 0.92, 0.846, 0.779 and so on to 0.558; the next, 0.513, is under the floor, so
  // there are at most seven steps. The text can still be too tall after the last one, which the
  // caller has to check.
  constexpr double STEP = 0.92;
  constexpr double FLOOR = 0.55;
  const auto format = field.get_textFormat();
  if (!format) return;
  const double size = format->size;
  field.measureText();
  for (double scale = STEP; field.get_textRealHeight() > room && scale >= FLOOR; scale *= STEP) {
    // Each step copies the format, so the object the field handed out is left as it was. The size
    // is taken from the original one, so rounding down does not add up: 20 gives 18, then 16 (from
    // 16.9), then 15.
    auto smaller = std::make_shared<veltmark::graphic::VltTextFormat>(*format);
    smaller->size = std::floor(size * scale);
    field.set_textFormat(smaller);
    field.measureText();
  }
}

}  // namespace

ScreenMessage::ScreenMessage(std::shared_ptr<render::IVisualManager> visualManager, nlohmann::json record,
                             std::string title, std::string description)
    : GameScreen(std::move(visualManager), std::vector<std::string>{"interface", "interface_2"}, 0.7),
      m_scrParam(std::make_unique<nlohmann::json>(std::move(record))),
      m_txtCaption(std::move(title)),
      m_txtDescription(std::move(description)) {
  // The tweens must exist before initAfterLoading, since showMessage uses them without a null
  // check.
  createTweenBlock();
}

ScreenMessage::~ScreenMessage() = default;

std::shared_ptr<ScreenMessage> ScreenMessage::createNightModeMessage(
    std::shared_ptr<render::IVisualManager> visualManager) {
  const auto& texts = text::TextRes::instance();
  return veltmark::core::create<ScreenMessage>(
      std::move(visualManager), app::GlobalRes::loadDeviceData(NIGHT_LEVEL_TABLE),
      texts.WIN_MASSAGE_NIGHT_LEVEL_TITLE(), texts.WIN_MASSAGE_NIGHT_LEVEL_DESCRIPTION());
}

std::shared_ptr<ScreenMessage> ScreenMessage::createSkullGiftMessage(
    std::shared_ptr<render::IVisualManager> visualManager) {
  const auto& texts = text::TextRes::instance();
  return veltmark::core::create<ScreenMessage>(
      std::move(visualManager), app::GlobalRes::loadDeviceData(SKULL_GIFT_TABLE),
      texts.WIN_MASSAGE_SKULL_GIFT_TITLE(), texts.WIN_MASSAGE_SKULL_GIFT_DESCRIPTION());
}

std::shared_ptr<ScreenMessage> ScreenMessage::createSaveFailedMessage(
    std::shared_ptr<render::IVisualManager> visualManager, const std::string& folder,
    const std::string& reason, bool kept) {
  const auto& texts = text::TextRes::instance();
  // Without a folder the reason says so on the folder's line.
  const bool noFolder = folder.empty();
  // With no folder the reason fills "{1}" and "{2}" is empty; formDescription then removes the
  // line break that the empty place would leave doubled.
  return createNoticeMessage(std::move(visualManager), texts.PROFILE_NOT_SAVED_TITLE(),
                             formDescription(kept ? texts.PROFILE_NOT_SAVED_DESCRIPTION()
                                                  : texts.PROFILE_NOT_SAVED_NOTHING_KEPT_DESCRIPTION(),
                                             noFolder ? reason : folder, noFolder ? std::string() : reason));
}

std::shared_ptr<ScreenMessage> ScreenMessage::createLoadFailedMessage(
    std::shared_ptr<render::IVisualManager> visualManager, const std::string& failure) {
  const auto& texts = text::TextRes::instance();
  return createNoticeMessage(std::move(visualManager), texts.LEVEL_NOT_LOADED_TITLE(),
                             formDescription(texts.LEVEL_NOT_LOADED_DESCRIPTION(), failure, std::string()));
}

std::shared_ptr<ScreenMessage> ScreenMessage::createNoticeMessage(
    std::shared_ptr<render::IVisualManager> visualManager, std::string title, std::string description) {
  // The changes below are made to this local record, which is then moved into the screen, so the
  // night-level message keeps its picture and its narrower text.
  nlohmann::json record = app::GlobalRes::loadDeviceData(NIGHT_LEVEL_TABLE);
  if (record.contains("wnd") && record["wnd"].is_object()) {
    nlohmann::json& wnd = record["wnd"];
    wnd.erase("icon");
    // The description takes the width the title has, where the picture was,
    // less a margin: a folder cut to fit fills its lines to the edge.
    constexpr double MARGIN = 14;
    // Indexing a missing textX inserts a null, which fails is_number; without the test,
    // get<double> would throw on it. The description then keeps the layout's own place and width.
    if (wnd.contains("txtTitle") && wnd.contains("txtDescription") && wnd["txtTitle"]["textX"].is_number() &&
        wnd["txtTitle"]["textWidth"].is_number()) {
      // A title at 100 with width 300 puts the description at 114 with width 272: it ends at 386,
      // 14 short of the title's right edge at 400.
      wnd["txtDescription"]["textX"] = wnd["txtTitle"]["textX"].get<double>() + MARGIN;
      wnd["txtDescription"]["textWidth"] = wnd["txtTitle"]["textWidth"].get<double>() - 2 * MARGIN;
    }
  }
  return veltmark::core::create<ScreenMessage>(std::move(visualManager), std::move(record), std::move(title),
                                               std::move(description));
}

void ScreenMessage::createTweenBlock() {
  m_tweenShow = pausedTween(&Transition::elasticOut, 0.0, 1.0, SHOW_TIME);
  m_tweenHide = pausedTween(&Transition::linear, 1.0, 0.0, HIDE_TIME);
  // OK and Escape stay locked from here until onShowTweenFinish.
  m_lockOK = true;
}

void ScreenMessage::processTweenBlock(double dt) {
  if (m_tweenShow) m_tweenShow->process(dt);
  if (m_tweenHide) m_tweenHide->process(dt);
}

void ScreenMessage::disposeTweenBlock() {
  // The loop goes over the members' addresses, so that the assignment clears the members
  // themselves and a second call finds nothing left to dispose.
  for (auto* tween : {&m_tweenShow, &m_tweenHide}) {
    if (*tween) (*tween)->dispose();
    *tween = nullptr;
  }
}

// Children are added from back to front: background, caption band, texts, picture, OK. The
// description is fitted only after OK exists, because the button's top edge sets the room.
void ScreenMessage::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *visualManger;
  auto* textFactory = dynamic_cast<veltmark::graphic::ITextViewFactory*>(&vm);
  // This may refer into m_scrParam, so the record is cleared only as the last step of this method.
  const nlohmann::json& wnd = views::sub(*m_scrParam, "wnd");

  m_message = views::sprite(vm);
  m_message->set_touchTransparent(true);
  m_message->set_deepTouchEnable(true);
  m_message->set_touchEnable(true);
  // The window's origin is the screen's centre, and the layout's coordinates count from there.
  // Scaling the container therefore makes the window grow and shrink about its centre.
  m_message->set_x(app::ScreenConst::get_width() * 0.5);
  m_message->set_y(app::ScreenConst::get_height() * 0.5);
  renderLayer->addChild(m_message);

  const std::string backId = views::str(wnd, "windowBackId");
  if (!backId.empty()) {
    const views::ViewPtr background = vm.createAnimation(backId);
    background->set_x(views::num(wnd, "x"));
    background->set_y(views::num(wnd, "y"));
    m_message->addChild(background);
  }
  std::shared_ptr<veltmark::graphic::VltTextFieldNME> description;
  // The lowest point of the caption's band, when there is one.
  std::optional<double> captionBottom;
  // Adds one text if the layout has an entry for it and the visual manager can make text fields.
  // The multiline flag also tells the two texts apart: only the description is kept for fitting,
  // and only the caption gets a band.
  auto addText = [&](const char* key, const std::string& value, bool multiline) {
    if (!views::has(wnd, key) || textFactory == nullptr) return;
    const auto field = app::GlobalText::createFullTextFieldFromDynamic(wnd[key], value, *textFactory);
    if (!field) return;
    if (multiline) {
      field->set_wordWrap(true);
      field->set_multiline(true);
      description = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
    }
    // The caption's brown letters, ringed by their pale glow, read on
    // parchment, not on the window's black inside: a parchment band lies
    // under the caption's line, centred on it.
    const auto text = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
    if (!multiline && text && !value.empty()) {
      const views::ViewPtr band = vm.createAnimation(TITLE_BAND);
      band->set_x(text->get_x() + text->get_width() / 2);
      band->set_y(text->get_y() + text->get_textRealHeight() / 2.0);
      // The band is added before its text so that it lies beneath. Its bounds are taken in the
      // window's space, the one the description's y is measured in.
      m_message->addChild(band);
      const auto bounds = band->getBounds(m_message.get());
      captionBottom = bounds.y + bounds.height;
    }
    if (auto view = std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(field))
      m_message->addChild(view);
  };
  addText("txtTitle", m_txtCaption, false);
  addText("txtDescription", m_txtDescription, true);

  const nlohmann::json& iconRecord = views::sub(wnd, "icon");
  const std::string iconId = views::str(iconRecord, "type");
  if (!iconId.empty()) {
    const views::ViewPtr icon = vm.createAnimation(iconId);
    icon->set_x(views::num(iconRecord, "x"));
    icon->set_y(views::num(iconRecord, "y"));
    m_message->addChild(icon);
  }

  m_btnOk = createButtonFromDynamic(views::sub(wnd, "btnOk"), text::TextRes::instance().BUTTON_OK(),
                                    {this, &ScreenMessage::onClickOk});
  m_message->addChild(m_btnOk->get_image());
  if (description) {
    // The y of these bounds is the button's top edge in the window's space, directly comparable
    // with the description's y.
    const auto ok = m_btnOk->get_image()->getBounds(m_message.get());
    // A text longer than the layout's room starts right below the caption
    // (there is no picture above it in such a window) ...
    description->measureText();
    // Take a description at 0 and 120 high, OK at 90 and the band ending at -60: 120 is more than
    // 90, so the text moves up to -54. The room is then 90 - 6 + 54 = 138, and no letter has to
    // shrink. The minimum lets the text move only upwards.
    if (captionBottom && description->get_textRealHeight() > ok.y - description->get_y())
      description->set_y(std::min(description->get_y(), *captionBottom + TEXT_GAP));
    // ... and takes the room above OK, whatever the layout's box says, in
    // smaller letters, scrolled when even those are too many.
    const double room = ok.y - TEXT_GAP - description->get_y();
    fitHeight(*description, room);
    // Reached with the text still too tall only when fitHeight has used up its steps or the field
    // has no format.
    if (description->get_textRealHeight() > room) scrollWithin(description, room);
  }

  showMessage();
  *m_scrParam = nullptr;
}

void ScreenMessage::scrollWithin(const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& text,
                                 double room) {
  m_scrolled = text;
  m_scrollTop = text->get_y();
  m_scrollRoom = room;
  m_scrollBox = views::sprite(*visualManger);
  // The box stays at the window's origin, so the text keeps its coordinates when it changes
  // parent. The clip belongs to the box and stands still while scrollBy moves the text behind it.
  m_scrollBox->clipRect = platform::display::Rectangle{text->get_x(), m_scrollTop, text->get_width(), room};
  views::removeFromParent(text);
  m_scrollBox->addChild(text);
  m_message->addChild(m_scrollBox);
  // With another kind of visual manager the text is still cut at the room, but no wheel moves it.
  // The plain pointer is kept so that customDispose can take the slot off again.
  if (auto* source = dynamic_cast<render::KX5VisualManager*>(visualManger.get())) {
    m_wheelSource = source;
    source->signalWheel.addSlot(this, &ScreenMessage::onWheel);
  }
}

void ScreenMessage::onWheel(int delta) { scrollBy(WHEEL_STEP * delta); }

void ScreenMessage::scrollBy(double dy) {
  if (!m_scrolled) return;
  // The last line's lowest letters hang a little below the measured text.
  constexpr double DESCENT = 3;
  // With the top at -54, a room of 138 and a text 200 high, the lowest y is -54 - (203 - 138) =
  // -119. A wheel delta of -1 moves the text from -54 to -94, and a second one stops at -119
  // instead of -134. The maximum with zero keeps this bound from passing the top, as std::clamp
  // requires.
  const double lowest =
      m_scrollTop - std::max(0.0, m_scrolled->get_textRealHeight() + DESCENT - m_scrollRoom);
  m_scrolled->set_y(std::clamp(m_scrolled->get_y() + dy, lowest, m_scrollTop));
}

void ScreenMessage::scaleWindow(double scale) {
  if (!m_message) return;
  m_message->set_scaleX(scale);
  m_message->set_scaleY(scale);
}

void ScreenMessage::showMessage() {
  // The slots are connected before the tween is released, so that its first step already scales
  // the window.
  m_tweenShow->signalTweenProcess.addSlot(this, &ScreenMessage::onTweenProcess);
  m_tweenShow->signalTweenFinish.addSlot(this, &ScreenMessage::onShowTweenFinish);
  m_tweenShow->set_paused(false);
  m_tweenShow->restart(1, 0);
  media::SoundConst::playShowWindow(1);
}

void ScreenMessage::hideMessage() {
  m_tweenHide->signalTweenProcess.addSlot(this, &ScreenMessage::onTweenProcess);
  m_tweenHide->signalTweenFinish.addSlot(this, &ScreenMessage::onHideTweenFinish);
  m_tweenHide->set_paused(false);
  m_tweenHide->restart(1, 0);
  media::SoundConst::playHideWindow(1);
}

// Serves both tweens: the value climbs to 1 while showing and falls to 0 while hiding.
void ScreenMessage::onTweenProcess(veltmark::tween::Tween* tween) { scaleWindow(tween->currentValue); }

void ScreenMessage::onShowTweenFinish(veltmark::tween::Tween* tween) {
  // The window settles on the tween's end value before OK is unlocked.
  scaleWindow(tween->currentValue);
  m_lockOK = false;
}

void ScreenMessage::onHideTweenFinish(veltmark::tween::Tween* /*tween*/) { dispose(); }

void ScreenMessage::onClickOk(gui::item::TextButton* /*button*/, double /*x*/, double /*y*/,
                              int /*touchId*/) {
  // A click during the pop-in is dropped, not remembered: the player has to press again once the
  // window stands.
  if (!m_lockOK) hideMessage();
}

void ScreenMessage::onPressEsc() {
  if (!m_lockOK) hideMessage();
}

void ScreenMessage::processScreen(double dt) {
  GameScreen::processScreen(dt);
  processTweenBlock(dt);
}

void ScreenMessage::customDispose() {
  // The wheel signal belongs to the visual manager, not to this window, so the slot comes off
  // first, before the base class does its own disposal; a later wheel turn would otherwise call a
  // disposed screen.
  if (m_wheelSource != nullptr) m_wheelSource->signalWheel.removeSlot(this, &ScreenMessage::onWheel);
  m_wheelSource = nullptr;
  m_scrolled = nullptr;
  m_scrollBox = nullptr;
  disposeTweenBlock();
  *m_scrParam = nullptr;
  // The null checks let a screen be disposed before initAfterLoading has built its views.
  if (m_btnOk) {
    m_btnOk->dispose();
    m_btnOk = nullptr;
  }
  if (m_message) {
    m_message->dispose();
    m_message = nullptr;
  }
  GameScreen::customDispose();
}

}  // namespace gui
