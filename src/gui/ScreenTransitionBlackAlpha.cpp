/*
 * Fades the system layer up to black and down again, one fixed alpha step per processScreen call,
 * and swaps two game screens at full black. startTransition has to run before the first
 * processScreen, since with both alphas still at their initial 0 that call would dispose the
 * transition. Reaching alpha 1 disposes the old screen and starts loading the new one; the next
 * call runs finishTransition, which turns the fade round.
 */
#include "gui/ScreenTransitionBlackAlpha.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/base/ScreenConst.h"
#include "gui/Views.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"

namespace gui {

namespace {
constexpr int GEM_COUNT = 5;
constexpr int GEM_FRAME = 10;
constexpr double GEM_TURN_PER_STEP = 3;
}  // namespace

ScreenTransitionBlackAlpha::ScreenTransitionBlackAlpha(
    const std::shared_ptr<render::KX5VisualManager>& visualManager)
    : GameScreen(visualManager, std::vector<std::string>{}) {
  refLayer = visualManager->get_systemLayer();
  back = views::sprite(*visualManager);
  angl = 90;
  for (int i = 1; i <= GEM_COUNT; ++i) {
    const views::ViewPtr gem = visualManager->createAnimation("Gem" + std::to_string(i) + "Class");
    views::gotoAndStop(gem, GEM_FRAME);
    back->addChild(gem);
  }
  updateGemsPosition(angl);
  refLayer->addChildAt(back, 0);
  refLayer->enableBack(true, 0, 1);
  startLoading();
}

void ScreenTransitionBlackAlpha::updateGemsPosition(double a) {
  const double r = app::ScreenConst::isIPad() ? 70 : app::ScreenConst::applyYFactor(40, false);
  const int n = back->get_numChildren();
  for (int i = 0; i < n; ++i) {
    // Taking child 0 and adding it again at the end visits each gem once and leaves their order as
    // it was. With r = 70 and a = 90 the first gem lands 70 below the centre, the next one at 162
    // degrees.
    const views::ViewPtr gem = back->getChildAt(0);
    gem->set_x(
        std::floor(std::cos(a * std::numbers::pi / 180) * r + app::ScreenConst::get_width() * 0.5 + 0.5));
    gem->set_y(
        std::floor(std::sin(a * std::numbers::pi / 180) * r + app::ScreenConst::get_height() * 0.5 + 0.5));
    a += 72;
    back->addChild(gem);
  }
}

void ScreenTransitionBlackAlpha::customProcess(double dt) {
  // Not scaled by dt: 3 degrees a step make a full circle in 120 steps.
  angl += GEM_TURN_PER_STEP;
  if (back) updateGemsPosition(angl);
  GameScreen::customProcess(dt);
}

void ScreenTransitionBlackAlpha::startTransition(std::shared_ptr<app::GameScreen> oldScreen,
                                                 std::shared_ptr<app::GameScreen> newScreen) {
  ref_curState = std::move(oldScreen);
  ref_newState = std::move(newScreen);
  m_stepAlpha = STEP_ALPHA;
  m_curAlpha = STEP_ALPHA;
  m_endAlpha = 1.0;
  if (refLayer) refLayer->set_alpha(0);
}

void ScreenTransitionBlackAlpha::processScreen(double dt) {
  GameScreen::processScreen(dt);
  if (m_curAlpha == m_endAlpha) {
    if (m_endAlpha == 1) {
      finishTransition(dt);
    } else {
      dispose();
    }
    return;
  }
  const double next = m_curAlpha + m_stepAlpha;
  // Tests for crossing the end from either side, because repeated sums of 0.05 need not hit 1 or 0
  // exactly. The end value is then stored as it is, which the equality test above relies on.
  const bool arrived =
      (m_curAlpha > m_endAlpha && next <= m_endAlpha) || (m_curAlpha < m_endAlpha && next >= m_endAlpha);
  if (!arrived) {
    m_curAlpha = next;
    if (refLayer) refLayer->set_alpha(next);
    return;
  }
  m_curAlpha = m_endAlpha;
  if (refLayer) refLayer->set_alpha(m_endAlpha);
  if (m_endAlpha == 1) {
    if (ref_curState) {
      // The local copy keeps the old screen alive through its own dispose once the member is
      // cleared.
      const auto old = ref_curState;
      ref_curState = nullptr;
      old->dispose();
    }
    if (ref_newState) ref_newState->startLoading();
  }
}

void ScreenTransitionBlackAlpha::finishTransition(double dt) {
  ref_curState = nullptr;
  if (const auto screen = ref_newState) {
    screen->initAfterLoading();
    screen->processScreen(dt);
  }
  ref_newState = nullptr;
  m_stepAlpha = -STEP_ALPHA;
  m_curAlpha = 1.0 - STEP_ALPHA;
  m_endAlpha = 0.0;
  if (refLayer) refLayer->set_alpha(1.0);
}

void ScreenTransitionBlackAlpha::customDispose() {
  ref_curState = nullptr;
  ref_newState = nullptr;
  if (back) {
    back->dispose();
    back = nullptr;
  }
  if (refLayer) {
    // The layer belongs to the visual manager, so its alpha and backing are put back before it is
    // let go.
    refLayer->set_alpha(1);
    refLayer->enableBack(false, 0, 0);
    refLayer = nullptr;
  }
  GameScreen::customDispose();
}

}  // namespace gui
