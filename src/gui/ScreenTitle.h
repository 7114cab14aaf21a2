#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "gui/ProfileButton.h"
#include "media/SoundId.h"
#include "veltmark/signal/VltSignal.h"

namespace progress {
class Profile;
struct SaveResult;
}  // namespace progress

namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace veltmark::gui {
class VltButton;
}

namespace veltmark::tween {
class Tween;
}

namespace gui {

// The first screen: an intro animation with its sounds, then the menu
// (Start, Settings, Quit, the version). Start opens the window of the three
// profile slots, each of which continues, starts or deletes a profile. The
// player's choice leaves through signalStart, signalScreenSettings and
// signalQuit.
class ScreenTitle : public app::GameScreen {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  using ProfilePtr = std::shared_ptr<progress::Profile>;

  // Frames of the title animation.
  static constexpr int footStepsEndPartFrame = 197;
  static constexpr int breathEndPartFrame = 222;
  static constexpr int secondPartFrame = 260;
  static constexpr int endFrame = 315;

  // Sounds of the intro.
  static constexpr media::SoundId SND_BREATH = media::SoundId::Breath;
  static constexpr media::SoundId SND_FOOTSTEPS = media::SoundId::Footsteps;
  static constexpr media::SoundId SND_TITLE_2 = media::SoundId::Title2;

  // m_show: intro, menu, Start pressed, window opening, window open, closing.
  static constexpr int SHOW_INTRO = 0;
  static constexpr int SHOW_MENU = 1;
  static constexpr int SHOW_START = 2;
  static constexpr int SHOW_OPENING = 3;
  static constexpr int SHOW_OPEN = 4;
  static constexpr int SHOW_CLOSING = 5;

  ScreenTitle(const std::shared_ptr<render::KX5VisualManager>& visualManager, bool skipIntro);
  ~ScreenTitle() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void addAllLayersAtDisplay() override;
  bool processCommand(const std::string& command, const std::string& param) override;
  void onPressEsc() override;
  void onPressSpace() override;
  void resize() override;

  void onClickStart(item::TextButton* button, double x, double y, int touchId);
  void onClickSettings(item::TextButton* button, double x, double y, int touchId);
  void onClickQuit(item::TextButton* button, double x, double y, int touchId);
  void onTouchImage(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  void onClickBack(double x, double y);
  void endIntro();
  void onTwinStart(veltmark::tween::Tween* tween);
  void onTwinProcess(veltmark::tween::Tween* tween);
  void onTwinFinish(veltmark::tween::Tween* tween);
  void __stopBreathSound();
  void __stopFootSteepsSound();

  // The profile slots.
  void updateProfiles();
  void clearProfileButtons();
  // unreadable: an empty slot whose file does not load (kept aside when it
  // could be); its new-game button says so.
  std::shared_ptr<ProfileButton> createProfileButton(const ProfilePtr& profile, bool deleteMode = false,
                                                     bool unreadable = false);
  std::shared_ptr<veltmark::gui::VltButton> createNewButton(const nlohmann::json& element,
                                                            const std::string& caption = "");
  std::shared_ptr<veltmark::gui::VltButton> createAllowButton(const nlohmann::json& element,
                                                              const ProfilePtr& profile);
  ContainerPtr createNewButtonSprite(const nlohmann::json& element, const std::string& backName = "",
                                     const std::string& caption = "");
  ContainerPtr createAllowButtonSprite(const nlohmann::json& element, const ProfilePtr& profile,
                                       const std::string& backName = "");
  int getProfileIdByWndButton(const veltmark::graphic::VltViewObject* button) const;
  int getProfileIdByDeleteButton(const item::TextButton* button) const;
  void onClickNew(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  void onClickAllow(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  void onClickDeleteProfile(item::TextButton* button, double x, double y, int touchId);
  void onClickDeleteProfileYes(item::TextButton* button, double x, double y, int touchId);
  void onClickDeleteProfileNo(item::TextButton* button, double x, double y, int touchId);

  std::vector<ProfilePtr> m_profiles;
  // Slots whose file does not load: found so by the load, or refusing to be
  // replaced because it can neither be read nor kept aside. They stay empty,
  // and NEW GAME there tries again.
  std::vector<bool> m_unreadable = std::vector<bool>(3, false);
  ViewPtr m_anStartHighlight;
  TextButtonPtr m_btnQuit, m_btnStart, m_btnSettings;
  veltmark::signal::VltSignal1<ProfilePtr> signalStart;
  veltmark::signal::VltSignal0 signalScreenSettings;
  veltmark::signal::VltSignal0 signalQuit;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  ViewPtr m_animTitle;
  ContainerPtr m_spProfiles;
  ContainerPtr m_spTween;
  ContainerPtr m_spWndProfiles;
  ContainerPtr m_spProfileButtons;
  std::vector<std::shared_ptr<ProfileButton>> m_profilesButtons;
  ContainerPtr m_spButtons;
  std::shared_ptr<render::RenderLayerNME> renderLayer2;
  bool m_skipIntro = false;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  std::int32_t sndIdBreath = -1;
  std::int32_t sndIdFootSteps = -1;
  std::int32_t title2SndId = -1;
  std::shared_ptr<veltmark::tween::Tween> m_tween;
  int m_show = SHOW_INTRO;
  int c_LastIntroFrame = endFrame;
  bool m_authencate = false;
  // The profile handed on through signalStart; the others end with the screen.
  ProfilePtr m_chosenProfile;

 protected:
  void customDispose() override;

 private:
  void placeSlot(int index, const std::shared_ptr<ProfileButton>& view);
  // Notes which slots refused the save or were found damaged (see
  // m_unreadable).
  void markUnreadable(const progress::SaveResult& saved);
  bool slotUnreadable(std::size_t index) const;
  // Takes a slot view off the window; it is disposed at the next step, since
  // the button whose click replaced it is still answering that click.
  void retire(std::shared_ptr<ProfileButton>& view);
  void disposeRetired();
  std::vector<std::shared_ptr<ProfileButton>> m_retired;
  void setTweenScale(double value);
};

}  // namespace gui
