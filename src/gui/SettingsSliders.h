#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "gui/item/TextButton.h"
#include "media/SoundId.h"
#include "veltmark/core/VltBaseObject.h"

namespace app {
class IDeviceControl;
}

namespace render {
class KX5VisualManager;
}

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace gui {

namespace item {
class SliderBar;
}

// The sound and music volume block of the options windows: per volume a
// slider with a decrease (to 0) and an increase (to 1) button. The volumes
// change live; a test sound lets the player hear the sound volume while he
// drags, at most about once a second. Disposing the block stores both
// volumes in the user settings and saves them.
class SettingsSliders : public veltmark::core::VltBaseObject {
 public:
  static constexpr const char* LAYOUT = "SETTINGS_SLIDERS";
  static constexpr media::SoundId TEST_SOUND = media::SoundId::Damage_Metal_1;

  SettingsSliders(std::shared_ptr<app::IDeviceControl> device,
                  const std::shared_ptr<render::KX5VisualManager>& viewManager);
  ~SettingsSliders() override;

  void onClickSoundLow(item::TextButton* button, double x, double y, int touchId);
  void onClickSoundHi(item::TextButton* button, double x, double y, int touchId);
  void onClickMusicLow(item::TextButton* button, double x, double y, int touchId);
  void onClickMusicHi(item::TextButton* button, double x, double y, int touchId);
  void onChangedSound(item::SliderBar* slider, double value, bool fromTap);
  void onChangedMusic(item::SliderBar* slider, double value, bool fromTap);

  std::shared_ptr<item::TextButton> createButtonFromDynamic(const nlohmann::json& element,
                                                            const std::optional<std::string>& text,
                                                            const item::TextButton::TouchSlot& onTouch);
  void setButtonParams(item::TextButton& button, const nlohmann::json& element,
                       const std::optional<std::string>& text, const item::TextButton::TouchSlot& onTouch);
  void playTestSound(bool force);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  std::shared_ptr<item::TextButton> m_btnSoundLow, m_btnSoundHi, m_btnMusicLow, m_btnMusicHi;
  std::shared_ptr<item::SliderBar> m_sliderSound, m_sliderMusic;
  double m_diffTime = 0;
  double c_playTimeout = 1.0;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  std::shared_ptr<item::SliderBar> createSlider(const nlohmann::json& element, double value);

  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  std::shared_ptr<render::KX5VisualManager> m_viewManager;
};

}  // namespace gui
