/*
 * Shows the announcement of an activated power-up and reports when it is over. Loading reads the
 * layout table, turns the power-up name into a kind number, builds the message from it and plays
 * the matching sound. From then on each frame advances the message until its isPlayed flag is set,
 * and signalOk then tells the listener that the screen can go.
 */
#include "gui/ScreenInAppMessage.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "app/base/GlobalRes.h"
#include "app/base/ScreenConst.h"
#include "gui/Views.h"
#include "media/SoundConst.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"

namespace gui {

ScreenInAppMessage::ScreenInAppMessage(std::shared_ptr<render::IVisualManager> visualManager,
                                       std::string powerUp)
    : GameScreen(std::move(visualManager), std::vector<std::string>{"interface"}, 0.7),
      m_powerUp(std::move(powerUp)),
      m_params(std::make_unique<nlohmann::json>()) {}

ScreenInAppMessage::~ScreenInAppMessage() = default;

// Matches the exact, case-sensitive name; "manaPowerUp" gives 1. The -1 of an unknown name is not
// filtered out by initAfterLoading, which hands it to both the message and the sound.
std::int32_t ScreenInAppMessage::kindOf(const std::string& powerUp) {
  if (powerUp == "gemsReturnPowerUp") return 4;
  if (powerUp == "goldPowerUp") return 2;
  if (powerUp == "manaPowerUp") return 1;
  if (powerUp == "totalKillPowerUp") return 3;
  return -1;
}

void ScreenInAppMessage::initAfterLoading() {
  GameScreen::initAfterLoading();
  *m_params = app::GlobalRes::loadDeviceData(TABLE);
  const std::int32_t kind = kindOf(m_powerUp);
  createInAppMessage(kind);
  media::SoundConst::playGrandSpellActivated(kind);
}

void ScreenInAppMessage::createInAppMessage(std::int32_t kind) {
  auto& vm = *visualManger;
  // The message is given two sprites: this one sits in the screen's own render layer, the other in
  // the system layer, which is skipped when there is none.
  auto below = views::sprite(vm);
  const nlohmann::json& belowPlace = views::sub(views::sub(*m_params, "spriteBelow"), "options");
  below->set_x(views::num(belowPlace, "x"));
  below->set_y(views::num(belowPlace, "y"));
  renderLayer->addChild(below);
  auto above = views::sprite(vm);
  const nlohmann::json& abovePlace = views::sub(*m_params, "spriteAbove");
  above->set_x(views::num(abovePlace, "x"));
  above->set_y(views::num(abovePlace, "y"));
  if (const auto& system = visualManger->get_systemLayer()) system->addChild(above);
  m_message = std::make_unique<InAppMessageElem>(vm, below, above, kind, *m_params);
}

void ScreenInAppMessage::processScreen(double dt) {
  if (m_message) m_message->process(dt);
  GameScreen::processScreen(dt);
  // Passes on every frame while isPlayed holds, so the listener of signalOk has to close the
  // screen to end the reports.
  if (!m_message || !m_message->isPlayed) return;
  if (m_powerUp == "totalKillPowerUp") {
    // The storm outlives the announcement: it destroys itself when done.
    const views::ViewPtr storm = visualManger->createAnimation(BLIZZARD_EFFECT, true);
    storm->set_x(app::ScreenConst::screen_window.width);
    storm->set_y(app::ScreenConst::screen_window.height);
    storm->set_scaleX(app::ScreenConst::screen_window_scale);
    storm->set_scaleY(app::ScreenConst::screen_window_scale);
    if (const auto& system = visualManger->get_systemLayer()) system->addChild(storm);
  }
  signalOk.dispatch(this);
}

// Esc cannot cut the announcement short; it counts only once the message has played.
void ScreenInAppMessage::onPressEsc() {
  if (m_message && m_message->isPlayed) signalOk.dispatch(this);
}

void ScreenInAppMessage::customDispose() {
  GameScreen::customDispose();
  signalOk.dispose();
  if (m_message) m_message->dispose();
  m_message.reset();
}

}  // namespace gui
