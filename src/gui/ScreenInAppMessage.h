#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "gui/InAppMessageElem.h"
#include "veltmark/signal/VltSignal.h"

namespace gui {

// The announcement of a bought power-up over the paused mission: its
// caption and animations on a fixed timeline and its sound; at the end (the
// blizzard storm also starts its effect) it reports signalOk.
class ScreenInAppMessage : public app::GameScreen {
 public:
  static constexpr const char* TABLE = "SCREEN_IN_APP_MESSAGE";
  static constexpr const char* BLIZZARD_EFFECT = "GFX_BlizzardStorm";

  ScreenInAppMessage(std::shared_ptr<render::IVisualManager> visualManager, std::string powerUp);
  ~ScreenInAppMessage() override;

  // The kind of a power-up name; -1 for an unknown one.
  static std::int32_t kindOf(const std::string& powerUp);

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onPressEsc() override;
  void createInAppMessage(std::int32_t kind);

  std::string m_powerUp;
  std::unique_ptr<InAppMessageElem> m_message;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  veltmark::signal::VltSignal1<app::GameScreen*> signalOk;

 protected:
  void customDispose() override;
};

}  // namespace gui
