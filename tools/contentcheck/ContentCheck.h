#pragma once

#include <string>
#include <vector>

namespace contentcheck {

// One thing wrong with the definition files: the file, the element (empty
// for a reader's error, whose text says where) and what is wrong.
struct Fault {
  std::string file;
  std::string where;
  std::string what;

  // "file: where: what", or "file: what" without an element.
  std::string text() const;
};

// A name the code keys on that the definition files must provide: an actor
// sub-name of a kind ("unit", "tower", "building", "item", "gun" for any gun
// kind, "projectile" for any projectile kind) or, for the kind "property", a
// property name. The source says which table of the code wants it.
struct WantedName {
  std::string name;
  std::string kind;
  std::string source;
};

// The sound facade's keyed names and the encyclopedia's rows of units (but
// "theDwarfKings", a group), towers and buildings.
std::vector<WantedName> codeVocabulary();

struct CheckOptions {
  std::vector<WantedName> vocabulary = codeVocabulary();
  // The art catalogue the generated atlases are drawn from.
  std::string artCatalogue;
  // Every level of the campaign must have its map and enemies file; without
  // it only the levels whose files are there are checked.
  bool allLevels = false;
};

// Reads the seven definition files of the folder with the game's readers,
// builds a mission world on them and answers every fault found, in a stable
// order, then the levels of its "maps/" folder. Never throws for bad
// content: each failure becomes a fault.
std::vector<Fault> checkContent(const std::string& defsFolder, const CheckOptions& options);

}  // namespace contentcheck
