/*
 * Declares a grid map as pure virtual calls, so code that fills one depends on no concrete map
 * class. Path layers are named by string id, and entrances, exits and the neighbour queries take
 * that id with a column and row, so one tile can play different parts in different layers. Objects
 * and gems are handed over as shared pointers, while tile types and object definitions come from
 * the map's definition.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tilemap/TileMapSafeLayer.h"
#include "veltmark/tilemap/TilePoint.h"

namespace veltmark::tdengine::map {

class GemObject;
class MapDefinition;
class MapObject;
class MapTile;

// What the map file reader needs of a map to fill it.
class ITDMap {
 public:
  virtual ~ITDMap() = default;

  virtual const math::MatrixBounds& get_bounds() const = 0;
  virtual void init(const std::string& id, const std::string& settingId, int cols, int rows) = 0;
  virtual int addPathLayer(const std::string& id) = 0;
  // Null for an id the map has no layer for.
  virtual std::shared_ptr<tilemap::TileMapSafeLayer> getPathLayer(const std::string& id) const = 0;
  virtual void removePathLayer(const std::string& id) = 0;
  // A virtual call takes its default arguments from the static type, not from the override: called
  // through ITDMap, dispatch is true even if an overriding class declares another default. The
  // same goes for addGem and removeGem.
  virtual bool markUpPathLayer(const std::string& id, bool dispatch = true) = 0;
  // Null outside the grid.
  virtual std::shared_ptr<MapTile> getTile(int col, int row) const = 0;
  virtual void addEntrance(const std::string& id, int col, int row) = 0;
  virtual void removeEntrance(const std::string& id, int col, int row) = 0;
  // The optional can be empty, so test it before reading the point; getNextTo, getPrevTo and
  // getRandomTo need the same test.
  virtual std::optional<tilemap::TilePoint> getStraightEntrance(const std::string& id, int col,
                                                                int row) const = 0;
  virtual bool isEntrance(const std::string& id, int col, int row) const = 0;
  virtual void addExit(const std::string& id, int col, int row) = 0;
  virtual void removeExit(const std::string& id, int col, int row) = 0;
  virtual bool hasExits(const std::string& id) const = 0;
  virtual bool isExit(const std::string& id, int col, int row) const = 0;
  virtual std::optional<tilemap::TilePoint> getNextTo(const std::string& id, int col, int row) const = 0;
  virtual std::optional<tilemap::TilePoint> getPrevTo(const std::string& id, int col, int row) const = 0;
  virtual std::optional<tilemap::TilePoint> getRandomTo(const std::string& id, int col, int row) const = 0;
  virtual bool objectCanBePlaced(const MapObject& mapObject) const = 0;
  virtual void addObject(const std::shared_ptr<MapObject>& mapObject) = 0;
  virtual void addGem(const std::shared_ptr<GemObject>& gem, bool markUp = true, bool dispatch = true) = 0;
  virtual void removeGem(const std::shared_ptr<GemObject>& gem, bool markUp = true, bool dispatch = true) = 0;
  virtual std::shared_ptr<GemObject> getGemInTile(int col, int row) const = 0;

  // The reader takes tile types and object definitions from here.
  virtual const MapDefinition& get_mapDefinition() const = 0;
  virtual const std::string& get_id() const = 0;
};

}  // namespace veltmark::tdengine::map
