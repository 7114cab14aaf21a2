#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "mission/mapview/MapView.h"
#include "mission/mapview/MapViewFixture.h"
#include "platform/Random.h"
#include "platform/Trace.h"
#include "render/VltViewMangerNME.h"
#include "support/TestSupport.h"
#include "veltmark/graphic/VltAnimation.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/graphic/util/VltWangTiles4x4.h"
#include "veltmark/xml/XmlDocument.h"

namespace mission {
namespace {

using namespace mission::testing;
using veltmark::core::create;
using veltmark::graphic::VltViewObject;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::testing::errorOf;
using veltmark::testing::parseDocument;
using ViewPtr = MapView::ViewPtr;

// ---- A view manager that makes named stand-ins of one tile's size ------------------

class TileBitmap : public VltViewObject {
 public:
  double get_width() override { return 32 * m_scaleX; }
  double get_height() override { return 32 * m_scaleY; }
};

class EightFrames : public veltmark::graphic::VltAnimation {
 public:
  EightFrames() {
    m_totalFrame = 8;
    m_endFrame = 8;
  }
};

class NamingViewManager : public render::VltViewMangerNME {
 public:
  ViewPtr createBitmap(const std::string& name) override {
    auto view = create<TileBitmap>();
    view->set_name(name);
    return view;
  }
  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override {
    auto view = create<EightFrames>();
    view->set_name(name);
    view->set_selfDestroy(selfDestroy);
    return view;
  }
};

struct Piece {
  std::string id;
  double x = 0;
  double y = 0;
  bool operator<(const Piece& other) const {
    return std::tie(id, x, y) < std::tie(other.id, other.x, other.y);
  }
  bool operator==(const Piece& other) const { return id == other.id && x == other.x && y == other.y; }
};

void PrintTo(const Piece& piece, std::ostream* out) {
  *out << piece.id << " (" << piece.x << ", " << piece.y << ")";
}

const std::vector<ViewPtr>& childrenOf(const ViewPtr& view) {
  return dynamic_cast<VltViewObjectContainer&>(*view).children();
}

// A cave piece is a sprite around its bitmap: it is listed by the bitmap's name.
std::string idOf(const ViewPtr& view) {
  if (!view->get_name().empty()) return view->get_name();
  const auto& children = childrenOf(view);
  return children.empty() ? std::string() : children.front()->get_name();
}

// The children of a layer, sorted.
std::vector<Piece> piecesOf(const MapView& mapView, const char* layer) {
  std::vector<Piece> pieces;
  for (const ViewPtr& child : childrenOf(mapView.getLayer(layer)))
    pieces.push_back({idOf(child), child->get_x(), child->get_y()});
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

// The children whose id starts with prefix.
std::vector<Piece> withPrefix(const std::vector<Piece>& pieces, const std::string& prefix) {
  std::vector<Piece> found;
  for (const Piece& piece : pieces) {
    if (piece.id.rfind(prefix, 0) == 0) found.push_back(piece);
  }
  return found;
}

std::vector<Piece> withoutPrefix(const std::vector<Piece>& pieces, const std::string& prefix) {
  std::vector<Piece> found;
  for (const Piece& piece : pieces) {
    if (piece.id.rfind(prefix, 0) != 0) found.push_back(piece);
  }
  return found;
}

std::vector<Piece> sorted(std::vector<Piece> pieces) {
  std::sort(pieces.begin(), pieces.end());
  return pieces;
}

std::string fixtureText(const std::string& name) {
  std::ifstream file(mapViewFixturePath(name));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The fixture settings with one piece of text replaced; fails when the text
// is not there, so that a variant cannot silently equal the fixture.
std::shared_ptr<veltmark::xml::XmlDocument> settingsWith(const std::string& from, const std::string& to) {
  std::string text = fixtureText("MapViewSettings.xml");
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("settings variant: no " + from);
  text.replace(at, from.size(), to);
  return parseDocument(text);
}

class MapPicture : public ::testing::Test {
 protected:
  void SetUp() override { platform::seedRandom(26); }
  void TearDown() override {
    if (mapView) mapView->dispose();
    if (map) map->dispose();
  }

  // Builds the picture of map with the given settings (the fixture's by default).
  MapView& build(std::shared_ptr<veltmark::tdengine::map::TDMap> builtMap,
                 std::shared_ptr<veltmark::xml::XmlDocument> settings = loadMapViewSettings()) {
    map = std::move(builtMap);
    mapView = std::make_unique<MapView>(manager);
    mapView->buildMapView(*settings, *map, mapView->image);
    return *mapView;
  }

  std::shared_ptr<NamingViewManager> manager = create<NamingViewManager>();
  std::shared_ptr<veltmark::tdengine::map::TDMap> map;
  std::unique_ptr<MapView> mapView;
};

// ---- Fixtures and the setting --------------------------------------------------------

TEST(MapPictureFixture, TheLargeMapHoldsEveryTileTypeAndObjectKind) {
  auto map = loadMapViewMap();
  EXPECT_EQ(map->get_bounds().cols, 28);
  EXPECT_EQ(map->get_bounds().rows, 23);
  EXPECT_EQ(map->settingId, "default");
  std::set<std::string> types;
  for (int col = 0; col < 28; ++col) {
    for (int row = 0; row < 23; ++row) types.insert(map->getTile(col, row)->basisType->id);
  }
  EXPECT_EQ(types, (std::set<std::string>{"grass", "rock", "snow", "road", "hole"}));
  std::set<std::string> kinds;
  for (const auto& object : map->objects) kinds.insert(object->def->id);
  EXPECT_EQ(kinds, (std::set<std::string>{"cave", "forestPlot", "highGroundPlot", "holyPlace", "building"}));
  EXPECT_EQ(map->objects.size(), 10u) << "every object of the file is placed";
  map->dispose();
}

TEST_F(MapPicture, TheSettingIsTheMatchElseDefaultAndTheLaterOfEqualNames) {
  struct Case {
    const char* settings;
    const char* settingId;
    const char* ground;
  };
  const Case cases[] = {
      {R"(<s><setting name="default"><groundTile imageId="A"/></setting>
              <setting name="night"><groundTile imageId="B"/></setting></s>)",
       "night", "B"},
      {R"(<s><setting name="night"><groundTile imageId="B"/></setting>
              <setting name="default"><groundTile imageId="A"/></setting></s>)",
       "swamp", "A"},
      {R"(<s><setting name="night"><groundTile imageId="B"/></setting>
              <setting name="default"><groundTile imageId="A"/></setting>
              <setting name="night"><groundTile imageId="C"/></setting></s>)",
       "night", "C"},
      {R"(<s><setting name="default"><groundTile imageId="A"/></setting>
              <setting><groundTile imageId="N"/></setting>
              <setting name="default"><groundTile imageId="D"/></setting></s>)",
       "", "D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settingId);
    MapView& view = build(buildMapViewTestMap({".."}, c.settingId), parseDocument(c.settings));
    const auto ground = piecesOf(view, "background");
    ASSERT_FALSE(ground.empty());
    EXPECT_EQ(ground.front().id, c.ground);
    EXPECT_EQ(ground.back().id, c.ground);
    mapView->dispose();
    map->dispose();
  }
}

TEST_F(MapPicture, NoMatchingAndNoDefaultSettingFailsBeforeAnythingIsDrawn) {
  const auto settings = parseDocument(R"(<s><setting name="night"><groundTile imageId="B"/></setting></s>)");
  map = buildMapViewTestMap({"GW"}, "swamp");
  mapView = std::make_unique<MapView>(manager);
  EXPECT_EQ(errorOf([&] { mapView->buildMapView(*settings, *map, mapView->image); }),
            "MapViewSettings.xml has no setting \"swamp\" and no setting \"default\"");
  for (const char* layer : MapView::LAYERS) EXPECT_TRUE(piecesOf(*mapView, layer).empty()) << layer;
}

TEST_F(MapPicture, TheNightSettingOfTheFixtureDiffersInItsGround) {
  MapView& view = build(buildMapViewTestMap({"."}, "night"));
  EXPECT_EQ(piecesOf(view, "background").front().id, "MapGroundNight");
}

// ---- Ground ----------------------------------------------------------------------------

// The ground runs on under the six border columns right of the map too, so
// that a road leaving the map there does not end in the dark.
TEST_F(MapPicture, TheGroundCoversTheMapFromTwoHundredPixelsLeftOfItToTheBorderColumnsRightOfIt) {
  MapView& view = build(buildMapViewTestMap({"...", "..."}));
  const auto ground = piecesOf(view, "background");
  // x = -200, -168, ... up to the last start below 96 + 6 x 32; y = 0 and 32.
  ASSERT_EQ(ground.size(), 32u);
  EXPECT_EQ(ground.front().x, -200);
  EXPECT_EQ(ground.back().x, 280);
  EXPECT_EQ(ground.back().y, 32);
}

// Art of size 0 (the empty placeholder of a view manager without atlases)
// advanced the fill by nothing: the fill stops after it, with one trace line.
TEST_F(MapPicture, GroundOfSizeZeroStopsTheFillWithOneTraceLine) {
  manager.reset();
  auto emptyManager = create<render::VltViewMangerNME>();
  map = buildMapViewTestMap({".G.", ".W.", "..."});
  addMapViewTestObject(*map, "forestPlot", 1, 0);
  mapView = std::make_unique<MapView>(emptyManager);
  platform::TraceCapture trace;
  mapView->buildMapView(*loadMapViewSettings(), *map, mapView->image);
  EXPECT_EQ(piecesOf(*mapView, "background").size(), 1u);
  int groundLines = 0;
  std::istringstream lines(trace.text());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("MapGround") != std::string::npos) ++groundLines;
  }
  EXPECT_EQ(groundLines, 1) << trace.text();
  // The placeholders of the hole and its pit edges are no animations: placed as they are.
  EXPECT_EQ(piecesOf(*mapView, "water").size(), 5u);
  mapView->dispose();
  emptyManager->dispose();
}

// ---- Upland --------------------------------------------------------------------------

TEST_F(MapPicture, EveryWangPieceShowsTheVariantOfItsCellAndRepeatsInEveryBuild) {
  const char* const rows[] = {"GGGGGGGGGG", "GGGGGGGGGG", "GGGGGGGGGG", "GGGGGGGGGG"};
  MapView& first = build(buildMapViewTestMap({rows[0], rows[1], rows[2], rows[3]}));
  const auto pieces = piecesOf(first, "upland");
  const auto tiles = withPrefix(pieces, "MapGrass_");
  // 40 in the map and six beyond each side of every row.
  ASSERT_EQ(tiles.size(), 40u + 4 * 12);
  // Each piece shows the variant of its cell of the seeded tiling, and each
  // variant has its own picture, the column digit first.
  const veltmark::graphic::util::VltWangTiles4x4 wang(10 + 12, 4, 1234567);
  std::map<int, std::set<std::string>> idsByIndex;
  for (const Piece& tile : tiles) {
    idsByIndex[wang.getTileIndex(6 + static_cast<int>(tile.x) / 32, static_cast<int>(tile.y) / 32)].insert(
        tile.id);
  }
  std::set<std::string> distinct;
  for (const auto& [k, ids] : idsByIndex) {
    EXPECT_EQ(ids.size(), 1u) << "k = " << k;
    distinct.insert(ids.begin(), ids.end());
  }
  EXPECT_EQ(distinct.size(), idsByIndex.size());
  EXPECT_EQ(idsByIndex[13], std::set<std::string>{"MapGrass_13"});
  EXPECT_EQ(idsByIndex[4], std::set<std::string>{"MapGrass_01"});
  EXPECT_EQ(idsByIndex[6], std::set<std::string>{"MapGrass_21"});
  for (const ViewPtr& child : childrenOf(first.getLayer("upland"))) {
    EXPECT_DOUBLE_EQ(child->get_scaleX(), 1.07);
    EXPECT_DOUBLE_EQ(child->get_scaleY(), 1.07);
  }

  auto secondMap = buildMapViewTestMap({rows[0], rows[1], rows[2], rows[3]});
  MapView second(manager);
  platform::seedRandom(99);
  second.buildMapView(*loadMapViewSettings(), *secondMap, second.image);
  EXPECT_EQ(piecesOf(second, "upland"), pieces);
  second.dispose();
  secondMap->dispose();
}

// A road shows only the ground; a hole a water animation with pit edges; a
// lone upland tile its Wang piece and the four outer wall corners; a type the
// picture does not know nothing, not even corners.
TEST_F(MapPicture, ATileAmongRoadsGetsThePiecesOfItsKind) {
  struct Case {
    const char* centre;
    std::vector<Piece> upland;
    std::vector<Piece> water;
  };
  const std::vector<Case> cases = {
      {".", {}, {}},
      {"L", {}, {}},
      {"G",
       {{"MapWallOutsideNw", 32, 32},
        {"MapWallOutsideNe", 64, 32},
        {"MapWallOutsideSw", 32, 64},
        {"MapWallOutsideSe", 64, 64}},
       {}},
      {"W",
       {},
       {{"MapHole", 32, 32},
        {"MapPitOutsideNw", 32, 32},
        {"MapPitOutsideNe", 64, 32},
        {"MapPitOutsideSw", 32, 64},
        {"MapPitOutsideSe", 64, 64}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centre);
    const std::string middle = std::string(".") + c.centre + ".";
    MapView& view = build(buildMapViewTestMap({"...", middle, "..."}));
    EXPECT_EQ(withoutPrefix(piecesOf(view, "upland"), "MapGrass_"), sorted(c.upland));
    EXPECT_EQ(withPrefix(piecesOf(view, "upland"), "MapGrass_").size(),
              c.centre == std::string("G") ? 1u : 0u);
    EXPECT_EQ(piecesOf(view, "water"), sorted(c.water));
    for (const ViewPtr& child : childrenOf(view.getLayer("water"))) {
      auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(child.get());
      ASSERT_NE(animation, nullptr);
      EXPECT_FALSE(animation->get_selfDestroy());
      const double scale = child->get_name() == "MapHole" ? 1.07 : 1.0;
      EXPECT_DOUBLE_EQ(child->get_scaleX(), scale);
    }
    mapView->dispose();
    map->dispose();
  }
}

TEST_F(MapPicture, HoleAndPitAnimationsStartAtRandomFrames) {
  MapView& view = build(buildMapViewTestMap({"....", ".WW.", ".WW.", "...."}));
  std::set<int> frames;
  for (const ViewPtr& child : childrenOf(view.getLayer("water"))) {
    const int frame = dynamic_cast<veltmark::graphic::IVltAnimation&>(*child).get_currentFrame();
    EXPECT_GE(frame, 1);
    EXPECT_LE(frame, 8);
    frames.insert(frame);
  }
  EXPECT_GT(frames.size(), 2u);
}

TEST_F(MapPicture, AStripBetweenTwoUplandKindsIsTheSameArtInBothOrders) {
  struct Case {
    const char* row;
    const char* vertical;
    const char* horizontal;
    bool reversed;
  };
  const Case cases[] = {
      {"GS", "MapStripVerticalGreenBlue", "MapStripHorizontalGreenBlue", false},
      {"SG", "MapStripVerticalGreenBlue", "MapStripHorizontalGreenBlue", true},
      {"RG", "MapStripVerticalGreenRed", "MapStripHorizontalGreenRed", true},
      {"SR", "MapStripVerticalRedBlue", "MapStripHorizontalRedBlue", true},
      {"RS", "MapStripVerticalRedBlue", "MapStripHorizontalRedBlue", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Side by side: a strip on the shared edge. One above the other: a strip
    // on the shared edge, repeated under the right border columns.
    MapView& beside = build(buildMapViewTestMap({c.row}));
    EXPECT_EQ(withoutPrefix(withoutPrefix(withoutPrefix(piecesOf(beside, "upland"), "MapGrass_"), "MapRock_"),
                            "MapSnow_"),
              (std::vector<Piece>{{c.vertical, 32, 0}}));
    // The picture has the kinds in the order of its name (green, red, blue)
    // from left to right and top to bottom; the other order is mirrored.
    const double mirrored = c.reversed ? -1 : 1;
    for (const ViewPtr& child : childrenOf(beside.getLayer("upland"))) {
      if (child->get_name() != c.vertical) continue;
      EXPECT_EQ(child->get_scaleX(), mirrored);
      EXPECT_EQ(child->get_scaleY(), 1);
    }
    mapView->dispose();
    map->dispose();
    const std::string top(1, c.row[0]);
    const std::string bottom(1, c.row[1]);
    MapView& above = build(buildMapViewTestMap({top, bottom}));
    std::vector<Piece> expected;
    for (int col = 0; col <= 6; ++col) expected.push_back({c.horizontal, col * 32.0, 32});
    EXPECT_EQ(withoutPrefix(withoutPrefix(withoutPrefix(piecesOf(above, "upland"), "MapGrass_"), "MapRock_"),
                            "MapSnow_"),
              sorted(expected));
    for (const ViewPtr& child : childrenOf(above.getLayer("upland"))) {
      if (child->get_name() != c.horizontal) continue;
      EXPECT_EQ(child->get_scaleX(), 1);
      EXPECT_EQ(child->get_scaleY(), mirrored);
    }
    mapView->dispose();
    map->dispose();
  }
}

// A piece whose element names "variants" comes in that many shapes: the id
// and the id with "_1", "_2" appended. Along a long border the shapes mix by
// a hash of the place: all of them appear, the run repeats no shorter than
// every three tiles, and every build of the map draws the same.
TEST_F(MapPicture, PiecesInSeveralShapesMixThemAlongABorderTheSameInEveryBuild) {
  const auto settings = [] {
    return settingsWith("<south imageId=\"MapWallSideSouth\"/>",
                        "<south imageId=\"MapWallSideSouth\" variants=\"3\"/>");
  };
  const auto alongTheBorder = [&](MapView& view) {
    std::vector<Piece> run;
    for (const Piece& piece : piecesOf(view, "upland"))
      if (piece.id.rfind("MapWallSideSouth", 0) == 0 && piece.y == 32) run.push_back(piece);
    std::sort(run.begin(), run.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
    std::vector<std::string> names;
    for (const Piece& piece : run) names.push_back(piece.id);
    return names;
  };
  const std::string grass(20, 'G'), road(20, '.');
  MapView& view = build(buildMapViewTestMap({grass, road}), settings());
  const std::vector<std::string> first = alongTheBorder(view);
  ASSERT_EQ(first.size(), 20u + 2 * 6) << "a corner per column, the border columns' included";
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
            (std::set<std::string>{"MapWallSideSouth", "MapWallSideSouth_1", "MapWallSideSouth_2"}));
  for (const std::size_t period : {1u, 2u}) {
    bool repeats = true;
    for (std::size_t i = 0; i + period < first.size(); ++i)
      repeats = repeats && first[i] == first[i + period];
    EXPECT_FALSE(repeats) << "the border repeats every " << period << " tiles";
  }
  mapView->dispose();
  map->dispose();
  MapView& again = build(buildMapViewTestMap({grass, road}), settings());
  EXPECT_EQ(alongTheBorder(again), first);
}

// A number of the setting that is not read whole (a word, a number with
// something after it, one out of range) is a fault of the file, told with the
// setting, the element and the text whether or not the map needs the piece;
// the list of the setting's art (the content checker's) refuses it alike.
TEST_F(MapPicture, ANumberOfTheSettingNotReadWholeNamesTheSettingAndTheElement) {
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  const char* const SOUTH = R"(<south imageId="MapWallSideSouth"/>)";
  const char* const GROUND = R"(<groundTile imageId="MapGround"/>)";
  const char* const VARIANTS_FAULT =
      R"(MapViewSettings.xml, setting "default": south has no count of 1 to 9 in its variants: )";
  const std::vector<Case> cases = {
      {SOUTH, R"(<south imageId="MapWallSideSouth" variants="0"/>)", VARIANTS_FAULT},
      {SOUTH, R"(<south imageId="MapWallSideSouth" variants="ten"/>)", VARIANTS_FAULT},
      {SOUTH, R"(<south imageId="MapWallSideSouth" variants="3x"/>)", VARIANTS_FAULT},
      {SOUTH, R"(<south imageId="MapWallSideSouth" variants="99999999999999999999"/>)", VARIANTS_FAULT},
      {GROUND,
       R"(<groundTile imageId="MapGround"/><scatter><item imageId="MapScatterTuft1" on="grass" chance="abc"/>)"
       "</scatter>",
       R"(MapViewSettings.xml, setting "default": scatter: item "MapScatterTuft1" has no number for its chance: "abc")"},
      {GROUND,
       R"(<groundTile imageId="MapGround"/><scatter><item imageId="MapScatterTuft1" on="grass" chance="0.1x"/>)"
       "</scatter>",
       R"(setting "default": scatter: item "MapScatterTuft1" has no number for its chance: "0.1x")"},
      {GROUND,
       R"(<groundTile imageId="MapGround"/><scatter><item imageId="MapScatterTuft1" on="grass" chance="1e999"/>)"
       "</scatter>",
       R"(setting "default": scatter: item "MapScatterTuft1" has no number for its chance: "1e999")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const auto settings = settingsWith(c.from, c.to);
    // Upland only: the picture needs no wall.
    map = buildMapViewTestMap({"..", ".."});
    mapView = std::make_unique<MapView>(manager);
    const std::string built = errorOf([&] { mapView->buildMapView(*settings, *map, mapView->image); });
    EXPECT_THAT(built, ::testing::HasSubstr(c.error));
    const MapView::XmlElement setting = settings->root().firstChild("setting");
    EXPECT_EQ(errorOf([&] { MapView::getSettingArt(setting); }), built);
    mapView->dispose();
    map->dispose();
    mapView.reset();
    map.reset();
  }
}

// Every holy place shows the frame of its runes that a hash of its tile
// picks and keeps it; neighbours differ.
TEST_F(MapPicture, HolyPlacesShowTheRunesOfTheirTileAndKeepThem) {
  auto holyMap = buildMapViewTestMap({"........", "........", "........", "........"});
  for (int col = 0; col < 8; col += 2)
    for (int row = 0; row < 4; row += 2) addMapViewTestObject(*holyMap, "holyPlace", col, row);
  MapView& view = build(holyMap);
  std::set<int> frames;
  for (const ViewPtr& child : childrenOf(view.getLayer("objects"))) {
    auto& animation = dynamic_cast<veltmark::graphic::IVltAnimation&>(*child);
    EXPECT_FALSE(animation.get_playing());
    frames.insert(animation.get_currentFrame());
  }
  EXPECT_GE(frames.size(), 3u);
}

TEST_F(MapPicture, TwoUplandTilesSideBySideGetStraightWallsBetweenTheirCorners) {
  MapView& view = build(buildMapViewTestMap({"....", ".GG.", "...."}));
  EXPECT_EQ(withoutPrefix(piecesOf(view, "upland"), "MapGrass_"), sorted({{"MapWallOutsideNw", 32, 32},
                                                                          {"MapWallSideNorth", 64, 32},
                                                                          {"MapWallOutsideNe", 96, 32},
                                                                          {"MapWallOutsideSw", 32, 64},
                                                                          {"MapWallSideSouth", 64, 64},
                                                                          {"MapWallOutsideSe", 96, 64}}));
}

// Above the map the corner keys begin "vv", below it they end "vv"; the six
// columns beyond each side repeat the keys of the outermost column.
TEST_F(MapPicture, CornersAtTheMapEdgesUseTheOutsideKeys) {
  MapView& view = build(buildMapViewTestMap({"G..", "...", "..G"}));
  std::vector<Piece> expected = {
      {"MapWallSideEast", 32, 0},    // row -1: "vvru"
      {"MapWallOutsideSe", 32, 32},  // "urrr"
      {"MapWallOutsideNw", 64, 64},  // "rrur"
      {"MapWallSideWest", 64, 96},   // bottom row: "ruvv"
  };
  // Left of the map, "vurv" from column -1 out to column -6.
  for (int c = -6; c <= -1; ++c) expected.push_back({"MapWallSideSouth", (c + 1) * 32.0, 32});
  // Right of it, "rvvu" from the last column out to six beyond.
  for (int c = 2; c <= 8; ++c) expected.push_back({"MapWallSideNorth", (c + 1) * 32.0, 64});
  EXPECT_EQ(withoutPrefix(piecesOf(view, "upland"), "MapGrass_"), sorted(expected));
  // The Wang pieces: two in the map, six beyond the left and the right edge.
  EXPECT_EQ(withPrefix(piecesOf(view, "upland"), "MapGrass_").size(), 14u);
}

// ---- Caves, forests, high ground and holy places ------------------------------------------

TEST_F(MapPicture, ACaveGetsAWallPiecePerClosedSideAndTwoOrOnePerOpenOne) {
  struct Case {
    std::vector<std::string> options;
    std::vector<Piece> walls;
  };
  const std::vector<Case> cases = {
      {{"westBlock", "northBlock", "eastBlock", "southBlock"},
       {{"MapCaveWallLeftClose", 48, 82},
        {"MapCaveWallTopClose", 92, 57},
        {"MapCaveWallRightClose", 132, 82},
        {"MapCaveWallBottomClose", 92, 140}}},
      {{},
       {{"MapCaveWallLeftOpen", 46, 71},
        {"MapCaveWallLeftOpen2", 52, 127},
        {"MapCaveWallTopOpen", 92, 54},
        {"MapCaveWallRightOpen", 132, 74},
        {"MapCaveWallRightOpen2", 132, 127},
        {"MapCaveWallBottomOpen", 92, 132}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walls.size());
    auto caveMap = buildMapViewTestMap({"......", "......", "......", "......", "......", "......"});
    addMapViewTestObject(*caveMap, "cave", 1, 1, c.options);
    MapView& view = build(caveMap);
    EXPECT_EQ(piecesOf(view, "caveBase"), (std::vector<Piece>{{"MapCaveBase", 32, 32}}));
    EXPECT_EQ(piecesOf(view, "objects"), sorted(c.walls));
    // Each picture keeps its place at the cave's corner inside its sprite.
    for (const ViewPtr& piece : childrenOf(view.getLayer("objects"))) {
      const ViewPtr& bitmap = childrenOf(piece).at(0);
      EXPECT_EQ(piece->get_x() + bitmap->get_x(), 32);
      EXPECT_EQ(piece->get_y() + bitmap->get_y(), 32);
    }
    EXPECT_TRUE(view.m_objectImageSet.empty()) << "a cave's pieces stay when it leaves the map";
    mapView->dispose();
    map->dispose();
  }
}

// A tile one tile thin between the water and another kind, which nothing
// walks on or builds on, is drawn as the water beside it, so that its wall
// and the shore do not end against each other: a road notch below upland
// (a wall tile), a road bank of any length between a cliff and the water
// below it, and an upland tooth over water. A tooth over the road keeps
// its ground: the wall it lays there stands on the way and shows as a cliff.
TEST_F(MapPicture, ASliverBesideWaterThatNothingUsesIsDrawnAsWater) {
  struct Case {
    const char* name;
    std::string_view rows[3];
    double x, y;
    bool water;
  };
  const Case cases[] = {
      {"a road notch below the grass", {"GGG", "W.G", "WWW"}, 32, 32, true},
      {"a road bank between the grass and the water", {"GGGGG", "W...W", "WWWWW"}, 64, 32, true},
      {"a grass tooth over the water", {"WG..", "WWW.", "...."}, 32, 0, true},
      {"a grass tooth over the road", {"WG.", "...", "..."}, 32, 0, false},
      {"a road notch a unit walks into", {"W.G", "W.G", "..."}, 32, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapView& view = build(buildMapViewTestMap({c.rows[0], c.rows[1], c.rows[2]}));
    const std::vector<Piece> holes = withPrefix(piecesOf(view, "water"), "MapHole");
    const bool drawnAsWater =
        std::find(holes.begin(), holes.end(), Piece{"MapHole", c.x, c.y}) != holes.end();
    EXPECT_EQ(drawnAsWater, c.water);
    bool upland = false;
    for (const Piece& piece : withPrefix(piecesOf(view, "upland"), "MapGrass_"))
      upland = upland || (piece.x == c.x && piece.y == c.y);
    EXPECT_FALSE(upland && c.water) << "an upland piece under the water";
    mapView->dispose();
    map->dispose();
  }
}

// Along a cave's closed sides its own backing stands against the upland:
// no wall or corner piece of the ground lies on them, ends included, while
// the open side keeps the pieces of the road that leads in.
TEST_F(MapPicture, NoWallPieceLiesOnACavesClosedSides) {
  auto caveMap = buildMapViewTestMap({"GG...GG", "G....GG", "G....GG", "G....GG", "G....GG", "GGGGGGG"});
  addMapViewTestObject(*caveMap, "cave", 1, 1, {"westBlock", "eastBlock", "southBlock"});
  MapView& view = build(caveMap);
  const std::vector<Piece> walls = withPrefix(piecesOf(view, "upland"), "MapWall");
  std::vector<Piece> onClosedSides;
  for (const Piece& piece : walls) {
    const bool west = piece.x == 32, east = piece.x == 160, south = piece.y == 160;
    const bool alongCave = piece.y >= 32 && piece.y <= 160 && piece.x >= 32 && piece.x <= 160;
    if (alongCave && (west || east || south)) onClosedSides.push_back(piece);
  }
  EXPECT_EQ(onClosedSides, std::vector<Piece>{});
  const std::vector<Piece> corner = withPrefix(walls, "MapWallOutsideSe");
  ASSERT_EQ(corner.size(), 1u) << "the road into the cave keeps its corner";
  EXPECT_EQ(std::pair(corner[0].x, corner[0].y), std::pair(64.0, 32.0));
}

TEST_F(MapPicture, ForestsTakeTheirTilesColourAndLeaveWithTheirObjectWhileCavesStay) {
  auto objectsMap = buildMapViewTestMap({"GRS...", "......", "......", "......", "......", "......"});
  std::vector<std::shared_ptr<veltmark::tdengine::map::MapObject>> forests;
  for (int col = 0; col < 3; ++col)
    forests.push_back(addMapViewTestObject(*objectsMap, "forestPlot", col, 0));
  const auto plot = addMapViewTestObject(*objectsMap, "highGroundPlot", 4, 0);
  const auto cave = addMapViewTestObject(*objectsMap, "cave", 1, 2, {"westBlock", "northBlock", "eastBlock"});
  addMapViewTestObject(*objectsMap, "building", 4, 4);
  MapView& view = build(objectsMap);

  ASSERT_EQ(view.m_objectImageSet.size(), 4u);
  const char* const colours[] = {"MapForestGreen", "MapForestRed", "MapForestBlue"};
  for (int i = 0; i < 3; ++i) {
    const ViewPtr& forest = view.m_objectImageSet[static_cast<std::size_t>(i)].second;
    EXPECT_THAT(forest->get_name(),
                ::testing::AnyOf(std::string(colours[i]) + "1", std::string(colours[i]) + "2"));
    EXPECT_EQ(forest->get_x(), i * 32 + 16);
    EXPECT_EQ(forest->get_y(), 16);
  }
  const ViewPtr plotView = view.m_objectImageSet[3].second;
  EXPECT_EQ(plotView->get_name(), "MapHighGround");
  EXPECT_EQ(plotView->get_x(), 128);
  EXPECT_EQ(plotView->get_y(), 0);
  // Three forests, a high ground and four cave pieces; the building has none.
  EXPECT_EQ(piecesOf(view, "objects").size(), 8u);

  const ViewPtr firstForest = view.m_objectImageSet[0].second;
  map->removeObject(forests[0]);
  EXPECT_TRUE(firstForest->get_disposed());
  EXPECT_EQ(firstForest->get_parent(), nullptr);
  map->removeObject(plot);
  EXPECT_TRUE(plotView->get_disposed());
  map->removeObject(cave);
  EXPECT_EQ(piecesOf(view, "objects").size(), 6u) << "two forests and the cave's four pieces";
  EXPECT_EQ(view.m_objectImageSet.size(), 2u);
}

TEST_F(MapPicture, ForestVariantsFollowTheSeededRandomSource) {
  auto forestMap = [] {
    auto result = buildMapViewTestMap({"GGGGGGGG"});
    for (int col = 0; col < 8; ++col) addMapViewTestObject(*result, "forestPlot", col, 0);
    return result;
  };
  std::vector<std::string> firstNames;
  for (int run = 0; run < 2; ++run) {
    platform::seedRandom(7);
    MapView& view = build(forestMap());
    std::vector<std::string> names;
    for (const auto& entry : view.m_objectImageSet) names.push_back(entry.second->get_name());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"MapForestGreen1", "MapForestGreen2"}));
    if (run == 0)
      firstNames = names;
    else
      EXPECT_EQ(names, firstNames);
    mapView->dispose();
    map->dispose();
  }
}

TEST_F(MapPicture, RebuiltHolyPlacesHaveOneViewEach) {
  auto holyMap = buildMapViewTestMap({"......", "......", "......", "......"});
  const auto first = addMapViewTestObject(*holyMap, "holyPlace", 0, 0);
  const auto second = addMapViewTestObject(*holyMap, "holyPlace", 3, 0);
  MapView& view = build(holyMap);
  EXPECT_EQ(piecesOf(view, "objects"), sorted({{"HolyTile", 32, 32}, {"HolyTile", 128, 32}}));

  // The mission removes every holy place, adds the new ones and asks again.
  map->removeObject(first);
  map->removeObject(second);
  addMapViewTestObject(*map, "holyPlace", 0, 2);
  addMapViewTestObject(*map, "holyPlace", 3, 2);
  view.updateHolyPlaceView(*map, view.image);
  EXPECT_EQ(piecesOf(view, "objects"), sorted({{"HolyTile", 32, 96}, {"HolyTile", 128, 96}}));
  // Asked again without a change, it adds nothing.
  view.updateHolyPlaceView(*map, view.image);
  EXPECT_EQ(piecesOf(view, "objects").size(), 2u);
  EXPECT_EQ(view.m_objectImageSet.size(), 2u);
}

// ---- Bad settings ------------------------------------------------------------------------

TEST_F(MapPicture, MissingArtOfTheSettingNamesTheSettingAndTheElement) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<const char*> rows;
    const char* object;
    const char* error;
  };
  const std::vector<Case> cases = {
      {R"(<red imageId="MapRock"/>)",
       "",
       {"R"},
       nullptr,
       R"(MapViewSettings.xml, setting "default": basisTiles is missing element red)"},
      {R"(<hole1 imageId="MapHole"/>)",
       "<hole1/>",
       {"W"},
       nullptr,
       R"(MapViewSettings.xml, setting "default": hole1 is missing attribute imageId)"},
      {R"(<groundTile imageId="MapGround"/>)",
       "",
       {"."},
       nullptr,
       R"(MapViewSettings.xml, setting "default": setting is missing element groundTile)"},
      {R"(<se imageId="MapPitOutsideSe"/>)",
       "",
       {"W.", ".."},
       nullptr,
       R"(MapViewSettings.xml, setting "default": outside is missing element se)"},
      {R"(<wallTopOpen imageId="MapCaveWallTopOpen"/>)",
       "",
       {"....", "....", "....", "...."},
       "cave",
       R"(MapViewSettings.xml, setting "default": cave is missing element wallTopOpen)"},
      {R"(<highGround imageId="MapHighGround"/>)",
       "",
       {"..", ".."},
       "highGroundPlot",
       R"(MapViewSettings.xml, setting "default": setting is missing element highGround)"},
      // A forest on a tile that has no forest colour, or without a picture
      // for its variant, fails instead of asking for art without a name.
      {R"(<highGround imageId="MapHighGround"/>)",
       R"(<highGround imageId="MapHighGround"/>)",
       {"."},
       "forestPlot",
       R"(MapViewSettings.xml, setting "default": forests has no colour for a forest on "road")"},
      {R"(<forestImage objectImageId="1" imageId="MapForestGreen1"/>
        <forestImage objectImageId="2" imageId="MapForestGreen2"/>)",
       "",
       {"G"},
       "forestPlot",
       R"(MapViewSettings.xml, setting "default": forests/green has no forestImage)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto badMap = [&] {
      switch (c.rows.size()) {
        case 1:
          return buildMapViewTestMap({c.rows[0]});
        case 2:
          return buildMapViewTestMap({c.rows[0], c.rows[1]});
        default:
          return buildMapViewTestMap({c.rows[0], c.rows[1], c.rows[2], c.rows[3]});
      }
    }();
    if (c.object != nullptr) addMapViewTestObject(*badMap, c.object, 0, 0);
    const auto settings = settingsWith(c.from, c.to);
    map = badMap;
    mapView = std::make_unique<MapView>(manager);
    EXPECT_THAT(errorOf([&] { mapView->buildMapView(*settings, *map, mapView->image); }),
                ::testing::StartsWith(c.error));
    mapView->dispose();
    map->dispose();
  }
}

// Pit edges are only required where the map has water.
TEST_F(MapPicture, ASettingWithoutPitEdgesServesAMapWithoutHoles) {
  const auto settings = settingsWith(R"(<se imageId="MapPitOutsideSe"/>)", "");
  MapView& view = build(buildMapViewTestMap({"...", ".G.", "..."}), settings);
  EXPECT_EQ(withoutPrefix(piecesOf(view, "upland"), "MapGrass_").size(), 4u);
}

}  // namespace
}  // namespace mission
