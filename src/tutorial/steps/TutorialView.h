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
  // Opacity of a panel under the pointer: a panel points at one thing and
  // may lie over a tower the player is after; the pointer goes through it
  // already (see the constructor), and the tower's menu then shows through.
  static constexpr double SEE_THROUGH_ALPHA = 0.3;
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
  // The panel's opacity: it lets what lies under it show while the pointer
  // rests on it.
  double m_alpha = 1;

  bool pointerOnPanel() const;
};

}  // namespace tutorial
