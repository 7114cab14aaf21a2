/*
 * Turns a raw experience total into a rank and the progress within it, by lookups in one ascending
 * threshold table. With 1000 experience, 300 and 700 are reached, so the rank is 3, with 300
 * gained of a 600 span.
 */
#include "progress/XPConverter.h"

#include <algorithm>

namespace progress {

std::int32_t XPConverter::getMaxRank() { return static_cast<std::int32_t>(RANK_TABLE.size()); }

std::int32_t XPConverter::getRankByXp(std::int32_t xp) {
  std::int32_t count = 0;
  for (const std::int32_t threshold : RANK_TABLE) {
    // Stopping at the first larger threshold relies on the table being sorted ascending.
    if (threshold > xp) break;
    ++count;
  }
  return count + 1;
}

std::int32_t XPConverter::getXpByRank(std::int32_t rank) {
  if (rank < 2 || rank - 2 >= static_cast<std::int32_t>(RANK_TABLE.size())) return 0;
  return RANK_TABLE[static_cast<std::size_t>(rank - 2)];
}

std::int32_t XPConverter::validateXp(std::int32_t xp) { return std::min(xp, getXpByRank(getMaxRank())); }

std::int32_t XPConverter::getCurXP(std::int32_t xp) {
  const std::int32_t rank = getRankByXp(xp);
  if (rank >= getMaxRank()) return 0;
  return xp - getXpByRank(rank);
}

std::int32_t XPConverter::getNextXP(std::int32_t xp) {
  const std::int32_t rank = getRankByXp(xp);
  if (rank >= getMaxRank()) return 0;
  return getXpByRank(rank + 1) - getXpByRank(rank);
}

}  // namespace progress
