#pragma once

// The 30 skills of the three race trees, one row each:
//   X(identifier, bonus slot, tree, line, index in the tree,
//     level 1 .. level 5 values, effectVal)
// Trees: 0 orcs, 1 undead, 2 demons. Lines 1 to 6 open at the points of
// Skill::LINE_1_UNLOCK .. LINE_6_UNLOCK. The identifier names the static
// getter (get_ + identifier) and the skill's texts (identifier, + "_HINT",
// + "_HINT_NEXT").
#define VELTMARK_SKILL_TABLE(X)                                       \
  X(ORC_STANDARD_DESIGN, 0, 0, 1, 0, 2, 4, 6, 8, 10, 0)               \
  X(ORC_DIE_AND_DELIVER, 1, 0, 2, 1, 20, 40, 60, 80, 100, 2)          \
  X(ORC_HEIGHT_ADVANTAGE, 2, 0, 2, 2, 10, 20, 30, 40, 50, 0)          \
  X(ORC_TIMBER_YARD, 3, 0, 3, 3, 10, 20, 30, 40, 50, 0)               \
  X(ORC_CUT_OUT_MASTERY, 4, 0, 3, 4, 8, 16, 24, 32, 40, 0)            \
  X(ORC_HEADHUNTING, 5, 0, 4, 5, 4, 8, 12, 16, 20, 0)                 \
  X(ORC_HOME_FRONT, 6, 0, 4, 6, 7, 6, 5, 4, 3, 1)                     \
  X(ORC_BARGAINING, 7, 0, 5, 7, 5, 10, 15, 20, 25, 0)                 \
  X(ORC_PUTREFACTION, 8, 0, 5, 8, 10, 20, 30, 40, 50, 0)              \
  X(ORC_THE_WARCHIEF, 9, 0, 6, 9, 3, 6, 9, 12, 15, 0)                 \
  X(UNDEAD_ANCESTRAL_WISDOM, 10, 1, 1, 0, 40, 80, 120, 160, 200, 0)   \
  X(UNDEAD_MANA_VAULT, 11, 1, 2, 2, 60, 120, 180, 240, 300, 0)        \
  X(UNDEAD_SOUL_DISTILLATION, 12, 1, 2, 1, 10, 20, 30, 40, 50, 0)     \
  X(UNDEAD_LIFE_DRAIN, 13, 1, 3, 3, 1, 2, 3, 4, 5, 0)                 \
  X(UNDEAD_TERROR_MASTERY, 14, 1, 3, 4, 6, 13, 19, 26, 33, 0)         \
  X(UNDEAD_BURY_ALIVE, 15, 1, 4, 5, 15, 20, 25, 30, 35, 0)            \
  X(UNDEAD_HAUNTED_CAVE, 16, 1, 4, 6, 1, 2, 3, 4, 5, 0)               \
  X(UNDEAD_UNDEAD_ARCHITECT, 17, 1, 5, 7, 5, 10, 15, 20, 25, 0)       \
  X(UNDEAD_GALVANISE_INTO_DEATH, 18, 1, 5, 8, 10, 20, 30, 40, 50, 0)  \
  X(UNDEAD_THE_LICH_KING, 19, 1, 6, 9, 3, 6, 9, 12, 15, 0)            \
  X(DEMONS_CONTRIBUTION, 20, 2, 1, 0, 20, 40, 60, 80, 100, 0)         \
  X(DEMONS_INFAMY, 21, 2, 2, 1, 5, 10, 15, 20, 25, 0)                 \
  X(DEMONS_TELEKINESIS, 22, 2, 2, 2, 0.03, 0.06, 0.09, 0.12, 0.15, 0) \
  X(DEMONS_VOLCANIC_EARTH, 23, 2, 3, 3, 6, 7, 8, 9, 10, 0)            \
  X(DEMONS_METEOR_MASTERY, 24, 2, 3, 4, 5, 10, 15, 20, 25, 0)         \
  X(DEMONS_SCHOOL_OF_THE_EVIL, 25, 2, 4, 5, 5, 10, 15, 20, 25, 0)     \
  X(DEMONS_FRENZY, 26, 2, 4, 6, 5, 10, 15, 20, 25, 10)                \
  X(DEMONS_FORCED_LABOR, 27, 2, 5, 7, 5, 10, 15, 20, 25, 0)           \
  X(DEMONS_MINE_BREEDING, 28, 2, 5, 8, 10, 20, 30, 40, 50, 0)         \
  X(DEMONS_THE_DEMON_LORD, 29, 2, 6, 9, 3, 6, 9, 12, 15, 0)
