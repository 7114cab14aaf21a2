#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::atlasgen {

// How a picture is drawn: a painter's name and its parameters, as the art
// catalogue writes them: "panel:wood", "ground:grass,variant=2",
// "title:name=Ashen TD2". Items without '=' are positional ("wood"), the
// others named; the text is kept whole so that values may hold blanks. An
// empty painter is the neutral placeholder.
struct Recipe {
  std::string painter;
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> named;  // in the catalogue's order

  bool empty() const { return painter.empty(); }
  // The positional item at index, or fallback.
  std::string_view arg(std::size_t index, std::string_view fallback = {}) const;
  // Whether a positional item reads word ("panel:wood,studded" has "studded").
  bool flag(std::string_view word) const;
  std::string_view text(std::string_view key, std::string_view fallback = {}) const;
  // A named number; fallback when absent. Throws std::invalid_argument when
  // the value is not a number.
  double number(std::string_view key, double fallback) const;
  // A named colour "#rrggbb"; fallback when absent.
  unsigned colour(std::string_view key, unsigned fallback) const;

  bool operator==(const Recipe&) const = default;
};

// Reads "painter[:item,item,...]". Throws std::invalid_argument naming the
// fault ("empty painter name", "empty item in \"panel:,wood\"").
Recipe parseRecipe(std::string_view text);

}  // namespace tools::atlasgen
