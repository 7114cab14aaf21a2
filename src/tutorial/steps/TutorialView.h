#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/core/VltBaseObject.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace tutorial {

class TutorialManager;

// The pop-up panel of a tutorial step: the art of the step's record with a
// title and an optional second text, placed at the record's point of the
// 1024 x 768 layout. It grows in, bobs along its arrow while shown, shrinks
// away after hide and then reports isHided. The step puts `image` on a layer;
// the panel never puts itself anywhere.
class TutorialView : public veltmark::core::VltBaseObject {
 public:
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  // A step id without a record makes a panel with nothing in it (traced).
  TutorialView(TutorialManager& manager, std::int32_t id, const std::string& title,
               const std::optional<std::string>& info, veltmark::graphic::IVltViewManager& viewManager);
  ~TutorialView() override;

  // Starts the shrink; no effect while shrinking already.
  void hide();
  // How long the pointer rests on a grown panel before the panel steps out
  // of sight: a panel points at one thing and may lie over a tower the
  // player is after. The pointer goes through it already (see the
  // constructor); now the tower and its menu show too. The panel is back as
  // soon as the pointer leaves it. (The tiles are drawn without a blend
  // factor, so the panel cannot be made see-through instead.)
  static constexpr double STEP_ASIDE_DELAY = 0.5;
  // Re-anchors `image` for a stage larger than the layout, as the record's
  // "steam_modify" says.
  void resize();

  double get_scale() const { return m_scale; }
  double get_offsetX() const { return m_offsetX; }
  double get_offsetY() const { return m_offsetY; }

  // Outer holder: only resize moves it.
  ContainerPtr image;
  // The panel itself, placed and scaled on every tick.
  ContainerPtr imageTutorView;
  // The step's record; a JSON null after disposal or when the table lacks
  // it. The pointer is never null: it is one so that includers need only
  // json_fwd.hpp.
  std::unique_ptr<nlohmann::json> tutorialData;
  // True once the shrink has finished; never reset.
  bool isHided = false;

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  double m_scale = 0.01;
  double m_step = 0.1;
  double m_beginX = 0;
  double m_beginY = 0;
  double m_offsetX = 0;
  double m_offsetY = 0;
  double m_stepX = 0;
  double m_stepY = 0;
  // Seconds the pointer has rested on the grown panel.
  double m_pointerRest = 0;
  // The manager the panel was made with: it lives as long as the game, so
  // it outlives every panel.
  veltmark::graphic::IVltViewManager* m_viewManager = nullptr;

  bool pointerOnPanel() const;
};

}  // namespace tutorial
