#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Geometry.h"

namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
namespace util {
class VltWangTiles4x4;
}
}  // namespace veltmark::graphic
namespace veltmark::math {
class MatrixBounds;
}
namespace veltmark::tdengine::map {
class MapObject;
class MapTile;
class MapTileType;
class TDMap;
}  // namespace veltmark::tdengine::map
namespace veltmark::xml {
class XmlDocument;
class XmlElement;
}  // namespace veltmark::xml

namespace mission {

// The picture of one mission's map and the stage everything of the mission
// is drawn on: a root container "world" holding fifteen named layers, bottom
// first. buildMapView draws the map into some of them (ground, upland with
// its transitions and walls, water, caves, forests, high ground, holy
// places); the controller and the HUD put their views into the others.
//
// It also converts between tiles, picture pixels and screen pixels and
// keeps the picture's scale and offset. The camera is locked: the picture
// is only scaled and centred as a whole when the screen is resized, and the
// pan and zoom requests are kept but change nothing.
class MapView {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using Parameter = veltmark::core::parameter::Parameter;
  using TDMap = veltmark::tdengine::map::TDMap;
  using MapObject = veltmark::tdengine::map::MapObject;
  using MapTileType = veltmark::tdengine::map::MapTileType;
  using XmlElement = veltmark::xml::XmlElement;

  // The layers in stacking order, bottom first.
  static const std::array<const char*, 15> LAYERS;
  // The atlas of the pieces the picture lays under the actors (grounds,
  // upland and water tiles, strips, walls, pit edges, cave floors): every
  // mission loads it beside its own atlas.
  static constexpr const char* KIT_ATLAS = "mapkit";
  // Pixels per tile, set by every construction (32 on this platform).
  static int MAP_TILE_SIDE;
  // Subtracted from the y of every upland piece; 0 after every construction.
  static double UPLAND_Z;
  // Transition art, refilled by every build.
  static std::map<std::string, std::string> m_horBorders;
  static std::map<std::string, std::string> m_vertBorders;
  static std::map<std::string, std::string> m_crossBorders;
  static std::map<std::string, std::string> m_waterCrossBorders;

  explicit MapView(std::shared_ptr<veltmark::graphic::IVltViewManager> viewManager);
  MapView(const MapView&) = delete;
  MapView& operator=(const MapView&) = delete;
  ~MapView();

  // ---- Layers, coordinates and viewport ------------------------------------
  // Null for a name that is not one of LAYERS.
  ViewPtr getLayer(const std::string& name) const;
  // Null before the build.
  const std::shared_ptr<Parameter>& get_scale() const { return m_scale; }
  // Screen pixels to picture pixels and back.
  double getMapX(double x) const;
  double getMapY(double y) const;
  double getScreenX(double x) const;
  double getScreenY(double y) const;
  // A map position at height z in picture pixels.
  static double getViewX(double x, double y, double z);
  static double getViewY(double x, double y, double z);
  static double convertTilesToPixels(double t);
  static double convertPixelsToTiles(double p);

  void updateScale2(double scale, std::optional<double> a = std::nullopt,
                    std::optional<double> b = std::nullopt);
  bool _updateViewPosition(double x, double y);
  // Locked: changes nothing.
  bool updateViewPosition(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
  // Locked: only traces. Reached from the HUD's pinch step, which a mouse never takes.
  void updateScale(double scale, double other);
  // Brings the picture in line with the scale and offset; false when
  // nothing had to change.
  bool syncView(bool smooth);
  void showTarget(double x, double y, double margin);
  // Rebuilds the fog strips beside the picture.
  void resize();
  static double roundScale(double x) { return x; }
  static double normalizeSpeed(double x) { return x; }

  // ---- The map picture ------------------------------------------------------
  void buildMapView(const veltmark::xml::XmlDocument& settings, TDMap& map, const ViewPtr& container);
  // An art id a setting names and what the picture makes of it: an
  // animation or a picture; `path` is the element below the setting.
  struct SettingArt {
    std::string id;
    bool animation = false;
    std::string path;
  };
  // Every art id of one `setting` element in document order, the Wang base
  // of each basis tile expanded to its sixteen pieces ("_00" to "_33"). A
  // number of the setting the picture's build would refuse (a piece's
  // variants, a scatter item's chance) throws here with the build's message.
  static std::vector<SettingArt> getSettingArt(const XmlElement& setting);
  void updateHolyPlaceView(const TDMap& map, const ViewPtr& container);
  void onMapObjectRemoved(std::shared_ptr<MapObject> object);

  // Not virtual; runs once.
  void dispose();

  // ---- Fields -----------------------------------------------------------------
  std::shared_ptr<veltmark::graphic::IVltViewManager> ref_viewManager;
  int cols = 0;
  int rows = 0;
  // The screen's map area, shared and only read.
  const platform::display::Rectangle* viewport = nullptr;
  double scale = 0;
  std::shared_ptr<Parameter> m_scale;
  // x, y: the picture's offset in screen pixels; width, height: its
  // unscaled size. Empty before the build.
  std::optional<platform::display::Rectangle> mapViewRect;
  // The root container "world".
  ViewPtr image;
  std::map<std::string, ViewPtr> m_imageLayers;
  // The view of each map object that has one, in the order they were made.
  std::vector<std::pair<std::shared_ptr<MapObject>, ViewPtr>> m_objectImageSet;
  double error_scale = 1.07;
  std::string __FOG_NAME = "fog";
  int tile_border_len = 6;

 protected:
  // Blocks.
  void createLayersBlock();
  void createDataBlock();
  void createViewportBlock();
  void disposeLayersBlock();
  void disposeDataBlock();
  void disposeViewportBlock();
  ViewPtr createLayer(const std::string& name);
  void clearViewContainer(std::vector<std::pair<std::shared_ptr<MapObject>, ViewPtr>>& views);

  // Steps of the picture, in build order.
  void createGroundLayer(const TDMap& map, veltmark::graphic::IVltViewManager& viewManager,
                         const XmlElement& setting);
  void createUplandLayer(const ViewPtr& container, const TDMap& map, const XmlElement& basisTiles);
  void drawUplandTile(const TDMap& map, const veltmark::graphic::util::VltWangTiles4x4& wangTiles,
                      const veltmark::math::MatrixBounds& tileSetBounds, int col, int row,
                      const XmlElement& basisTiles, bool inMap, int shift);
  // Small pieces (stones, tufts, flowers, ruts, bones, bushes) on the
  // ground and the upland, by the setting's "scatter" mix, each where a hash
  // of the map and the tile puts it.
  void createScatter(const TDMap& map, const XmlElement& setting);
  void createBorders(const TDMap& map, const XmlElement& setting);
  void prepareBordersInfo(const XmlElement& setting);
  static std::optional<std::string> getHorBorder(const MapTileType* a, const MapTileType* b);
  static std::optional<std::string> getVertBorder(const MapTileType* a, const MapTileType* b);
  static std::optional<std::string> getCrossBorder(const MapTileType* tl, const MapTileType* tr,
                                                   const MapTileType* br, const MapTileType* bl);
  static std::optional<std::string> getWaterCrossBorder(const MapTileType* tl, const MapTileType* tr,
                                                        const MapTileType* br, const MapTileType* bl);
  static std::optional<std::string> getUplandRoadKey(const MapTileType* type);
  static std::optional<std::string> getWaterRoadKey(const MapTileType* type);
  void createTreesAndCaves(const TDMap& map, const XmlElement& setting);
  ViewPtr createCaveObject(const std::string& imageId, const MapObject& mapObject, const ViewPtr& layer,
                           double dx, double dy);
  ViewPtr getForestImageID(const veltmark::tdengine::map::MapTile& tile, const XmlElement& setting);

 private:
  // The map whose removal signal the build listens to.
  std::weak_ptr<TDMap> m_listenedMap;
  bool m_disposed = false;
  // How many shapes each transition piece comes in (its "variants"), read
  // with the border tables by every build.
  std::map<std::string, int> m_variantCounts;
  // The ground each tile is drawn with, row by row, filled by every build:
  // the map's own, but water on the slivers the picture mends
  // (tilesDrawnAsWater).
  std::vector<const MapTileType*> m_shownTypes;
  // Null outside the map.
  const MapTileType* shownTypeAt(const TDMap& map, int col, int row) const;
};

}  // namespace mission
