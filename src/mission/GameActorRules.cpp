/*
 * Fills one constant rule record on the first call and returns a reference to that same object
 * each time, so callers may keep it.
 */
#include "mission/GameActorRules.h"

#include "ids/ACTOR_SUBTYPE_ID.h"

namespace mission {

const veltmark::tdengine::ActorRules& gameActorRules() {
  static const veltmark::tdengine::ActorRules rules{
      .gunLocks = {"lockGun", "dwarfSmoke"},
      .gunStopFlag = "charmed",
      .cover = "smokeScreen",
      .flight = "fear",
      .groupDropTrigger = "dropEggs",
      .dropGroup = "eggs",
      .guardedDrop = ids::ACTOR_SUBTYPE_ID::Skull,
  };
  return rules;
}

}  // namespace mission
