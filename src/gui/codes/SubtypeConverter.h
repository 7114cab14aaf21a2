#pragma once

#include <string>

namespace gui {

// The encyclopedia's entries have two names: inside it the subtype name
// ("peasant", "denTower", tip "7"), outside it a short entry code that the
// letters, windows and the results screen pass ("ca1": category letter,
// group letter, index). This converts between them, tells the category of a
// code or a subtype name and forms the image id of an entry's icon.
//
// Nothing here fails: whatever is unknown gives UNKNOWN or the empty string.
class SubtypeConverter {
 public:
  static inline const std::string BASICS_AND_TIPS = "BasicsAndTips";
  static inline const std::string TOWERS = "Towers";
  static inline const std::string ENEMIES = "Enemies";
  static inline const std::string BUILDINGS = "Buildings";
  static inline const std::string SPELLS = "Spellss";
  static inline const std::string DROPS = "Drops";
  static inline const std::string UNKNOWN = "Unknown";

  SubtypeConverter() = delete;

  // The category of a code by its first letter, in any case ("a" to "f");
  // only that letter counts, so "c" and "cz1" are enemies too.
  static std::string getTypeFromCode(const std::string& code);
  // The subtype name of a code (compared in lower case), or the empty string
  // for a code of no entry. The index is compared as decimal text: "ca01" is
  // not "ca1".
  static std::string getSubType(const std::string& code);
  // The category of a subtype name as the mission's actors name it (case
  // counts), or UNKNOWN.
  static std::string getTypeFromSubtype(const std::string& subtype);
  // "icons_" + pictureSet + "_" + subtype; with fold on, the three forms of
  // the dwarf king take the icon of "theDwarfKings".
  static std::string createIconName(const std::string& subtype, const std::string& pictureSet,
                                    bool fold = true);
};

}  // namespace gui
