#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace gui {

// A modal yes/no question: a window with a description, an icon and YES and
// NO. It hands its value back unchanged with the answer and disposes itself
// right after answering; it decides nothing about the game.
class ScreenYesNoMessage : public app::GameScreen {
 public:
  static constexpr std::int32_t BUT_YES = 0;
  static constexpr std::int32_t BUT_NO = 1;

  ScreenYesNoMessage(std::shared_ptr<render::IVisualManager> visualManager, nlohmann::json scrParam,
                     std::string description, std::any data = {});
  ~ScreenYesNoMessage() override;

  // The offer of a video to keep the last gem.
  static std::shared_ptr<ScreenYesNoMessage> createSafeLastGemMessage(
      std::shared_ptr<render::IVisualManager> visualManager);
  // The offer of a video for xp more experience; xp is the value.
  static std::shared_ptr<ScreenYesNoMessage> createExtraXPMessage(
      std::shared_ptr<render::IVisualManager> visualManager, std::int32_t xp);

  // The question before the game ends.
  static std::shared_ptr<ScreenYesNoMessage> createQuitGameMessage(
      std::shared_ptr<render::IVisualManager> visualManager);

  void initAfterLoading() override;
  void onPressEsc() override;
  void onClickYes(gui::item::TextButton* button, double x, double y, int touchId);
  void onClickNo(gui::item::TextButton* button, double x, double y, int touchId);

  veltmark::signal::VltSignal2<std::int32_t, std::any> signalButtonYesNo;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_message;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_scrParam;
  std::string m_txtDescription;
  std::any m_data;
  TextButtonPtr m_btnYes;
  TextButtonPtr m_btnNo;

 protected:
  void customDispose() override;

 private:
  void answer(std::int32_t button);
};

}  // namespace gui
