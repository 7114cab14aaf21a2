#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "gui/item/TextButton.h"
#include "veltmark/core/VltBaseObject.h"

namespace render {
class IVisualManager;
class RenderLayerNME;
}  // namespace render

namespace veltmark::graphic {
class IVltViewManager;
class IVltViewObjectContainer;
}  // namespace veltmark::graphic

namespace app {

// The base of every screen: one render layer made through the visual manager
// from the atlases the screen needs. After startLoading the screen stays
// silent until the visual manager is idle; in the first idle step it builds
// its content (initAfterLoading) and from then on runs processScreen.
class GameScreen : public veltmark::core::VltBaseObject {
 public:
  static constexpr int STATE_CREATED = 0;
  static constexpr int STATE_LOADING = 1;
  static constexpr int STATE_READY = 2;

  // backAlpha -1 means no backdrop.
  GameScreen(std::shared_ptr<render::IVisualManager> visualManager,
             const std::vector<std::string>& atlasNames, double backAlpha = -1.0,
             std::optional<std::uint32_t> backColor = std::nullopt, bool modalMode = true);

  // Asks the visual manager for the layer's atlases.
  void startLoading();
  // Builds the content once the atlases are there; screens call the base's.
  virtual void initAfterLoading();
  // The screen's step; the base processes the render layer.
  virtual void processScreen(double dt);
  // Shows the screen's layers: the base appends its layer to the listed ones.
  virtual void addAllLayersAtDisplay();
  // Answers whether the command was handled; the base handles none.
  virtual bool processCommand(const std::string& command, const std::string& param);
  virtual void onPressEsc() {}
  virtual void onPressSpace() {}
  virtual void resize() {}
  // Whether the game's own toasts (the badge pop-up) keep off while the
  // screen is on the stack, so that it stays clean to read: they wait.
  virtual bool holdsBackToasts() const { return false; }

  std::shared_ptr<veltmark::graphic::IVltViewManager> get_viewManager() const;

  // The animations "screen_decor_top" and, at y = 768, "screen_decor_bottom"
  // added to the container.
  void createScreenDecor(veltmark::graphic::IVltViewObjectContainer& container);

  // Text buttons from layout elements: `type` names the four faces,
  // `hit_zone` the optional hit view, `x`, `y` the place and, when a text is
  // given, `textFont`, `textX`, `textY`, `textWidth`, `textHeight` the
  // caption. Missing keys read as 0; a null slot connects nothing.
  using TextButtonPtr = std::shared_ptr<gui::item::TextButton>;
  using TouchSlot = gui::item::TextButton::TouchSlot;
  // Made from the element, set up by setButtonParams and added to renderLayer.
  TextButtonPtr createButtonFromDynamic(const nlohmann::json& element, const std::optional<std::string>& text,
                                        const TouchSlot& onTouch = {});
  // Places the button; with a text, styles the caption and moves the pressed
  // face's caption down by m_downOffsetY.
  void setButtonParams(gui::item::TextButton& button, const nlohmann::json& element,
                       const std::optional<std::string>& text, const TouchSlot& onTouch = {});
  // Centres the pressed caption on (textX, textY) and draws the pressed face
  // slightly smaller.
  void setTextButtonDownScale(gui::item::TextButton& button, const nlohmann::json& element);
  // A button of the art name at (x, y) in parent; the text is set unstyled.
  static TextButtonPtr createButtonVM(veltmark::graphic::IVltViewManager& viewManager,
                                      veltmark::graphic::IVltViewObjectContainer& parent,
                                      const std::string& name, int x, int y,
                                      const std::optional<std::string>& text, const TouchSlot& onTouch = {});

  // Millisecond timer when the screen stack took the screen.
  std::int32_t startTime = 0;
  bool modalMode = true;
  std::shared_ptr<render::IVisualManager> visualManger;
  std::shared_ptr<render::RenderLayerNME> renderLayer;
  int state = STATE_CREATED;
  // How far the text of a pressed text button moves down.
  double m_downOffsetY = 0.0;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace app
