/*
 * Builds two volume sliders and their four buttons from one layout record and keeps the sound and
 * music volumes in step with them. A button only sets its slider's value; the change comes back
 * through signalChanged to onChangedSound or onChangedMusic, which write the volume. customProcess
 * passes time on to the sliders and shares the timer m_diffTime with playTestSound, so that
 * holding and moving the sound slider obey one common pause between samples. customDispose takes
 * the views apart and then stores the volumes.
 */
#include "gui/SettingsSliders.h"

#include <nlohmann/json.hpp>

#include "app/GlobalSettings.h"
#include "app/base/GlobalRes.h"
#include "app/base/GlobalText.h"
#include "app/base/IDeviceControl.h"
#include "gui/Views.h"
#include "gui/item/SliderBar.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "render/KX5VisualManager.h"
#include "veltmark/gui/VltButton.h"

namespace gui {

// The order of the steps matters: the layout is loaded before the elements are read from it, and
// image exists before the create methods add their children to it. The view manager is used at
// once, so it must not be null.
SettingsSliders::SettingsSliders(std::shared_ptr<app::IDeviceControl> device,
                                 const std::shared_ptr<render::KX5VisualManager>& viewManager)
    : m_params(std::make_unique<nlohmann::json>()), m_devCtrl(std::move(device)), m_viewManager(viewManager) {
  *m_params = app::GlobalRes::loadDeviceData(LAYOUT);
  image = views::sprite(*m_viewManager);
  image->set_touchEnable(true);
  image->set_deepTouchEnable(true);
  m_btnSoundLow = createButtonFromDynamic(views::sub(*m_params, "btnSoundDec"), std::nullopt,
                                          {this, &SettingsSliders::onClickSoundLow});
  m_btnSoundHi = createButtonFromDynamic(views::sub(*m_params, "btnSoundInc"), std::nullopt,
                                         {this, &SettingsSliders::onClickSoundHi});
  m_btnMusicLow = createButtonFromDynamic(views::sub(*m_params, "btnMusicDec"), std::nullopt,
                                          {this, &SettingsSliders::onClickMusicLow});
  m_btnMusicHi = createButtonFromDynamic(views::sub(*m_params, "btnMusicInc"), std::nullopt,
                                         {this, &SettingsSliders::onClickMusicHi});
  // The listeners come after the first value, so building plays nothing.
  m_sliderSound = createSlider(views::sub(*m_params, "sliderSound"), media::SoundConst::get_volume());
  m_sliderSound->signalChanged.addSlot(this, &SettingsSliders::onChangedSound);
  m_sliderMusic = createSlider(views::sub(*m_params, "sliderMusic"), media::MusicConst::get_volume());
  m_sliderMusic->signalChanged.addSlot(this, &SettingsSliders::onChangedMusic);
}

// Defaulted here, where nlohmann::json is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete m_params.
SettingsSliders::~SettingsSliders() = default;

// A missing element arrives as an empty record, so the slider then stands at 0, 0 with both ends
// at 0 instead of failing.
std::shared_ptr<item::SliderBar> SettingsSliders::createSlider(const nlohmann::json& element, double value) {
  auto& vm = *m_viewManager;
  auto slider = veltmark::core::create<item::SliderBar>(
      m_devCtrl, vm.createBitmap("SettingsProgressFront"), vm.createBitmap("SettingsProgress"),
      vm.createBitmap("SettingsProgressBack"), vm.createBitmap("SettingsSlider"),
      vm.createBitmap("slider_over"), m_viewManager);
  slider->image->set_x(views::num(element, "x"));
  slider->image->set_y(views::num(element, "y"));
  // Both ends are in place before set_value is called. Fractions are cut off here: 12.7 becomes
  // 12.
  slider->beginX = views::integer(element, "beginX");
  slider->endX = views::integer(element, "endX");
  slider->set_value(value);
  image->addChild(slider->image);
  return slider;
}

std::shared_ptr<item::TextButton> SettingsSliders::createButtonFromDynamic(
    const nlohmann::json& element, const std::optional<std::string>& text,
    const item::TextButton::TouchSlot& onTouch) {
  auto button = item::TextButton::createFromName(views::artId(views::str(element, "type")), *m_viewManager);
  setButtonParams(*button, element, text, onTouch);
  image->addChild(button->get_image());
  return button;
}

void SettingsSliders::setButtonParams(item::TextButton& button, const nlohmann::json& element,
                                      const std::optional<std::string>& text,
                                      const item::TextButton::TouchSlot& onTouch) {
  button.get_image()->set_x(views::num(element, "x"));
  button.get_image()->set_y(views::num(element, "y"));
  const std::string font = views::str(element, "textFont");
  button.set_textFormat(app::GlobalText::createTextFormat(font));
  button.set_textX(views::num(element, "textX"));
  button.set_textY(views::num(element, "textY"));
  button.set_textWidth(views::num(element, "textWidth"));
  button.set_textHeight(views::num(element, "textHeight"));
  // Puts the face-down caption 2 units lower, say from 10 to 12. The y is read after set_textY, so
  // a shift made by that call is kept.
  if (button.spTxtFaceDown) button.spTxtFaceDown->set_y(button.spTxtFaceDown->get_y() + 2);
  button.set_text(text.value_or(""));
  if (const auto glow = app::GlobalText::getFilterFromFont(font)) button.set_textFilters({glow});
  // A null slot is skipped, so a button can be set up without a listener.
  if (!onTouch.isNull()) button.signalTouch.addSlot(onTouch);
}

void SettingsSliders::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  if (m_sliderSound) m_sliderSound->process(dt);
  if (m_sliderMusic) m_sliderMusic->process(dt);
  m_diffTime += dt;
  // The time also runs while nobody drags, so after a long pause the first drag sounds at once.
  // The limit itself is not enough: with steps of 0.25 from 0, the fourth gives 1.0 and stays
  // silent, the fifth gives 1.25 and plays.
  if (m_sliderSound && m_sliderSound->panning && m_diffTime > c_playTimeout) {
    m_diffTime = 0;
    media::SoundConst::playSoundID(TEST_SOUND);
  }
}

// With force the pause is ignored, but the timer still restarts, so the next unforced sample waits
// its full time.
void SettingsSliders::playTestSound(bool force) {
  if (m_diffTime > c_playTimeout || force) {
    m_diffTime = 0;
    media::SoundConst::playSoundID(TEST_SOUND);
  }
}

void SettingsSliders::onChangedSound(item::SliderBar* /*slider*/, double value, bool fromTap) {
  // The volume is set before the sample is started, so that the player hears the new one.
  media::SoundConst::set_volume(value);
  playTestSound(fromTap);
}

void SettingsSliders::onChangedMusic(item::SliderBar* /*slider*/, double value, bool /*fromTap*/) {
  media::MusicConst::set_volume(value);
}

void SettingsSliders::onClickSoundLow(item::TextButton*, double, double, int) {
  // The click is asked for while the old volume still stands, before the slider goes to 0.
  media::SoundConst::playClick();
  m_sliderSound->set_value(0);
}

void SettingsSliders::onClickSoundHi(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  m_sliderSound->set_value(1);
  // Restarting the timer keeps customProcess from adding another sample right after this one.
  m_diffTime = 0;
  media::SoundConst::playSoundID(TEST_SOUND);
}

void SettingsSliders::onClickMusicLow(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  m_sliderMusic->set_value(0);
}

void SettingsSliders::onClickMusicHi(item::TextButton*, double, double, int) {
  media::SoundConst::playClick();
  m_sliderMusic->set_value(1);
}

void SettingsSliders::customDispose() {
  m_devCtrl = nullptr;
  // The loop runs over the addresses of the fields, so that the fields themselves become null and
  // not copies of them.
  for (auto* slider : {&m_sliderSound, &m_sliderMusic}) {
    if (*slider) (*slider)->dispose();
    *slider = nullptr;
  }
  for (auto* button : {&m_btnSoundLow, &m_btnSoundHi, &m_btnMusicLow, &m_btnMusicHi}) {
    if (*button) (*button)->dispose();
    *button = nullptr;
  }
  if (image) image->dispose();
  image = nullptr;
  m_viewManager = nullptr;
  // The volumes are read from the media classes and not from the sliders, which are already gone
  // at this point.
  app::GlobalSettings::sound = media::SoundConst::get_volume();
  app::GlobalSettings::music = media::MusicConst::get_volume();
  app::GlobalSettings::save();
  VltBaseObject::customDispose();
}

}  // namespace gui
