#pragma once

#include "veltmark/tdengine/ActorRules.h"

namespace mission {

// The game's mechanics that the world's rules act on, by the names of the
// actor file: the smoke and the lock that stop a gun, the charm that stills
// it, the smoke screen that hides a hero, the fear that turns a hero back, the eggs a hero lays and the skull
// only some heroes drop. Built once; immutable.
const veltmark::tdengine::ActorRules& gameActorRules();

}  // namespace mission
