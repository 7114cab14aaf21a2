// The battlefield's effects with punch, measured on the drawn art at play
// size (a screen pixel is two pixels of the art) and at the scale their
// views give them: the shots of the towers are at least 14 pixels long with
// a trail behind them; a beam has a white-hot core at least 4 pixels wide
// and a glow at least 10 wide along its whole length; every hit of a
// tower's shot or of the meteor flashes at least 20 pixels across in at
// least four of its frames (a frame a tick at play speed); the meteor falls
// with a tail of fire and bursts with a white-hot core, a shock ring at
// least 96 pixels across and debris, and leaves a crater on the ground for
// two thirds of a second; the temple's gun, where its beam starts, sits on
// the fire of its brazier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "actorview/TopDownActorViewBuilder.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/Painters.h"
#include "mission/MapTileSide.h"
#include "tools/ArtMeasure.h"
#include "tools/ViewArt.h"

// A namespace of its own: the art tests are compiled in batches.
namespace effect_art_test {
namespace {

namespace fs = std::filesystem;
using actorview::TopDownActorViewBuilder;
using tools::atlasgen::ART_SCALE;
using tools::atlasgen::ArtEntry;
using tools::atlasgen::Canvas;
using tools::atlasgen::Rgba;

// What the effects must show, in screen pixels and frames.
constexpr double SHOT_MIN_LENGTH = 14;
constexpr double BEAM_MIN_CORE = 4;
constexpr double BEAM_MIN_GLOW = 10;
constexpr double FLASH_MIN_ACROSS = 20;
constexpr int FLASH_MIN_FRAMES = 4;
constexpr double SHOCK_RING_MIN_ACROSS = 96;
constexpr int CRATER_MIN_FRAMES = 20;
// A pixel counts as drawn from this alpha on (a soft glow's rim does not),
// as a trail's from the fainter one.
constexpr int FLASH_ALPHA = 96;
constexpr int TRAIL_ALPHA = 24;

// The game's actor definitions.
const pugi::xml_document& actors() {
  static const pugi::xml_document document = [] {
    pugi::xml_document loaded;
    const fs::path file = fs::path(VELTMARK_DEFS_DIR) / "Actors.xml";
    EXPECT_TRUE(loaded.load_file(file.c_str())) << file;
    return loaded;
  }();
  return document;
}

pugi::xml_node actorDef(const std::string& subName) {
  return actors().select_node(("/actorsFile/types/actors/actor[@subName='" + subName + "']").c_str()).node();
}

// The projectiles the player's towers fire, at any tier, and what those
// spawn; then the meteor's.
std::set<std::string> playerShots() {
  std::set<std::string> guns;
  for (const pugi::xpath_node& reference : actors().select_nodes(
           "/actorsFile/types/actors/actor[@name='tower']/actorReferences/childActors/actorReference"))
    guns.insert(reference.node().attribute("subName").as_string());
  std::set<std::string> shots;
  std::vector<std::string> open;
  for (const std::string& gun : guns)
    for (const pugi::xpath_node& reference :
         actorDef(gun).select_nodes("actorReferences/projectiles/actorReference"))
      open.push_back(reference.node().attribute("subName").as_string());
  while (!open.empty()) {
    const std::string shot = open.back();
    open.pop_back();
    if (!shots.insert(shot).second) continue;
    for (const pugi::xpath_node& reference :
         actorDef(shot).select_nodes("actorReferences/spawns/actorReference"))
      if (std::string(reference.node().attribute("name").as_string()).starts_with("projectile"))
        open.push_back(reference.node().attribute("subName").as_string());
  }
  shots.insert("meteor");
  return shots;
}

std::map<std::string, const ArtEntry*> objectEntries(const tools::atlasgen::ArtCatalogue& catalogue) {
  std::map<std::string, const ArtEntry*> entries;
  for (const auto& entry : catalogue.findAtlas("object")->entries) entries[entry.id] = &entry;
  return entries;
}

std::vector<Canvas> framesOf(const ArtEntry& entry) {
  std::vector<Canvas> frames;
  if (entry.kind == tools::atlasgen::ArtKind::Picture) frames.push_back(tools::atlasgen::paintArt(entry, 0));
  for (int frame = 1; entry.kind != tools::atlasgen::ArtKind::Picture && frame <= entry.frames; ++frame)
    frames.push_back(tools::atlasgen::paintArt(entry, frame));
  return frames;
}

double widest(const art_measure::Box& box) { return std::max(box.width(), box.height()); }

bool isBeam(const ArtEntry& entry) {
  return entry.recipe.painter == "shot" && entry.recipe.arg(0, "") == "beam";
}

// The row of a table that serves a projectile, or null.
const TopDownActorViewBuilder::ArtRow* rowFor(std::span<const TopDownActorViewBuilder::ArtRow> table,
                                              const std::string& projectile) {
  for (const auto& row : table)
    for (const char* name : row.subNames)
      if (projectile == name) return &row;
  return nullptr;
}

// The scale the builder gives an effect of that row for the projectile.
double viewScale(const TopDownActorViewBuilder::ArtRow& row, const std::string& projectile) {
  using Kind = TopDownActorViewBuilder::Kind;
  if (row.kind != Kind::scaledEffect && row.kind != Kind::scaledAnimation) return 1;
  const pugi::xml_node splash =
      actorDef(projectile).select_node("parameters/parameter[@parameterName='splashRadius']").node();
  return splash ? splash.attribute("defaultValue").as_double(0) / row.artRadius : 1;
}

// A shot of a tower flies as a picture of its own (a beam is stretched and
// checked below): it is long enough to see, its trail reaching back from a
// solid body.
TEST(EffectArt, TowerShotsAreLongWithATrail) {
  const auto catalogue = view_art::artCatalogue();
  const auto entries = objectEntries(catalogue);
  int shots = 0;
  for (const std::string& projectile : playerShots()) {
    const auto* row = rowFor(TopDownActorViewBuilder::projectileArt(), projectile);
    if (row == nullptr || !row->art->starts_with("PROJ_")) continue;
    SCOPED_TRACE(projectile + " " + *row->art);
    ASSERT_TRUE(entries.contains(*row->art));
    const ArtEntry& entry = *entries.at(*row->art);
    if (isBeam(entry)) continue;
    for (const Canvas& frame : framesOf(entry)) {
      const art_measure::Box drawn = art_measure::opaqueBox(frame, TRAIL_ALPHA);
      const art_measure::Box body = art_measure::opaqueBox(frame, 200);
      EXPECT_GE(drawn.width(), SHOT_MIN_LENGTH) << "short";
      EXPECT_GE(body.left - drawn.left, 4 * ART_SCALE) << "no trail behind its body";
    }
    ++shots;
  }
  EXPECT_GE(shots, 12) << "the arrows, bolts, wisps and orbs of the towers";
}

// Across every column of a beam, from its muzzle to its head and in every
// frame: a white-hot core and a glow about it (the view stretches only its
// length).
TEST(EffectArt, BeamsHaveAWhiteCoreAndAGlowAlongTheirWholeLength) {
  const auto catalogue = view_art::artCatalogue();
  int beams = 0;
  for (const auto& entry : catalogue.findAtlas("object")->entries) {
    if (!isBeam(entry)) continue;
    SCOPED_TRACE(entry.id);
    int frame = 0;
    for (const Canvas& picture : framesOf(entry)) {
      ++frame;
      const art_measure::Box box = art_measure::opaqueBox(picture, 1);
      ASSERT_FALSE(box.empty());
      double thinnestCore = 1e9, thinnestGlow = 1e9;
      for (int x = box.left + 2; x <= box.right - 2; ++x) {
        int core = 0, glow = 0;
        for (int y = 0; y < picture.height(); ++y) {
          const Rgba p = picture.pixel(x, y);
          core += p.a >= 230 && 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b >= 225 ? 1 : 0;
          glow += p.a >= 40 ? 1 : 0;
        }
        thinnestCore = std::min(thinnestCore, core / double(ART_SCALE));
        thinnestGlow = std::min(thinnestGlow, glow / double(ART_SCALE));
      }
      EXPECT_GE(thinnestCore, BEAM_MIN_CORE) << "frame " << frame;
      EXPECT_GE(thinnestGlow, BEAM_MIN_GLOW) << "frame " << frame;
    }
    ++beams;
  }
  EXPECT_GE(beams, 4);
}

// Every hit that a shot of the towers or the meteor shows, at the scale the
// builder gives it for that shot's splash radius: a flash at least 20
// pixels across for four frames or more.
TEST(EffectArt, EveryHitFlashesTwentyPixelsForFourFrames) {
  const auto catalogue = view_art::artCatalogue();
  const auto entries = objectEntries(catalogue);
  int hits = 0;
  for (const std::string& projectile : playerShots()) {
    const auto* row = rowFor(TopDownActorViewBuilder::blastArt(), projectile);
    if (row == nullptr) continue;
    const double scale = viewScale(*row, projectile);
    SCOPED_TRACE(projectile + " " + *row->art + " at scale " + std::to_string(scale));
    ASSERT_TRUE(entries.contains(*row->art));
    int flashing = 0;
    std::string sizes;
    for (const Canvas& frame : framesOf(*entries.at(*row->art))) {
      const double across = widest(art_measure::opaqueBox(frame, FLASH_ALPHA)) * scale;
      flashing += across >= FLASH_MIN_ACROSS ? 1 : 0;
      sizes += " " + std::to_string(static_cast<int>(across));
    }
    EXPECT_GE(flashing, FLASH_MIN_FRAMES) << "frames across:" << sizes;
    ++hits;
  }
  EXPECT_GE(hits, 12);
}

// Pixels of a frame that burn white-hot.
int whiteHot(const Canvas& frame) {
  int white = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const Rgba p = frame.pixel(x, y);
      white += p.a > 200 && p.r > 240 && p.g > 225 && p.b > 170 ? 1 : 0;
    }
  return white;
}

// The meteor: while it falls, a rock with a tail of fire nearing the point
// it strikes (the picture's anchor) frame by frame over a mark on the
// ground that lasts the whole fall; then a burst at that
// point with a white-hot core, a shock ring and debris flung beyond the
// fireball; and a crater its hit leaves on the ground.
TEST(EffectArt, TheMeteorFallsWithATrailAndBurstsWithACoreARingAndDebris) {
  const auto catalogue = view_art::artCatalogue();
  const auto entries = objectEntries(catalogue);
  const ArtEntry& meteor = *entries.at(ids::IMG_ID::GfxMeteor);
  const int fall = static_cast<int>(meteor.recipe.number("fall", 0));
  ASSERT_GT(fall, 0);
  ASSERT_GE(meteor.frames, fall + 8) << "the burst runs eight frames or more";
  EXPECT_GE(entries.at(ids::IMG_ID::GfxMeteorMarker)->frames, fall)
      << "the mark on the ground goes before the hit";
  const std::vector<Canvas> frames = framesOf(meteor);
  const double ax = meteor.anchorX * ART_SCALE, ay = meteor.anchorY * ART_SCALE;
  double lastDistance = 1e9;
  for (int f = 0; f < fall; ++f) {
    SCOPED_TRACE("falling frame " + std::to_string(f + 1));
    const art_measure::Box box = art_measure::opaqueBox(frames[f], FLASH_ALPHA);
    ASSERT_FALSE(box.empty());
    // The rock leads, its tail streams back up and to the right.
    EXPECT_GE(std::hypot(box.width(), box.height()), 30) << "no tail";
    const double distance = std::hypot((box.left + box.right) / 2.0 - ax, (box.top + box.bottom) / 2.0 - ay);
    EXPECT_LT(distance, lastDistance) << "it does not come down";
    lastDistance = distance;
  }
  // The burst, from the frame of the hit on.
  EXPECT_GT(whiteHot(frames[fall]), 60 * ART_SCALE * ART_SCALE) << "no white-hot core";
  double ring = 0;
  for (int f = fall; f < meteor.frames; ++f)
    ring = std::max(ring, art_measure::opaqueBox(frames[f], FLASH_ALPHA).width());
  EXPECT_GE(ring, SHOCK_RING_MIN_ACROSS) << "no shock ring";
  // Debris: dark opaque specks beyond the fire, halfway through the burst.
  const int bursts = static_cast<int>(meteor.recipe.number("burst", meteor.frames - fall));
  const Canvas& mid = frames[fall + bursts / 2];
  art_measure::Box fire{mid.width(), mid.height(), -1, -1};
  for (int y = 0; y < mid.height(); ++y)
    for (int x = 0; x < mid.width(); ++x) {
      const Rgba p = mid.pixel(x, y);
      if (p.a < 200 || p.r < 200 || p.r + p.g + p.b < 350) continue;
      fire.left = std::min(fire.left, x), fire.right = std::max(fire.right, x);
      fire.top = std::min(fire.top, y), fire.bottom = std::max(fire.bottom, y);
    }
  int debris = 0;
  for (int y = 0; y < mid.height(); ++y)
    for (int x = 0; x < mid.width(); ++x) {
      const Rgba p = mid.pixel(x, y);
      const bool outside = x < fire.left || x > fire.right || y < fire.top || y > fire.bottom;
      debris += outside && p.a > 200 && p.r + p.g + p.b < 200 ? 1 : 0;
    }
  EXPECT_GT(debris, 8 * ART_SCALE * ART_SCALE) << "no debris";
  // The crater its hit leaves on the ground, at the meteor's scale.
  const auto* crater = rowFor(TopDownActorViewBuilder::groundBlastArt(), "meteor");
  ASSERT_NE(crater, nullptr);
  const double scale = viewScale(*crater, "meteor");
  int lying = 0;
  for (const Canvas& frame : framesOf(*entries.at(*crater->art)))
    lying += widest(art_measure::opaqueBox(frame, FLASH_ALPHA)) * scale >= 40 ? 1 : 0;
  EXPECT_GE(lying, CRATER_MIN_FRAMES) << "the crater is gone at once";
}

}  // namespace
}  // namespace effect_art_test
