#include "atlasgen/Painters.h"

#include <cmath>

#include "atlasgen/DrawKit.h"

namespace tools::atlasgen {

namespace {

PainterTable makeTable() {
  PainterTable table;
  table.emplace("placeholder", paintPlaceholder);
  addInterfacePainters(table);
  addTitlePainters(table);
  addGroundPainters(table);
  addCampaignMapPainters(table);
  addTowerPainters(table);
  addBuildingPainters(table);
  addHeroPainters(table);
  addItemPainters(table);
  addEffectPainters(table);
  addActorIconPainters(table);
  addPreviewPainters(table);
  addPictogramPainters(table);
  addMeritPainters(table);
  addRenderPainters(table);
  return table;
}

SceneTable makeScenes() {
  SceneTable table;
  addTitleScenes(table);
  addInterfaceScenes(table);
  addEffectScenes(table);
  addPreviewScenes(table);
  return table;
}

// A block with a pointed roof, the stand-in of towers and buildings: the
// block's sides `inset` of the width in, its top at `top` of the height, the
// roof's eaves `eaves` of the width in.
void roofedBlock(cairo_t* cr, double w, double h, double inset, double top, double eaves, kit::Colour base,
                 kit::Colour dark) {
  // The height stops one unit short of the bottom edge. With w and h of 100, inset 0.2 and top
  // 0.3, the block spans 20 to 80 across and 30 to 99 down.
  cairo_rectangle(cr, w * inset, h * top, w * (1 - 2 * inset), h * (1 - top) - 1);
  kit::fillAndOutline(cr, base, dark, 1);
  // The eaves sit 0.02 of the height below the block's top, so the roof, drawn second, covers that
  // edge.
  cairo_move_to(cr, w * eaves, h * (top + 0.02));
  cairo_line_to(cr, w / 2, 1);
  cairo_line_to(cr, w * (1 - eaves), h * (top + 0.02));
  cairo_close_path(cr);
  kit::fillAndOutline(cr, dark, dark, 1);
}

}  // namespace

const ScenePainter* findScenePainter(std::string_view name) {
  // The table lives until the program ends and is const, so the returned pointer stays valid and
  // may be kept.
  static const SceneTable table = makeScenes();
  const auto found = table.find(name);
  return found == table.end() ? nullptr : &found->second;
}

const Painter* findPainter(std::string_view name) {
  static const PainterTable table = makeTable();
  const auto found = table.find(name);
  return found == table.end() ? nullptr : &found->second;
}

void paintPlaceholder(cairo_t* cr, const PaintJob& job) {
  using namespace kit;
  const double w = job.width, h = job.height;
  const Colour base = rgb(job.entry.colour);
  const Colour dark = darker(base, 0.55), light = lighter(base, 0.35);
  switch (job.entry.category) {
    case ArtCategory::Unit:
      // In a 100 by 100 picture this circle spans 32 to 96 down and the next one 7 to 41, so the
      // upper one must come second to lie on top.
      cairo_arc(cr, w / 2, h * 0.64, std::min(w, h) * 0.32, 0, 2 * M_PI);
      fillAndOutline(cr, base, dark, 1);
      cairo_arc(cr, w / 2, h * 0.24, std::min(w, h) * 0.17, 0, 2 * M_PI);
      fillAndOutline(cr, light, dark, 1);
      break;
    case ArtCategory::Tower:
      roofedBlock(cr, w, h, 0.2, 0.3, 0.08, base, dark);
      break;
    case ArtCategory::Building:
      roofedBlock(cr, w, h, 0.1, 0.45, 0.04, base, dark);
      break;
    case ArtCategory::Item:
      cairo_move_to(cr, w / 2, 1);
      cairo_line_to(cr, w - 1, h / 2);
      cairo_line_to(cr, w / 2, h - 1);
      cairo_line_to(cr, 1, h / 2);
      cairo_close_path(cr);
      fillAndOutline(cr, base, dark, 1);
      break;
    case ArtCategory::Effect: {
      const double r = std::min(w, h) / 2 - 1;
      // A star that turns through one period over the frames, so that a
      // looping effect spins smoothly.
      const double turn = job.frame > 0 ? (job.frame - 1) * (M_PI / 4) / job.entry.frames : 0;
      // Even steps are tips and odd ones notches, giving eight points, the first straight up when
      // turn is 0. Tips are M_PI / 4 apart, so with 8 frames the last stands at 7/8 of that and
      // the next would match frame 1.
      for (int i = 0; i < 16; ++i) {
        const double radius = i % 2 == 0 ? r : r * 0.45;
        const double angle = turn + i * M_PI / 8 - M_PI / 2;
        cairo_line_to(cr, w / 2 + radius * std::cos(angle), h / 2 + radius * std::sin(angle));
      }
      cairo_close_path(cr);
      setColour(cr, base);
      cairo_fill(cr);
      cairo_arc(cr, w / 2, h / 2, r * 0.3, 0, 2 * M_PI);
      setColour(cr, light);
      cairo_fill(cr);
      break;
    }
    case ArtCategory::Interface:
      cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
      fillAndOutline(cr, base, dark, 1);
      break;
    case ArtCategory::Frame:
      // A frame stays see-through: what it is drawn over shows.
      cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
      setColour(cr, base);
      // The stroke straddles its path, so the 1.5 inset holds widths up to 3, reached at a shorter
      // side of 72.
      cairo_set_line_width(cr, std::max(1.0, std::min(w, h) / 24));
      cairo_stroke(cr);
      break;
  }
}

}  // namespace tools::atlasgen
