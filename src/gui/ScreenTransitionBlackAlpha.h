#pragma once

#include <memory>

#include "app/GameApp.h"
#include "app/GameScreen.h"

namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace gui {

// The fade through black with which the game application replaces one
// screen by another: the system layer fades to black over the old screen,
// the old screen is disposed at full black, the new one loads while five
// gems turn in the middle, is built and stepped once, and the black fades
// away again; then the transition disposes itself. Modal: nothing under it
// is stepped meanwhile.
class ScreenTransitionBlackAlpha : public app::GameScreen, public app::IScreenTransition {
 public:
  static constexpr double STEP_ALPHA = 0.05;

  explicit ScreenTransitionBlackAlpha(const std::shared_ptr<render::KX5VisualManager>& visualManager);

  void startTransition(std::shared_ptr<app::GameScreen> oldScreen,
                       std::shared_ptr<app::GameScreen> newScreen) override;
  void finishTransition(double dt);
  // The gems on a ring about the screen's centre, the first at angle a
  // (degrees, 90 straight below), 72 degrees apart.
  void updateGemsPosition(double a);

  void processScreen(double dt) override;
  // Its own layer is never shown: it draws on the system layer.
  void addAllLayersAtDisplay() override {}

  double m_curAlpha = 0;
  double m_stepAlpha = 0;
  double m_endAlpha = 0;
  std::shared_ptr<app::GameScreen> ref_curState;
  std::shared_ptr<app::GameScreen> ref_newState;
  std::shared_ptr<render::RenderLayerNME> refLayer;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> back;
  double angl = 90;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace gui
