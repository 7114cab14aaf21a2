#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace veltmark::tween {
class Tween;
}

namespace gui {

// One power-up announcement: its lower and upper animations and its caption
// on a fixed timeline (fade in, stand, fade out, end). A plain object that
// its screen steps and disposes.
class InAppMessageElem {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  // The layout key and caption of a kind (1 mana, 2 gold, 3 freeze, 4 gems
  // return); empty for any other kind.
  static std::string kindKey(std::int32_t kind);
  static std::string kindCaption(std::int32_t kind);

  InAppMessageElem(veltmark::graphic::IVltViewManager& visualManager, ContainerPtr parentBelow,
                   ContainerPtr parentAbove, std::int32_t kind, nlohmann::json params);
  ~InAppMessageElem();
  InAppMessageElem(const InAppMessageElem&) = delete;
  InAppMessageElem& operator=(const InAppMessageElem&) = delete;

  void init(veltmark::graphic::IVltViewManager& visualManager, const nlohmann::json& record,
            const nlohmann::json& textRecord, const std::string& text);
  void process(double dt);
  void dispose();

  ContainerPtr m_parentBelow;
  ContainerPtr m_parentAbove;
  ViewPtr m_animBelow;
  ViewPtr m_animAbove;
  ViewPtr m_text;
  double m_beginTime = 0;
  double m_appearTime = 0;
  double m_showTime = 0;
  double m_hideTime = 0;
  double m_endTime = 0;
  double m_time = 0;
  std::shared_ptr<veltmark::tween::Tween> m_tweenAppear;
  std::shared_ptr<veltmark::tween::Tween> m_tweenHide;
  bool isPlayed = false;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
};

}  // namespace gui
