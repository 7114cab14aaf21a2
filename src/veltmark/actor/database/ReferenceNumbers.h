#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace veltmark::actor::database {

class ActorReference;

// The free attributes of an actor reference that hold numbers, by their names
// in the files. Each is read whole with its file (ActorReference::parseXml),
// so that "abc" or "0.5x" is refused there, naming the attribute, and never
// taken for a number where it is used, long after; every other attribute is
// a word (a drop group, a target).
class ReferenceNumbers {
 public:
  using Attributes = std::map<std::string, std::string>;

  static constexpr const char* X = "x";
  static constexpr const char* Y = "y";
  static constexpr const char* Z = "z";
  static constexpr const char* ANGLE = "angle";
  static constexpr const char* DROP_CHANCE = "dropChance";
  static constexpr const char* DROP_RADIUS = "dropRadius";
  static constexpr const char* ADD_ITEMS = "addItems";
  static constexpr const char* ADD_ITEMS_CHANCE = "addItemsChance";
  static constexpr const char* DISTANCE = "distance";
  static constexpr const char* SUSPEND_TIME = "suspendTime";
  static constexpr const char* TARGET_X = "targetX";
  static constexpr const char* TARGET_Y = "targetY";
  static constexpr const char* TARGET_Z = "targetZ";
  static constexpr const char* RANDOM_TARGET_RADIUS = "randomTargetRadius";
  static constexpr const char* ORIGINAL_TARGET_IS_ILLEGAL = "originalTargetIsIllegal";
  static constexpr const char* DISABLE_ACT = "disableAct";

  static bool holds(std::string_view attributeName);
  // A number attribute's value: nothing when it is absent, NaN for a text
  // that code set and that is no number (the files' own were refused when
  // they were read). Asking for a word attribute is a fault of the caller
  // (std::logic_error): the files' check would not have covered it.
  static std::optional<double> read(const Attributes& attributes, const char* attributeName);
  static std::optional<double> read(const ActorReference& reference, const char* attributeName);

  ReferenceNumbers() = delete;
};

}  // namespace veltmark::actor::database
