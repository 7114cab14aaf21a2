/*
 * Times path-layer marking on a 40 x 30 map in three cases: the first marking of a new map, the
 * update after a gem moves, and a request with nothing changed. The definition and the map
 * document are each parsed once from XML held in the code and then shared, while every readMap
 * call builds a separate TDMap from them. The second and third cases mark the standard layers
 * before their loops, so the loops measure later requests only.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/MapWorld.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/map/XmlMapConvertor.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

using veltmark::tdengine::MapWorld;
using veltmark::tdengine::map::GemObject;
using veltmark::tdengine::map::MapDefinition;
using veltmark::tdengine::map::TDMap;
using veltmark::tdengine::map::XmlMapConvertor;
using veltmark::xml::XmlDocument;

// Grass and wall name the same six impassable layers; the flying layers are not among them, and
// road blocks none. mapXml refers to grass, road and cave by these ids, so a rename has to be made
// in both texts.
const char* const DEFINITION_XML = R"(<mapDefinition>
  <pathLayers>
    <l id="base"/><l id="baseFlying"/><l id="baseObstacle"/><l id="reverse"/><l id="reverseFlying"/>
    <l id="reverseObstacle"/><l id="gems"/><l id="gemsFlying"/><l id="gemsObstacle"/><l id="gemAttractors"/>
    <l id="gem1"/><l id="gem2"/><l id="gem3"/>
  </pathLayers>
  <tileTypes>
    <basic>
      <tileType id="grass" buildingAllowed="1">
        <impassable pashtLayerId="base"/><impassable pashtLayerId="baseObstacle"/><impassable pashtLayerId="reverse"/>
        <impassable pashtLayerId="reverseObstacle"/><impassable pashtLayerId="gems"/><impassable pashtLayerId="gemsObstacle"/>
      </tileType>
      <tileType id="road" buildingAllowed="0"/>
    </basic>
    <additional>
      <tileType id="wall" buildingAllowed="0">
        <impassable pashtLayerId="base"/><impassable pashtLayerId="baseObstacle"/><impassable pashtLayerId="reverse"/>
        <impassable pashtLayerId="reverseObstacle"/><impassable pashtLayerId="gems"/><impassable pashtLayerId="gemsObstacle"/>
      </tileType>
    </additional>
  </tileTypes>
  <objects>
    <object id="cave" width="1" height="1"><options/><basePattern><markers>
      <exit col="0" row="0" pathLayerId="base"/><exit col="0" row="0" pathLayerId="baseFlying"/>
      <exit col="0" row="0" pathLayerId="baseObstacle"/></markers></basePattern></object>
  </objects>
</mapDefinition>)";

// 40 x 30 of road with grass blocks on every fourth row, broken by gaps,
// entered on the top row, left through caves on the bottom row, three gems.
std::string mapXml() {
  std::string text =
      R"(<map><description id="bench"/><size cols="40" rows="30"/><defaultTile tileTypeId="road"/><tiles>)";
  // Seven rows, 2 to 26, which leaves the entrance row 0, the cave row 29 and the gem rows 8, 16
  // and 24 on road.
  for (int row = 2; row < 28; row += 4) {
    for (int col = 0; col < 40; ++col) {
      // Leaves a two-tile gap every nine columns, shifted four columns left from one grass row to
      // the next: row 2 is open at columns 7 and 8, row 6 at 3 and 4. Without gaps a full row of
      // grass would cut the ground layers off from the caves.
      if ((col + row) % 9 < 2) continue;
      text += "<tile tileTypeId=\"grass\" col=\"" + std::to_string(col) + "\" row=\"" + std::to_string(row) +
              "\"/>";
    }
  }
  text +=
      R"(</tiles><objects><object objectId="cave" col="5" row="29"/><object objectId="cave" col="34" row="29"/>
    </objects><gems><gem x="20.5" y="24.5"/><gem x="10.5" y="16.5"/><gem x="30.5" y="8.5"/></gems>
    <entrances><entrance col="0" row="0"/><entrance col="20" row="0"/><entrance col="39" row="0"/></entrances></map>)";
  return text;
}

std::shared_ptr<const MapDefinition> definition() {
  // getData needs a mutable object, so the lambda fills one and hands it over as const.
  static const std::shared_ptr<const MapDefinition> shared = [] {
    auto made = std::make_shared<MapDefinition>();
    made->getData(*XmlDocument::parse(DEFINITION_XML));
    return made;
  }();
  return shared;
}

const XmlDocument& mapDocument() {
  // Being static, the document outlives every caller, so the returned reference stays valid.
  static const std::shared_ptr<XmlDocument> document = XmlDocument::parse(mapXml());
  return *document;
}

std::shared_ptr<TDMap> readMap() {
  auto map = veltmark::core::create<TDMap>(definition());
  XmlMapConvertor().setData(mapDocument(), *map);
  return map;
}

// Marking the nine standard layers of a freshly read map.
void BM_TDMap_MarkNineLayersFromScratch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<TDMap> map = readMap();
    state.ResumeTiming();
    for (const char* layerId : MapWorld::STANDARD_LAYERS) {
      if (!map->markUpPathLayer(layerId)) state.SkipWithError("a standard layer was not accepted");
    }
    // Teardown is kept out of the time. Left to the end of the scope, this reference would be
    // dropped after ResumeTiming and be counted.
    state.PauseTiming();
    map->dispose();
    map.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TDMap_MarkNineLayersFromScratch)->Unit(benchmark::kMicrosecond);

// A gem carried one tile and back: the three gem layers are re-marked each time.
void BM_TDMap_MoveGemRemarksGemLayers(benchmark::State& state) {
  std::shared_ptr<TDMap> map = readMap();
  for (const char* layerId : MapWorld::STANDARD_LAYERS) map->markUpPathLayer(layerId);
  // The loop's 20.5 and 24.5 are the position of the first gem listed in mapXml, so front() has to
  // be that gem for each move to span one tile.
  const std::shared_ptr<GemObject> gem = map->get_gems().front();
  bool away = false;
  for (auto _ : state) {
    // The old tile is read before setPosition, because moveGem is told where the gem came from and
    // the gem then holds only its new place.
    const int col = gem->get_col();
    const int row = gem->get_row();
    gem->setPosition(away ? 20.5 : 21.5, 24.5);
    map->moveGem(gem, col, row);
    away = !away;
  }
  map->dispose();
}
BENCHMARK(BM_TDMap_MoveGemRemarksGemLayers)->Unit(benchmark::kMicrosecond);

// The common request: a layer asked to mark again though nothing changed.
void BM_TDMap_MarkUpUnchangedLayer(benchmark::State& state) {
  std::shared_ptr<TDMap> map = readMap();
  for (const char* layerId : MapWorld::STANDARD_LAYERS) map->markUpPathLayer(layerId);
  for (auto _ : state) benchmark::DoNotOptimize(map->markUpPathLayer("base"));
  map->dispose();
}
BENCHMARK(BM_TDMap_MarkUpUnchangedLayer)->Unit(benchmark::kMicrosecond);

}  // namespace
