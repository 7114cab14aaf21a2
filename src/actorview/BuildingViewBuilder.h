#pragma once

#include <span>
#include <string>

#include "actorview/ViewTypes.h"

namespace actorview {

// The building vocabulary of the views: the picture of every building level,
// the effect a seize step plays, and the capture icon the building's pop-up
// window shows. Every table is keyed by the exact sub-name.
class BuildingViewBuilder {
 public:
  // One kind: its level 1 art and the art of levels 2 to n in order (the
  // sub-name of level k is the kind followed by k).
  struct BuildingArt {
    const char* kind;
    const std::string* first;
    std::span<const std::string* const> higher;
  };

  static std::span<const BuildingArt> buildingArt();

  // The building picture (an animation that does not destroy itself), or
  // null for a sub-name without art.
  ViewPtr createView(veltmark::graphic::IVltViewManager& viewManager, const std::string& subName) const;
  // The self-destroying seize effect of a kind, or null.
  ViewPtr createSeizeSingleGfx(veltmark::graphic::IVltViewManager& viewManager,
                               const std::string& subName) const;
  // The frame of the pop-up window's building icon; 1 for unknown names.
  static int getCaptureIconNum(const std::string& subName);
  // Observation point for the art checks, which hold every building's art id.
  // The art id of a sub-name; empty when it has none.
  static std::string getViewId(const std::string& subName);
  // The seize effect's art id of a kind; empty when it has none.
  static std::string getSeizeGfxId(const std::string& subName);
};

}  // namespace actorview
