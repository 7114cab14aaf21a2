#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/math/Matrix.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/ITDMap.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tilemap/TileMap.h"

namespace veltmark::tdengine::map {

// The model of one mission's map: tiles, placed objects, the named path
// layers that walkers follow, the gems lying on the map and the gem
// attractors. A layer takes a new marking only when it still reaches every
// entry. Queries read a layer's accepted front; entry and exit edits go to
// its back and reach walkers with markUpPathLayer.
//
// A path-layer id the definition does not declare addresses no layer:
// queries answer as for an empty layer, edits and markings do nothing, and
// the first use of each such id is traced.
class TDMap : public core::VltBaseObject, public ITDMap {
 public:
  static constexpr const char* BASE = "base";
  static constexpr const char* BASE_FLYING = "baseFlying";
  static constexpr const char* BASE_OBSTACLE = "baseObstacle";
  static constexpr const char* REVERSE = "reverse";
  static constexpr const char* REVERSE_FLYING = "reverseFlying";
  static constexpr const char* REVERSE_OBSTACLE = "reverseObstacle";
  static constexpr const char* GEMS = "gems";
  static constexpr const char* GEMS_FLYING = "gemsFlying";
  static constexpr const char* GEMS_OBSTACLE = "gemsObstacle";
  static constexpr const char* GEM = "gem";
  static constexpr const char* GEM_ATTRACTORS = "gemAttractors";

  explicit TDMap(std::shared_ptr<const MapDefinition> definition);

  // ITDMap
  const math::MatrixBounds& get_bounds() const override;
  void init(const std::string& mapId, const std::string& mapSettingId, int cols, int rows) override;
  int addPathLayer(const std::string& layerId) override;
  std::shared_ptr<tilemap::TileMapSafeLayer> getPathLayer(const std::string& layerId) const override;
  // Layers after the removed one keep their ids.
  void removePathLayer(const std::string& layerId) override;
  // False, with the accepted field kept, when an entry is no longer reached.
  bool markUpPathLayer(const std::string& layerId, bool dispatch = true) override;
  std::shared_ptr<MapTile> getTile(int col, int row) const override;
  void addEntrance(const std::string& layerId, int col, int row) override;
  void removeEntrance(const std::string& layerId, int col, int row) override;
  std::optional<tilemap::TilePoint> getStraightEntrance(const std::string& layerId, int col,
                                                        int row) const override;
  bool isEntrance(const std::string& layerId, int col, int row) const override;
  void addExit(const std::string& layerId, int col, int row) override;
  void removeExit(const std::string& layerId, int col, int row) override;
  bool hasExits(const std::string& layerId) const override;
  bool isExit(const std::string& layerId, int col, int row) const override;
  std::optional<tilemap::TilePoint> getNextTo(const std::string& layerId, int col, int row) const override;
  std::optional<tilemap::TilePoint> getPrevTo(const std::string& layerId, int col, int row) const override;
  std::optional<tilemap::TilePoint> getRandomTo(const std::string& layerId, int col, int row) const override;
  bool objectCanBePlaced(const MapObject& mapObject) const override;
  // Places the object when the placement test allows it (silently not
  // otherwise). Throws, changing nothing, for a pattern cell whose tile type
  // the definition does not hold.
  void addObject(const std::shared_ptr<MapObject>& mapObject) override;
  void addGem(const std::shared_ptr<GemObject>& gem, bool markUp = true, bool dispatch = true) override;
  void removeGem(const std::shared_ptr<GemObject>& gem, bool markUp = true, bool dispatch = true) override;
  std::shared_ptr<GemObject> getGemInTile(int col, int row) const override;
  const MapDefinition& get_mapDefinition() const override { return *mapDefinition; }
  const std::string& get_id() const override { return id; }

  const std::vector<std::shared_ptr<GemObject>>& get_gems() const { return m_gems; }
  tilemap::TilePoint getStraightExit(const std::string& layerId, int col, int row, int dx = 1,
                                     int dy = 1) const;
  std::vector<int> getEntrances(const std::string& layerId) const;
  tilemap::TilePoint getRandomExit(const std::string& layerId) const;
  std::vector<std::shared_ptr<MapObject>> getObjectsInTile(int col, int row) const;
  bool checkEligibleTileTypes(const MapObject& mapObject, int col, int row) const;
  void removeObject(const std::shared_ptr<MapObject>& mapObject);
  // (col, row) is the tile the gem lay on; its position already is the new one.
  void moveGem(const std::shared_ptr<GemObject>& gem, int col, int row);

  // Attractors are counted per tile: a tile stays an exit of "gemAttractors"
  // until its last attractor is removed. Both re-mark that layer without
  // announcing it.
  void addGemAttractor(int col, int row);
  // Nothing, not even the signal, for a tile without an attractor.
  void removeGemAttractor(int col, int row);
  bool hasGemAttractors() const { return !m_gemAttractors.empty(); }

  // Nothing for an id outside the standard families.
  static std::optional<std::string> getReverseLayer(const std::string& layerId);
  static std::optional<std::string> getFearReverseLayer(const std::string& layerId);

  // The id of a layer whose new marking was accepted, or nothing after a batch of gem layers.
  signal::VltSignal1<std::optional<std::string>> signalMapRemarked;
  signal::VltSignal1<std::shared_ptr<GemObject>> signalGemAdded;
  signal::VltSignal1<std::shared_ptr<GemObject>> signalGemRemoved;
  signal::VltSignal2<int, int> signalGemAttractorAdded;
  signal::VltSignal2<int, int> signalGemAttractorRemoved;
  signal::VltSignal1<std::shared_ptr<MapObject>> signalMapObjectRemoved;

  const std::shared_ptr<const MapDefinition> mapDefinition;
  std::string id;
  std::string settingId;
  std::vector<std::shared_ptr<MapObject>> objects;

 protected:
  void customDispose() override;

 private:
  // The layer of a declared id; null (traced once per id) otherwise.
  tilemap::TileMapSafeLayer* findLayer(const std::string& layerId) const;
  // The layer queries read: the id's layer, or the empty one.
  const tilemap::TileMapLayer& frontOf(const std::string& layerId) const;
  tilemap::TileMapDynamicLayer* backOf(const std::string& layerId) const;
  // The cells of an object's footprint that hold a pattern value, as tiles.
  template <class Visit>
  void forEachPatternCell(const MapObject& mapObject, Visit visit) const;
  void applyMarkers(const MapObject& mapObject, bool add);

  math::MatrixBounds m_noBounds{0, 0};
  std::unique_ptr<math::Matrix<std::shared_ptr<MapTile>>> m_tiles;
  std::unique_ptr<tilemap::TileMap> m_pathMap;
  // Answers queries on ids the map has no layer for.
  std::unique_ptr<tilemap::TileMapSafeLayer> m_emptyLayer;
  std::map<std::string, int, std::less<>> m_pathLayers;
  std::vector<std::shared_ptr<GemObject>> m_gems;
  // Plain tile index -> number of active attractors on it.
  std::map<int, int> m_gemAttractors;
  mutable std::set<std::string, std::less<>> m_tracedUnknownIds;
};

}  // namespace veltmark::tdengine::map
