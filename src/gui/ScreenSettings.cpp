/*
 * Builds a small settings window from a JSON layout and reports its outcome through two signals.
 * initAfterLoading fills one container with the title, the volume block and three buttons;
 * processScreen then drives the volume block each step. Pressing OK, the close button or Esc only
 * sends signalOk, while QUIT stores the volumes first and then sends signalQuit. The window stays
 * until its owner disposes of it.
 */
#include "gui/ScreenSettings.h"

#include <nlohmann/json.hpp>

#include "app/GlobalSettings.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "gui/SettingsSliders.h"
#include "gui/Views.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {

ScreenSettings::ScreenSettings(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                               std::shared_ptr<app::IDeviceControl> device, bool lockAd_)
    : GameScreen(visualManager, std::vector<std::string>{"interface"}, 0.7),
      m_params(std::make_unique<nlohmann::json>()),
      ref_devCtrl(std::move(device)),
      lockAd(lockAd_),
      m_visual(visualManager) {}

ScreenSettings::~ScreenSettings() = default;

// m_spWnd must be created and placed first: everything else is added to it and is positioned
// relative to it.
void ScreenSettings::initAfterLoading() {
  GameScreen::initAfterLoading();
  auto& vm = *m_visual;
  *m_params = app::GlobalRes::loadDeviceData(LAYOUT);
  const nlohmann::json& wnd = views::sub(*m_params, "wnd");
  const nlohmann::json& options = views::sub(wnd, "options");
  m_spWnd = views::sprite(vm);
  m_spWnd->set_touchEnable(true);
  m_spWnd->set_x(views::num(options, "x"));
  m_spWnd->set_y(views::num(options, "y"));
  renderLayer->addChild(m_spWnd);
  m_spWnd->addChild(vm.createAnimation("ScrSettingsBack"));
  const auto& texts = text::TextRes::instance();
  // The cast yields null both when no field was made and when it is not a view object; the window
  // then has no title.
  if (const auto title = std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(
          app::GlobalText::createFullTextFieldFromDynamic(views::sub(wnd, "txtTitle"), texts.SETTINGS(), vm)))
    m_spWnd->addChild(title);

  // Only the image of the volume block joins the window, so the block needs its own calls in
  // processScreen and customDispose.
  m_settingsSliders = veltmark::core::create<SettingsSliders>(ref_devCtrl, m_visual);
  const nlohmann::json& sliders = views::sub(wnd, "sliders");
  m_settingsSliders->image->set_x(views::num(sliders, "x"));
  m_settingsSliders->image->set_y(views::num(sliders, "y"));
  m_spWnd->addChild(m_settingsSliders->image);

  m_btnOk = createButtonFromDynamic(views::sub(wnd, "btnOk"), texts.BUTTON_OK(),
                                    {this, &ScreenSettings::onClickOk});
  m_spWnd->addChild(m_btnOk->get_image());
  m_btnQuit = createButtonFromDynamic(views::sub(wnd, "btnQuit"), texts.BUTTON_QUIT(),
                                      {this, &ScreenSettings::onClickQuit});
  m_spWnd->addChild(m_btnQuit->get_image());
  m_btnClose =
      createButtonFromDynamic(views::sub(wnd, "btnClose"), std::nullopt, {this, &ScreenSettings::onClickOk});
  m_spWnd->addChild(m_btnClose->get_image());
}

// The null test covers the time before the window is built and after it is disposed.
void ScreenSettings::processScreen(double dt) {
  if (m_settingsSliders) m_settingsSliders->process(dt);
  GameScreen::processScreen(dt);
}

void ScreenSettings::onClickOk(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  signalOk.dispatch(this);
}

void ScreenSettings::onClickQuit(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  // The program ends without closing the window: the volumes of this visit
  // are kept first.
  storeSettings();
  signalQuit.dispatch(this);
}

// Same result as OK, but without the click sound.
void ScreenSettings::onPressEsc() { signalOk.dispatch(this); }

// The volumes are read back from the players and not from the sliders, so this works whatever
// state the volume block is in.
void ScreenSettings::storeSettings() {
  app::GlobalSettings::sound = media::SoundConst::get_volume();
  app::GlobalSettings::music = media::MusicConst::get_volume();
  app::GlobalSettings::save();
}

// The signals are emptied before the controls go, so nothing done while disposing them can reach a
// listener. m_visual is released last.
void ScreenSettings::customDispose() {
  GameScreen::customDispose();
  ref_devCtrl = nullptr;
  signalOk.dispose();
  signalQuit.dispose();
  if (m_settingsSliders) m_settingsSliders->dispose();
  m_settingsSliders = nullptr;
  for (auto* button : {&m_btnOk, &m_btnClose, &m_btnQuit}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  m_spWnd = nullptr;
  m_visual = nullptr;
}

}  // namespace gui
