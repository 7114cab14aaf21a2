#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hud/IStatusInfo.h"
#include "metagame/TowerFactors.h"
#include "mission/controller/MissionAppDataAccess.h"
#include "platform/display/Geometry.h"

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace veltmark::tween {
class Tween;
}

namespace hud {
class GameHints;
}

namespace hud::win {

class RadiusView;

// The base of every pop-up window on a map tile: its container and range
// circle, the side its icons go to (its sector) by the room left on screen,
// the placing of icons on a circle round the tile, the rectangle round the
// icons that a hint keeps clear of, the icons' pop-up animation, neutral
// status answers and a tower kind's search radius.
class BaseHudWindow : public mission::MissionAppDataAccess, public virtual IStatusInfo {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using TweenPtr = std::shared_ptr<veltmark::tween::Tween>;

  // Icon ring radius of the tower and build windows, in tile sides; raised
  // once for two phone types.
  static inline double WINDOW_BUT_RAD = 4.5;
  static constexpr double DEFAULT_WINDOW_BORDER_RAD = 6.0;
  static constexpr double DEFAULT_WINDOW_RAD = 2.8;
  static constexpr int PLACE_LEFT_TOP = 0;
  static constexpr int PLACE_RIGHT_TOP = 1;
  static constexpr int PLACE_LEFT_BOTTOM = 2;
  static constexpr int PLACE_RIGHT_BOTTOM = 3;
  static constexpr int PLACE_DEFAULT = 4;
  // Seconds between two icons' pop-ups, and the length of one.
  static constexpr double APPEAR_STEP = 0.06;
  static constexpr double APPEAR_TIME = 0.6;

  explicit BaseHudWindow(std::shared_ptr<mission::MissionApp> missionApp);

  virtual void showAt(double x, double y);
  virtual void hide();
  virtual bool hitTest(double x, double y);
  virtual void setSector(int sector);
  virtual double createAllTween();

  bool isShowed() const;
  void updateViewByPlace(double borderRad);
  void setPosByAngle(const ViewPtr& view, double angle, double distance);
  void increaseButtonRectangle(const ViewPtr& view);
  // Lifts the laid-out icons (and buttonsBorder with them) so that none
  // reaches under the HUD's bottom panel or a HUD button below the field:
  // sites on the map's last rows lie partly under the panel.
  void keepButtonsInField(std::initializer_list<ViewPtr> buttons);
  void showButtonHint(int hintId);
  double createAppearTween(const ViewPtr& view, double delay, double startScale = 0.3, double endScale = 1.0);
  double createAppearTween_100(const ViewPtr& view, double delay);
  void onProcessTween(veltmark::tween::Tween* tween);
  // In tiles; 0 for a kind without a definition or without a gun.
  double getTowerRadius(const std::string& subName, int col = -1, int row = -1) const;
  // The player's factors of a tower standing on the cell (high ground or not).
  metagame::TowerFactors towerFactorsAt(int col, int row) const;

  double get_radius() const;
  double set_radius(double radius);
  double get_radiusNext() const;
  double set_radiusNext(double radius);

  std::string get_subName() const override { return ""; }
  std::string get_caption() const override { return ""; }
  double get_range() const override { return -1; }
  double get_fireRate() const override { return -1; }
  double get_damage() const override { return -1; }
  ParameterPtr get_seizeParameter() const override { return nullptr; }
  std::optional<veltmark::tdengine::GameResource> get_seizeResource() const override { return std::nullopt; }
  ParameterPtr get_health() const final { return nullptr; }
  double get_speed() const final { return -1; }

  // The game-hint layer, when the controller's is the real one.
  std::shared_ptr<GameHints> gameHints() const;

  double m_borderRad = DEFAULT_WINDOW_BORDER_RAD;
  std::optional<platform::display::Rectangle> buttonsBorder;
  platform::display::Rectangle __butRect;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  std::shared_ptr<RadiusView> radiusView;
  std::vector<TweenPtr> m_tweenSet;

 protected:
  void createViewBlock();
  void disposeViewBlock();
  void createTweenManagerBlock() { m_tweenSet.clear(); }
  void processTweenManagerBlock(double dt);
  void disposeTweenManagerBlock();
  void createIStatusInfoBlock() { isUpdated = false; }
  void disposeIStatusInfoBlock() {}
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace hud::win
