#pragma once

#include <string>
#include <vector>

namespace veltmark::tdengine {

// The game's names that some of the world's rules act on: properties,
// a parameter and drop references the engine cannot know, since they are
// the game's mechanics. The game installs them on its world
// (TowerDefenseWorld::set_actorRules); an empty name switches its rule off,
// so a bare world runs none of these rules.
struct ActorRules {
  // Timed properties that lock a gun (its target released, suspended) for as
  // long as one of them lasts on it.
  std::vector<std::string> gunLocks;
  // A gun parameter that stops the firing cycles at 1; the gun still turns.
  std::string gunStopFlag;
  // A property that hides the actor holding it from the search of guns and
  // projectiles.
  std::string cover;
  // A property that sends a unit back along its layer's reverse path while
  // it lasts.
  std::string flight;
  // A property whose every trigger drops the unit's drop group `dropGroup`.
  std::string groupDropTrigger;
  std::string dropGroup;
  // The sub-name of the drop references an actor whose "canSkullDrop" is 0
  // skips; every actor with such a reference must have the parameter.
  std::string guardedDrop;
};

}  // namespace veltmark::tdengine
