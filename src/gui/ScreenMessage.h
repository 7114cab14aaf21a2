#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"

namespace veltmark::graphic {
class VltTextFieldNME;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace render {
class KX5VisualManager;
}

namespace veltmark::tween {
class Tween;
}

namespace gui {

// A small modal announcement: background, optional title and description,
// an icon and OK. It pops in with an elastic scale, takes OK (or Escape)
// only once fully shown, shrinks away and then disposes itself.
class ScreenMessage : public app::GameScreen {
 public:
  static constexpr double SHOW_TIME = 0.5;
  static constexpr double HIDE_TIME = 0.2;

  // record: the device subtree of the message's layout table.
  ScreenMessage(std::shared_ptr<render::IVisualManager> visualManager, nlohmann::json record,
                std::string title, std::string description);
  ~ScreenMessage() override;

  // Night mode has become available.
  static std::shared_ptr<ScreenMessage> createNightModeMessage(
      std::shared_ptr<render::IVisualManager> visualManager);
  // The player has been given skulls.
  static std::shared_ptr<ScreenMessage> createSkullGiftMessage(
      std::shared_ptr<render::IVisualManager> visualManager);
  // The player's profiles could not be saved in folder (empty: there is no
  // folder for saved games), for the reason; kept: the unsaved progress is
  // kept while the game runs, else nothing of it is. The night-mode window
  // without its picture, the text across the window.
  static std::shared_ptr<ScreenMessage> createSaveFailedMessage(
      std::shared_ptr<render::IVisualManager> visualManager, const std::string& folder,
      const std::string& reason, bool kept);
  // What the player must be told of his files (app::PlayerNotices), in the
  // same window as a failed save.
  static std::shared_ptr<ScreenMessage> createNoticeMessage(
      std::shared_ptr<render::IVisualManager> visualManager, std::string title, std::string description);
  // The level's files do not load, for the loader's reason (which names the
  // file); the save-failure window's look.
  static std::shared_ptr<ScreenMessage> createLoadFailedMessage(
      std::shared_ptr<render::IVisualManager> visualManager, const std::string& failure);

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onPressEsc() override;

  void scaleWindow(double scale);
  void createTweenBlock();
  void processTweenBlock(double dt);
  void disposeTweenBlock();
  void showMessage();
  void hideMessage();
  void onTweenProcess(veltmark::tween::Tween* tween);
  void onShowTweenFinish(veltmark::tween::Tween* tween);
  void onHideTweenFinish(veltmark::tween::Tween* tween);
  void onClickOk(gui::item::TextButton* button, double x, double y, int touchId);

  // A description taller than the room above OK even in its smallest
  // letters is cut at that room, and the wheel scrolls it.
  static constexpr double WHEEL_STEP = 40;
  void scrollWithin(const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& text, double room);
  void onWheel(int delta);
  // Moves the text by dy, its first line at most at the top of the room and
  // its last at most at the bottom.
  void scrollBy(double dy);
  std::shared_ptr<veltmark::graphic::VltTextFieldNME> m_scrolled;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_scrollBox;
  double m_scrollTop = 0;
  double m_scrollRoom = 0;

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_message;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_scrParam;
  std::string m_txtCaption;
  std::string m_txtDescription;
  std::shared_ptr<veltmark::tween::Tween> m_tweenShow;
  std::shared_ptr<veltmark::tween::Tween> m_tweenHide;
  bool m_lockOK = true;
  TextButtonPtr m_btnOk;

 protected:
  void customDispose() override;

 private:
  render::KX5VisualManager* m_wheelSource = nullptr;
};

}  // namespace gui
