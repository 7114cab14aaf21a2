/*
 * Gives each screen one render layer made through the visual manager and drives it through three
 * states: created, loading, ready. startLoading requests the atlases, and customProcess waits
 * until the manager is active before it calls initAfterLoading and then processScreen. The button
 * helpers turn JSON layout elements into text buttons, while disposal drops the layer and the
 * manager, which ends the stepping.
 */
#include "app/GameScreen.h"

#include <nlohmann/json.hpp>

#include "app/base/GlobalText.h"
#include "app/base/ScreenConst.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace app {

namespace {

// A value of another kind counts as missing, so the text "12" reads as 0 and not as 12. The type
// check has to come before get, which would throw on a text.
double layoutNumber(const nlohmann::json& element, const char* key) {
  if (!element.is_object()) return 0;
  const auto found = element.find(key);
  return found != element.end() && found->is_number() ? found->get<double>() : 0;
}

std::string layoutText(const nlohmann::json& element, const char* key) {
  if (!element.is_object()) return {};
  const auto found = element.find(key);
  return found != element.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// The body must use the member, since the parameter has been moved from. The manager may not be
// null: the layer is made through it at once.
GameScreen::GameScreen(std::shared_ptr<render::IVisualManager> visualManager,
                       const std::vector<std::string>& atlasNames, double backAlpha,
                       std::optional<std::uint32_t> backColor, bool modalMode_)
    : visualManger(std::move(visualManager)) {
  renderLayer = visualManger->createRenderLayer(atlasNames, backAlpha, backColor.value_or(0));
  modalMode = modalMode_;
  // The first matching device decides how far setButtonParams shifts the pressed caption; on other
  // devices the shift is 0.
  if (ScreenConst::isIPad()) {
    m_downOffsetY = 6;
  } else if (ScreenConst::isIPhone() || ScreenConst::isIPhone5() || ScreenConst::isIPhone6()) {
    m_downOffsetY = 5;
  } else if (ScreenConst::isIPhone6L()) {
    m_downOffsetY = 7;
  } else {
    m_downOffsetY = 0;
  }
  state = STATE_CREATED;
}

void GameScreen::startLoading() {
  state = STATE_LOADING;
  visualManger->reloadAtlases(&renderLayer->get_atlasNames());
}

// An override that does not call this stays in STATE_LOADING, and customProcess would then build
// the content again on every active step.
void GameScreen::initAfterLoading() { state = STATE_READY; }

void GameScreen::processScreen(double dt) {
  if (renderLayer) renderLayer->process(dt);
}

void GameScreen::addAllLayersAtDisplay() { visualManger->addRenderLayer(renderLayer); }

bool GameScreen::processCommand(const std::string& /*command*/, const std::string& /*param*/) {
  return false;
}

std::shared_ptr<veltmark::graphic::IVltViewManager> GameScreen::get_viewManager() const {
  return visualManger;
}

void GameScreen::createScreenDecor(veltmark::graphic::IVltViewObjectContainer& container) {
  container.addChild(visualManger->createAnimation("screen_decor_top"));
  auto bottom = visualManger->createAnimation("screen_decor_bottom");
  bottom->set_y(768);
  container.addChild(bottom);
}

GameScreen::TextButtonPtr GameScreen::createButtonFromDynamic(const nlohmann::json& element,
                                                              const std::optional<std::string>& caption,
                                                              const TouchSlot& onTouch) {
  // An absent or empty hit_zone becomes nullopt, so the factory is not handed an empty view name.
  const std::string hitZone = layoutText(element, "hit_zone");
  auto button = gui::item::TextButton::createFromName(
      layoutText(element, "type"), *visualManger, hitZone.empty() ? std::nullopt : std::optional(hitZone));
  setButtonParams(*button, element, caption, onTouch);
  renderLayer->addChild(button->get_image());
  return button;
}

void GameScreen::setButtonParams(gui::item::TextButton& button, const nlohmann::json& element,
                                 const std::optional<std::string>& caption, const TouchSlot& onTouch) {
  const auto image = button.get_image();
  image->set_x(layoutNumber(element, "x"));
  image->set_y(layoutNumber(element, "y"));
  if (caption) {
    const std::string font = layoutText(element, "textFont");
    button.set_textFormat(GlobalText::createTextFormat(font));
    button.set_textX(layoutNumber(element, "textX"));
    button.set_textY(layoutNumber(element, "textY"));
    button.set_textWidth(layoutNumber(element, "textWidth"));
    button.set_textHeight(layoutNumber(element, "textHeight"));
    // The shift is added to the y the face has now, so it has to follow set_textY. With the face
    // at 40 and the iPhone shift of 5 it ends at 45.
    if (button.spTxtFaceDown) button.spTxtFaceDown->set_y(button.spTxtFaceDown->get_y() + m_downOffsetY);
    button.set_text(*caption);
    if (const auto glow = GlobalText::getFilterFromFont(font)) button.set_textFilters({glow});
  }
  if (!onTouch.isNull()) button.signalTouch.addSlot(onTouch);
}

void GameScreen::setTextButtonDownScale(gui::item::TextButton& button, const nlohmann::json& element) {
  if (button.spTxtFaceDown && button.txtFaceDown) {
    GlobalText::alignCenter(*button.spTxtFaceDown, *button.txtFaceDown, layoutNumber(element, "textX"),
                            layoutNumber(element, "textY"));
  }
  if (button.spFaceDown) {
    // The factors are absolute, so repeated calls do not shrink the face further. A face of 200 by
    // 100 is drawn as 190 by 90.
    button.spFaceDown->set_scaleX(0.95);
    button.spFaceDown->set_scaleY(0.9);
  }
}

GameScreen::TextButtonPtr GameScreen::createButtonVM(veltmark::graphic::IVltViewManager& viewManager,
                                                     veltmark::graphic::IVltViewObjectContainer& parent,
                                                     const std::string& name, int x, int y,
                                                     const std::optional<std::string>& caption,
                                                     const TouchSlot& onTouch) {
  auto button = gui::item::TextButton::createFromName(name, viewManager);
  button->get_image()->set_x(x);
  button->get_image()->set_y(y);
  if (caption) button->set_text(*caption);
  if (!onTouch.isNull()) button->signalTouch.addSlot(onTouch);
  parent.addChild(button->get_image());
  return button;
}

void GameScreen::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  // This holds back a ready screen too: while the manager is inactive, processScreen does not run.
  if (!visualManger || !visualManger->isActive()) return;
  if (state == STATE_CREATED) return;
  // The step that builds the content goes straight on to processScreen with the same dt, so the
  // content must be complete when initAfterLoading returns.
  if (state == STATE_LOADING) initAfterLoading();
  processScreen(dt);
}

void GameScreen::customDispose() {
  // The layer is disposed while the manager it was made through is still held. Clearing both
  // pointers lets a second call skip the layer and stops later steps at the null checks.
  if (renderLayer) {
    renderLayer->dispose();
    renderLayer = nullptr;
  }
  visualManger = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace app
