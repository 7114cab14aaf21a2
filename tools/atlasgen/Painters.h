#pragma once

// The painters: functions that draw one frame of a catalogue entry. A
// recipe names its painter ("panel:wood"); the registry maps the name to the
// function. Painter families live in their own files and add themselves to
// the registry in registerPainters() (Painters.cpp).

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <utility>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/Canvas.h"

namespace tools::atlasgen {

// Art is drawn at twice its design size, the scale of the game's art.
constexpr int ART_SCALE = 2;

// A tower's picture stands its foot this many design units above the bottom
// edge of its frame (room for its plinth and shadow), in the frame's anchor
// column. Its largest tier reaches TOWER_STAGE_HEIGHT - TOWER_FOOT_ROOM units
// above the foot and TOWER_STAGE_WIDTH / 2 to either side: pictures that show
// a tower off the map (icons, pages) draw it in a stage of that size.
constexpr double TOWER_FOOT_ROOM = 10;
constexpr int TOWER_STAGE_WIDTH = 96;
constexpr int TOWER_STAGE_HEIGHT = 124;

// One frame to paint. The context draws on a transparent surface of the
// entry's pixel size, scaled so that one user unit is one design unit:
// the picture spans (0, 0) to (width, height).
struct PaintJob {
  const ArtEntry& entry;
  const Recipe& recipe;
  int frame = 0;  // 0 the still picture; 1 to frames the frames of an animation
  double width = 0;
  double height = 0;

  // How far the animation has run, 0 at its first frame to 1 at its last
  // (0 for a still picture).
  double progress() const {
    return entry.frames > 1 && frame > 0 ? (frame - 1) / double(entry.frames - 1) : 0;
  }
};

using Painter = std::function<void(cairo_t*, const PaintJob&)>;
using PainterTable = std::map<std::string, Painter, std::less<>>;

// The painter of that name, or nullptr.
const Painter* findPainter(std::string_view name);

// A scene: the frames of a long animation made of a few pictures, each
// frame a list of pictures placed by an affine matrix (the atlas's parts
// animation). Positions are in pixels from the entry's anchor; a picture's
// own anchor is in its pixels.
struct SceneLayer {
  Canvas picture;
  double anchorX = 0;
  double anchorY = 0;
};
struct ScenePart {
  int layer = 0;
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
struct Scene {
  std::vector<SceneLayer> layers;
  std::vector<std::vector<ScenePart>> frames;  // one list per frame, drawn first to last
};
using ScenePainter = std::function<Scene(const ArtEntry&)>;
using SceneTable = std::map<std::string, ScenePainter, std::less<>>;

// The scene painter of that name (for entries of the shared kind), or nullptr.
const ScenePainter* findScenePainter(std::string_view name);
void addTitleScenes(SceneTable& table);
void addInterfaceScenes(SceneTable& table);
void addEffectScenes(SceneTable& table);
void addPreviewScenes(SceneTable& table);

// What an entry without a recipe shows until its art is drawn: a plain
// shape of its category in its colour, no text.
void paintPlaceholder(cairo_t* cr, const PaintJob& job);

// The families, each adding its painters to the table.
void addInterfacePainters(PainterTable& table);
void addTitlePainters(PainterTable& table);
void addGroundPainters(PainterTable& table);
void addCampaignMapPainters(PainterTable& table);
void addTowerPainters(PainterTable& table);
void addBuildingPainters(PainterTable& table);
void addHeroPainters(PainterTable& table);
void addItemPainters(PainterTable& table);
void addEffectPainters(PainterTable& table);
void addActorIconPainters(PainterTable& table);
void addPreviewPainters(PainterTable& table);
void addPictogramPainters(PainterTable& table);
void addMeritPainters(PainterTable& table);
void addRenderPainters(PainterTable& table);

// The design size of one of a render's `frames` frames (data/renders/<id>.png).
std::pair<int, int> renderedFrameSize(const std::string& id, int frames);

}  // namespace tools::atlasgen
