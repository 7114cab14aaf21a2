/*
 * Supplies two lists of metric names as macros that apply a caller's macro X to each name in turn,
 * so one list can yield several kinds of code. Badges.h expands them into string constants whose
 * value is the name itself, and Badges.cpp expands them into METRICS_IDS, adding the ratings
 * between the two. Because the spelling is both a C++ identifier and the key in the saved map, a
 * renamed entry no longer finds its stored value. Values are looked up by name, not by position,
 * but loading offers them to the metrics in this order.
 */
#pragma once

// The metric ids of the badges, in their saving order, around the 48
// mission ratings (the day ratings 1 to 24, then the night ones), which are
// named by a prefix and the level number:
//   VELTMARK_BADGE_METRICS_BEFORE_RATINGS, the ratings,
//   VELTMARK_BADGE_METRICS_AFTER_RATINGS.
#define VELTMARK_BADGE_METRICS_BEFORE_RATINGS(X) \
  X(METRIC_BOSS_1_KILLS)                         \
  X(METRIC_BOSS_2_KILLS)                         \
  X(METRIC_BOSS_3_KILLS)                         \
  X(METRIC_BOSS_4_KILLS)                         \
  X(METRIC_BOSS_5_KILLS)                         \
  X(METRIC_BOSS_6_KILLS)                         \
  X(METRIC_BOSS_7_KILLS)                         \
  X(METRIC_BOSS_8_1_KILLS)                       \
  X(METRIC_BOSS_8_2_KILLS)                       \
  X(METRIC_BOSS_8_3_KILLS)                       \
  X(METRIC_CHAPTER_1_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_2_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_3_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_4_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_5_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_6_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_7_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_8_DAY_COMPLETE)               \
  X(METRIC_CHAPTER_1_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_2_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_3_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_4_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_5_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_6_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_7_NIGHT_COMPLETE)             \
  X(METRIC_CHAPTER_8_NIGHT_COMPLETE)             \
  X(METRIC_COMMON_ENEMIES_KILLS)                 \
  X(METRIC_CHAMPIONS_KILLS)                      \
  X(METRIC_BOSSES_KILLS)                         \
  X(METRIC_ENEMIES_WITH_GEM_KILLS)               \
  X(METRIC_FLYING_ENEMIES_KILLS)                 \
  X(METRIC_ARMORED_KNIGHTS_KILLS)                \
  X(METRIC_NINJA_INVISIBLE_KILL)                 \
  X(METRIC_MINES_CREATED)                        \
  X(METRIC_BRILLIANT_RATINGS_DAY)                \
  X(METRIC_BRILLIANT_RATINGS_NIGHT)              \
  X(METRIC_BRILLIANT_RATINGS_ALL)

// Continues METRICS_IDS after the ratings: the 37 names above take positions 0 to 36, the ratings
// 37 to 84 and these 31 names 85 to 115. Every line but the last needs its backslash, and a //
// comment cannot stand among the entries, since the joined lines would pull the rest of the list
// into it. Names must be unique across both lists, because each becomes a constant of the same
// class. The N0 entries are spelled with the digit zero, and code using the constants must match
// that.
#define VELTMARK_BADGE_METRICS_AFTER_RATINGS(X) \
  X(METRIC_PLAYER_RANK)                         \
  X(METRIC_SKILL_RANK)                          \
  X(METRIC_ORCS_SKILL_POINTS)                   \
  X(METRIC_UNDEAD_SKILL_POINTS)                 \
  X(METRIC_DEMONS_SKILL_POINTS)                 \
  X(METRIC_TOWER_RANK)                          \
  X(METRIC_METEOR_SIMULTANEOUS_KILLS)           \
  X(METRIC_ENEMIES_FRIGHTEN)                    \
  X(METRIC_FORESTS_CUT)                         \
  X(METRIC_BUILDINGS_CAPTURED)                  \
  X(METRIC_ENEMIES_AFFECTED_STASIS)             \
  X(METRIC_ENEMIES_AFFECTED_THUNDER)            \
  X(METRIC_ENEMIES_AFFECTED_POLYMORPH)          \
  X(METRIC_MANA_POTIONS_PICKED_UP)              \
  X(METRIC_GOLD_PICKED_UP)                      \
  X(METRIC_LEVEL_STAR_COUNTER)                  \
  X(METRIC_ONE_TOWER_WIN)                       \
  X(METRIC_NO_SPELL_WIN)                        \
  X(METRIC_GOLD_COIN_PICKED_UP)                 \
  X(METRIC_NO_CAPTURE_WIN3_LEVEL_10)            \
  X(METRIC_NO_CAPTURE_WIN3_LEVEL_11)            \
  X(METRIC_NO_CAPTURE_WIN3_LEVEL_12)            \
  X(METRIC_DISPEL_CHARM)                        \
  X(METRIC_N0_DESECRATE_LEVEL_16)               \
  X(METRIC_N0_DESECRATE_LEVEL_17)               \
  X(METRIC_N0_DESECRATE_LEVEL_18)               \
  X(METRIC_KILLED_DIVERS)                       \
  X(METRIC_LEVEL_19_CHEST_COUNT)                \
  X(METRIC_LEVEL_20_CHEST_COUNT)                \
  X(METRIC_LEVEL_21_CHEST_COUNT)                \
  X(METRIC_STAR_AT_LEVEL_19_20)
