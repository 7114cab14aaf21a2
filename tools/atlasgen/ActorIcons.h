#pragma once

// What the icons of towers, heroes and buildings show: each icon is the
// battlefield picture of the actor it stands for, framed on a medallion or a
// plate. The tests ask these to check an icon against the game's own choice
// of battlefield art.

#include <string>
#include <string_view>

namespace tools::atlasgen::actor_icon {

enum class Family { None, Tower, Hero, Building };

// The battlefield picture an icon shows.
struct Subject {
  Family family = Family::None;
  std::string art;   // its art id ("TOWER_Den", "UNIT_Knight_WalkingS", "BUILDING_Town_3")
  std::string name;  // the actor's subtype ("denTower", "knight", "town3"); "" for the unknown hero
};

// The subject of an icon frame: "icons_05_town3" (frame 0), a frame of
// "TowerIconsClass" or "CaptureIconsClass", "UnitIcon31Class",
// "RPTIconGreenClass". Family::None for ids that show no actor.
Subject subjectOf(std::string_view iconId, int frame = 0);

// The subject of an actor subtype's picture ("knightPhase2", "tavern5",
// "templeOfIfritTower").
Subject subjectOfSubtype(std::string_view subtype);

}  // namespace tools::atlasgen::actor_icon
