#pragma once
// Probes for a tutorial panel on a headless capture: the spots of its picture
// that no text covers, and whether the capture shows the picture's own
// colours there. A panel's picture may carry a pointer out of any side, so
// the probe looks at each corner of the picture and the same corner clear of
// a pointer below, and keeps the spot that shows the picture best.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "tutorial/steps/TutorialView.h"

namespace tutorial::test::panel {

using platform::display::BitmapData;
using platform::display::Point;

// A game point to a stage point (a window larger than the layout centres the
// game's root on the stage).
using ToStage = std::function<Point(const Point&)>;

inline std::string backOf(const TutorialView& view) { return view.tutorialData->value("back", ""); }

// The capture's pixel of a stage point: a window larger than the design
// area shows the stage scaled up.
inline Point toPixels(const Point& onStage) {
  const platform::display::Stage* stage = platform::display::Stage::current();
  const double scale = stage != nullptr ? stage->scale() : 1.0;
  return {onStage.x * scale, onStage.y * scale};
}

// The capture's pixels of the picture's lower corners, and of the same
// corners higher up, past a pointer at the lower side; inward of the
// picture's sides by more than a side's pointer reaches, so that a spot
// beside the pointer does not read the ground as a dark panel.
inline std::vector<Point> spots(const TutorialView& view, const ToStage& toStage) {
  const auto art = view.imageTutorView->getChildAt(0);
  const auto bounds = art->getBounds(view.imageTutorView.get());
  std::vector<Point> found;
  for (double up : {8.0, 36.0})
    for (double along : {30.0, bounds.width - 30})
      found.push_back(toPixels(
          toStage(view.imageTutorView->localToGlobal({bounds.x + along, bounds.y + bounds.height - up}))));
  return found;
}

// The share of the small square around the spot that shows the picture's colours.
inline double shareAt(const BitmapData& frame, const Point& spot, const std::string& back) {
  static std::map<std::string, hud::test::capture::ArtPalette> palettes;
  auto found = palettes.find(back);
  if (found == palettes.end())
    found = palettes.emplace(back, hud::test::capture::artPaletteOf("interface_2", back)).first;
  return hud::test::capture::shareOfArt(frame, hud::test::capture::boxAround(spot, 2), found->second);
}

inline int brightness(std::uint32_t argb) {
  return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}

// Where the capture shows the panel's picture: of the spots in the picture's
// colours, the lightest (the paper, not the frame or the pointer), with the
// colour it shows there.
struct Sight {
  Point spot;
  double share = 0;
  std::uint32_t colour = 0;
  std::string back;
};
inline Sight sight(const BitmapData& frame, const TutorialView& view, const ToStage& toStage) {
  Sight best;
  best.back = backOf(view);
  for (const Point& spot : spots(view, toStage)) {
    const double share = shareAt(frame, spot, best.back);
    const std::uint32_t colour = frame.getPixel32(static_cast<int>(spot.x), static_cast<int>(spot.y));
    const bool shown = share > 0.5, bestShown = best.share > 0.5;
    if ((shown && !bestShown) ||
        (shown == bestShown && (shown ? brightness(colour) > brightness(best.colour) : share > best.share)))
      best = {spot, share, colour, best.back};
  }
  return best;
}

// Whether the capture still shows the panel where it was seen: the spot in
// the picture's colours and close to the colour it showed then (a panel
// sways a few pixels, its paper stays the same colour).
inline bool stillShows(const BitmapData& frame, const Sight& seen) {
  const std::uint32_t now = frame.getPixel32(static_cast<int>(seen.spot.x), static_cast<int>(seen.spot.y));
  return shareAt(frame, seen.spot, seen.back) > 0.5 && hud::test::capture::nearRgb(now, seen.colour, 24);
}

}  // namespace tutorial::test::panel
