#pragma once

#include <array>
#include <string>

#include "ids/IdEntry.h"

// The kinds of actor; the world registers the class it builds for each.
// clang-format off
#define VELTMARK_ACTOR_TYPE_ID_LIST(X) \
  X(Unit, "unit") \
  X(Building, "building") \
  X(Tower, "tower") \
  X(Gun, "gun") \
  X(Projectile, "projectile") \
  X(Item, "item") \
  X(Obstacle, "obstacle")
// clang-format on

namespace ids {

class ACTOR_TYPE_ID {
 public:
  ACTOR_TYPE_ID() = delete;

#define VELTMARK_DECLARE_ID(name, value) static inline const std::string name{value};
  VELTMARK_ACTOR_TYPE_ID_LIST(VELTMARK_DECLARE_ID)
#undef VELTMARK_DECLARE_ID

  // Every constant as (name, value), in declaration order.
  static constexpr auto ALL = std::to_array<IdEntry>({VELTMARK_ACTOR_TYPE_ID_LIST(VELTMARK_ID_ENTRY)});
};

}  // namespace ids
