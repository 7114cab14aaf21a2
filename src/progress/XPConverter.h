#pragma once

#include <array>
#include <cstdint>

namespace progress {

// The player's rank (1 to 51) follows from his experience through one fixed
// table of thresholds. Static members only.
class XPConverter {
 public:
  // Entry i is the experience at which rank i + 2 begins. Each step between
  // neighbours grows by 100 more than the step before grew; the last entry
  // lies above the experience cap and is never reached.
  static constexpr std::array<std::int32_t, 51> RANK_TABLE = {
      300,     700,     1300,    2200,    3500,    5300,    7700,    10800,   14700,   19500,   25300,
      32200,   40300,   49700,   60500,   72800,   86700,   102300,  119700,  139000,  160300,  183700,
      209300,  237200,  267500,  300300,  335700,  373800,  414700,  458500,  505300,  555200,  608300,
      664700,  724500,  787800,  854700,  925300,  999700,  1078000, 1160300, 1246700, 1337300, 1432200,
      1531500, 1635300, 1743700, 1856800, 1974700, 2097500, 2225300};

  XPConverter() = delete;

  static std::int32_t getMaxRank();
  // The count of thresholds at or below xp, plus one.
  static std::int32_t getRankByXp(std::int32_t xp);
  // The threshold of the rank; 0 for rank 1 and for ranks outside the table.
  static std::int32_t getXpByRank(std::int32_t rank);
  // xp capped at the threshold of the top rank; lower values pass unchanged.
  static std::int32_t validateXp(std::int32_t xp);
  // Experience gained within the current rank; 0 at the top rank.
  static std::int32_t getCurXP(std::int32_t xp);
  // Experience span of the current rank; 0 at the top rank.
  static std::int32_t getNextXP(std::int32_t xp);
};

}  // namespace progress
