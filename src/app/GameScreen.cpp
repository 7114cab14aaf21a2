#include "app/GameScreen.h"

#include "app/base/ScreenConst.h"
#include "render/IVisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/graphic/VltViewObject.h"

namespace app {

GameScreen::GameScreen(std::shared_ptr<render::IVisualManager> visualManager,
                       const std::vector<std::string>& atlasNames, double backAlpha,
                       std::optional<std::uint32_t> backColor, bool modalMode_)
    : visualManger(std::move(visualManager)) {
  renderLayer = visualManger->createRenderLayer(atlasNames, backAlpha, backColor.value_or(0));
  modalMode = modalMode_;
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

void GameScreen::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  if (!visualManger || !visualManger->isActive()) return;
  if (state == STATE_CREATED) return;
  if (state == STATE_LOADING) initAfterLoading();
  processScreen(dt);
}

void GameScreen::customDispose() {
  if (renderLayer) {
    renderLayer->dispose();
    renderLayer = nullptr;
  }
  visualManger = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace app
