#pragma once

#include <map>
#include <memory>
#include <string>

#include "hud/win/BaseHudWindow.h"
#include "ids/ACTOR_SUBTYPE_ID.h"

namespace veltmark::tdengine::map {
class MapObject;
}
namespace hud::item {
class HWCompleteIcon;
class HWCompleteSmartIcon;
}  // namespace hud::item

namespace hud::win {

// The window on a free build spot: up to three tower kinds, one per race,
// each a two-tap button with its gold price; the range of the kind in
// question, the build place on the spot (raised on high ground), a red
// cross when no tower fits and a drag spot under a panning pointer. It finds
// the 2 x 2 cell the tower would take; the window manager sends the build.
class BuildHudWindow : public BaseHudWindow {
 public:
  static constexpr int MSK_TILE_NA = 0;
  static constexpr int MSK_TILE_RED = 1;
  static constexpr int MSK_TILE_BLUE = 2;
  static constexpr int MSK_TILE_GREEN = 4;
  static constexpr int MSK_ALL_TILE = 7;

  static inline const char* const TEMPLE_TOWER = ids::ACTOR_SUBTYPE_ID::Temple.c_str();
  static inline const char* const CRYPT_TOWER = ids::ACTOR_SUBTYPE_ID::Crypt.c_str();
  static inline const char* const DEN_TOWER = ids::ACTOR_SUBTYPE_ID::Den.c_str();
  static constexpr const char* SPOT_ID = "DragSpotClass";
  static constexpr const char* BUILD_PLACE_ID = "BuidCursorClass";
  static constexpr const char* CROSS_ID = "ClassRedCross";
  static constexpr const char* CROSS_NAME = "cross";
  explicit BuildHudWindow(std::shared_ptr<mission::MissionApp> missionApp);

  // x, y: the pointer in the window layer's pixels; mapX, mapY: in tiles.
  int updateWindow(double x, double y, double mapX, double mapY, int mask);
  // 0 outside the map.
  int getTileMaskForBuild(int col, int row) const;
  std::shared_ptr<item::HWCompleteSmartIcon> createBuildIcon(const std::string& kind);
  void createCalcBlock();
  void disposeCalcBlock();
  void updateSpotPosition(double x, double y);
  void hideSpot();
  // The spot's own hit test; nothing asks it yet.
  bool hitTestSpot(double x, double y);
  void onSwitchSelected(item::HWCompleteIcon* button, bool selected);

  void hide() override;
  bool hitTest(double x, double y) override;
  void setSector(int sector) override;
  double createAllTween() override;

  // The kind whose range a freshly filled window shows for a mask: the build
  // markers' precedence (den, crypt, temple) for a mask of several kinds.
  static std::string rangeKindOf(int mask);

  std::shared_ptr<item::HWCompleteSmartIcon> butGreen;
  std::shared_ptr<item::HWCompleteSmartIcon> butBlue;
  std::shared_ptr<item::HWCompleteSmartIcon> butRed;
  int col = 0;
  int row = 0;
  ViewPtr spot;
  ViewPtr buildPlace;
  bool buildAvailable = false;
  int savedBuildMask = 0;
  std::unique_ptr<std::map<int, std::shared_ptr<veltmark::tdengine::map::MapObject>>> towerMapObj;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace hud::win
