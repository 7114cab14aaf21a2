#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actorview/PhaseView.h"
#include "actorview/ViewTypes.h"

namespace actorview {

// Knows which art belongs to which kind of enemy, and builds it: the
// direction sets a unit shows while walking, flying and dying, the sets
// played while its guns shoot or while it transforms, the set of an entrance,
// the one-shot effects of take-off, landing and transformation, and the
// ground shadow. Every lookup compares the sub-name exactly, case included,
// and answers null for a name it does not know.
//
// A set comes in one of three shapes: a single animation for every heading;
// one animation, mirrored while the unit heads left (two-sided); or four
// animations drawn facing south-east, north-west, south and north, two of
// them mirrored, over twelve sectors of 30 degrees (four-image).
//
// The builder keeps nothing: whatever it returns is new and the caller's.
class UnitViewBuilder {
 public:
  // The shape of a set in the tables.
  enum class Shape { SINGLE, TWO_SIDED, FOUR_IMAGE };

  // One animation, whatever the heading.
  std::shared_ptr<PhaseView> createSinglePhaseView(const ViewManagerPtr& viewManager,
                                                   const std::string& artId, bool selfDestroy = false) const;
  // Mirrored for headings in [pi/2, 3pi/2) (the left half, straight down
  // included), as drawn for the right half; mirrored until a heading is given.
  std::shared_ptr<PhaseView> create2SidedPhaseView(const ViewManagerPtr& viewManager,
                                                   const std::string& artId, bool selfDestroy = false) const;
  // Twelve sectors over four animations made in the order SE, NW, S, N:
  // SE serves 330 to 60 degrees, S 60 to 120, SE mirrored 120 to 210, NW 210
  // to 240, N 240 to 300, NW mirrored 300 to 330.
  std::shared_ptr<PhaseView> create4ImagePhaseView(const ViewManagerPtr& viewManager, const std::string& se,
                                                   const std::string& nw, const std::string& s,
                                                   const std::string& n, bool selfDestroy = false) const;

  // By unit sub-name.
  std::shared_ptr<PhaseView> createStartView(const ViewManagerPtr& viewManager,
                                             const std::string& subName) const;
  std::shared_ptr<PhaseView> createWalkingView(const ViewManagerPtr& viewManager,
                                               const std::string& subName) const;
  // Its animations dispose themselves after one pass.
  std::shared_ptr<PhaseView> createWalkingDeathView(const ViewManagerPtr& viewManager,
                                                    const std::string& subName) const;
  std::shared_ptr<PhaseView> createFlyingView(const ViewManagerPtr& viewManager,
                                              const std::string& subName) const;
  std::shared_ptr<PhaseView> createFlyingDeathView(const ViewManagerPtr& viewManager,
                                                   const std::string& subName) const;
  // By gun sub-name: a set played once when the gun shoots; a set shown
  // while a continuous gun fires.
  std::shared_ptr<PhaseView> createGunAbilityView(const ViewManagerPtr& viewManager,
                                                  const std::string& gunSubName) const;
  std::shared_ptr<PhaseView> createContinuousGunAbilityView(const ViewManagerPtr& viewManager,
                                                            const std::string& gunSubName) const;
  // By the sub-name after the transformation.
  std::shared_ptr<PhaseView> createTransformView(const ViewManagerPtr& viewManager,
                                                 const std::string& subName) const;

  // One-shot effects, disposing themselves after one pass.
  ViewPtr createTransformSingleGfx(const ViewManagerPtr& viewManager, const std::string& subName) const;
  ViewPtr createFlyinUpSingleGfx(const ViewManagerPtr& viewManager, const std::string& subName) const;
  ViewPtr createLandingSingleGfx(const ViewManagerPtr& viewManager, const std::string& subName) const;
  // A bitmap for every name but the two the flagship sails under.
  ViewPtr createShadow(const ViewManagerPtr& viewManager, const std::string& subName) const;

  // Every unit and gun sub-name some lookup knows, each once (for the art
  // checks, which ask every lookup for each).
  static std::vector<std::string> knownSubNames();
};

}  // namespace actorview
